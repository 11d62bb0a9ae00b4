"""The pattern kit for B layers.

A pattern is a function (doc, garment) -> (shape, detail): `shape` is white
markup telling where the second tint covers the fabric, `detail` is grey
linework drawn on top (outlines, stitches, flower hearts).
"""

import math

from .body import FACE_OPEN
from .geometry import H, Spline, W, along, fmt, mirror_pts
from .svg import EDGE_B, circle, g, path


def clip_to(doc, ds, markup):
    if isinstance(ds, str):
        ds = [ds]
    cid = doc.clip(*ds)
    return g(markup, 'clip-path="url(#%s)"' % cid)


def region_fill(ds, fill, extra=''):
    if isinstance(ds, str):
        ds = [ds]
    return ''.join(path(d, fill, extra=extra) for d in ds)


def star_d(x, y, r, n=5, inner=0.45, rot=-90):
    pts = []
    for i in range(n * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180.0 / n)
        pts.append('%s %s' % (fmt(x + rr * math.cos(a)), fmt(y + rr * math.sin(a))))
    return 'M' + ' L'.join(pts) + 'Z'


def flower(x, y, r, petals=5, rot=0.0, centre=True, detail=False, pr=0.55):
    """A little flower: petals round a heart. `detail` gives its grey linework."""
    out = []
    for i in range(petals):
        a = rot + i * 360.0 / petals
        px = x + math.cos(math.radians(a)) * r * 0.55
        py = y + math.sin(math.radians(a)) * r * 0.55
        e = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)"' % (
            fmt(px), fmt(py), fmt(r * 0.5), fmt(r * pr * 0.62), fmt(a), fmt(px), fmt(py))
        if detail:
            out.append(e + ' fill="none" stroke="%s" stroke-width="0.9"/>' % EDGE_B)
        else:
            out.append(e + ' fill="#fff"/>')
    if centre:
        if detail:
            out.append(circle(x, y, r * 0.22, '#d0d0d0', EDGE_B, 0.8))
        else:
            out.append(circle(x, y, r * 0.25, '#fff'))
    return ''.join(out)


def leaf_d(x, y, length, ang):
    """A pointed leaf from (x, y) pointing at angle `ang` (degrees)."""
    a = math.radians(ang)
    ex, ey = x + math.cos(a) * length, y + math.sin(a) * length
    nx, ny = -math.sin(a) * length * 0.32, math.cos(a) * length * 0.32
    mx_, my_ = (x + ex) / 2, (y + ey) / 2
    return 'M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (
        fmt(x), fmt(y), fmt(mx_ + nx), fmt(my_ + ny), fmt(ex), fmt(ey),
        fmt(mx_ - nx), fmt(my_ - ny), fmt(x), fmt(y))


def offset_curve(pts, dist, step=6.0):
    """Points of a curve moved sideways by `dist` (positive: to the left of travel)."""
    sp = Spline(pts, False)
    samples, total = sp.sample(step)
    out = []
    for (x, y, a) in samples:
        out.append((x + math.sin(a) * dist, y - math.cos(a) * dist))
    return out


def curve_band(pts, w, shift=0.0):
    """Closed outline of a band of width w along a curve."""
    a = offset_curve(pts, shift + w / 2.0)
    b = offset_curve(pts, shift - w / 2.0)
    d = 'M' + ' L'.join('%s %s' % (fmt(x), fmt(y)) for (x, y) in a)
    d += ' L' + ' L'.join('%s %s' % (fmt(x), fmt(y)) for (x, y) in reversed(b)) + ' Z'
    return d


def polyline(pts):
    return 'M' + ' L'.join('%s %s' % (fmt(x), fmt(y)) for (x, y) in pts)


def band_edges(pts, w, shift=0.0, col=EDGE_B, sw=1.0):
    a = offset_curve(pts, shift + w / 2.0)
    b = offset_curve(pts, shift - w / 2.0)
    return path(polyline(a), 'none', col, sw) + path(polyline(b), 'none', col, sw)


# tiles

def tile(doc, w, h, shape, detail, transform=None):
    return (doc.pattern(w, h, shape, transform), doc.pattern(w, h, detail, transform)
            if detail else None)


