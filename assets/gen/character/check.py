#!/usr/bin/env python3
"""Review renders for the character layers (not part of the build).

    python3 assets/gen/character/check.py [OUTDIR]      (default /tmp/chr_check)

Generates the layers, renders them with rsvg-convert and composites outfits the
way the game draws them (each layer multiplied by its tint, stacked in draw
order), plus the close-up previews of the colour and skin rooms and contact
sheets of every frame.  Needs rsvg-convert and ImageMagick (/usr/bin/convert).
"""

import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
GEN_DIR = os.path.dirname(HERE)
CONVERT = '/usr/bin/convert'
MONTAGE = '/usr/bin/montage'

BLUE = (55, 142, 205)
WHITE = (255, 255, 255)


def hexc(c):
    return '#%02x%02x%02x' % c


def render_all(out):
    svg = os.path.join(out, 'svg')
    png = os.path.join(out, 'png')
    subprocess.run([sys.executable, '-B', '-m', 'character', os.path.abspath(svg)], cwd=GEN_DIR, check=True)
    jobs = []
    for name in sorted(os.listdir(svg)):
        os.makedirs(os.path.join(png, name), exist_ok=True)
        for f in sorted(os.listdir(os.path.join(svg, name))):
            src = os.path.join(svg, name, f)
            dst = os.path.join(png, name, f.replace('.svg', '.png'))
            jobs.append(['rsvg-convert', '-w', '480', '-h', '800', src, '-o', dst])
    with ThreadPoolExecutor(8) as ex:
        for r in ex.map(lambda j: subprocess.run(j, check=True), jobs):
            pass
    return png


def spill_check(png):
    """Every B frame must lie on its A frame: report pixels of B outside A."""
    pairs = []
    for st in range(6):
        for v in range(5):
            pairs.append(('spr_chr_hijabB_%d' % (15 + st), v, 'spr_chr_hijabA', st))
    for st in range(3):
        for v in range(9):
            pairs.append(('spr_chr_abayaB_%d' % (22 + st), v, 'spr_chr_abayaA', st))
    for f in range(9):
        pairs.append(('spr_chr_shoesB', f, 'spr_chr_shoesA', f))
    for f in range(1, 6):
        pairs.append(('spr_chr_bagB', f, 'spr_chr_bagA', 1 if f <= 3 else 2))
    bad = []

    def one(p):
        b = os.path.join(png, p[0], '%d.png' % p[1])
        a = os.path.join(png, p[2], '%d.png' % p[3])
        r = subprocess.run([CONVERT, b, '-alpha', 'extract', a, '-alpha', 'extract',
                            '-compose', 'minus_src', '-composite', '-threshold', '12%',
                            '-format', '%[fx:mean*w*h]', 'info:'],
                           capture_output=True, text=True, check=True)
        return p, float(r.stdout.strip() or 0)
    with ThreadPoolExecutor(8) as ex:
        for p, n in ex.map(one, pairs):
            if n > 0:
                bad.append('%s/%d spills %d px off %s/%d' % (p[0], p[1], n, p[2], p[3]))
    for line in bad:
        print('WARNING', line)
    print('spill check: %d B frames, %d with pixels off their A shape' % (len(pairs), len(bad)))


def outfit(skin=0.0, hijab=(0, 0, WHITE, BLUE), abaya=(0, 0, WHITE, BLUE),
           shoes=(0, WHITE, BLUE), bag=(0, 0, WHITE, BLUE), glass=(0, WHITE, WHITE)):
    """The 14-row layer stack: (sprite, frame, tint, opacity, in portrait)."""
    hs, hv, h1, h2 = hijab
    as_, av, a1, a2 = abaya
    sf, s1, s2 = shoes
    ba, bb, b1, b2 = bag
    gf, g1, g2 = glass
    return [
        ('spr_chr_head', 0, WHITE, 1.0, True),
        ('spr_chr_head', 1, WHITE, skin / 100.0, True),
        ('spr_chr_hand', 0, WHITE, 1.0, False),
        ('spr_chr_hand', 1, WHITE, skin / 100.0, False),
        ('spr_chr_shoesA', sf, s1, 1.0, False),
        ('spr_chr_shoesB', sf, s2, 1.0, False),
        ('spr_chr_abayaA', as_, a1, 1.0, True),
        ('spr_chr_abayaB_%d' % (22 + as_), av, a2, 1.0, True),
        ('spr_chr_hijabA', hs, h1, 1.0, True),
        ('spr_chr_hijabB_%d' % (15 + hs), hv, h2, 1.0, True),
        ('spr_chr_bagA', ba, b1, 1.0, False),
        ('spr_chr_bagB', bb, b2, 1.0, False),
        ('spr_chr_glassA', gf, g1, 1.0, True),
        ('spr_chr_glassB', gf, g2, 1.0, True),
    ]


