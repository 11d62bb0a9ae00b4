#!/usr/bin/env python3
"""Puts the web version of the game together as one folder of static files.

From the page sources (web/), the built game (silkward.js, silkward.wasm) and a
native build's baked art and sounds, it writes:

  index.html manifest.webmanifest sw.js build.json   the page, its service worker and what it loads
  app.*.js game.*.js (with .map) app.*.css            the page's script and the game's worker (web/js/,
                                                      bundled and minified) and the style
  silkward.*.js silkward.*.wasm                       the game
  game/silkward.*.pak(.gz) silkward-frames.*.pak(.gz) the art, read by the game from its file system: the
                                                      pack's index and fonts, and its frames
  game/silkward@2x.*.art silkward@3x.*.art            the art a denser screen's GPU draws from, its
                                                      frames in the order the game first draws them
  game/silkward@2x-fonts.*.pak silkward@3x-fonts.*.pak  that density's text fonts
  sounds/*.opus                                       the sounds, encoded once with opusenc
  icons/icon-192.png icon-512.png icon-maskable-512.png

Files marked * carry their content's digest in their names, so a host may let
browsers keep them for a year; compressible files have a .gz copy beside them.
The version is a digest of every file, so any change gives the service worker a new
cache and the player the new game on the next visit.
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import struct
import subprocess
import sys

MUSIC = {"snd_music0", "snd_music1"}


COMPRESSIBLE = (".html", ".js", ".css", ".json", ".webmanifest", ".wasm", ".pak", ".map", ".svg")


class Site:
    """The site's folder. Files that only change with a new version get their content's
    digest in their names and can be kept by browsers for a year; each compressible
    file has a gzipped copy beside it for hosts that serve those (and a plain host
    compresses the same types itself)."""

    def __init__(self, out):
        self.out = out
        self.kept = set()

    def keep(self, rel):
        self.kept.add(rel)
        if rel.endswith(COMPRESSIBLE):
            self.kept.add(rel + ".gz")

    def write(self, rel, data):
        path = os.path.join(self.out, rel)
        data = data.encode() if isinstance(data, str) else data
        if not os.path.exists(path) or open(path, "rb").read() != data:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
            if rel.endswith(COMPRESSIBLE):
                with open(path + ".gz.tmp", "wb") as f:
                    f.write(gzip.compress(data, 9, mtime=0))
                os.replace(path + ".gz.tmp", path + ".gz")
        self.keep(rel)

    def versioned(self, rel, data):
        stem, ext = os.path.splitext(rel)
        return f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{ext}"

    def publish(self, src, rel):
        with open(src, "rb") as f:
            data = f.read()
        name = self.versioned(rel, data)
        if not os.path.exists(os.path.join(self.out, name)):
            self.write(name, data)
        self.keep(name)
        return name

    def script(self, src, rel):
        """A bundled script with its source map, the map named after the script."""
        with open(src, "rb") as f:
            data = f.read()
        name = self.versioned(rel, data)
        base = os.path.basename(name)
        data = data.replace(f"sourceMappingURL={os.path.basename(rel)}.map".encode(),
                            f"sourceMappingURL={base}.map".encode())
        self.write(name, data)
        with open(src + ".map", "rb") as f:
            self.write(name + ".map", f.read())
        return name

    def clear_others(self):
        for folder, _, names in os.walk(self.out):
            for n in names:
                rel = os.path.relpath(os.path.join(folder, n), self.out)
                if rel not in self.kept:
                    os.remove(os.path.join(folder, n))


def pack_index(pack):
    """The pack's index: where its frames begin (the first frame's data), where its
    index and font records end, and each font's record as (its head: name, sizes and
    glyph count; its glyphs' widths and data offsets; its image height; its pen steps)."""
    def u32(at):
        return struct.unpack_from("<I", pack, at)[0]
    if pack[:4] != b"SWPK":
        sys.exit("make_site: the art pack is not one")
    sprites, fonts, at, first = u32(8), u32(12), 16, len(pack)
    for _ in range(sprites):
        at += 4 + ((u32(at) + 3) & ~3) + 8 * 4
        frames, at = u32(at), at + 4
        for f in range(frames):
            first = min(first, u32(at + f * 32 + 20))
        at += frames * 32
    records = []
    for _ in range(fonts):
        start = at
        at += 4 + ((u32(at) + 3) & ~3)
        height, count = struct.unpack_from("<i", pack, at + 8)[0], u32(at + 16)
        at += 3 * 4 + 8
        glyphs = [(struct.unpack_from("<i", pack, at + 8 * g)[0], u32(at + 8 * g + 4)) for g in range(count)]
        steps = (count * count * 2 + 3) & ~3
        records.append((pack[start:at], glyphs, height, pack[at + 8 * count:at + 8 * count + steps]))
        at += 8 * count + steps
    return first, at, records