def print_fill(doc, ds, w, h, shape, detail, transform=None):
    ps, pd = tile(doc, w, h, shape, detail, transform)
    sh = region_fill(ds, ps)
    de = region_fill(ds, pd) if pd else ''
    return sh, de


def dots_print(doc, ds, r=5, sp=22, transform=None):
    shape = circle(sp / 4.0, sp / 4.0, r) + circle(sp * 0.75, sp * 0.75, r)
    det = (circle(sp / 4.0, sp / 4.0, r, 'none', EDGE_B, 0.8) +
           circle(sp * 0.75, sp * 0.75, r, 'none', EDGE_B, 0.8))
    return print_fill(doc, ds, sp, sp, shape, det, transform)


def stripes_print(doc, ds, w=6, sp=16, angle=0, pin=False):
    shape = '<rect x="0" y="0" width="%s" height="%s" fill="#fff"/>' % (fmt(w), fmt(sp * 4))
    det = (path('M0 0 V%s' % fmt(sp * 4), 'none', EDGE_B, 0.9) +
           path('M%s 0 V%s' % (fmt(w), fmt(sp * 4)), 'none', EDGE_B, 0.9))
    if pin:
        shape += '<rect x="%s" y="0" width="1.6" height="%s" fill="#fff"/>' % (
            fmt(w + (sp - w) / 2.0 - 0.8), fmt(sp * 4))
    return print_fill(doc, ds, sp, sp * 4, shape, det,
                      'rotate(%s 270 400)' % fmt(angle) if angle else None)


def check_print(doc, ds, sp=18, w=8):
    half = ' fill-opacity="0.55"'
    shape = ('<rect x="0" y="0" width="%s" height="%s" fill="#fff"%s/>' % (fmt(w), fmt(sp), half) +
             '<rect x="0" y="0" width="%s" height="%s" fill="#fff"%s/>' % (fmt(sp), fmt(w), half) +
             '<rect x="0" y="0" width="%s" height="%s" fill="#fff" fill-opacity="0.5"/>' % (
                 fmt(w), fmt(w)))
    det = path('M%s 0 V%s M0 %s H%s' % (fmt(w / 2.0), fmt(sp), fmt(w / 2.0), fmt(sp)),
               'none', '#d8d8d8', 0.8, ' stroke-dasharray="2 2"')
    return print_fill(doc, ds, sp, sp, shape, det, 'rotate(0)')


def flower_print(doc, ds, r=7, sp=34):
    shape = flower(sp * 0.25, sp * 0.3, r) + flower(sp * 0.75, sp * 0.8, r * 0.8, rot=30)
    shape += path(leaf_d(sp * 0.25 + r * 0.7, sp * 0.3 + r * 0.6, r * 1.1, 40), '#fff')
    shape += path(leaf_d(sp * 0.75 - r * 0.6, sp * 0.8 - r * 0.6, r * 0.9, 220), '#fff')
    det = (flower(sp * 0.25, sp * 0.3, r, detail=True) +
           flower(sp * 0.75, sp * 0.8, r * 0.8, rot=30, detail=True) +
           path(leaf_d(sp * 0.25 + r * 0.7, sp * 0.3 + r * 0.6, r * 1.1, 40), 'none', EDGE_B,
                0.8) +
           path(leaf_d(sp * 0.75 - r * 0.6, sp * 0.8 - r * 0.6, r * 0.9, 220), 'none', EDGE_B,
                0.8))
    return print_fill(doc, ds, sp, sp, shape, det, 'rotate(-8 270 400)')


