// An Ogg Opus file read as the music's decoder needs it: its identification header,
// its audio packets, how many samples the packets hold, and how many of them play.

// How many 48 kHz samples an Opus packet holds, from its table-of-contents byte.
export function packetSamples(packet) {
  if (!packet.length) return 0;
  const toc = packet[0], config = toc >> 3;
  let frame;
  if (config < 12) frame = [480, 960, 1920, 2880][config & 3];  // SILK: 10-60 ms
  else if (config < 16) frame = [480, 960][config & 1];  // hybrid: 10 or 20 ms
  else frame = [120, 240, 480, 960][config & 3];  // CELT: 2.5-20 ms
  const code = toc & 3;
  const frames = code === 0 ? 1 : code === 3 ? (packet.length > 1 ? packet[1] & 63 : 0) : 2;
  return frame * frames;
}

// { head, channels, preSkip, packets, samples, playable } of a whole Ogg Opus file.
// `samples` is what the packets decode to, before the encoder's priming (preSkip) is
// dropped and the last page's end is cut; `playable` is what is left of them.
export function readOggOpus(bytes) {
  const packets = [];
  let pieces = [], pos = 0, granule = 0;
  while (pos < bytes.length) {
    if (pos + 27 > bytes.length || bytes[pos] !== 0x4f || bytes[pos + 1] !== 0x67 || bytes[pos + 2] !== 0x67 ||
        bytes[pos + 3] !== 0x53) throw new Error('not an Ogg file');
    const g = new DataView(bytes.buffer, bytes.byteOffset + pos + 6, 8);
    const lo = g.getUint32(0, true), hi = g.getUint32(4, true);
    if (!(lo === 0xffffffff && hi === 0xffffffff)) granule = hi * 2 ** 32 + lo;  // -1: no packet ends here
    const count = bytes[pos + 26];
    let at = pos + 27 + count;
    for (let i = 0; i < count; ++i) {
      const size = bytes[pos + 27 + i];
      if (at + size > bytes.length) throw new Error('the Ogg file is cut short');
      pieces.push(bytes.subarray(at, at + size));
      at += size;
      if (size < 255) {  // a packet ends here; 255 goes on in the next segment
        const packet = new Uint8Array(pieces.reduce((n, p) => n + p.length, 0));
        let o = 0;
        for (const p of pieces) { packet.set(p, o); o += p.length; }
        packets.push(packet);
        pieces = [];
      }
    }
    pos = at;
  }
  const head = packets[0];
  if (!head || head.length < 19 || String.fromCharCode(...head.subarray(0, 8)) !== 'OpusHead') throw new Error('not an Opus file');
  const channels = head[9], preSkip = head[10] | (head[11] << 8);
  const audio = packets.slice(2);  // after the identification and comment headers
  const samples = audio.reduce((n, p) => n + packetSamples(p), 0);
  return { head, channels, preSkip, packets: audio, samples, playable: Math.max(0, Math.min(samples, granule) - preSkip) };
}
