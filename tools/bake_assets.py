#!/usr/bin/env python3
"""Bakes the game's art: runs the SVG generators, renders every SVG frame with
rsvg-convert and packs the frames into one asset pack. Work is skipped for frames
whose PNG is newer than their SVG, so a rebuild only renders what changed.

With --densities 1 2 3 the same frames are also rendered two and three times
larger from the same SVGs and packed beside the 1x pack (silkward.pak gives
silkward@2x.pak and silkward@3x.pak), with the same crops and origins in the
game's logical pixels and the text font baked at two and three times its size."""
import argparse
import concurrent.futures
import filecmp
import os
import re
import shutil
import subprocess
import sys


def run_generators(src, out):
    gen_dir = os.path.join(src, "gen")
    roots = []
    if not os.path.isdir(gen_dir):
        return roots
    # A generator is a script, or a package run as a module (a folder with a __main__.py).
    for entry in sorted(os.listdir(gen_dir)):
        if entry.endswith(".py"):
            stem, command = entry[:-3], [os.path.join(gen_dir, entry)]
        elif os.path.isfile(os.path.join(gen_dir, entry, "__main__.py")):
            stem, command = entry, ["-m", entry]
        else:
            continue
        final = os.path.abspath(os.path.join(out, "gen", stem))
        fresh = final + ".new"
        shutil.rmtree(fresh, ignore_errors=True)
        os.makedirs(fresh)
        subprocess.run([sys.executable, "-B"] + command + [fresh], cwd=gen_dir, check=True)
        sync_tree(fresh, final)
        shutil.rmtree(fresh, ignore_errors=True)
        roots.append(final)
    return roots


def sync_tree(fresh, final):
    """Copies changed files only, so unchanged frames keep their old times."""
    wanted = set()
    for base, _, files in os.walk(fresh):
        for f in files:
            rel = os.path.relpath(os.path.join(base, f), fresh)
            wanted.add(rel)
            dst = os.path.join(final, rel)
            if not os.path.exists(dst) or not filecmp.cmp(os.path.join(base, f), dst, shallow=False):
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                shutil.copyfile(os.path.join(base, f), dst)
    if os.path.isdir(final):
        for base, _, files in os.walk(final):
            for f in files:
                rel = os.path.relpath(os.path.join(base, f), final)
                if rel not in wanted:
                    os.remove(os.path.join(base, f))


def collect(roots):
    sprites = {}
    for root in roots:
        if not os.path.isdir(root):
            continue
        for name in sorted(os.listdir(root)):
            folder = os.path.join(root, name)
            if not os.path.isdir(folder):
                continue
            frames = sorted((int(m.group(1)), os.path.join(folder, f))
                            for f in os.listdir(folder) for m in [re.fullmatch(r"(\d+)\.svg", f)] if m)
            if not frames:
                continue
            if name in sprites:
                sys.exit(f"bake: sprite {name} is made twice ({folder})")
            if [n for n, _ in frames] != list(range(len(frames))):
                sys.exit(f"bake: sprite {name} has a gap in its frame numbers")
            meta = {"origin": (0, 0), "bbox": None}
            txt = os.path.join(folder, "sprite.txt")
            if os.path.exists(txt):
                for line in open(txt):
                    line = line.split("#")[0].strip()
                    if "=" not in line:
                        continue
                    key, value = (p.strip() for p in line.split("=", 1))
                    nums = [int(round(float(v))) for v in value.split(",")]
                    if key == "origin" and len(nums) == 2:
                        meta["origin"] = tuple(nums)
                    elif key == "bbox" and len(nums) == 4:
                        meta["bbox"] = tuple(nums)
            sprites[name] = (frames, meta)
    return sprites


def render(svg, png, density):
    os.makedirs(os.path.dirname(png), exist_ok=True)
    zoom = ["--zoom", str(density)] if density != 1 else []
    subprocess.run(["rsvg-convert"] + zoom + [svg, "-o", png + ".tmp"], check=True)
    os.replace(png + ".tmp", png)


def dense_name(path, density):
    """silkward.pak at 2x is silkward@2x.pak; 1x keeps its name."""
    if density == 1:
        return path
    stem, ext = os.path.splitext(path)
    return f"{stem}@{density}x{ext}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--packer", required=True)
    ap.add_argument("--font", action="append", default=[],
                    help="PATH:PIXEL_SIZE of a font the game draws text in (repeatable)")
    ap.add_argument("--densities", type=int, nargs="+", default=[1],
                    help="the screen densities to pack the art for (1 is always packed)")
    args = ap.parse_args()

    roots = [os.path.join(args.src, "sprites")] + run_generators(args.src, args.out)
    sprites = collect(roots)
    densities = sorted(set([1] + args.densities))
    jobs, lines = [], {d: [] if d == 1 else [f"scale {d}"] for d in densities}
    for name, (frames, meta) in sorted(sprites.items()):
        line = f"sprite {name} {meta['origin'][0]} {meta['origin'][1]}"
        if meta["bbox"]:
            line += " " + " ".join(str(v) for v in meta["bbox"])
        for d in densities:
            lines[d].append(line)
        for n, svg in frames:
            for d in densities:
                png = os.path.join(args.out, dense_name("png", d), name, f"{n}.png")
                if not os.path.exists(png) or os.path.getmtime(png) < os.path.getmtime(svg):
                    jobs.append((svg, png, d))
                lines[d].append(f"frame {png}")
                if d != 1:
                    lines[d].append(f"like {os.path.join(args.out, 'png', name, f'{n}.png')}")
    # The densest frames first: they take longest, and the pool ends sooner.
    jobs.sort(key=lambda j: -j[2])
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for f in [pool.submit(render, s, p, d) for s, p, d in jobs]:
            f.result()
    for font in args.font:
        path, _, size = font.rpartition(":")
        for d in densities:
            lines[d].append(f"font {path} {int(size)}")
    packs = []  # the packer's command for each pack to write
    for d in densities:
        listing = os.path.join(args.out, dense_name("pack.list", d))
        pack = dense_name(args.pack, d)
        # A denser screen's art is also written small, for the phone's download.
        art = [os.path.splitext(pack)[0] + ".art"] if d != 1 else []
        text = "\n".join(lines[d]) + "\n"
        old = open(listing).read() if os.path.exists(listing) else None
        stale = any(not os.path.exists(out) or os.path.getmtime(args.packer) > os.path.getmtime(out)
                    for out in [pack] + art)
        if any(j[2] == d for j in jobs) or old != text or stale:
            with open(listing, "w") as f:
                f.write(text)
            packs.append([args.packer, listing, pack] + art)
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(packs) or 1) as pool:
        for f in [pool.submit(subprocess.run, command, check=True) for command in packs]:
            f.result()
    if packs:
        print(f"bake: {len(sprites)} sprites, {len(jobs)} frames rendered, {len(packs)} packs written")


if __name__ == "__main__":
    main()