def star_print(doc, ds, r=6, sp=30, crescent=False):
    shape = path(star_d(sp * 0.25, sp * 0.25, r), '#fff')
    det = path(star_d(sp * 0.25, sp * 0.25, r), 'none', EDGE_B, 0.8)
    if crescent:
        c = ('M%s %s a%s %s 0 1 0 %s %s a%s %s 0 1 1 %s %s Z' % (
            fmt(sp * 0.75 + r * 0.4), fmt(sp * 0.75 - r * 1.1), fmt(r * 1.2), fmt(r * 1.2),
            fmt(0.01), fmt(r * 2.2), fmt(r * 0.95), fmt(r * 0.95), fmt(-0.01), fmt(-r * 2.2)))
        shape += path(c, '#fff')
        det += path(c, 'none', EDGE_B, 0.8)
    else:
        shape += path(star_d(sp * 0.75, sp * 0.75, r * 0.6), '#fff')
        det += path(star_d(sp * 0.75, sp * 0.75, r * 0.6), 'none', EDGE_B, 0.8)
    shape += circle(sp * 0.75, sp * 0.2, 1.6) + circle(sp * 0.2, sp * 0.75, 1.4)
    return print_fill(doc, ds, sp, sp, shape, det)


def chevron_print(doc, ds, h=10, sp=22, w=5):
    zz = 'M0 %s L%s %s L%s %s' % (fmt(h), fmt(sp / 2.0), fmt(0), fmt(sp), fmt(h))
    shape = path(zz, 'none', '#fff', w) + path('M0 %s L%s %s L%s %s' % (
        fmt(h + sp), fmt(sp / 2.0), fmt(sp), fmt(sp), fmt(h + sp)), 'none', '#fff', w)
    return print_fill(doc, ds, sp, sp, shape, '')


def lattice_print(doc, ds, sp=24, w=2.2, dot=True):
    shape = path('M0 0 L%s %s M%s 0 L0 %s' % (fmt(sp), fmt(sp), fmt(sp), fmt(sp)), 'none',
                 '#fff', w)
    if dot:
        shape += circle(sp / 2.0, sp / 2.0, 3.2) + circle(0, 0, 3.2) + circle(sp, 0, 3.2) + \
            circle(0, sp, 3.2) + circle(sp, sp, 3.2)
    det = circle(sp / 2.0, sp / 2.0, 1.2, '#cfcfcf')
    return print_fill(doc, ds, sp, sp, shape, det, 'rotate(0)')


def argyle_print(doc, ds, w=18, h=28):
    dia = 'M%s 0 L%s %s L%s %s L0 %s Z' % (fmt(w / 2.0), fmt(w), fmt(h / 2.0), fmt(w / 2.0),
                                           fmt(h), fmt(h / 2.0))
    shape = path(dia, '#fff', extra=' fill-opacity="0.85"')
    det = path('M0 0 L%s %s M%s 0 L0 %s' % (fmt(w), fmt(h), fmt(w), fmt(h)), 'none', '#cfcfcf',
               0.8, ' stroke-dasharray="2 2"')
    return print_fill(doc, ds, w, h, shape, det)


def triangle_print(doc, ds, sp=24):
    t1 = 'M0 %s L%s 0 L%s %s Z' % (fmt(sp / 2.0), fmt(sp / 4.0), fmt(sp / 2.0), fmt(sp / 2.0))
    t2 = 'M%s %s L%s %s L%s %s Z' % (fmt(sp / 2.0), fmt(sp), fmt(sp * 0.75), fmt(sp / 2.0),
                                     fmt(sp), fmt(sp))
    shape = path(t1, '#fff') + path(t2, '#fff', extra=' fill-opacity="0.6"')
    det = path(t1, 'none', EDGE_B, 0.8) + path(t2, 'none', EDGE_B, 0.8)
    return print_fill(doc, ds, sp, sp, shape, det)


def paisley_print(doc, ds, sp=34):
    def tear(x, y, r, ang):
        return ('<path d="M%s %s c%s %s %s %s %s %s c%s %s %s %s %s %s Z" '
                'transform="rotate(%s %s %s)"' % (
                    fmt(x), fmt(y - r), fmt(r * 1.3), fmt(0), fmt(r * 1.2), fmt(r * 2),
                    fmt(0), fmt(r * 2), fmt(-r * 1.2), fmt(0), fmt(-r * 1.5), fmt(-r * 1.2),
                    fmt(0), fmt(-r * 2), fmt(ang), fmt(x), fmt(y)))
    shape = tear(sp * 0.3, sp * 0.3, 6, 30) + ' fill="#fff"/>'
    shape += tear(sp * 0.8, sp * 0.8, 5, 210) + ' fill="#fff"/>'
    shape += circle(sp * 0.8, sp * 0.25, 1.8) + circle(sp * 0.25, sp * 0.8, 1.8)
    det = tear(sp * 0.3, sp * 0.3, 6, 30) + ' fill="none" stroke="%s" stroke-width="0.9"/>' % EDGE_B
    det += tear(sp * 0.8, sp * 0.8, 5, 210) + ' fill="none" stroke="%s" stroke-width="0.9"/>' % EDGE_B
    det += circle(sp * 0.3, sp * 0.33, 2.2, 'none', EDGE_B, 0.8) + circle(
        sp * 0.8, sp * 0.77, 1.8, 'none', EDGE_B, 0.8)
    return print_fill(doc, ds, sp, sp, shape, det, 'rotate(10 270 400)')


