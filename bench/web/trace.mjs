// What the page's main thread did in each animation frame, read from a Chromium
// trace: the frames are cut at each BeginMainThreadFrame of the page's renderer,
// and every top-level task of its main thread counts for the frame it ran in (a task
// that begins a frame counts for that frame). The stamps the page leaves each frame
// (see PAGE_PROBE) say which game frame and room it drew and whether it handed out a
// picture. Raster and the GPU process's work (SwiftShader here, not a phone's GPU),
// and the page's workers (which may draw the frame on the canvas), are summed apart
// over the same spans. Beside each frame's wall time on the main thread, `cpu` is
// the CPU time the thread itself got in it: on a machine others share, the wall time
// also holds the waits for a core, and the throttling's pauses show in it alone.
// The probe's own calls (PROBE_NAME, which a player's page does not run) are taken
// out of the frame they ran in.

export const TRACE_CATEGORIES = [
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'disabled-by-default-devtools.timeline.frame',
  'cppgc',  // the document's own heap's collections, told apart from the page's work
];

// The garbage collections of the page's thread: V8's of its script's heap and the
// browser's of the document's objects (the outermost of each, not their phases).
const GC_EVENT = /^(MajorGC|MinorGC|CppGC\.(Incremental\w*|SweepInLowPriorityTask|AtomicPause\w*))$/;

const PROBE_NAME = 'silkwardProbeStamp';

// Injected into the page before its own scripts: in each animation frame, a stamp
// with the game's frame and room; a stamp when the page makes a
// picture for the player to keep (a saved or shared design); and a wait on the
// game's frame counter that costs the page nothing until the frame comes. (The page
// is opened with ?seed= so that every run plays the same game as the headless walks.)
export function PAGE_PROBE() {
  const raf = window.requestAnimationFrame.bind(window);
  let waiting = null;
  window.silkwardBenchWait = (frames) => new Promise((resolve) => {
    waiting = { frame: window.silkward.frame() + frames, resolve };
  });
  // The game draws from its worker; the page's own frames carry the stamps.
  const silkwardProbeStamp = () => {  // PROBE_NAME: not counted as the page's work
    raf(silkwardProbeStamp);
    const s = window.silkward;
    if (!s || !s.frame || s.ended) return;
    const frame = s.frame();
    if (frame === 0) return;  // the game has not drawn yet
    console.timeStamp(`silkward ${frame} ${s.room()}`);
    if (waiting && frame >= waiting.frame) {
      const w = waiting;
      waiting = null;
      w.resolve(frame);
    }
  };
  raf(silkwardProbeStamp);
  const objectUrl = URL.createObjectURL;
  URL.createObjectURL = function createObjectURL(blob) {
    if (blob && blob.type === 'image/png') console.timeStamp('silkward picture');
    return objectUrl.call(this, blob);
  };
}

// The last index of a sorted array whose value is at most `t`, or -1.
function lastAtMost(sorted, t) {
  let lo = 0, hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (sorted[mid] <= t) lo = mid + 1;
    else hi = mid;
  }
  return lo - 1;
}