def frames_offset(pack):
    """Where the pack's frames begin: the index and the fonts' glyphs come before them."""
    first, end, _ = pack_index(pack)
    if not end <= first <= len(pack):
        sys.exit("make_site: the art pack's frames do not follow its index and fonts")
    return first


def fonts_pack(pack):
    """The pack's fonts alone, as a pack of no sprites: the text a denser screen's GPU
    draws (its sprites come from the dense art)."""
    _, _, records = pack_index(pack)
    index = 16 + sum(len(head) + 8 * len(glyphs) + len(steps) for head, glyphs, _, steps in records)
    out, data = bytearray(pack[:8] + struct.pack("<II", 0, len(records))), bytearray()
    for head, glyphs, height, steps in records:
        out += head
        for width, offset in glyphs:
            out += struct.pack("<iI", width, index + len(data))
            data += pack[offset:offset + width * height]
            data += bytes(-len(data) % 4)
        out += steps
    return bytes(out + data)


def art_order(native, walks, scratch):
    """The art's frames, as (sprite, frame), in the order the native game first needs
    them over the walks that play every room, the title's walk first."""
    names = sorted(n for n in os.listdir(walks) if n.endswith(".txt"))
    names.sort(key=lambda n: n != "frontend.txt")

    def run(name):
        folder = os.path.join(scratch, "order-" + name[:-4])
        os.makedirs(os.path.join(folder, "pictures"), exist_ok=True)
        out = os.path.join(folder, "order.txt")
        subprocess.run([os.path.join(native, "silkward"), "--headless", "--data", os.path.join(folder, "data"),
                        "--pictures", os.path.join(folder, "pictures"), "--script", os.path.join(walks, name),
                        "--art-order", out], check=True, cwd=folder, stdout=subprocess.DEVNULL,
                       env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
        with open(out) as f:
            return [(line.split()[0], int(line.split()[1])) for line in f if line.strip()]

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        runs = list(pool.map(run, names))
    order = {}
    for frames in runs:
        for key in frames:
            order.setdefault(key, len(order))
    return order


def ordered_art(art, order):
    """The dense art with its frames' bytes in the order the game first needs them
    (`order`: (sprite, frame) -> rank), the rest after in their own order. The index
    says where each frame is, so it stays as it was but for the offsets: a phone
    streaming the file has the title's frames after a small part of it."""
    def u32(at):
        return struct.unpack_from("<I", art, at)[0]
    if art[:4] != b"SWDA":
        sys.exit("make_site: the dense art is not one")
    frames, at = [], 16
    for _ in range(u32(12)):
        length = u32(at)
        name = art[at + 4:at + 4 + length].decode()
        at += 4 + ((length + 3) & ~3)
        count, at = u32(at), at + 4
        for f in range(count):
            frames.append((order.get((name, f), len(order) + len(frames)), at + 20, u32(at + 20), u32(at + 24)))
            at += 28
    out, data = bytearray(art[:at]), bytearray()
    for _, field, offset, size in sorted(frames):
        if size == 0:
            continue
        struct.pack_into("<I", out, field, at + len(data))
        data += art[offset:offset + size]
        data += bytes(-len(data) % 4)
    return bytes(out + data)


def bundle_scripts(page, out, esbuild):
    """The page's modules as one minified script, and the game's worker, the music's
    decoder and its worklet each as another, each with a source map beside it."""
    for entry, name in [("main.js", "app.js"), (os.path.join("worker", "main.js"), "game.js"),
                        (os.path.join("music", "decoder.js"), "music.js"),
                        (os.path.join("music", "worklet.js"), "music-worklet.js")]:
        subprocess.run([esbuild, os.path.join(page, "js", entry), "--bundle", "--format=iife", "--minify",
                        "--sourcemap", "--target=es2020", "--log-level=warning", "--legal-comments=none",
                        "--outfile=" + os.path.join(out, name)], check=True)


def encode_sounds(wav_dir, out_dir, opusenc):
    os.makedirs(out_dir, exist_ok=True)
    names = sorted(f[:-4] for f in os.listdir(wav_dir) if f.endswith(".wav"))
    wanted = set()
    for name in names:
        src = os.path.join(wav_dir, name + ".wav")
        dst = os.path.join(out_dir, name + ".opus")
        wanted.add(name + ".opus")
        if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
            continue
        bitrate = "96" if name in MUSIC else "64"
        subprocess.run([opusenc, "--quiet", "--bitrate", bitrate, "--comp", "10", src, dst + ".tmp"], check=True)
        os.replace(dst + ".tmp", dst)
    for old in os.listdir(out_dir):
        if old not in wanted:
            os.remove(os.path.join(out_dir, old))
    return names


def icon_art(native, assets):
    """The hijab button of the dress-up hub (baked from our own art), else the title's art."""
    for path in [os.path.join(native, "art", "gen", "dressup_ui", "spr_mbtn_hijab", "0.svg"),
                 os.path.join(assets, "sprites", "spr_logo", "0.svg")]:
        if os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
    sys.exit("make_site: no art for the icons")


def icon_svg(art, size, share, maskable):
    """The art centred on the game's pink, `share` of the width, drawn from its own
    shapes at the icon's size (an embedded picture would be drawn at its own 104
    pixels and enlarged). A maskable icon is square and full-bleed, for the phone to
    cut to its own shape; the art's round button stays inside the middle 80 % circle
    that every shape keeps."""
    text = art.decode()
    root = re.search(r"<svg\b[^>]*>", text)
    if not root or "viewBox" not in root.group(0):
        sys.exit("make_site: the icon's art needs an <svg> root with a viewBox")
    inner = size * share
    at = (size - inner) / 2
    attrs = re.sub(r'\s(width|height|x|y)="[^"]*"', "", root.group(0)[4:-1])
    nested = f'<svg x="{at}" y="{at}" width="{inner}" height="{inner}"{attrs}>' + text[root.end():]
    radius = 0 if maskable else size * 0.22
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
<defs><radialGradient id="silkward_icon_bg" cx="0.5" cy="0.38" r="0.75"><stop offset="0" stop-color="#ffd3e6"/><stop offset="0.6" stop-color="#f08cb8"/><stop offset="1" stop-color="#c2457a"/></radialGradient></defs>
<rect width="{size}" height="{size}" rx="{radius}" fill="url(#silkward_icon_bg)"/>
{nested}
</svg>"""


def make_icons(art, out_dir, rsvg, scratch):
    os.makedirs(out_dir, exist_ok=True)
    for name, size, share, maskable in [("icon-192.png", 192, 0.86, False), ("icon-512.png", 512, 0.86, False),
                                        ("icon-maskable-512.png", 512, 0.72, True)]:
        svg = os.path.join(scratch, name + ".svg")
        with open(svg, "w") as f:
            f.write(icon_svg(art, size, share, maskable))
        subprocess.run([rsvg, "-w", str(size), "-h", str(size), svg, "-o", os.path.join(out_dir, name)], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--page", required=True, help="the page sources (web/)")
    ap.add_argument("--game", required=True, help="the folder with silkward.js and silkward.wasm")
    ap.add_argument("--native", required=True, help="a native build folder with silkward.pak and synth_sounds/")
    ap.add_argument("--assets", required=True, help="the art sources (assets/)")
    ap.add_argument("--walks", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "walks"),
                    help="the scripts that play every room (default: bench/walks/)")
    ap.add_argument("--docs", default=os.path.join(os.path.dirname(__file__), "..", "..", "docs", "web"),
                    help="the phone screenshots for the install sheet (docs/web/)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--opusenc", default="opusenc")
    ap.add_argument("--esbuild", default="esbuild")
    args = ap.parse_args()

    out = args.out
    pack = os.path.join(args.native, "silkward.pak")
    wavs = os.path.join(args.native, "synth_sounds")
    for need in [pack, wavs]:
        if not os.path.exists(need):
            sys.exit(f"make_site: {need} is missing; build the native game first (scripts/web.sh does)")
    os.makedirs(out, exist_ok=True)
    stage = os.path.join(out, "..", "site-scratch")
    os.makedirs(stage, exist_ok=True)

    site = Site(out)
    bundle_scripts(args.page, stage, args.esbuild)
    sounds = encode_sounds(wavs, os.path.join(stage, "sounds"), args.opusenc)
    make_icons(icon_art(args.native, args.assets), os.path.join(out, "icons"), args.rsvg, stage)
    icons = ["icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
    for name in icons:
        site.keep(name)

    app = site.script(os.path.join(stage, "app.js"), "app.js")
    worker = site.script(os.path.join(stage, "game.js"), "game.js")
    music = {"decoder": site.script(os.path.join(stage, "music.js"), "music.js"),
             "worklet": site.script(os.path.join(stage, "music-worklet.js"), "music-worklet.js")}
    css = site.publish(os.path.join(args.page, "app.css"), "app.css")
    script = site.publish(os.path.join(args.game, "silkward.js"), "silkward.js")
    wasm = site.publish(os.path.join(args.game, "silkward.wasm"), "silkward.wasm")
    # The pack in two: what the game starts from, and the frames, which a phone with
    # a denser screen draws from its own art and fetches only once the player acts.
    with open(pack, "rb") as f:
        pack_bytes = f.read()
    split = frames_offset(pack_bytes)
    for name, data in [("silkward.pak", pack_bytes[:split]), ("silkward-frames.pak", pack_bytes[split:])]:
        with open(os.path.join(stage, name), "wb") as f:
            f.write(data)
    pack_url = site.publish(os.path.join(stage, "silkward.pak"), "game/silkward.pak")
    frames_url = site.publish(os.path.join(stage, "silkward-frames.pak"), "game/silkward-frames.pak")
    build = {
        "script": script,
        "wasm": wasm,
        "pack": "/game/silkward.pak",
        # The pack is fetched as its gzipped copy: hosts do not compress its type.
        "files": [{"url": pack_url, "path": "/game/silkward.pak", "gzipped": True, "size": len(pack_bytes)},
                  {"url": frames_url, "path": "/game/silkward.pak", "gzipped": True, "at": split, "later": True}],
        # Music is decoded by a worker of its own and played by a worklet (or, where a
        # browser cannot, streamed from its file as it plays); effects are decoded once.
        "music": music,
        "sounds": [{"name": n, "url": site.publish(os.path.join(stage, "sounds", n + ".opus"), f"sounds/{n}.opus"),
                    "stream": n in MUSIC} for n in sounds],
        # A phone fetches the one of its density; the service worker keeps the one it fetched.
        "art": {},
    }
    # The dense art's frames in the order the game first draws them, the title's first.
    order = art_order(args.native, args.walks, stage)
    for d in (2, 3):
        dense = os.path.join(args.native, f"silkward@{d}x.art")
        if os.path.exists(dense):
            with open(dense, "rb") as f:
                data = ordered_art(f.read(), order)
            with open(os.path.join(stage, f"silkward@{d}x.art"), "wb") as f:
                f.write(data)
            build["art"][str(d)] = site.publish(os.path.join(stage, f"silkward@{d}x.art"), f"game/silkward@{d}x.art")
    # The text of each density, gzipped like the pack: the dense art holds sprites only.
    fonts = {}
    for d in build["art"]:
        dense = os.path.join(args.native, f"silkward@{d}x.pak")
        if os.path.exists(dense):
            with open(dense, "rb") as f:
                data = fonts_pack(f.read())
            with open(os.path.join(stage, f"silkward@{d}x-fonts.pak"), "wb") as f:
                f.write(data)
            fonts[d] = site.publish(os.path.join(stage, f"silkward@{d}x-fonts.pak"), f"game/silkward@{d}x-fonts.pak")
    build["fonts"] = fonts
    # What the service worker keeps only once the page has fetched it, by its name.
    later = {"silkward-frames": frames_url + ".gz", **{f"silkward@{d}x": url for d, url in build["art"].items()},
             **{f"silkward@{d}x-fonts": url + ".gz" for d, url in fonts.items()}}

    with open(os.path.join(args.page, "index.html")) as f:
        html = f.read()
    html = html.replace('href="app.css"', f'href="{css}"').replace('src="app.js"', f'src="{app}"') \
        .replace('data-game="game.js"', f'data-game="{worker}"')
    site.write("index.html", html)
    # The install sheet shows the game as the docs' phone screenshots show it.
    shots = []
    for name, label in [("title.png", "The title screen"), ("hub.png", "Dressing up in the hub")]:
        src = os.path.join(args.docs, name)
        if os.path.exists(src):
            with open(src, "rb") as f:
                width, height = struct.unpack(">II", f.read(24)[16:24])
            shots.append({"src": site.publish(src, f"screenshots/{name}"), "sizes": f"{width}x{height}",
                          "type": "image/png", "form_factor": "narrow", "label": label})
    with open(os.path.join(args.page, "manifest.webmanifest")) as f:
        manifest = json.load(f)
    if shots:
        manifest["screenshots"] = shots
    site.write("manifest.webmanifest", json.dumps(manifest, indent=1))

    cached = ["index.html", "manifest.webmanifest", app, worker, *music.values(), css, script, wasm, pack_url + ".gz"] + \
        [s["url"] for s in build["sounds"]] + icons
    digest = hashlib.sha256()
    for name in sorted(cached + list(later.values())):
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    build["version"] = digest.hexdigest()[:16]
    site.write("build.json", json.dumps(build, indent=1))

    with open(os.path.join(args.page, "sw.js")) as f:
        service_worker = f.read()
    site.write("sw.js", service_worker.replace("@VERSION@", build["version"])
               .replace("@FILES@", json.dumps(["./", "build.json"] + cached))
               .replace("@LATER@", json.dumps(later)))
    site.clear_others()

    total = sum(os.path.getsize(os.path.join(out, n)) for n in set(cached + ["build.json", later["silkward-frames"]]))
    print(f"site: {out} (version {build['version']}, first download {total / 1e6:.1f} MB)")


if __name__ == "__main__":
    main()