def leaf_print(doc, ds, sp=30):
    shape = path(leaf_d(sp * 0.2, sp * 0.4, 13, -35), '#fff') + path(
        leaf_d(sp * 0.65, sp * 0.95, 11, -145), '#fff')
    det = path('M%s %s l%s %s' % (fmt(sp * 0.2), fmt(sp * 0.4), fmt(10 * math.cos(
        math.radians(-35))), fmt(10 * math.sin(math.radians(-35)))), 'none', EDGE_B, 0.8)
    det += path(leaf_d(sp * 0.2, sp * 0.4, 13, -35), 'none', EDGE_B, 0.8)
    det += path(leaf_d(sp * 0.65, sp * 0.95, 11, -145), 'none', EDGE_B, 0.8)
    return print_fill(doc, ds, sp, sp, shape, det)


# borders along curves

def band(pts, w, shift=0.0, edges=True):
    shape = path(curve_band(pts, w, shift), '#fff')
    det = band_edges(pts, w, shift) if edges else ''
    return shape, det


def pearls(pts, r=3.2, every=8.5, shift=0.0):
    shape, det = [], []
    for (x, y, a) in along(pts, every):
        x += math.sin(a) * shift
        y -= math.cos(a) * shift
        shape.append(circle(x, y, r))
        det.append(circle(x, y, r, 'none', '#a9a9a9', 0.8))
        det.append(circle(x - r * 0.35, y - r * 0.35, r * 0.32, '#ffffff'))
    return ''.join(shape), ''.join(det)


def zigzag(pts, amp=4, every=8, w=2.4, shift=0.0):
    zz = []
    for i, (x, y, a) in enumerate(along(pts, every / 2.0)):
        o = shift + (amp if i % 2 else -amp)
        zz.append((x + math.sin(a) * o, y - math.cos(a) * o))
    return path(polyline(zz), 'none', '#fff', w), ''


def vine(pts, every=18, size=7, shift=0.0, flowers=True):
    """Embroidered vine: a stem with leaves and, now and then, a flower."""
    shape, det = [], []
    stem = offset_curve(pts, shift)
    shape.append(path(polyline(stem), 'none', '#fff', 1.8))
    for i, (x, y, a) in enumerate(along(pts, every, offset=every / 2.0)):
        x += math.sin(a) * shift
        y -= math.cos(a) * shift
        deg = math.degrees(a)
        if flowers and i % 2 == 0:
            shape.append(flower(x, y, size, rot=deg))
            det.append(flower(x, y, size, rot=deg, detail=True))
        else:
            for side in (-1, 1):
                l = leaf_d(x, y, size * 1.2, deg + side * 55)
                shape.append(path(l, '#fff'))
                det.append(path(l, 'none', EDGE_B, 0.7))
    return ''.join(shape), ''.join(det)


def stitches(pts, shift=0.0, col='#9a9a9a'):
    return path(polyline(offset_curve(pts, shift)), 'none', col, 1.1,
                ' stroke-dasharray="3 2.5"')


def motifs(pts, every, fn, shift=0.0, offset=0.0):
    shape, det = [], []
    for i, (x, y, a) in enumerate(along(pts, every, offset=offset)):
        x += math.sin(a) * shift
        y -= math.cos(a) * shift
        s, d = fn(x, y, math.degrees(a), i)
        shape.append(s)
        det.append(d)
    return ''.join(shape), ''.join(det)