// The frames of one trace: [{ main, cpu, raster, worker, gc, frame, room, picture }], times in
// ms, from the first frame the game drew to the last; `gc` is the part of `main` that was the
// thread's garbage collections.
export function framesOf(events) {
  const threads = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const first = events.find((e) => e.name === 'TimeStamp' && String(e.args?.data?.message).startsWith('silkward '));
  if (!first) return [];
  const main = `${first.pid}:${first.tid}`;

  const begins = [], tasks = [], stamps = [], raster = [], worker = [], probe = [], gc = [];
  for (const e of events) {
    const thread = `${e.pid}:${e.tid}`;
    if (thread === main) {
      if (e.name === 'BeginMainThreadFrame') begins.push(e.ts);
      else if (e.name === 'FunctionCall' && e.ph === 'X' && e.args?.data?.functionName === PROBE_NAME) probe.push(e);
      else if (e.name === 'RunTask' && e.ph === 'X') tasks.push(e);
      else if (e.ph === 'X' && GC_EVENT.test(e.name)) gc.push(e);
      else if (e.name === 'TimeStamp' && String(e.args?.data?.message).startsWith('silkward ')) stamps.push(e);
    } else if (e.ph === 'X' && ((e.pid === first.pid && e.name === 'RasterTask') ||
        (threads.get(thread) === 'CrGpuMain' && e.name === 'RunTask'))) {
      raster.push(e);
    } else if (e.ph === 'X' && e.pid === first.pid && e.name === 'RunTask' &&
        String(threads.get(thread)).startsWith('DedicatedWorker')) {
      worker.push(e);
    }
  }
  begins.sort((a, b) => a - b);
  tasks.sort((a, b) => a.ts - b.ts);
  stamps.sort((a, b) => a.ts - b.ts);
  gc.sort((a, b) => a.ts - b.ts);

  const frames = begins.map(() => ({ main: 0, cpu: 0, raster: 0, worker: 0, gc: 0, frame: null, room: null, picture: false }));
  let end = -Infinity;
  for (const t of tasks) {
    if (t.ts < end) continue;  // a task nested in another (a nested run loop) is already counted
    end = t.ts + t.dur;
    const i = lastAtMost(begins, end);
    if (i >= 0) {
      frames[i].main += t.dur / 1000;
      frames[i].cpu += (t.tdur ?? t.dur) / 1000;
    }
  }
  for (const [events, field] of [[raster, 'raster'], [worker, 'worker']]) {
    for (const r of events) {
      const i = lastAtMost(begins, r.ts);
      if (i >= 0) frames[i][field] += r.dur / 1000;
    }
  }
  let gcEnd = -Infinity;
  for (const g of gc) {
    if (g.ts < gcEnd) continue;  // a phase of a collection already counted
    gcEnd = g.ts + g.dur;
    const i = lastAtMost(begins, gcEnd);
    if (i >= 0) frames[i].gc += g.dur / 1000;
  }
  for (const p of probe) {
    const i = lastAtMost(begins, p.ts + p.dur);
    if (i >= 0) {
      frames[i].main = Math.max(0, frames[i].main - p.dur / 1000);
      frames[i].cpu = Math.max(0, frames[i].cpu - (p.tdur ?? p.dur) / 1000);
    }
  }
  for (const s of stamps) {
    const i = lastAtMost(begins, s.ts);
    if (i < 0) continue;
    const [, what, room] = s.args.data.message.split(' ');
    if (what === 'picture') frames[i].picture = true;
    else {
      frames[i].frame = Number(what);
      frames[i].room = room;
    }
  }
  const drawn = frames.map((f, i) => (f.frame === null ? -1 : i)).filter((i) => i >= 0);
  return drawn.length ? frames.slice(drawn[0], drawn[drawn.length - 1] + 1) : [];
}

// Names each frame of a run so that the same frame of another run of the same walk
// can be found: the game frame it stepped to, or, for a frame in which the game did
// not step, the game frame before it and how many such frames followed it.
export function keyFrames(frames) {
  let last = null, idle = 0, room = null;
  return frames.map((f) => {
    if (f.frame !== null && f.frame !== last) {
      last = f.frame;
      idle = 0;
      room = f.room;
      return { ...f, key: String(last) };
    }
    idle += 1;
    return { ...f, room: f.room ?? room, key: `${last}+${idle}` };
  });
}

// Each frame's best of several runs of one walk: its cheapest main-thread time (and
// that run's other times). A frame that only some runs had keeps the best of those.
export function bestOf(runs) {
  const best = new Map();
  for (const run of runs) {
    for (const f of run) {
      const b = best.get(f.key);
      if (!b) best.set(f.key, { ...f, runs: 1 });
      else {
        b.runs += 1;
        b.picture ||= f.picture;
        if (f.main < b.main) Object.assign(b, { main: f.main, cpu: f.cpu, raster: f.raster, worker: f.worker, gc: f.gc });
      }
    }
  }
  return [...best.values()];
}

export function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}