def layer_args(png, sprite, frame, tint, alpha, x=0, y=0, scale=1.0):
    args = ['(', os.path.join(png, sprite, '%d.png' % frame)]
    if tint != WHITE:
        args += ['-channel', 'RGB', '+level-colors', 'black,' + hexc(tint), '+channel']
    if alpha < 1.0:
        args += ['-channel', 'A', '-evaluate', 'multiply', '%.4f' % max(alpha, 0.0), '+channel']
    if scale != 1.0:
        args += ['-resize', '%d%%' % round(scale * 100)]
    args += [')', '-geometry', '%+d%+d' % (x, y), '-composite']
    return args


def compose(png, layers, dst, bg='#d8eef4', x=0, y=0, scale=1.0, portrait=False,
            size=(480, 800)):
    cmd = [CONVERT, '-size', '%dx%d' % size, 'xc:' + bg]
    for (sprite, frame, tint, alpha, in_portrait) in layers:
        if portrait and not in_portrait:
            continue
        cmd += layer_args(png, sprite, frame, tint, alpha, x, y, scale)
    cmd.append(dst)
    subprocess.run(cmd, check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '/tmp/chr_check'
    os.makedirs(out, exist_ok=True)
    png = render_all(out)
    spill_check(png)
    views = os.path.join(out, 'views')
    os.makedirs(views, exist_ok=True)

    looks = {
        'default': outfit(),
        'skin50': outfit(skin=50),
        'skin100': outfit(skin=100, hijab=(1, 0, (250, 240, 225), (190, 60, 90)),
                          abaya=(1, 0, (40, 50, 90), (210, 170, 80)),
                          shoes=(1, WHITE, (190, 60, 90))),
        'rose': outfit(skin=20, hijab=(5, 4, (250, 200, 215), (170, 40, 90)),
                       abaya=(2, 8, (120, 30, 70), (240, 200, 120)),
                       shoes=(6, (250, 210, 220), (230, 190, 110)),
                       bag=(1, 3, (250, 210, 220), (230, 190, 110)),
                       glass=(2, (120, 30, 70), (240, 180, 200))),
        'mint': outfit(skin=70, hijab=(3, 3, (210, 240, 230), (40, 130, 120)),
                       abaya=(1, 4, (60, 120, 110), (245, 235, 210)),
                       shoes=(4, (200, 150, 100), (40, 130, 120)),
                       bag=(2, 5, (220, 190, 140), (240, 120, 120)),
                       glass=(1, (90, 60, 40), (150, 200, 230))),
        'navy': outfit(skin=35, hijab=(4, 4, (30, 40, 80), (230, 190, 90)),
                       abaya=(0, 8, (230, 225, 240), (30, 40, 80)),
                       shoes=(2, (110, 70, 50), (60, 40, 30)),
                       bag=(1, 1, (110, 70, 50), (230, 190, 90)),
                       glass=(4, (200, 170, 90), (60, 60, 70))),
        'sun': outfit(skin=90, hijab=(2, 4, (255, 215, 120), (200, 80, 40)),
                      abaya=(2, 5, (250, 245, 230), (200, 80, 40)),
                      shoes=(7, (200, 80, 40), (255, 215, 120)),
                      bag=(2, 4, (255, 215, 120), (200, 80, 40)),
                      glass=(5, (200, 80, 40), (255, 200, 150))),
        'lilac': outfit(skin=10, hijab=(0, 3, (200, 180, 230), (255, 255, 255)),
                        abaya=(1, 8, (90, 60, 140), (230, 210, 250)),
                        shoes=(3, (90, 60, 140), (230, 210, 250)),
                        bag=(1, 2, (230, 210, 250), (90, 60, 140)),
                        glass=(3, (40, 40, 40), (200, 180, 230))),
    }
    jobs = []
    for name, layers in looks.items():
        jobs.append((layers, os.path.join(views, 'look_%s.png' % name), {}))
    d = looks['default']
    jobs.append((d, os.path.join(views, 'mini_default.png'),
                 dict(x=240, y=400, scale=0.5)))
    jobs.append((looks['rose'], os.path.join(views, 'portrait_rose.png'),
                 dict(x=140, y=540, portrait=True)))
    with ThreadPoolExecutor(8) as ex:
        list(ex.map(lambda j: compose(png, j[0], j[1], **j[2]), jobs))

    # colour-room close-ups, every item of each garment in strong colours
    c1, c2 = (240, 120, 150), (60, 90, 170)
    rooms = []
    for st in range(6):
        for v in range(5):
            rooms.append(('hijab_%d_%d' % (st, v), [('spr_chr_hijabA', st, c1, 1, 1),
                                                    ('spr_chr_hijabB_%d' % (15 + st), v, c2, 1, 1)],
                          -50, 80, 0.7))
    for st in range(3):
        for v in range(9):
            rooms.append(('abaya_%d_%d' % (st, v), [('spr_chr_abayaA', st, c1, 1, 1),
                                                    ('spr_chr_abayaB_%d' % (22 + st), v, c2, 1, 1)],
                          50, 40, 0.3))
    for b in range(1, 6):
        a = 1 if b <= 3 else 2
        rooms.append(('bag_%d' % b, [('spr_chr_bagA', a, c1, 1, 1), ('spr_chr_bagB', b, c2, 1, 1)],
                      -150, -286, 1.0))
    for f in range(1, 6):
        rooms.append(('glass_%d' % f, [('spr_chr_glassA', f, c1, 1, 1),
                                       ('spr_chr_glassB', f, c2, 1, 1)], -150, 110, 1.0))
    for f in range(9):
        rooms.append(('shoes_%d' % f, [('spr_chr_shoesA', f, c1, 1, 1),
                                       ('spr_chr_shoesB', f, c2, 1, 1)], -150, -600, 1.0))
    for st in range(6):
        rooms.append(('skinroom_%d' % st, [('spr_chr_head', 0, WHITE, 1, 1),
                                           ('spr_chr_head', 1, WHITE, 0.4, 1),
                                           ('spr_chr_hijabA', st, c1, 1, 1),
                                           ('spr_chr_hijabB_%d' % (15 + st), 0, c2, 1, 1)],
                      -20, 100, 1.0))
    rdir = os.path.join(out, 'rooms')
    os.makedirs(rdir, exist_ok=True)
    with ThreadPoolExecutor(8) as ex:
        list(ex.map(lambda r: compose(png, r[1], os.path.join(rdir, r[0] + '.png'), bg='#378ecd',
                                      x=r[2], y=r[3], scale=r[4]), rooms))
    # sheets of the room close-ups, grouped by garment
    for kind in ('hijab', 'abaya', 'bag', 'glass', 'shoes', 'skinroom'):
        files = sorted(f for f in os.listdir(rdir) if f.startswith(kind + '_'))
        subprocess.run([MONTAGE] + [os.path.join(rdir, f) for f in files] +
                       ['-tile', '9x', '-geometry', '160x267+2+2', '-background', '#222',
                        os.path.join(out, 'rooms_%s.png' % kind)], check=True)
    # contact sheets: every frame of every garment, tinted and cropped to it
    sheets = os.path.join(out, 'sheets')
    os.makedirs(sheets, exist_ok=True)
    A1, B2 = (250, 236, 214), (196, 58, 96)
    head = [('spr_chr_head', 0, WHITE, 1, 1)]
    body = head + [('spr_chr_hand', 0, WHITE, 1, 1)]
    groups = {
        'hijab': ([(st, v) for st in range(6) for v in range(5)], '200x420+170+50', 1.0,
                  lambda k: head + [('spr_chr_abayaA', 0, (235, 235, 240), 1, 1),
                                    ('spr_chr_hijabA', k[0], A1, 1, 1),
                                    ('spr_chr_hijabB_%d' % (15 + k[0]), k[1], B2, 1, 1)], 6),
        'abaya': ([(st, v) for st in range(3) for v in range(9)], '300x560+120+240', 0.6,
                  lambda k: body + [('spr_chr_abayaA', k[0], A1, 1, 1),
                                    ('spr_chr_abayaB_%d' % (22 + k[0]), k[1], B2, 1, 1)], 9),
        'shoes': ([(f,) for f in range(9)], '100x58+220+742', 3.0,
                  lambda k: head + [('spr_chr_shoesA', k[0], A1, 1, 1),
                                    ('spr_chr_shoesB', k[0], B2, 1, 1),
                                    ('spr_chr_abayaA', 0, (235, 235, 240), 1, 1)], 3),
        'bag': ([(1, 1), (1, 2), (1, 3), (2, 4), (2, 5)], '100x130+315+470', 2.0,
                lambda k: body + [('spr_chr_abayaA', 0, (235, 235, 240), 1, 1),
                                  ('spr_chr_bagA', k[0], A1, 1, 1),
                                  ('spr_chr_bagB', k[1], B2, 1, 1)], 5),
        'glass': ([(f,) for f in range(1, 6)], '130x70+205+132', 2.5,
                  lambda k: head + [('spr_chr_hijabA', 0, WHITE, 1, 1),
                                    ('spr_chr_glassA', k[0], (60, 60, 70), 1, 1),
                                    ('spr_chr_glassB', k[0], (120, 170, 230), 1, 1)], 5),
    }
    for kind, (keys, crop, zoom, stack, cols) in groups.items():
        tiles = []
        for k in keys:
            t = os.path.join(sheets, '%s_%s.png' % (kind, '_'.join(str(x) for x in k)))
            compose(png, stack(k), t)
            subprocess.run([CONVERT, t, '-crop', crop, '+repage', '-resize',
                            '%d%%' % round(zoom * 100), t], check=True)
            tiles.append(t)
        subprocess.run([MONTAGE] + tiles + ['-tile', '%dx' % cols, '-geometry', '+3+3',
                                            '-background', '#30404a',
                                            os.path.join(out, 'sheet_%s.png' % kind)],
                       check=True)
    print('review images in', out)


if __name__ == '__main__':
    main()