def gem(x, y, r, shape_only=False):
    """A faceted gem (rhombus cut) for premium trims."""
    d = 'M%s %s L%s %s L%s %s L%s %s Z' % (fmt(x), fmt(y - r), fmt(x + r * 0.8), fmt(y),
                                           fmt(x), fmt(y + r), fmt(x - r * 0.8), fmt(y))
    s = path(d, '#fff')
    det = (path(d, 'none', '#9a9a9a', 0.9) +
           path('M%s %s L%s %s L%s %s' % (fmt(x - r * 0.8), fmt(y), fmt(x), fmt(y - r * 0.3),
                                          fmt(x + r * 0.8), fmt(y)), 'none', '#c4c4c4', 0.7) +
           path('M%s %s L%s %s' % (fmt(x), fmt(y - r * 0.3), fmt(x), fmt(y + r)), 'none',
                '#c4c4c4', 0.7) +
           path('M%s %s L%s %s L%s %s Z' % (fmt(x - r * 0.8), fmt(y), fmt(x), fmt(y + r),
                                            fmt(x), fmt(y - r * 0.3)), '#000',
                extra=' opacity="0.08"'))
    return s, det


def sparkle(x, y, r):
    return path(star_d(x, y, r, 4, 0.25, -90), '#fff')


def rosette(x, y, r, petals=8):
    """An embroidered medallion: separate petals round a jewelled heart, in a
    ring of beads, so it reads even in a single tint."""
    sh, de = [], []
    for i in range(petals):
        a = i * 360.0 / petals
        px = x + math.cos(math.radians(a)) * r * 0.58
        py = y + math.sin(math.radians(a)) * r * 0.58
        e = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)"' % (
            fmt(px), fmt(py), fmt(r * 0.3), fmt(r * 0.17), fmt(a), fmt(px), fmt(py))
        sh.append(e + ' fill="#fff"/>')
        de.append(e + ' fill="none" stroke="%s" stroke-width="0.7"/>' % EDGE_B)
    for i in range(petals * 2):
        a = math.radians((i + 0.5) * 180.0 / petals)
        bx, by = x + math.cos(a) * r, y + math.sin(a) * r
        sh.append(circle(bx, by, max(0.9, r * 0.1)))
    sh.append(circle(x, y, r * 0.27))
    gs, gd = gem(x, y, r * 0.24)
    de.append(circle(x, y, r * 0.27, 'none', EDGE_B, 0.8))
    return ''.join(sh) + gs, ''.join(de) + gd


def merge(*parts):
    return ''.join(p[0] for p in parts), ''.join(p[1] for p in parts)


# helpers of the abaya variants

def mirror_curve(pts):
    """Mirror a left-to-right curve so the copy still runs left to right."""
    return mirror_pts(pts)[::-1]


def clip_pair(doc, ds, pair):
    return clip_to(doc, ds, pair[0]), clip_to(doc, ds, pair[1])


def skirt_region(gm):
    """Everything of the body below the belt."""
    w2 = gm.info['waist'][1]
    d = Spline(w2, False).d() + ' L460 %s L460 800 L80 800 L80 %s Z' % (
        fmt(w2[-1][1]), fmt(w2[0][1]))
    return d


_HIDE_IDS = [0]


def hidden(pair, ds):
    """A pattern that keeps off the given regions (say, a print kept off the
    panel that lies over it).  The mask travels with the detail markup."""
    if isinstance(ds, str):
        ds = [ds]
    _HIDE_IDS[0] += 1
    mid = 'hide%d' % _HIDE_IDS[0]
    defs = ('<defs><mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" '
            'height="%d"><rect width="%d" height="%d" fill="#fff"/>%s</mask></defs>'
            % (mid, W, H, W, H, ''.join(path(d, '#000') for d in ds)))
    return (g(pair[0], 'mask="url(#%s)"' % mid),
            defs + g(pair[1], 'mask="url(#%s)"' % mid))


# helpers of the hijab variants

def face_loop():
    """The face opening as one open curve, from the forehead round and back."""
    return FACE_OPEN + mirror_pts(FACE_OPEN[1:-1])[::-1] + [FACE_OPEN[0]]


