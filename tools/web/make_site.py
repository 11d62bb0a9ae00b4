#!/usr/bin/env python3
"""Puts the web version of the game together as one folder of static files.

From the page sources (web/), the built game (silkward.js, silkward.wasm) and a
native build's baked art and sounds, it writes:

  index.html app.css manifest.webmanifest         the page
  app.js app.js.map                                its script (web/js/, bundled and minified)
  silkward.js silkward.wasm                        the game
  game/silkward.pak                                the art, read by the game from its file system
  sounds/*.opus                                    the sounds, encoded once with opusenc
  icons/icon-192.png icon-512.png icon-maskable-512.png
  build.json                                       what the page loads, and the version
  sw.js                                            the service worker, with the version and file list

The version is a digest of every file, so any change gives the service worker a new
cache and the player the new game on the next visit.
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

PAGE_FILES = ["index.html", "app.css", "manifest.webmanifest"]
MUSIC = {"snd_music0", "snd_music1"}


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src) and \
            os.path.getmtime(dst) >= os.path.getmtime(src):
        return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def bundle_script(page, out, esbuild):
    """The page's modules as one minified script, with a source map beside it."""
    subprocess.run([esbuild, os.path.join(page, "js", "main.js"), "--bundle", "--format=iife", "--minify",
                    "--sourcemap", "--target=es2020", "--log-level=warning", "--legal-comments=none",
                    "--outfile=" + os.path.join(out, "app.js")], check=True)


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
    ap.add_argument("--native", required=True, help="a native build folder with silkward.pak and sounds/")
    ap.add_argument("--assets", required=True, help="the art sources (assets/)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--opusenc", default="opusenc")
    ap.add_argument("--esbuild", default="esbuild")
    args = ap.parse_args()

    out = args.out
    pack = os.path.join(args.native, "silkward.pak")
    wavs = os.path.join(args.native, "sounds")
    for need in [pack, wavs]:
        if not os.path.exists(need):
            sys.exit(f"make_site: {need} is missing; build the native game first (scripts/web.sh does)")
    os.makedirs(out, exist_ok=True)

    for name in PAGE_FILES:
        copy_if_changed(os.path.join(args.page, name), os.path.join(out, name))
    bundle_script(args.page, out, args.esbuild)
    for name in ["silkward.js", "silkward.wasm"]:
        copy_if_changed(os.path.join(args.game, name), os.path.join(out, name))
    copy_if_changed(pack, os.path.join(out, "game", "silkward.pak"))
    sounds = encode_sounds(wavs, os.path.join(out, "sounds"), args.opusenc)
    scratch = os.path.join(out, "..", "site-scratch")
    os.makedirs(scratch, exist_ok=True)
    make_icons(icon_art(args.native, args.assets), os.path.join(out, "icons"), args.rsvg, scratch)

    files = [{"url": "game/silkward.pak", "path": "/game/silkward.pak"}]
    build = {
        "script": "silkward.js",
        "pack": "/game/silkward.pak",
        "files": files,
        "sounds": [{"name": n, "url": f"sounds/{n}.opus"} for n in sounds],
    }
    cached = PAGE_FILES + ["app.js", "silkward.js", "silkward.wasm", "build.json"] + [f["url"] for f in files] + \
        [s["url"] for s in build["sounds"]] + \
        ["icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
    digest = hashlib.sha256()
    for name in sorted(set(cached) - {"build.json"}):
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    build["version"] = digest.hexdigest()[:16]
    with open(os.path.join(out, "build.json"), "w") as f:
        json.dump(build, f, indent=1)

    with open(os.path.join(args.page, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", build["version"]).replace("@FILES@", json.dumps(["./"] + cached))
    with open(os.path.join(out, "sw.js"), "w") as f:
        f.write(worker)

    total = sum(os.path.getsize(os.path.join(out, n)) for n in set(cached))
    print(f"site: {out} (version {build['version']}, first download {total / 1e6:.1f} MB)")


if __name__ == "__main__":
    main()