def face_band(w=10, edges=True):
    return band(face_loop(), w, -w / 2.0, edges)


def solid(ds, edge=True):
    if isinstance(ds, str):
        ds = [ds]
    return (region_fill(ds, '#fff'),
            ''.join(path(d, 'none', EDGE_B, 1.0) for d in ds) if edge else '')


def brooch(x, y, r):
    """A round jewelled brooch."""
    s = circle(x, y, r) + ''.join(circle(x + math.cos(math.radians(a)) * r,
                                         y + math.sin(math.radians(a)) * r, r * 0.28)
                                  for a in range(0, 360, 30))
    gs, gd = gem(x, y, r * 0.62)
    d = circle(x, y, r, 'none', '#9a9a9a', 1.0) + ''.join(
        circle(x + math.cos(math.radians(a)) * r, y + math.sin(math.radians(a)) * r, r * 0.28,
               'none', '#a8a8a8', 0.7) for a in range(0, 360, 30))
    d += circle(x - r * 0.45, y - r * 0.45, r * 0.18, '#fff')
    return s + gs, d + gd


def pin_head(gm, big=False):
    x, y = gm.info['pin']
    if big:
        return brooch(x, y + 2, 7)
    return (circle(x, y + 2, 4.6), circle(x, y + 2, 4.6, 'none', '#999', 0.9) +
            circle(x - 1.5, y + 0.5, 1.3, '#fff'))


def fringe(pts, length=14, every=4.0):
    """Tassel fringe hanging inside the garment's edge."""
    s, d = [], []
    for (x, y, a) in along(pts, every):
        nx, ny = math.sin(a), -math.cos(a)
        s.append(path('M%s %s L%s %s' % (fmt(x + nx * length), fmt(y + ny * length),
                                         fmt(x + nx), fmt(y + ny)), 'none', '#fff', 2.2))
    s.append(path(curve_band(pts, 5, length + 2), '#fff'))
    d.append(band_edges(pts, 5, length + 2))
    return ''.join(s), ''.join(d)


def sparkles(pts_list, r=3.5):
    s = ''.join(sparkle(x, y, r * (0.7 + 0.3 * (i % 3) / 2.0))
                for i, (x, y) in enumerate(pts_list))
    d = ''.join(path(star_d(x, y, r * (0.7 + 0.3 * (i % 3) / 2.0), 4, 0.25, -90), 'none',
                     '#b5b5b5', 0.6) for i, (x, y) in enumerate(pts_list))
    return s, d


def scatter(x0, y0, x1, y1, n, seed=7):
    """Evenly scattered points (a fixed sequence, so every build is the same)."""
    pts = []
    gold = 0.6180339887
    for i in range(n):
        u = (i * gold + seed * 0.137) % 1.0
        v = ((i + 0.5) / n + seed * 0.071) % 1.0
        pts.append((x0 + (x1 - x0) * u, y0 + (y1 - y0) * v))
    return pts


def upward_lace(pts, r=6, depth=12):
    """A lace border above an edge: a band whose upper edge is scalloped, with
    eyelets punched along it."""
    shape, det = [], []
    shape.append(path(curve_band(pts, depth, depth / 2.0), '#fff'))
    for (x, y, a) in along(pts, r * 1.8):
        nx, ny = math.sin(a), -math.cos(a)
        cx_, cy_ = x + nx * depth, y + ny * depth
        shape.append(circle(cx_, cy_, r))
        det.append(path('M%s %s A%s %s 0 0 1 %s %s' % (
            fmt(cx_ - math.cos(a) * r), fmt(cy_ - math.sin(a) * r), fmt(r), fmt(r),
            fmt(cx_ + math.cos(a) * r), fmt(cy_ + math.sin(a) * r)), 'none', EDGE_B, 0.8))
        det.append(circle(cx_, cy_, r * 0.3, '#bdbdbd'))
        hx, hy = x + nx * depth * 0.45, y + ny * depth * 0.45
        det.append(circle(hx, hy, 1.1, '#c8c8c8'))
    return ''.join(shape), ''.join(det)
