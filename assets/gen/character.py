#!/usr/bin/env python3
"""Character layer art for Silkward Studio.

Run as:  python3 assets/gen/character.py OUTDIR
Writes OUTDIR/<sprite>/<frame>.svg for every layer of the dress-up figure.

Every layer shares one 480 x 800 canvas; drawn at (0, 0) the layers stack into
one figure standing centred on x = 270.  Garment layers are white and neutral
greys only: the game multiplies each garment by the player's tint, so white
shows the tint's true colour and greys give the shading.  Each garment's B
layer (pattern, trim, panel) is clipped to the silhouette of its A layer and
carries the same fold shading, so the second tint sits on the fabric.
"""

import math
import os
import sys

W, H = 480, 800
CX = 270  # the figure's centre line


# ---------------------------------------------------------------------------
# small geometry helpers
# ---------------------------------------------------------------------------

def mx(x):
    """Mirror an x coordinate about the figure's centre line."""
    return 2 * CX - x


def mirror_pts(pts):
    out = []
    for p in pts:
        q = (mx(p[0]), p[1]) + tuple(p[2:])
        out.append(q)
    return out


def fmt(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


class Spline:
    """A smooth curve through points (Catmull-Rom turned into cubic Beziers).

    A point written as (x, y, 'c') is a corner: the curve runs straight into
    and out of it instead of smoothing through it.
    """

    def __init__(self, pts, closed=True, tension=1.0):
        self.pts = [tuple(p) for p in pts]
        self.closed = closed
        self.t = tension
        self.segs = self._segments()

    def _segments(self):
        P = self.pts
        n = len(P)
        segs = []
        count = n if self.closed else n - 1

        def corner(p):
            return len(p) > 2 and p[2] == 'c'

        for i in range(count):
            p1 = P[i]
            p2 = P[(i + 1) % n]
            if self.closed:
                p0 = P[(i - 1) % n]
                p3 = P[(i + 2) % n]
            else:
                p0 = P[i - 1] if i > 0 else p1
                p3 = P[i + 2] if i + 2 < n else p2
            if corner(p1):
                p0 = p1
            if corner(p2):
                p3 = p2
            k = self.t / 6.0
            c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
            c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
            segs.append(((p1[0], p1[1]), c1, c2, (p2[0], p2[1])))
        return segs

    def d(self, move=True):
        s = self.segs
        out = []
        if move:
            out.append('M%s %s' % (fmt(s[0][0][0]), fmt(s[0][0][1])))
        for (_, c1, c2, p) in s:
            out.append('C%s %s %s %s %s %s' % tuple(fmt(v) for v in (c1 + c2 + p)))
        if self.closed:
            out.append('Z')
        return ' '.join(out)

    def sample(self, step=2.0):
        """Points along the curve roughly `step` apart: (x, y, angle)."""
        pts = []
        for (p0, c1, c2, p3) in self.segs:
            for j in range(40):
                t = j / 40.0
                pts.append(bez(p0, c1, c2, p3, t))
        last = self.segs[-1][3]
        pts.append(last)
        # resample by arc length
        acc = [0.0]
        for a, b in zip(pts, pts[1:]):
            acc.append(acc[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        total = acc[-1]
        out = []
        n = max(2, int(total / step))
        j = 0
        for i in range(n + 1):
            s = total * i / n
            while j < len(acc) - 2 and acc[j + 1] < s:
                j += 1
            seg = acc[j + 1] - acc[j] or 1e-9
            f = (s - acc[j]) / seg
            a, b = pts[j], pts[j + 1]
            x = a[0] + (b[0] - a[0]) * f
            y = a[1] + (b[1] - a[1]) * f
            ang = math.atan2(b[1] - a[1], b[0] - a[0])
            out.append((x, y, ang))
        return out, total


def bez(p0, c1, c2, p3, t):
    u = 1 - t
    x = u * u * u * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p3[0]
    y = u * u * u * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p3[1]
    return (x, y)


def spl(pts, closed=True, t=1.0):
    return Spline(pts, closed, t).d()


def sym(left, t=1.0):
    """Closed smooth outline from its left half.

    `left` runs from a point on the centre line at the top, down the left side,
    to a point on the centre line at the bottom; the right half is mirrored.
    """
    right = mirror_pts(left[1:-1])[::-1]
    return spl(list(left) + right, True, t)


def along(pts, every, closed=False, t=1.0, offset=0.0):
    """Evenly spaced points along a smooth curve, as (x, y, angle)."""
    sp = Spline(pts, closed, t)
    samples, total = sp.sample(1.0)
    out = []
    n = int((total - offset) / every) + 1
    for i in range(n):
        s = offset + i * every
        idx = min(len(samples) - 1, int(round(s / total * (len(samples) - 1))))
        out.append(samples[idx])
    return out


# ---------------------------------------------------------------------------
# SVG document
# ---------------------------------------------------------------------------

class Doc:
    def __init__(self):
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, p='d'):
        self.n += 1
        return '%s%d' % (p, self.n)

    def add(self, s):
        self.body.append(s)

    def clip(self, *ds, rule='evenodd'):
        i = self.uid('c')
        paths = ''.join('<path d="%s" clip-rule="%s"/>' % (d, rule) for d in ds)
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, paths))
        return i

    def clip_raw(self, inner):
        i = self.uid('c')
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, inner))
        return i

    def mask(self, inner):
        i = self.uid('m')
        self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" '
                         'width="%d" height="%d">%s</mask>' % (i, W, H, inner))
        return i

    def lin(self, x1, y1, x2, y2, stops):
        i = self.uid('g')
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a)
                     for (o, c, a) in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (i, fmt(x1), fmt(y1), fmt(x2), fmt(y2), st))
        return 'url(#%s)' % i

    def rad(self, cx, cy, r, stops, fx=None, fy=None, tr=None):
        i = self.uid('g')
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a)
                     for (o, c, a) in stops)
        extra = ''
        if fx is not None:
            extra += ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        if tr:
            extra += ' gradientTransform="%s"' % tr
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (i, fmt(cx), fmt(cy), fmt(r), extra, st))
        return 'url(#%s)' % i

    def blur(self, std):
        key = 'blur%s' % fmt(std)
        if key not in self.__dict__.setdefault('_blurs', {}):
            i = self.uid('f')
            self.defs.append('<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" '
                             'width="%d" height="%d"><feGaussianBlur stdDeviation="%s"/>'
                             '</filter>' % (i, W, H, fmt(std)))
            self._blurs[key] = i
        return 'filter="url(#%s)"' % self._blurs[key]

    def pattern(self, w, h, inner, transform=None):
        i = self.uid('p')
        tr = ' patternTransform="%s"' % transform if transform else ''
        self.defs.append('<pattern id="%s" patternUnits="userSpaceOnUse" width="%s" '
                         'height="%s"%s>%s</pattern>' % (i, fmt(w), fmt(h), tr, inner))
        return 'url(#%s)' % i

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (W, H, W, H, '\n'.join(self.defs), '\n'.join(self.body)))


def path(d, fill='none', stroke=None, sw=None, extra=''):
    s = '<path d="%s" fill="%s" fill-rule="evenodd"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, fmt(sw))
    return s + extra + '/>'


def circle(x, y, r, fill='#fff', stroke=None, sw=1.0, extra=''):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (fmt(x), fmt(y), fmt(r), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + extra + '/>'


def ellipse(x, y, rx, ry, fill='#fff', stroke=None, sw=1.0, extra=''):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (
        fmt(x), fmt(y), fmt(rx), fmt(ry), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + extra + '/>'


def g(inner, extra=''):
    return '<g%s>%s</g>' % (' ' + extra if extra else '', inner)


# neutral greys for garments (never a hue: the tint supplies colour)
LINE = '#7a7a7a'      # outer outline
FOLD = '#b9b9b9'      # fold and seam lines
SEAM = '#a3a3a3'
SHADE = '#000000'     # shading is black at low opacity
EDGE_B = '#9c9c9c'    # outline of pattern pieces on B layers


# ---------------------------------------------------------------------------
# The figure's shared geometry (one body for every garment)
# ---------------------------------------------------------------------------

EYE_Y = 166
EYE_L, EYE_R = 249, 291

# skin of the face, larger than any hijab's face opening so nothing gaps
FACE_SKIN = [(270, 84), (236, 90), (213, 116), (207, 150), (209, 183), (220, 208),
             (244, 227), (270, 234)]

# the face opening every hijab leaves: forehead to chin, hugging the cheeks
FACE_OPEN = [(270, 110), (244, 113), (226, 126), (218, 153), (220, 184), (231, 208),
             (249, 224), (270, 230)]

NECK = [(256, 214, 'c'), (254, 240), (251, 262, 'c'), (289, 262, 'c'), (286, 240),
        (284, 214, 'c')]

# hands hang at the sides, wrists hidden in the sleeves (left hand; right mirrors)
HAND_L = [(164, 456, 'c'), (186, 456, 'c'), (187, 470), (189, 484), (189, 498), (187, 508),
          (181, 515), (173, 516), (166, 511), (162, 500), (161, 486), (162, 470)]
THUMB_L = [(183, 474), (189, 479), (193.5, 487), (193, 495), (189.5, 499), (186, 496),
           (184, 488)]
HAND_L_C = (175, 490)

# feet under the hem (left foot; right mirrors)
FOOT_L = [(238, 736, 'c'), (258, 736, 'c'), (259, 755), (262, 770), (265, 780), (264, 786),
          (257, 789.5), (246, 790), (237, 789), (232, 783), (233, 770), (236, 755)]
FEET_X = (249, 291)

SKINS = [
    # base, shade, deep shade, line, blush, lip
    dict(base='#fde2cf', shade='#f3c4a8', deep='#e3a686', line='#c4876a',
         blush='#ff8f8f', lip='#d86a6a'),
    dict(base='#9b6440', shade='#845232', deep='#6e4127', line='#4d2a17',
         blush='#d4585a', lip='#8a3a33'),
]


def face_opening():
    return sym(FACE_OPEN)


# ---------------------------------------------------------------------------
# head and hands (skin layers)
# ---------------------------------------------------------------------------

def eye(doc, x, y, flip=False):
    """One big friendly eye; `flip` mirrors it for the viewer's left eye."""
    s = -1 if flip else 1
    out = []
    rx, ry = 12.5, 14
    white = 'M%s %s m%s 0 a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0Z' % (
        fmt(x), fmt(y + 1), fmt(-rx), fmt(rx), fmt(ry), fmt(2 * rx), fmt(rx), fmt(ry),
        fmt(-2 * rx))
    out.append(path(white, '#ffffff'))
    iris = doc.lin(0, y - 11, 0, y + 13, [(0, '#2e190e', 1), (0.5, '#633820', 1),
                                          (1, '#a8703f', 1)])
    clip = doc.clip(white)
    inner = ellipse(x + 0.8 * s, y + 2.5, 10, 11.8, iris)
    inner += ellipse(x + 0.8 * s, y + 2.5, 10, 11.8, 'none', '#25130a', 1.2)
    inner += ellipse(x + 0.8 * s, y + 3.2, 5, 5.8, '#1a0c05')
    # lid shadow over the top of the eyeball
    inner += path('M%s %s h40 v9 q-20 -5 -40 0z' % (fmt(x - 20), fmt(y - 14)),
                  '#2e190e', extra=' opacity="0.22"')
    inner += circle(x - 3.6 * s, y - 2.8, 4, '#ffffff')
    inner += circle(x + 4.2 * s, y + 7, 1.9, '#ffffff', extra=' opacity="0.95"')
    inner += ellipse(x + 0.8 * s, y + 10.5, 6, 2.4, '#ffffff', extra=' opacity="0.18"')
    out.append(g(inner, 'clip-path="url(#%s)"' % clip))
    # upper lid: a bold crescent, thicker toward the outer corner, ending in a wing
    lid = ('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s '
           'C%s %s %s %s %s %s C%s %s %s %s %s %s Z') % (
        fmt(x - 13.5 * s), fmt(y + 1.5),
        fmt(x - 12 * s), fmt(y - 16), fmt(x + 10 * s), fmt(y - 18.5), fmt(x + 15 * s), fmt(y - 10),
        fmt(x + 16.5 * s), fmt(y - 10.5), fmt(x + 18 * s), fmt(y - 12), fmt(x + 18.5 * s),
        fmt(y - 13),
        fmt(x + 18 * s), fmt(y - 9), fmt(x + 16 * s), fmt(y - 5.5), fmt(x + 13 * s), fmt(y - 4),
        fmt(x + 9 * s), fmt(y - 14), fmt(x - 10 * s), fmt(y - 13), fmt(x - 13.5 * s),
        fmt(y + 1.5))
    out.append(path(lid, '#2a160d', '#2a160d', 0.6))
    # lower lash, a soft hint
    out.append(path('M%s %s Q%s %s %s %s' % (fmt(x - 6 * s), fmt(y + 14.2), fmt(x + 2 * s),
                                            fmt(y + 16.6), fmt(x + 9 * s), fmt(y + 12.4)),
                    stroke='#6b4232', sw=1.4, extra=' opacity="0.55"'))
    return ''.join(out)


def draw_head(skin):
    k = SKINS[skin]
    doc = Doc()
    # neck with a soft shadow under the chin
    neck = spl(NECK)
    doc.add(path(neck, k['base']))
    nclip = doc.clip(neck)
    doc.add(g(path('M240 205 L300 205 L300 238 Q270 250 240 238Z', k['shade']),
              'clip-path="url(#%s)"' % nclip))
    # face
    face = sym(FACE_SKIN)
    doc.add(path(face, k['base'], k['line'], 1.5))
    fclip = doc.clip(face)
    shade = doc.rad(270, 160, 70, [(0, k['base'], 0), (0.7, k['base'], 0),
                                   (1, k['deep'], 0.5)])
    doc.add(g(path(face, shade) +
              # the scarf throws a soft shade all round the face
              path(face_opening(), 'none', k['shade'], 9, extra=' %s' % doc.blur(3)),
              'clip-path="url(#%s)"' % fclip))
    # cheeks
    for x in (236, 304):
        b = doc.rad(x, 193, 13, [(0, k['blush'], 0.6), (1, k['blush'], 0)],
                    tr='translate(%s 193) scale(1 0.62) translate(%s -193)' % (x, -x))
        doc.add(ellipse(x, 193, 14, 9, b))
    # brows
    doc.add(path('M234 143 Q245 134 259 139', stroke='#4a2c1d', sw=3.6))
    doc.add(path('M306 143 Q295 134 281 139', stroke='#4a2c1d', sw=3.6))
    # eyes
    doc.add(eye(doc, EYE_L, EYE_Y, flip=True))
    doc.add(eye(doc, EYE_R, EYE_Y))
    # nose
    doc.add(path('M267.5 190 Q270.5 193.5 274 190.5', stroke=k['line'], sw=2.0,
                 extra=' opacity="0.8"'))
    # smile: a small open smile with a soft lower lip
    doc.add(path('M258 204 Q270 207 282 204 Q277 215 270 215 Q263 215 258 204Z',
                 '#8e2f3a'))
    doc.add(path('M262 209.5 Q270 207 278 209.5 Q275 214.2 270 214.2 Q265 214.2 262 209.5Z',
                 '#e0707a'))
    doc.add(path('M257 203.5 Q270 207.5 283 203.5', stroke='#6e2430', sw=1.8))
    doc.add(path('M255.5 202 Q256.5 204 258.2 204.2', stroke=k['line'], sw=1.2))
    doc.add(path('M284.5 202 Q283.5 204 281.8 204.2', stroke=k['line'], sw=1.2))
    # feet (only seen in open shoes, below the hem)
    for side in (0, 1):
        pts = FOOT_L if side == 0 else mirror_pts(FOOT_L)
        d = spl(pts)
        doc.add(path(d, k['base'], k['line'], 1.4))
        fclip = doc.clip(d)
        doc.add(g(path('M200 736 h140 v22 q-70 -10 -140 0z', k['shade']),
                  'clip-path="url(#%s)"' % fclip))
        # toes, the big one toward the middle
        sg = 1 if side == 0 else -1
        fx = FEET_X[side]
        for (dx, r) in ((11, 4.0), (4.5, 3.3), (-1.5, 3.0), (-7, 2.7), (-12, 2.4)):
            x = fx + dx * sg
            doc.add(path('M%s %s a%s %s 0 0 0 %s 0' % (fmt(x - r), fmt(788 - r * 0.4), fmt(r),
                                                    fmt(r * 0.9), fmt(2 * r)),
                         'none', k['line'], 0.9, ' opacity="0.7"'))
    return doc.svg()


def draw_hands(skin):
    """Both hands hanging relaxed, palms to the body, thumbs toward the viewer."""
    k = SKINS[skin]
    doc = Doc()
    for side in (0, 1):
        pts = HAND_L if side == 0 else mirror_pts(HAND_L)
        thumb = spl(THUMB_L if side == 0 else mirror_pts(THUMB_L))
        d = spl(pts)
        doc.add(path(d, k['base'], k['line'], 1.6))
        hc = doc.clip(d)
        cx = HAND_L_C[0] if side == 0 else mx(HAND_L_C[0])
        s = 1 if side == 0 else -1
        # the back of the hand turns away from the light
        inner = path(d, doc.lin(cx - 14 * s, 0, cx + 14 * s, 0,
                                [(0, k['deep'], 0.55), (0.45, k['deep'], 0.0),
                                 (1, k['deep'], 0.15)]))
        inner += path('M%s 450 h44 v16 h-44z' % fmt(cx - 22), k['shade'])
        doc.add(g(inner, 'clip-path="url(#%s)"' % hc))
        # fingers curled softly, their tips just apart
        for (y0, y1, dx) in ((497, 513, -5), (499, 515, 1.5)):
            doc.add(path('M%s %s Q%s %s %s %s' % (fmt(cx + dx * s), fmt(y0), fmt(cx + (dx - 0.5) * s),
                                                 fmt((y0 + y1) / 2.0), fmt(cx + (dx - 1) * s),
                                                 fmt(y1)),
                         stroke=k['line'], sw=1.0, extra=' opacity="0.55"'))
        doc.add(path(thumb, k['base'], k['line'], 1.3))
        tc = doc.clip(thumb)
        doc.add(g(path(thumb, doc.lin(0, 474, 0, 500, [(0, k['deep'], 0.35),
                                                       (1, k['deep'], 0.0)])),
                  'clip-path="url(#%s)"' % tc))
        doc.add(path('M%s 496 q%s 1.5 %s 0.5' % (fmt(cx + 11.5 * s), fmt(1.5 * s), fmt(3 * s)),
                     stroke=k['line'], sw=0.9, extra=' opacity="0.6"'))
    return doc.svg()


# ---------------------------------------------------------------------------
# garments: pieces, shading, lines, and the regions their patterns use
# ---------------------------------------------------------------------------

class Garment:
    """One garment shape.

    pieces   closed outlines, drawn white; their union is the silhouette
    shade    grey shading drawn over the pieces, clipped to the silhouette
    lines    fold, seam and edge lines drawn on top
    regions  named outlines (cuffs, hem band, panels...) that B layers fill
    """

    def __init__(self):
        self.pieces = []
        self.shade = []
        self.lines = []
        self.top = []         # pieces drawn after lines (e.g. a sleeve over the body)
        self.regions = {}
        self.info = {}

    def base(self, doc):
        """The A picture, as SVG markup."""
        out = []
        groups = self.groups()
        for grp in groups:
            for (d, lw) in grp['pieces']:
                out.append(path(d, '#ffffff', LINE, lw * 2))
            for (d, lw) in grp['pieces']:
                out.append(path(d, '#ffffff'))
            if grp['shade']:
                cid = doc.clip(*[d for (d, _) in grp['pieces']])
                out.append(g(''.join(grp['shade']), 'clip-path="url(#%s)"' % cid))
            out.extend(grp['lines'])
        return ''.join(out)

    def groups(self):
        grp = [dict(pieces=self.pieces, shade=self.shade, lines=self.lines)]
        for t in self.top:
            grp.append(t)
        return grp

    def silhouette(self):
        ds = [d for (d, _) in self.pieces]
        for t in self.top:
            ds += [d for (d, _) in t['pieces']]
        return ds

    def add_top(self, pieces, shade=(), lines=()):
        self.top.append(dict(pieces=list(pieces), shade=list(shade), lines=list(lines)))


def layer_a(make):
    """A layer: the garment made by `make(doc)`, white with grey shading."""
    doc = Doc()
    garment = make(doc)
    doc.add(garment.base(doc))
    return doc.svg()


def layer_b(make, pattern):
    """B layer: the A picture shown only where the pattern is, so the pattern
    keeps the fabric's shading, then the pattern's own detail on top."""
    doc = Doc()
    garment = make(doc)
    sil = doc.clip(*garment.silhouette())
    shape, detail = pattern(doc, garment)
    if shape:
        # the silhouette grown by the outline, so a border reaches the very edge
        grown = doc.mask(''.join(path(d, '#fff', '#fff', 6) for d in garment.silhouette()))
        m = doc.mask(g(shape, 'mask="url(#%s)"' % grown))
        doc.add(g(garment.base(doc), 'mask="url(#%s)"' % m))
    if detail:
        doc.add(g(detail, 'clip-path="url(#%s)"' % sil))
    return doc.svg()


def empty_svg():
    return Doc().svg()


def soft(doc, pts, width, alpha, blur=3.0, closed=False, mirror=False, fill=False):
    """A soft shadow stroke (or blob) along a curve, optionally on both sides."""
    out = []
    for p in ([pts, mirror_pts(pts)] if mirror else [pts]):
        d = spl(p, closed)
        if fill:
            out.append(path(d, SHADE, extra=' opacity="%s" %s' % (fmt(alpha), doc.blur(blur))))
        else:
            out.append(path(d, 'none', SHADE, width,
                            extra=' opacity="%s" %s' % (fmt(alpha), doc.blur(blur))))
    return ''.join(out)


def fold_shadow(doc, pts, w0, w1, alpha, mirror=False):
    """A tapering fold shadow that deepens toward the hem."""
    out = []
    y0, y1 = pts[0][1], pts[-1][1]
    grad = doc.lin(0, y0, 0, y1, [(0, SHADE, 0), (0.45, SHADE, alpha * 0.6), (1, SHADE, alpha)])
    for p in ([pts, mirror_pts(pts)] if mirror else [pts]):
        sp = Spline(p, False)
        samples, total = sp.sample(4.0)
        left, right = [], []
        for i, (x, y, a) in enumerate(samples):
            w = (w0 + (w1 - w0) * i / max(1, len(samples) - 1)) / 2.0
            left.append((x + math.sin(a) * w, y - math.cos(a) * w))
            right.append((x - math.sin(a) * w, y + math.cos(a) * w))
        d = polyline(left + right[::-1]) + 'Z'
        out.append(path(d, grad))
    return ''.join(out)


def fold(pts, mirror=False, w=1.8, col=FOLD, closed=False):
    out = []
    for p in ([pts, mirror_pts(pts)] if mirror else [pts]):
        out.append(path(spl(p, closed), 'none', col, w))
    return ''.join(out)


def band_below(curve, depth, x0=100, x1=440, bottom=800):
    """Outline of the strip from `curve` down `depth` pixels (for hem bands)."""
    up = [(x, y - depth) for (x, y) in curve]
    d = 'M%s %s L%s %s L%s %s ' % (fmt(x0), fmt(bottom), fmt(x0), fmt(up[0][1]),
                                   fmt(up[0][0]), fmt(up[0][1]))
    d += Spline(up, False).d(move=False)
    d += ' L%s %s L%s %s Z' % (fmt(x1), fmt(up[-1][1]), fmt(x1), fmt(bottom))
    return d


def band_between(curve_a, curve_b):
    """Closed outline between two open curves running the same way."""
    d = Spline(curve_a, False).d()
    rb = list(reversed(curve_b))
    d += ' L%s %s ' % (fmt(rb[0][0]), fmt(rb[0][1]))
    d += Spline(rb, False).d(move=False)
    return d + ' Z'


# --- the abaya ------------------------------------------------------------

SHOULDER = [(270, 252), (252, 249), (232, 254), (214, 262), (203, 276)]
HEM_Y = 757


def sleeve_points(style):
    if style == 'straight':
        return [(214, 262, 'c'), (202, 271), (194, 291), (188, 330), (180, 385),
                (169, 438), (156, 471, 'c'), (176, 475), (197, 474, 'c'), (201, 430),
                (208, 380), (214, 335), (218, 300), (218, 278)]
    if style == 'bishop':
        return [(214, 262, 'c'), (202, 271), (193, 292), (186, 330), (176, 380),
                (164, 425), (158, 447), (162, 461), (159, 467, 'c'), (176, 471),
                (196, 467, 'c'), (194, 461), (200, 448), (205, 410), (211, 360),
                (216, 320), (219, 292), (218, 276)]
    if style == 'bell':
        return [(214, 262, 'c'), (202, 271), (193, 292), (186, 330), (176, 380),
                (160, 430), (140, 468, 'c'), (176, 476), (210, 468, 'c'), (208, 430),
                (211, 380), (215, 335), (219, 300), (218, 278)]


def make_abaya(doc, style):
    """Return the Garment for abaya style 0 (straight), 1 (flared) or 2 (open)."""
    gm = Garment()
    if style == 0:
        body_l = SHOULDER + [(204, 310), (207, 360), (206, 430), (201, 520), (194, 630),
                             (185, HEM_Y, 'c'), (230, 762), (270, 764)]
        hem = [(181, 757), (228, 762), (270, 764), (312, 762), (359, 757)]
        sl = 'straight'
    elif style == 1:
        body_l = SHOULDER + [(205, 310), (209, 360), (213, 410), (209, 450), (196, 520),
                             (176, 620), (154, 700), (142, 748, 'c'), (160, 756),
                             (180, 752), (202, 759), (228, 755), (250, 762), (270, 758)]
        hem = [(138, 748), (160, 756), (180, 752), (202, 759), (228, 755), (250, 762),
               (270, 758), (290, 762), (312, 755), (338, 759), (360, 752), (380, 756),
               (402, 748)]
        sl = 'bishop'
    else:
        body_l = SHOULDER + [(204, 310), (207, 360), (206, 430), (201, 520), (193, 630),
                             (182, HEM_Y, 'c'), (228, 762), (270, 764)]
        hem = [(178, 757), (228, 762), (270, 764), (312, 762), (362, 757)]
        sl = 'bell'
    body = sym(body_l)
    gm.pieces.append((body, 1.25))
    gm.info['hem'] = hem
    gm.info['body'] = body

    # body shading: rounder at the sides, a little darker on the right
    sh = gm.shade
    sh.append(path(body, doc.lin(150, 0, 390, 0, [(0, SHADE, 0.16), (0.22, SHADE, 0.05),
                                                  (0.45, SHADE, 0), (0.62, SHADE, 0.02),
                                                  (0.8, SHADE, 0.08), (1, SHADE, 0.2)])))
    sh.append(path(body, doc.lin(0, 700, 0, 770, [(0, SHADE, 0), (1, SHADE, 0.1)])))
    # shade under the chin area, where the scarf sits
    sh.append(path(body, doc.lin(0, 250, 0, 380, [(0, SHADE, 0.12), (1, SHADE, 0)])))
    # the sleeves throw a soft shadow on the body
    for inner in ([(199, 478), (205, 420), (212, 360), (217, 320)],):
        sh.append(soft(doc, [(p[0] + 6, p[1]) for p in inner], 10, 0.14, 4, mirror=True))

    if style == 0:
        folds = [[(236, 520), (232, 640), (226, 758)], [(252, 600), (250, 690), (248, 760)],
                 [(212, 560), (206, 660), (200, 756)]]
        for f in folds:
            sh.append(fold_shadow(doc, f, 1, 9, 0.08, mirror=True))
        gm.lines.append(fold([(234, 600), (230, 680), (226, 757)], mirror=True))
        gm.lines.append(fold([(251, 660), (249, 710), (248, 761)], mirror=True, w=1.4))
    elif style == 1:
        # a fitted bodice gathered at the waist into a flared skirt
        for f in ([(238, 430), (224, 560), (200, 752)], [(254, 440), (250, 600), (238, 754)],
                  [(222, 430), (196, 580), (168, 750)]):
            sh.append(fold_shadow(doc, f, 1, 14, 0.09, mirror=True))
        gm.lines.append(fold([(232, 470), (214, 620), (202, 756)], mirror=True))
        gm.lines.append(fold([(252, 520), (248, 650), (250, 760)], mirror=True, w=1.4))
        gm.lines.append(fold([(214, 500), (190, 640), (180, 750)], mirror=True, w=1.4))
        gm.lines.append(fold([(269, 560), (270, 757)], w=1.2))
        waist = [(205, 404), (238, 410), (270, 412), (302, 410), (335, 404)]
        waist2 = [(205, 426), (238, 432), (270, 434), (302, 432), (335, 426)]
        gm.info['waist'] = (waist, waist2)
        gm.regions['belt'] = band_between(waist, waist2)
        # the sash, with the skirt gathered softly under it
        sh.append(path(gm.regions['belt'], doc.lin(0, 404, 0, 434, [(0, SHADE, 0.0),
                                                                 (1, SHADE, 0.1)])))
        sh.append(soft(doc, [(x, y + 4) for (x, y) in waist2], 5, 0.1, 2.5))
        gm.lines.append(path(Spline(waist, False).d() + ' ' + Spline(waist2, False).d(),
                             'none', SEAM, 1.4))
        for x in (232, 250, 290, 308):
            gm.lines.append(fold([(x, 436), (x + (x - 270) * 0.06, 452)], w=1.1))
    else:
        pass

    # open-front coat: an inner dress shows between the front edges
    if style == 2:
        edge_l = [(258, 256), (254, 330), (249, 450), (243, 600), (238, 763)]
        edge_r = mirror_pts(edge_l)
        panel = Spline(edge_l, False).d() + ' L%s %s ' % (fmt(edge_r[-1][0]), fmt(764))
        panel += Spline(list(reversed(edge_r)), False).d(move=False) + ' Z'
        gm.regions['panel'] = panel
        lap_l = [(p[0] - 11, p[1]) for p in edge_l]
        lap_l[0] = (244, 254)
        lapels = [band_between(lap_l, edge_l), band_between(mirror_pts(edge_l), mirror_pts(lap_l))]
        gm.regions['lapels'] = lapels
        gm.info['edges'] = (edge_l, lap_l)

    # sleeves on top of the body
    sp = sleeve_points(sl)
    s_pieces, s_shade, s_lines = [], [], []
    for side in (0, 1):
        pts = sp if side == 0 else mirror_pts(sp)
        d = spl(pts)
        s_pieces.append((d, 1.25))
        xa, xb = (150, 222) if side == 0 else (mx(150), mx(222))
        s_shade.append(path(d, doc.lin(xa, 0, xb, 0, [(0, SHADE, 0.2), (0.45, SHADE, 0.05),
                                                      (0.8, SHADE, 0.0), (1, SHADE, 0.1)])))
    s_shade.append(soft(doc, [(196, 340), (190, 380), (183, 420)], 6, 0.08, 3, mirror=True))
    s_lines.append(fold([(196, 372), (191, 392), (186, 412)], mirror=True, w=1.5))
    s_lines.append(fold([(203, 410), (199, 424)], mirror=True, w=1.3))
    if sl == 'straight':
        cuff_top = [(158, 453), (180, 458), (201, 456)]
        s_shade.append(fold(cuff_top, mirror=True, col=SEAM, w=1.6))
        gm.regions['cuffs'] = [band_below(cuff_top, 0, 140, 215, 490),
                               band_below(mirror_pts(cuff_top)[::-1], 0, mx(215), mx(140), 490)]
    elif sl == 'bishop':
        cuff_top = [(160, 453), (180, 456), (198, 453)]
        s_shade.append(fold(cuff_top, mirror=True, col=SEAM, w=1.6))
        s_lines.append(fold([(166, 442), (172, 452)], mirror=True, w=1.3))
        s_lines.append(fold([(180, 440), (182, 454)], mirror=True, w=1.3))
        s_lines.append(fold([(194, 441), (190, 452)], mirror=True, w=1.3))
        gm.regions['cuffs'] = [band_below(cuff_top, 0, 140, 215, 490),
                               band_below(mirror_pts(cuff_top)[::-1], 0, mx(215), mx(140), 490)]
    else:
        # the wide bell opening shows its darker lining
        rim = [(141, 467), (176, 462), (209, 467)]
        s_shade.append(path(spl([(141, 467), (160, 458), (180, 456), (200, 458), (209, 467),
                                 (176, 476)]), SHADE, extra=' opacity="0.14"'))
        s_shade.append(path(spl(mirror_pts([(141, 467), (160, 458), (180, 456), (200, 458),
                                            (209, 467), (176, 476)])), SHADE,
                            extra=' opacity="0.14"'))
        s_shade.append(fold(rim, mirror=True, col=SEAM, w=1.5))
        cuff_top = [(152, 440), (178, 444), (207, 440)]
        gm.regions['cuffs'] = [band_below(cuff_top, 0, 130, 220, 490),
                               band_below(mirror_pts(cuff_top)[::-1], 0, mx(220), mx(130), 490)]
    gm.info['cuff_top'] = cuff_top
    gm.info['sleeves'] = [d for (d, _) in s_pieces]
    gm.add_top(s_pieces, s_shade, s_lines)

    if style == 2:
        # front edges of the coat drawn over everything but the sleeves
        edge_l, lap_l = gm.info['edges']
        gm.lines.append(path(gm.regions['panel'], SHADE, extra=' opacity="0.07"'))
        for e in (edge_l, mirror_pts(edge_l)):
            gm.lines.append(soft(doc, [(p[0] + (3 if e is edge_l else -3), p[1]) for p in e],
                                 6, 0.14, 3))
            gm.lines.append(fold(e, col=LINE, w=1.8))
        for e in (lap_l, mirror_pts(lap_l)):
            gm.lines.append(fold(e, col=FOLD, w=1.3))
    gm.regions['all'] = gm.silhouette()
    gm.regions['hem'] = band_below(hem, 26)
    return gm


# --- the hijab -----------------------------------------------------------

def with_face(outline_d):
    """An outline with the face opening cut out of it."""
    return outline_d + ' ' + face_opening()


def head_shading(doc, outline, cx=256, cy=104, r=150):
    """Shading shared by every wrap around the head."""
    sh = []
    sh.append(path(outline, doc.rad(cx, cy, r, [(0, SHADE, 0), (0.55, SHADE, 0.02),
                                                (1, SHADE, 0.2)])))
    # the fabric turns in around the face
    sh.append(path(face_opening(), 'none', SHADE, 7,
                   extra=' opacity="0.13" %s' % doc.blur(2)))
    # under the chin
    sh.append(ellipse(270, 236, 30, 7, SHADE, extra=' opacity="0.14" %s' % doc.blur(4)))
    return sh


def face_rim_line():
    return path(face_opening(), 'none', SEAM, 1.6)


def make_hijab(doc, style):
    return HIJABS[style](doc)


def hijab_classic(doc):
    """Classic wrap: one end crosses under the chin and over the right shoulder,
    the other end hangs long on the left."""
    gm = Garment()
    cape_l = [(270, 226), (226, 222), (206, 236), (194, 258), (188, 288), (190, 318),
              (200, 345), (214, 368), (232, 376), (250, 366), (270, 346)]
    cape_r = [(286, 338), (308, 328), (330, 316), (346, 298), (352, 276), (348, 252),
              (334, 232), (314, 222)]
    cape = spl(cape_l[1:] + cape_r)
    gm.pieces.append((cape, 1.25))
    gm.shade.append(path(cape, doc.lin(0, 230, 0, 380, [(0, SHADE, 0.18), (0.4, SHADE, 0.03),
                                                       (1, SHADE, 0.12)])))
    gm.shade.append(path(cape, doc.lin(186, 0, 354, 0, [(0, SHADE, 0.1), (0.5, SHADE, 0),
                                                       (1, SHADE, 0.14)])))
    gm.lines.append(fold([(206, 300), (214, 330), (226, 360)]))
    gm.lines.append(fold([(222, 318), (230, 342), (240, 362)], w=1.4))
    gm.info['hem'] = [(190, 318), (200, 345), (214, 368), (232, 376), (250, 366), (270, 346),
                      (286, 338), (308, 328), (330, 316), (346, 298), (352, 276)]

    head_l = [(270, 67), (238, 70), (213, 83), (199, 104), (192, 134), (191, 168), (195, 200),
              (203, 224), (220, 240), (244, 249), (270, 252)]
    head = sym(head_l)
    hd = with_face(head)
    hs = head_shading(doc, head)
    hl = [face_rim_line()]
    # folds pulled round the head
    hl.append(fold([(246, 76), (226, 96), (212, 124)], w=1.5))
    hl.append(fold([(300, 74), (322, 94), (334, 122)], w=1.5))
    hl.append(fold([(210, 176), (212, 206), (224, 230)], w=1.4))
    hl.append(fold([(330, 176), (328, 206), (316, 230)], w=1.4))
    hs.append(soft(doc, [(206, 160), (207, 200), (218, 228)], 8, 0.08, 3, mirror=True))

    # the crossing end: from under the left jaw, over the right shoulder
    drape = spl([(210, 232), (232, 248), (262, 258), (296, 258), (324, 248), (342, 236),
                 (350, 252), (346, 272), (326, 292), (294, 306), (260, 310), (232, 302),
                 (214, 284), (204, 260)])
    ds = [path(drape, doc.lin(0, 240, 0, 312, [(0, SHADE, 0.02), (0.7, SHADE, 0.06),
                                                (1, SHADE, 0.16)])),
          soft(doc, [(216, 262), (258, 282), (300, 280), (338, 262)], 6, 0.09, 3)]
    dl = [fold([(222, 270), (252, 288), (292, 288), (334, 268)], w=1.6),
          fold([(232, 290), (262, 300), (300, 296)], w=1.3)]
    gm.add_top([(hd, 1.25)], hs, hl)
    gm.add_top([(drape, 1.25)], ds, dl)
    gm.regions['drape'] = drape
    gm.regions['head'] = hd
    gm.info['drape_mid'] = [(214, 262), (250, 282), (292, 284), (334, 266), (348, 252)]
    return finish_hijab(gm)


def hijab_sporty(doc):
    """Sporty one-piece: a smooth cap and a neat round cape."""
    gm = Garment()
    cape_l = [(270, 230), (232, 226), (210, 240), (198, 262), (196, 286), (206, 302),
              (230, 312), (270, 318)]
    cape = sym(cape_l)
    gm.pieces.append((cape, 1.25))
    gm.shade.append(path(cape, doc.lin(0, 236, 0, 320, [(0, SHADE, 0.2), (0.45, SHADE, 0.02),
                                                       (1, SHADE, 0.1)])))
    gm.shade.append(path(cape, doc.lin(196, 0, 344, 0, [(0, SHADE, 0.1), (0.5, SHADE, 0),
                                                       (1, SHADE, 0.14)])))
    gm.lines.append(fold([(224, 268), (230, 290), (240, 308)], mirror=True, w=1.4))
    gm.info['hem'] = [(198, 262), (196, 286), (206, 302), (230, 312), (270, 318),
                      (310, 312), (334, 302), (344, 286), (342, 262)]
    head_l = [(270, 70), (240, 73), (218, 86), (205, 108), (199, 136), (198, 168), (202, 198),
              (210, 222), (226, 238), (246, 246), (270, 248)]
    head = sym(head_l)
    hs = head_shading(doc, head)
    hl = [face_rim_line()]
    # a sporty seam from crown to nape, and a soft band at the face
    hl.append(fold([(270, 72), (270, 102)], col=SEAM, w=1.4))
    inner = [(270, 107), (241, 110), (220, 126), (211, 156), (214, 190), (226, 216), (246, 233),
             (270, 239)]
    hl.append(path(Spline(inner, False).d() + ' ' + Spline(mirror_pts(inner), False).d(),
                   'none', SEAM, 1.4))
    hl.append(fold([(216, 240), (270, 250), (324, 240)], w=1.5))
    gm.add_top([(with_face(head), 1.25)], hs, hl)
    band = sym(inner[:-1] + [(270, 239)])
    gm.regions['band'] = band + ' ' + face_opening()
    gm.regions['head'] = with_face(head)
    return finish_hijab(gm)


def finish_hijab(gm):
    gm.regions['all'] = gm.silhouette()
    return gm


HIJABS = [hijab_classic, hijab_sporty]


def hijab_pinned(doc):
    """Square scarf folded to a neat edge round the face, pinned under the chin;
    the front falls to a soft point."""
    gm = Garment()
    cape_l = [(270, 232), (228, 226), (206, 238), (192, 262), (186, 292), (194, 312, 'c'),
              (232, 346), (270, 376, 'c')]
    cape = sym(cape_l)
    gm.pieces.append((cape, 1.25))
    gm.shade.append(path(cape, doc.lin(0, 240, 0, 380, [(0, SHADE, 0.18), (0.4, SHADE, 0.03),
                                                       (1, SHADE, 0.1)])))
    gm.shade.append(path(cape, doc.lin(186, 0, 354, 0, [(0, SHADE, 0.12), (0.5, SHADE, 0),
                                                       (1, SHADE, 0.16)])))
    # pleats fanning out from the pin
    for f in ([(262, 262), (244, 300), (226, 336)], [(266, 264), (258, 320), (262, 366)],
              [(274, 264), (290, 310), (300, 346)], [(278, 262), (304, 296), (322, 326)]):
        gm.shade.append(soft(doc, f, 6, 0.08, 2.5))
        gm.lines.append(fold(f, w=1.5))
    gm.info['hem'] = [(192, 262), (186, 292), (194, 312, 'c'), (232, 346), (270, 376, 'c'),
                      (308, 346), (346, 312, 'c'), (354, 292), (348, 262)]
    head_l = [(270, 68), (236, 71.5), (211, 85), (196, 106), (189, 136), (188, 170), (192, 202),
              (201, 226), (222, 242), (246, 250), (270, 253)]
    head = sym(head_l)
    hs = head_shading(doc, head)
    hl = [face_rim_line()]
    # the folded edge framing the face
    edge = [(270, 96), (238, 99), (214, 116), (204, 150), (206, 188), (219, 215), (242, 236),
            (262, 244)]
    hl.append(path(Spline(edge, False).d() + ' ' + Spline(mirror_pts(edge), False).d(),
                   'none', SEAM, 1.5))
    hs.append(path(Spline(edge, False).d() + ' ' + Spline(mirror_pts(edge), False).d(),
                   'none', SHADE, 5, extra=' opacity="0.08" %s' % doc.blur(2)))
    hl.append(fold([(244, 76), (222, 92), (209, 114)], w=1.4))
    hl.append(fold([(296, 72), (320, 88), (333, 112)], w=1.4))
    gm.add_top([(with_face(head), 1.25)], hs, hl)
    band = sym(edge + [(270, 246)]) + ' ' + face_opening()
    gm.regions['band'] = band
    gm.regions['head'] = with_face(head)
    gm.info['pin'] = (270, 252)
    # the gathered fold either side of the pin
    knot = spl([(246, 246), (262, 248), (270, 252, 'c'), (278, 248), (294, 246), (284, 262),
                (270, 257, 'c'), (256, 262)])
    ks = [path(knot, doc.lin(0, 244, 0, 264, [(0, SHADE, 0.02), (1, SHADE, 0.14)]))]
    gm.add_top([(knot, 1.0)], ks, [fold([(252, 252), (266, 254)], w=1.1),
                                   fold([(288, 252), (274, 254)], w=1.1)])
    gm.regions['knot'] = knot
    return finish_hijab(gm)


def hijab_shawl(doc):
    """Long shawl: one end hangs long down the left front, the other crosses
    under the chin and is thrown back over the right shoulder."""
    gm = Garment()
    head_l = [(270, 68), (236, 71.5), (211, 85), (196, 106), (189, 136), (188, 170), (192, 202),
              (201, 226), (222, 242), (246, 250), (270, 253)]
    head = sym(head_l)
    hs = head_shading(doc, head)
    hl = [face_rim_line(),
          fold([(244, 76), (222, 92), (209, 114)], w=1.4),
          fold([(296, 72), (320, 88), (333, 112)], w=1.4),
          fold([(212, 180), (214, 206), (226, 232)], w=1.3),
          fold([(328, 180), (326, 206), (314, 232)], w=1.3)]
    gm.pieces.append((with_face(head), 1.25))
    gm.shade.extend(hs)
    gm.lines.extend(hl)
    # the long end down the left front
    long_end = spl([(206, 214), (226, 238), (244, 262), (252, 300), (256, 350), (262, 410),
                    (266, 446, 'c'), (238, 452), (206, 458, 'c'), (198, 410), (190, 350),
                    (186, 300), (188, 256)])
    ls = [path(long_end, doc.lin(186, 0, 266, 0, [(0, SHADE, 0.14), (0.5, SHADE, 0.02),
                                                 (1, SHADE, 0.1)])),
          path(long_end, doc.lin(0, 230, 0, 460, [(0, SHADE, 0.1), (0.3, SHADE, 0),
                                                 (1, SHADE, 0.08)])),
          soft(doc, [(214, 290), (220, 370), (224, 450)], 7, 0.09, 3),
          soft(doc, [(238, 300), (244, 380), (248, 450)], 6, 0.07, 3)]
    ll = [fold([(212, 300), (218, 380), (222, 452)], w=1.5),
          fold([(236, 320), (242, 390), (246, 448)], w=1.3),
          fold([(200, 330), (202, 400), (206, 452)], w=1.2)]
    # the crossing part: from the left side of the neck up over the right shoulder
    cross = spl([(226, 240), (254, 250), (290, 248), (320, 236), (340, 230), (354, 240),
                 (360, 262), (358, 290), (348, 306), (330, 300), (306, 308), (270, 318),
                 (246, 318), (232, 300)])
    cs = [path(cross, doc.lin(0, 236, 0, 320, [(0, SHADE, 0.02), (0.7, SHADE, 0.05),
                                                (1, SHADE, 0.16)])),
          soft(doc, [(240, 276), (280, 278), (320, 262), (346, 250)], 6, 0.08, 3)]
    cl = [fold([(244, 272), (282, 274), (320, 258), (350, 246)], w=1.5),
          fold([(250, 300), (286, 296), (326, 280)], w=1.3),
          fold([(338, 298), (350, 280), (354, 256)], w=1.2)]
    gm.add_top([(long_end, 1.25)], ls, ll)
    gm.add_top([(cross, 1.25)], cs, cl)
    gm.regions['long'] = long_end
    gm.regions['cross'] = cross
    gm.regions['head'] = with_face(head)
    gm.info['hem'] = [(206, 458), (238, 452), (266, 446)]
    gm.info['long_axis'] = [(216, 250), (224, 330), (232, 452)]
    return finish_hijab(gm)


def roll(pts, w):
    """A rounded roll of cloth along a curve (band with round ends)."""
    a = offset_curve(pts, w / 2.0, 3.0)
    b = offset_curve(pts, -w / 2.0, 3.0)
    r = w / 2.0
    d = 'M' + ' L'.join('%s %s' % (fmt(x), fmt(y)) for (x, y) in a)
    d += ' A%s %s 0 0 1 %s %s' % (fmt(r), fmt(r), fmt(b[-1][0]), fmt(b[-1][1]))
    d += ' L' + ' L'.join('%s %s' % (fmt(x), fmt(y)) for (x, y) in reversed(b))
    d += ' A%s %s 0 0 1 %s %s Z' % (fmt(r), fmt(r), fmt(a[0][0]), fmt(a[0][1]))
    return d


def hijab_turban(doc):
    """Turban with a crossed twist at the front, over a snug neck wrap."""
    gm = Garment()
    neck_l = [(270, 100), (232, 104), (212, 130), (205, 190), (203, 236), (198, 262),
              (203, 282), (230, 294), (270, 298)]
    neck = with_face(sym(neck_l))
    gm.pieces.append((neck, 1.25))
    gm.shade.append(path(sym(neck_l), doc.lin(0, 190, 0, 300,
                                              [(0, SHADE, 0.2), (0.45, SHADE, 0.04),
                                               (1, SHADE, 0.1)])))
    gm.shade.append(path(sym(neck_l), doc.lin(196, 0, 344, 0,
                                              [(0, SHADE, 0.12), (0.5, SHADE, 0),
                                               (1, SHADE, 0.16)])))
    gm.shade.append(path(face_opening(), 'none', SHADE, 7,
                         extra=' opacity="0.14" %s' % doc.blur(2)))
    gm.shade.append(ellipse(270, 236, 30, 7, SHADE, extra=' opacity="0.14" %s' % doc.blur(4)))
    for f in ([(224, 242), (246, 256), (270, 260)], [(212, 262), (240, 276), (270, 280)]):
        gm.lines.append(fold(f + mirror_pts(f[:-1])[::-1], w=1.4))
    gm.info['hem'] = [(203, 236), (198, 262), (203, 282), (230, 294), (270, 298), (310, 294),
                      (337, 282), (342, 262), (337, 236)]
    # the turban: a full round crown wrapped down over the ears
    tur_l = [(270, 62), (232, 65), (206, 80), (191, 104), (185, 134), (187, 164), (195, 190),
             (206, 204), (219, 200), (222, 176), (223, 150), (230, 128), (248, 116),
             (270, 112)]
    tur = sym(tur_l)
    ts = [path(tur, doc.rad(252, 96, 118, [(0, SHADE, 0), (0.6, SHADE, 0.04),
                                           (1, SHADE, 0.22)])),
          path(Spline(FACE_OPEN[:5], False).d() + ' ' + Spline(mirror_pts(FACE_OPEN[:5]),
                                                                 False).d(),
               'none', SHADE, 8, extra=' opacity="0.12" %s' % doc.blur(2))]
    tl = []
    # wraps sweeping round the crown toward the twist
    for f in ([(198, 178), (204, 140), (226, 112), (252, 100)],
              [(211, 196), (214, 160), (232, 130), (254, 118)],
              [(194, 122), (212, 94), (240, 80), (258, 78)]):
        ts.append(soft(doc, f, 6, 0.08, 2.5, mirror=True))
        tl.append(fold(f, mirror=True, w=1.5))
    gm.add_top([(tur, 1.25)], ts, tl)
    # the twist: a short rope of cloth lobes rising over the forehead
    lobes = []
    for i, (y, rx, ang) in enumerate(((104, 17, -22), (92, 15.5, 22), (80, 14, -22),
                                      (70, 12, 22))):
        r = math.radians(ang)
        pts = []
        for k in range(16):
            t = 2 * math.pi * k / 16
            ex, ey = math.cos(t) * rx, math.sin(t) * 8.2
            pts.append((270 + ex * math.cos(r) - ey * math.sin(r),
                        y + ex * math.sin(r) + ey * math.cos(r)))
        d = spl(pts)
        lobes.append(d)
        sgn = 1 if ang > 0 else -1
        ls = [path(d, doc.lin(0, y - 8, 0, y + 8, [(0, SHADE, 0.0), (1, SHADE, 0.16)]))]
        ll = [path('M%s %s Q270 %s %s %s' % (fmt(270 - rx * 0.6), fmt(y - sgn * 3), fmt(y),
                                              fmt(270 + rx * 0.6), fmt(y + sgn * 3)),
                   'none', FOLD, 1.1)]
        gm.add_top([(d, 1.0)], ls, ll)
    ra, rb = lobes[0], lobes[1]
    gm.regions['turban'] = tur
    gm.regions['knot'] = lobes
    gm.regions['neck'] = neck
    gm.regions['head'] = tur
    return finish_hijab(gm)


def hijab_layered(doc):
    """Layered khimar: an under-cap at the forehead, a long under-layer and a
    rounded top tier over it."""
    gm = Garment()
    low_l = [(270, 230), (226, 226), (202, 240), (190, 264), (186, 296), (188, 336),
             (198, 372), (222, 398), (248, 410), (270, 413)]
    low = sym(low_l)
    gm.pieces.append((low, 1.25))
    gm.shade.append(path(low, doc.lin(0, 300, 0, 415, [(0, SHADE, 0.2), (0.3, SHADE, 0.05),
                                                      (1, SHADE, 0.12)])))
    gm.shade.append(path(low, doc.lin(186, 0, 354, 0, [(0, SHADE, 0.12), (0.5, SHADE, 0),
                                                      (1, SHADE, 0.16)])))
    for f in ([(212, 350), (218, 378), (228, 398)], [(244, 356), (248, 384), (252, 408)]):
        gm.shade.append(soft(doc, f, 5, 0.07, 2.5, mirror=True))
        gm.lines.append(fold(f, mirror=True, w=1.3))
    gm.info['hem_low'] = [(187, 330), (190, 352), (198, 372), (222, 398), (248, 410),
                          (270, 413), (292, 410), (318, 398), (342, 372), (350, 352),
                          (353, 330)]
    # the top tier falls to a soft point at the front
    top_l = [(270, 232), (228, 228), (204, 242), (193, 264), (192, 290), (202, 310),
             (230, 330), (256, 344), (270, 350, 'c')]
    top = sym(top_l)
    tsh = [path(top, doc.lin(0, 236, 0, 352, [(0, SHADE, 0.18), (0.45, SHADE, 0.02),
                                              (1, SHADE, 0.08)])),
           path(top, doc.lin(190, 0, 350, 0, [(0, SHADE, 0.1), (0.5, SHADE, 0),
                                              (1, SHADE, 0.14)])),
           soft(doc, [(206, 316), (232, 336), (262, 352)], 5, 0.14, 3, mirror=True)]
    tl = [fold([(226, 276), (234, 302), (244, 326)], mirror=True, w=1.4),
          fold([(256, 292), (262, 340)], mirror=True, w=1.2)]
    gm.add_top([(top, 1.25)], tsh, tl)
    gm.info['hem'] = [(193, 268), (192, 290), (202, 310), (230, 330), (256, 344),
                      (270, 350, 'c'), (284, 344), (310, 330), (338, 310), (348, 290),
                      (347, 268)]
    head_l = [(270, 68), (236, 71.5), (211, 85), (196, 106), (189, 136), (188, 170), (192, 202),
              (201, 226), (222, 242), (246, 250), (270, 253)]
    head = sym(head_l)
    hs = head_shading(doc, head)
    hl = [fold([(244, 76), (222, 92), (209, 114)], w=1.4),
          fold([(296, 72), (320, 88), (333, 112)], w=1.4),
          fold([(212, 180), (214, 206), (226, 232)], w=1.3, mirror=True)]
    # the under-cap shows as a neat frame round the face
    cap_l = [(270, 97), (240, 100), (218, 114), (208, 150), (210, 186), (222, 212), (246, 232),
             (270, 239)]
    cap = with_face(sym(cap_l))
    cap_edge = cap_l
    gm.add_top([(with_face(head), 1.25)], hs, hl)
    cs = [path(cap, doc.lin(0, 96, 0, 240, [(0, SHADE, 0.12), (0.5, SHADE, 0.04),
                                             (1, SHADE, 0.14)])),
          path(face_opening(), 'none', SHADE, 5, extra=' opacity="0.12" %s' % doc.blur(1.5))]
    gm.add_top([(cap, 1.0)], cs, [face_rim_line()])
    gm.regions['cap'] = cap
    gm.regions['top'] = top
    gm.regions['low'] = low
    gm.regions['head'] = with_face(head)
    return finish_hijab(gm)


HIJABS = [hijab_classic, hijab_sporty, hijab_pinned, hijab_shawl, hijab_turban, hijab_layered]


# ---------------------------------------------------------------------------
# pattern kit for B layers
#
# A pattern is a function (doc, garment) -> (shape, detail): `shape` is white
# markup telling where the second tint covers the fabric, `detail` is grey
# linework drawn on top (outlines, stitches, flower hearts).
# ---------------------------------------------------------------------------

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


# tiles -------------------------------------------------------------------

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


# borders along curves ------------------------------------------------------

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


# ---------------------------------------------------------------------------
# abaya variants (B layers), nine per style
# ---------------------------------------------------------------------------

def mirror_curve(pts):
    """Mirror a left-to-right curve so the copy still runs left to right."""
    return mirror_pts(pts)[::-1]


def cuffs(doc, gm, fn):
    """Run a border maker along both cuffs, kept on the sleeves."""
    ct = gm.info['cuff_top']
    parts = [fn([(x, y + 7) for (x, y) in ct]),
             fn([(x, y + 7) for (x, y) in mirror_curve(ct)])]
    s, d = merge(*parts)
    return clip_to(doc, gm.info['sleeves'], s), clip_to(doc, gm.info['sleeves'], d)


def cuff_band(doc, gm):
    s = region_fill(gm.regions['cuffs'], '#fff')
    d = ''.join(fold([(x, y) for (x, y) in c], col=EDGE_B, w=1.0)
                for c in (gm.info['cuff_top'], mirror_curve(gm.info['cuff_top'])))
    return clip_to(doc, gm.info['sleeves'], s), clip_to(doc, gm.info['sleeves'], d)


def hem_band(gm, w=18, shift=None):
    return band(gm.info['hem'], w, w / 2.0 if shift is None else shift)


def placket(x0=263, x1=277, top=255, bottom=770):
    d = 'M%s %s H%s V%s H%s Z' % (x0, top, x1, bottom, x0)
    return path(d, '#fff'), path('M%s %s V%s M%s %s V%s' % (x0, top, bottom, x1, top, bottom),
                                 'none', EDGE_B, 1.0)


def buttons(xs, ys, r=3.6):
    s, d = '', ''
    for y in ys:
        for x in xs:
            s += circle(x, y, r)
            d += circle(x, y, r, 'none', '#999', 0.9) + circle(x - 1, y - 1, 0.9, '#bbb') + \
                circle(x + 1, y + 1, 0.9, '#bbb')
    return s, d


def side_panels(doc, gm):
    """Colour-blocked sides: sleeves and the outer thirds of the body."""
    left = 'M100 240 L232 240 L226 420 L214 800 L100 800 Z'
    right = 'M%s 240 L%s 240 L%s 420 L%s 800 L%s 800 Z' % (mx(100), mx(232), mx(226), mx(214),
                                                         mx(100))
    s = region_fill(gm.info['sleeves'], '#fff') + path(left, '#fff') + path(right, '#fff')
    d = (fold([(232, 250), (226, 420), (214, 770)], col=EDGE_B, w=1.1) +
         fold([(mx(232), 250), (mx(226), 420), (mx(214), 770)], col=EDGE_B, w=1.1) +
         stitches([(236, 250), (230, 420), (218, 770)]) +
         stitches([(mx(236), 250), (mx(230), 420), (mx(218), 770)]))
    return s, d


def abaya_variants(style):
    """Nine B-layer patterns for one abaya style, plainest first."""
    if style == 0:
        return [
            # 1 cuffs and hem in the second colour
            lambda doc, gm: merge(cuff_band(doc, gm), hem_band(gm, 22),
                                  band(gm.info['hem'], 2.2, 28)),
            # 2 front placket with buttons
            lambda doc, gm: merge(placket(261, 279), buttons([270], range(300, 740, 40)),
                                  cuffs(doc, gm, lambda c: band(c, 4, -3))),
            # 3 polka dots
            lambda doc, gm: dots_print(doc, gm.regions['all'], 4.6, 24),
            # 4 pinstripes
            lambda doc, gm: stripes_print(doc, gm.regions['all'], 2.6, 13),
            # 5 wide chevron border at the hem, chevron cuffs
            lambda doc, gm: merge(
                band(gm.info['hem'], 8, 4),
                zigzag(gm.info['hem'], 7, 22, 4.2, 22), zigzag(gm.info['hem'], 7, 22, 4.2, 38),
                zigzag(gm.info['hem'], 7, 22, 2.4, 54), band(gm.info['hem'], 2.4, 66),
                cuffs(doc, gm, lambda c: merge(zigzag(c, 3.5, 10, 2.6, -1), band(c, 3, 6)))),
            # 6 floral print
            lambda doc, gm: flower_print(doc, gm.regions['all'], 7, 36),
            # 7 colour-blocked sides
            lambda doc, gm: side_panels(doc, gm),
            # 8 diamond lattice
            lambda doc, gm: lattice_print(doc, gm.regions['all'], 26, 2.0),
            # 9 embroidered front panel and hem, jewelled, pearl cuffs
            lambda doc, gm: merge(
                band([(254, 250), (252, 500), (250, 765)], 3.2, 0),
                band([(286, 250), (288, 500), (290, 765)], 3.2, 0),
                motifs([(270, 300), (270, 740)], 36, lambda x, y, a, i: rosette(x, y, 11),
                       offset=12),
                motifs([(270, 318), (270, 740)], 36, lambda x, y, a, i: gem(x, y, 3.4),
                       offset=12),
                band(gm.info['hem'], 6, 3), band(gm.info['hem'], 2.4, 38),
                motifs(gm.info['hem'], 30, lambda x, y, a, i: rosette(x, y - 21, 10),
                       offset=14),
                motifs(gm.info['hem'], 30, lambda x, y, a, i: gem(x, y - 21, 3.2), offset=29),
                cuffs(doc, gm, lambda c: merge(band(c, 6, -2), pearls(c, 2.4, 6.5, -8)))),
        ]
    if style == 1:
        belt = lambda doc, gm: (path(gm.regions['belt'], '#fff'),
                                path(gm.regions['belt'], 'none', EDGE_B, 1.0))
        waist_mid = lambda gm: [(x, y + 11) for (x, y) in gm.info['waist'][0]]
        return [
            # 1 belt and cuffs
            lambda doc, gm: merge(belt(doc, gm), cuff_band(doc, gm)),
            # 2 hem stripes and belt
            lambda doc, gm: merge(belt(doc, gm), band(gm.info['hem'], 7, 12),
                                  band(gm.info['hem'], 4, 26), band(gm.info['hem'], 4, 36)),
            # 3 big dots
            lambda doc, gm: merge(dots_print(doc, gm.regions['all'], 7, 36), belt(doc, gm)),
            # 4 gingham skirt
            lambda doc, gm: merge(check_print(doc, [skirt_region(gm)], 20, 9), belt(doc, gm)),
            # 5 a garden of flowers round the hem
            lambda doc, gm: merge(
                belt(doc, gm),
                motifs(gm.info['hem'], 28, lambda x, y, a, i: (
                    flower(x, y - 28, 13 if i % 2 else 9, rot=i * 17),
                    flower(x, y - 28, 13 if i % 2 else 9, rot=i * 17, detail=True)), offset=6),
                motifs(gm.info['hem'], 56, lambda x, y, a, i: (
                    flower(x, y - 58, 8, rot=i * 31), flower(x, y - 58, 8, rot=i * 31,
                                                             detail=True)), offset=30),
                vine(gm.info['hem'], 14, 5.5, 10, flowers=False),
                motifs(waist_mid(gm), 60, lambda x, y, a, i: (
                    flower(x, y, 9), flower(x, y, 9, detail=True)), offset=35)),
            # 6 deep lace hem and lace cuffs
            lambda doc, gm: merge(belt(doc, gm), upward_lace(gm.info['hem'], 9, 26),
                                  upward_lace(gm.info['hem'], 6, 50),
                                  cuffs(doc, gm, lambda c: upward_lace(
                                      [(x, y + 8) for (x, y) in c], 4.5, 9))),
            # 7 two-tone: the whole skirt
            lambda doc, gm: merge((path(skirt_region(gm), '#fff'),
                                   stitches(waist_mid(gm), 10)), belt(doc, gm)),
            # 8 stars and moons
            lambda doc, gm: merge(star_print(doc, gm.regions['all'], 6, 32, True), belt(doc, gm)),
            # 9 jewelled: pearl belt, medallions round the skirt, sparkles
            lambda doc, gm: merge(
                belt(doc, gm), pearls(waist_mid(gm), 3.4, 8.5),
                rosette(270, 380, 14), vine([(238, 400), (250, 370), (262, 350)], 12, 5),
                vine([(302, 400), (290, 370), (278, 350)], 12, 5),
                band(gm.info['hem'], 7, 3.5), band(gm.info['hem'], 2.4, 46),
                motifs(gm.info['hem'], 34, lambda x, y, a, i: rosette(x, y - 25, 12),
                       offset=8),
                motifs(gm.info['hem'], 34, lambda x, y, a, i: gem(x, y - 25, 3.6), offset=25),
                motifs(waist_mid(gm), 40, lambda x, y, a, i: rosette(x, y + 40, 8), offset=12),
                sparkles(scatter(170, 470, 370, 690, 18, 4), 4),
                cuffs(doc, gm, lambda c: merge(band(c, 5, 0), pearls(c, 2.2, 6, -6)))),
        ]
    # style 2, the open-front coat
    panel = lambda gm: gm.regions['panel']
    lap = lambda gm: gm.regions['lapels']
    edge_mid = lambda gm: [(x - 5.5, y) for (x, y) in gm.info['edges'][0]]
    return [
        # 1 inner dress in the second colour
        lambda doc, gm: (path(panel(gm), '#fff'), ''),
        # 2 lapels and sleeve rims
        lambda doc, gm: merge((region_fill(lap(gm), '#fff'), ''), cuff_band(doc, gm)),
        # 3 striped inner dress
        lambda doc, gm: clip_pair(doc, panel(gm), stripes_print(doc, [panel(gm)], 7, 18, 90)),
        # 4 dots on the coat
        lambda doc, gm: hidden(dots_print(doc, gm.regions['all'], 4, 20), panel(gm)),
        # 5 geometric border on the front edges and sleeves
        lambda doc, gm: merge(
            clip_pair(doc, lap(gm), triangle_print(doc, lap(gm), 12)),
            (region_fill(lap(gm), '#fff', ' fill-opacity="0.35"'), ''),
            cuffs(doc, gm, lambda c: merge(band(c, 14, -6), zigzag(c, 4, 10, 2, -6)))),
        # 6 floral dress, plain lapels
        lambda doc, gm: merge(flower_print(doc, [panel(gm)], 8, 30),
                              (region_fill(lap(gm), '#fff'), '')),
        # 7 two-tone: contrast sleeves and lapels
        lambda doc, gm: merge((region_fill(lap(gm) + gm.info['sleeves'], '#fff'), ''),
                              cuffs(doc, gm, lambda c: band(c, 2.4, -2))),
        # 8 leafy vines down the coat's front and round the hem
        lambda doc, gm: merge(vine([(x - 14, y) for (x, y) in edge_mid(gm)], 15, 7, 0,
                                   flowers=False),
                              vine(mirror_curve([(x - 14, y) for (x, y) in edge_mid(gm)])[::-1],
                                   15, 7, 0, flowers=False),
                              (region_fill(lap(gm), '#fff'), ''),
                              vine(gm.info['hem'], 20, 8, 20),
                              leaf_print(doc, [panel(gm)], 30)),
        # 9 royal: jewelled lapels with medallions, damask dress, pearl sleeves
        lambda doc, gm: merge(
            (region_fill(lap(gm), '#fff'), ''),
            motifs(edge_mid(gm), 42, lambda x, y, a, i: rosette(x, y, 8), offset=30),
            motifs(mirror_curve(edge_mid(gm))[::-1], 42, lambda x, y, a, i: rosette(x, y, 8),
                   offset=30),
            clip_pair(doc, panel(gm), lattice_print(doc, [panel(gm)], 20, 1.6)),
            clip_pair(doc, panel(gm), motifs([(270, 300), (270, 760)], 46,
                                             lambda x, y, a, i: (flower(x, y, 10, petals=6),
                                                                 flower(x, y, 10, 6, detail=True)),
                                             offset=20)),
            band(gm.info['hem'], 8, 4),
            motifs(gm.info['hem'], 22, lambda x, y, a, i: gem(x, y - 18, 4.5), offset=8),
            cuffs(doc, gm, lambda c: merge(band(c, 8, -3), pearls(c, 2.6, 7, -11),
                                           motifs(c, 16, lambda x, y, a, i: gem(x, y - 20, 3.4),
                                                  offset=8)))),
    ]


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


# ---------------------------------------------------------------------------
# hijab variants (B layers), five per style
# ---------------------------------------------------------------------------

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


def hijab_variants(style):
    """Five B-layer patterns for one hijab style, plainest first."""
    if style == 0:      # classic wrap
        return [
            lambda doc, gm: solid(gm.regions['drape']),
            lambda doc, gm: dots_print(doc, gm.regions['all'], 3.6, 18),
            lambda doc, gm: stripes_print(doc, gm.regions['all'], 5, 14, 35),
            lambda doc, gm: flower_print(doc, gm.regions['all'], 6.5, 30),
            lambda doc, gm: merge(face_band(7), upward_lace(gm.info['hem'], 7, 14),
                                  upward_lace(gm.info['drape_mid'], 5, 8)),
        ]
    if style == 1:      # sporty
        return [
            lambda doc, gm: solid(gm.regions['band']),
            lambda doc, gm: merge(band(gm.info['hem'], 6, 12), band(gm.info['hem'], 3, 22),
                                  solid(gm.regions['band'])),
            lambda doc, gm: star_print(doc, gm.regions['all'], 5.5, 26),
            lambda doc, gm: merge(hidden(chevron_print(doc, gm.regions['all'], 8, 18, 4),
                                         gm.regions['band']), solid(gm.regions['band'])),
            lambda doc, gm: merge(triangle_print(doc, gm.regions['all'], 20),
                                  solid(gm.regions['band'])),
        ]
    if style == 2:      # pinned square
        return [
            lambda doc, gm: merge(solid(gm.regions['band']), pin_head(gm)),
            lambda doc, gm: merge(check_print(doc, gm.regions['all'], 16, 7), pin_head(gm)),
            lambda doc, gm: merge(hidden(dots_print(doc, gm.regions['all'], 3, 15),
                                         gm.regions['band']),
                                  solid(gm.regions['band']), pin_head(gm)),
            lambda doc, gm: merge(vine(gm.info['hem'], 16, 6, 12, flowers=True),
                                  band(gm.info['hem'], 3, 3), pin_head(gm),
                                  vine(face_loop(), 18, 4.5, -13, flowers=False)),
            lambda doc, gm: merge(paisley_print(doc, gm.regions['all'], 30),
                                  upward_lace(gm.info['hem'], 6, 12), pin_head(gm, True)),
        ]
    if style == 3:      # long shawl
        long_axis = lambda gm: gm.info['long_axis']
        return [
            lambda doc, gm: solid([gm.regions['long'], gm.regions['cross']]),
            lambda doc, gm: merge(clip_pair(doc, gm.regions['long'],
                                            stripes_print(doc, [gm.regions['long']], 8, 26, 85)),
                                  fringe(gm.info['hem'], 12)),
            lambda doc, gm: merge(fringe(gm.info['hem'], 16, 3.5),
                                  band(gm.info['hem'], 4, 26), band(gm.info['hem'], 3, 34),
                                  band([(204, 250), (198, 350), (207, 452)], 5, 0),
                                  band([(246, 264), (256, 360), (262, 446)], 5, 0)),
            lambda doc, gm: flower_print(doc, gm.regions['all'], 11, 44),
            lambda doc, gm: argyle_print(doc, gm.regions['all'], 16, 24),
        ]
    if style == 4:      # turban
        return [
            lambda doc, gm: hidden(solid(gm.regions['neck']),
                                   [gm.regions['turban']] + gm.regions['knot']),
            lambda doc, gm: merge(solid(gm.regions['knot']),
                                  hidden(merge(band(gm.info['hem'], 5, 9),
                                               band(gm.info['hem'], 3, 18)),
                                         [gm.regions['turban']])),
            lambda doc, gm: dots_print(doc, gm.regions['all'], 3.4, 17),
            lambda doc, gm: hidden(stripes_print(doc, [gm.regions['turban']], 6, 15, -40),
                                   gm.regions['knot']),
            lambda doc, gm: merge(brooch(270, 103, 8.5),
                                  pearls([(p[0], p[1]) for p in FACE_OPEN[:5]], 2.4, 6.5, -5),
                                  pearls(mirror_pts(FACE_OPEN[:5]), 2.4, 6.5, 5),
                                  hidden(sparkles(scatter(196, 120, 344, 290, 16, 3), 4),
                                         gm.regions['knot']),
                                  motifs([(300, 92), (322, 114)], 12,
                                         lambda x, y, a, i: gem(x, y, 4)),
                                  motifs([(240, 92), (218, 114)], 12,
                                         lambda x, y, a, i: gem(x, y, 4))),
        ]
    # layered khimar
    return [
        lambda doc, gm: hidden(solid(gm.regions['top']), [gm.regions['head']]),
        lambda doc, gm: merge(hidden(solid(gm.regions['low']), [gm.regions['top'],
                                                                gm.regions['head']]),
                              solid(gm.regions['cap'])),
        lambda doc, gm: merge(solid(gm.regions['cap']),
                              upward_lace(gm.info['hem'], 6, 10),
                              hidden(upward_lace(gm.info['hem_low'], 7, 14),
                                     [gm.regions['top']])),
        lambda doc, gm: merge(solid(gm.regions['cap']),
                              vine(gm.info['hem'], 15, 5.5, 11),
                              hidden(merge(flower_print(doc, [gm.regions['low']], 6, 26),
                                           band(gm.info['hem_low'], 4, 3)),
                                     [gm.regions['top'], gm.regions['head']]),
                              band(gm.info['hem'], 3, 2)),
        lambda doc, gm: merge(
            solid(gm.regions['cap']),
            motifs([(236, 104), (252, 99), (270, 97), (288, 99), (304, 104)], 11,
                   lambda x, y, a, i: gem(x, y, 4.4 if i == 3 else 3.2)),
            brooch(270, 98, 6),
            pearls(gm.info['hem'], 2.8, 7.5, 5),
            band(gm.info['hem'], 4, 12),
            motifs(gm.info['hem'], 40, lambda x, y, a, i: rosette(x, y - 22, 8), offset=10),
            hidden(merge(pearls(gm.info['hem_low'], 3.2, 8.5, 6),
                         band(gm.info['hem_low'], 8, 16),
                         motifs(gm.info['hem_low'], 17, lambda x, y, a, i: gem(x, y - 16, 3.4),
                                offset=6),
                         sparkles(scatter(186, 340, 354, 380, 8, 5), 3.5)),
                   [gm.regions['top'], gm.regions['head']]),
            hidden(sparkles(scatter(196, 70, 344, 300, 14, 2), 3.8),
                   [gm.regions['cap']])),
    ]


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


# ---------------------------------------------------------------------------
# shoes: nine styles, each with its own trim for the B layer
# ---------------------------------------------------------------------------

def foot_pts(pts, side):
    """Local shoe points (dx outward, y) onto the left (side 0) or right foot."""
    c = FEET_X[side]
    s = -1 if side == 0 else 1
    out = []
    for p in pts:
        q = (c + p[0] * s, p[1]) + tuple(p[2:])
        out.append(q)
    return out


def both(fn):
    return ''.join(fn(side) for side in (0, 1))


def both_d(pts, closed=True):
    return [spl(foot_pts(pts, side), closed) for side in (0, 1)]


TOE_ROUND = [(-15, 772, 'c'), (-7, 769), (1, 768.5), (9, 769), (16, 771.5, 'c'), (19, 778),
             (18, 785), (11, 789.5), (1, 791), (-9, 790), (-16, 786), (-18, 779)]
TOE_POINT = [(-15, 771, 'c'), (-6, 767), (3, 766), (12, 767), (16, 770, 'c'), (17.5, 778),
             (13, 786), (4, 793, 'c'), (-5, 789), (-13, 782), (-16.5, 776)]
SOLE_FLAT = [(-18, 781), (19, 781, 'c'), (20.5, 786), (13, 792), (1, 793.5), (-10, 792.5),
             (-17.5, 788)]
SOLE_POINT = [(-16.5, 779), (17.5, 779, 'c'), (17, 785), (11, 790), (4, 795), (-4, 791),
              (-13, 786)]
HIGH_UPPER = [(-16, 748, 'c'), (16, 748, 'c'), (18, 764), (20, 776), (18.5, 785), (11, 789.5),
              (1, 791), (-9, 790), (-16, 786), (-19, 777), (-17, 764)]


def shoe_garment(doc, sole, upper, extra_top=(), upper_shade=None, lines=(), sole_lines=(),
                 sole_tone=0.16, sole_front=False):
    """Both shoes: a sole, an upper, and any pieces laid over the upper."""
    gm = Garment()
    soles = both_d(sole)
    uppers = both_d(upper) if upper else []
    sole_sh = [path(d, doc.lin(0, 780, 0, 796, [(0, SHADE, sole_tone), (1, SHADE,
                                                                        sole_tone + 0.1)]))
               for d in soles]
    up_sh = []
    for side, d in enumerate(uppers):
        c = FEET_X[side]
        s = -1 if side == 0 else 1
        up_sh.append(path(d, doc.rad(c - 4 * s, 772, 24, [(0, SHADE, 0), (0.6, SHADE, 0.04),
                                                           (1, SHADE, 0.2)])))
        up_sh.append(path(d, doc.lin(0, 750, 0, 768, [(0, SHADE, 0.18), (1, SHADE, 0)])))
    if upper_shade:
        up_sh += upper_shade
    sl = [both(lambda side, l=l: path(spl(foot_pts(l, side), False), 'none', SEAM, 1.2))
          for l in sole_lines]
    ul = [both(lambda side, l=l: path(spl(foot_pts(l[0], side), False), 'none', l[1], l[2],
                                      l[3] if len(l) > 3 else '')) for l in lines]
    if sole_front:
        gm.pieces = [(d, 1.0) for d in uppers]
        gm.shade = up_sh
        gm.lines = ul
        gm.add_top([(d, 1.0) for d in soles], sole_sh, sl)
    else:
        gm.pieces = [(d, 1.0) for d in soles]
        gm.shade = sole_sh
        gm.lines = sl
        if uppers:
            gm.add_top([(d, 1.0) for d in uppers], up_sh, ul)
    for (pts, shade, lns) in extra_top:
        ds = both_d(pts)
        gm.add_top([(d, 0.9) for d in ds],
                   [path(d, SHADE, extra=' opacity="%s"' % fmt(shade)) for d in ds] if shade
                   else [], lns)
    gm.info['uppers'] = uppers
    gm.info['soles'] = soles
    return gm


def b_local(*items):
    """B-layer markup for both feet: items are (kind, local points) pairs."""
    s, d = '', ''
    for side in (0, 1):
        for it in items:
            kind, pts = it[0], it[1]
            fp = foot_pts(pts, side)
            if kind == 'fill':
                s += path(spl(fp), '#fff')
                d += path(spl(fp), 'none', EDGE_B, 0.8)
            elif kind == 'line':
                s += path(spl(fp, False), 'none', '#fff', it[2])
            elif kind == 'dot':
                for (x, y) in fp:
                    s += circle(x, y, it[2])
                    d += circle(x, y, it[2], 'none', '#999', 0.7)
            elif kind == 'gem':
                for (x, y) in fp:
                    gs, gd = gem(x, y, it[2])
                    s += gs
                    d += gd
            elif kind == 'stitch':
                d += path(spl(fp, False), 'none', '#a0a0a0', 0.9, ' stroke-dasharray="2 1.6"')
    return s, d


def bow(side, x=1, y=768, r=5.5):
    c = FEET_X[side]
    sg = -1 if side == 0 else 1
    X = c + x * sg
    loops = ('M%s %s C%s %s %s %s %s %s Z M%s %s C%s %s %s %s %s %s Z' % (
        fmt(X), fmt(y), fmt(X - r * 1.6), fmt(y - r * 1.3), fmt(X - r * 1.8), fmt(y + r * 1.2),
        fmt(X), fmt(y), fmt(X), fmt(y), fmt(X + r * 1.6), fmt(y - r * 1.3), fmt(X + r * 1.8),
        fmt(y + r * 1.2), fmt(X), fmt(y)))
    s = path(loops, '#fff') + ellipse(X, y, r * 0.45, r * 0.5)
    d = path(loops, 'none', '#9a9a9a', 0.8) + ellipse(X, y, r * 0.45, r * 0.5, 'none', '#9a9a9a',
                                                      0.8)
    return s, d


def shoes_flats(doc):
    return shoe_garment(doc, SOLE_FLAT, TOE_ROUND,
                        lines=[([(-15, 770.5), (-8, 767), (1, 766), (10, 767), (16, 770)], SEAM,
                                1.6)],
                        sole_lines=[[(-17, 787), (1, 790), (19, 786)]])


def shoes_flats_b(doc, gm):
    s, d = merge(*[bow(side, 1, 775, 5.2) for side in (0, 1)])
    s2, d2 = b_local(('line', [(-15.5, 770.5), (-8, 767), (1, 766), (10, 767), (16.5, 770)], 3.2))
    return s + s2, d + d2


def shoes_sneakers(doc):
    sole = [(-20, 781, 'c'), (-10, 784), (1, 785), (11, 784), (20.5, 781, 'c'), (21.5, 787),
            (14, 793), (1, 794.5), (-12, 793.5), (-20, 788)]
    gm = shoe_garment(doc, sole, HIGH_UPPER, sole_front=True, sole_tone=0.02,
                      lines=[([(-12, 777), (-6, 773), (1, 772), (9, 773), (15, 777)], SEAM, 1.3),
                             ([(-6, 750), (-6, 768)], SEAM, 1.2),
                             ([(8, 750), (8, 768)], SEAM, 1.2),
                             ([(-7, 755), (9, 757)], '#8e8e8e', 1.6),
                             ([(-7, 760.5), (9, 762.5)], '#8e8e8e', 1.6),
                             ([(-7, 766), (9, 768)], '#8e8e8e', 1.6)],
                      sole_lines=[[(-19, 789), (1, 791), (20, 788)]])
    return gm


def shoes_sneakers_b(doc, gm):
    return b_local(('fill', [(-12, 777.5), (-6, 773.5), (1, 772.5), (9, 773.5), (15, 777.5),
                             (20, 782), (1, 786), (-19, 782)]),
                   ('line', [(10, 782), (14, 772), (19, 764)], 3.4),
                   ('line', [(-7, 755), (9, 757)], 1.8), ('line', [(-7, 760.5), (9, 762.5)], 1.8),
                   ('line', [(-7, 766), (9, 768)], 1.8))


def shoes_boots(doc):
    sole = [(-19, 783), (20, 783, 'c'), (21.5, 789), (13, 794), (1, 795), (-11, 794),
            (-19, 790)]
    gm = shoe_garment(doc, sole, HIGH_UPPER, sole_tone=0.22,
                      lines=[([(-15, 779), (-7, 775), (1, 774), (10, 775), (17, 778)], SEAM, 1.3),
                             ([(10, 750), (12, 762), (13, 771)], SEAM, 1.2),
                             ([(16, 750), (18, 763), (19, 771)], SEAM, 1.2)],
                      sole_lines=[[(-18, 790), (1, 792.5), (20, 789)]])
    return gm


def shoes_boots_b(doc, gm):
    return b_local(('fill', [(-15, 779.5), (-7, 775.5), (1, 774.5), (10, 775.5), (17, 778.5),
                             (19.5, 782), (12, 789), (1, 791), (-10, 790), (-17, 786)]),
                   ('fill', [(10, 749, 'c'), (16, 749, 'c'), (18, 763), (19, 771), (13, 771),
                             (12, 762)]),
                   ('stitch', [(-14, 782), (1, 777.5), (16, 781)]))


def shoes_pumps(doc, jewel=False):
    walls = [([(-16, 772, 'c'), (-17, 761), (-14, 756.5), (-11, 757), (-11, 768)], 0.12,
              []),
             ([(16, 771, 'c'), (17, 760), (14, 756), (11, 756.5), (11, 767)], 0.12, [])]
    extra = list(walls)
    if jewel:
        extra.append(([(-6, 771), (1, 768, 'c'), (8, 771), (8, 777), (1, 780, 'c'), (-6, 777)],
                      0.04, [both(lambda side: path(spl(foot_pts(
                          [(-6, 771), (1, 768, 'c'), (8, 771), (8, 777), (1, 780, 'c'),
                           (-6, 777)], side)), 'none', SEAM, 1.0))]))
    return shoe_garment(doc, SOLE_POINT, TOE_POINT, extra_top=extra,
                        lines=[([(-14.5, 771.5), (-6, 767.5), (3, 766.5), (12, 767.5),
                                 (15.5, 770.5)], SEAM, 1.4)],
                        sole_lines=[[(-14, 784), (4, 791.5), (16, 783)]])


def shoes_pumps_b(doc, gm):
    return b_local(('fill', [(-13, 782.5), (-4, 786), (4, 787), (12, 785), (16, 779), (13, 786),
                             (4, 793, 'c'), (-5, 789)]),
                   ('line', [(-14.5, 771.5), (-6, 767.5), (3, 766.5), (12, 767.5),
                             (15.5, 770.5)], 2.6),
                   ('fill', [(-3, 772), (5, 772), (5, 775), (-3, 775)]))


def shoes_jewel(doc):
    return shoes_pumps(doc, jewel=True)


def shoes_jewel_b(doc, gm):
    s, d = b_local(('fill', [(-6, 771), (1, 768, 'c'), (8, 771), (8, 777), (1, 780, 'c'),
                             (-6, 777)]),
                   ('gem', [(1, 774)], 4.2),
                   ('dot', [(-8.5, 774), (10.5, 774), (1, 765.5), (1, 782.5)], 1.7),
                   ('line', [(-14.5, 771.5), (-6, 767.5), (3, 766.5), (12, 767.5),
                             (15.5, 770.5)], 2.2),
                   ('fill', [(-16, 772, 'c'), (-17, 761), (-14, 756.5), (-11, 757), (-11, 768)]),
                   ('fill', [(16, 771, 'c'), (17, 760), (14, 756), (11, 756.5), (11, 767)]))
    s2, d2 = sparkles([(FEET_X[0] - 12, 784), (FEET_X[1] + 12, 784), (FEET_X[0] + 9, 787),
                       (FEET_X[1] - 8, 788)], 2.6)
    return s + s2, d + d2


SANDAL_STRAPS = [
    [(-13, 760, 'c'), (-4, 758), (6, 758), (14, 760, 'c'), (15, 766, 'c'), (6, 764.5),
     (-4, 764.5), (-14, 766, 'c')],
    [(-17.5, 772, 'c'), (-6, 770), (6, 770), (18.5, 772, 'c'), (19, 778, 'c'), (6, 776.5),
     (-6, 776.5), (-18, 778, 'c')],
]


def shoes_sandals(doc):
    straps = [(st, 0.06, []) for st in SANDAL_STRAPS]
    sole = [(-18, 787, 'c'), (19, 787, 'c'), (20.5, 790), (12, 794), (1, 795), (-10, 794),
            (-18, 791)]
    return shoe_garment(doc, sole, None, extra_top=straps, sole_tone=0.1,
                        sole_lines=[[(-17, 790.5), (1, 792.5), (19.5, 790)]])


def shoes_sandals_b(doc, gm):
    s, d = b_local(*[('fill', st) for st in SANDAL_STRAPS])
    for side in (0, 1):
        x = FEET_X[side] + (5 if side == 0 else -5)
        s += flower(x, 773.5, 8, rot=10)
        d += flower(x, 773.5, 8, rot=10, detail=True)
    return s, d


def shoes_loafers(doc):
    up = [(-16, 758, 'c'), (16, 758, 'c'), (18, 766), (19.5, 777), (18, 785), (11, 789.5),
          (1, 791), (-9, 790), (-16, 786), (-18.5, 777), (-17, 766)]
    strap = [(-15, 766, 'c'), (16, 766, 'c'), (17, 772, 'c'), (-16, 772, 'c')]
    gm = shoe_garment(doc, SOLE_FLAT, up,
                      extra_top=[(strap, 0.06, [both(lambda side: path(
                          spl(foot_pts([(-4, 768), (6, 768), (6, 770), (-4, 770)], side)),
                          '#8a8a8a'))])],
                      lines=[([(-11, 772), (-9, 780), (1, 783), (11, 780), (13, 772)], SEAM, 1.2),
                             ([(-11, 772), (-9, 780), (1, 783), (11, 780), (13, 772)], '#cfcfcf',
                              0.8)],
                      sole_lines=[[(-17, 787), (1, 790), (19, 786)]])
    return gm


def shoes_loafers_b(doc, gm):
    return b_local(('fill', [(-15, 766, 'c'), (16, 766, 'c'), (17, 772, 'c'), (-16, 772, 'c')]),
                   ('stitch', [(-12.5, 772.5), (-10.5, 781.5), (1, 785), (12.5, 781.5),
                               (14.5, 772.5)]),
                   ('dot', [(-9, 785.5)], 0.01))


def shoes_maryjane(doc):
    sole = [(-19.5, 780, 'c'), (20.5, 780, 'c'), (22, 787), (14, 795), (1, 796.5), (-12, 795.5),
            (-20, 789)]
    strap = [(-14, 761, 'c'), (15, 761, 'c'), (15.5, 766, 'c'), (-14.5, 766, 'c')]
    gm = shoe_garment(doc, sole, TOE_ROUND,
                      extra_top=[(strap, 0.06, [both(lambda side: circle(
                          FEET_X[side] + (-12 if side == 0 else 12), 763.5, 2.2, '#eee', '#999',
                          0.8))])],
                      lines=[([(-15, 770.5), (-8, 767), (1, 766), (10, 767), (16, 770)], SEAM,
                              1.4)],
                      sole_lines=[[(-19, 786), (1, 789), (21, 785)],
                                  [(-18, 791), (1, 794), (20, 790)]], sole_tone=0.2)
    return gm


def shoes_maryjane_b(doc, gm):
    return b_local(('fill', [(-14, 761, 'c'), (15, 761, 'c'), (15.5, 766, 'c'),
                             (-14.5, 766, 'c')]),
                   ('fill', [(-19, 786.5), (1, 789.5), (21, 785.5), (21.5, 788), (14, 795),
                             (1, 796.5), (-12, 795.5), (-19.5, 790)]),
                   ('dot', [(12, 763.5)], 2.2),
                   ('fill', [(-4, 775), (1, 772, 'c'), (6, 775), (1, 778, 'c')]))


def shoes_espadrilles(doc):
    sole = [(-19.5, 780, 'c'), (20.5, 780, 'c'), (21.5, 787), (14, 793.5), (1, 795), (-12, 794),
            (-20, 788)]
    jute = []
    for side in (0, 1):
        for i in range(10):
            x = FEET_X[side] - 18 + i * 4
            jute.append(path('M%s 784 l3 6 M%s 790 l3 -4' % (fmt(x), fmt(x + 1.5)), 'none',
                             '#b0b0b0', 0.9))
    gm = shoe_garment(doc, sole, [(-16, 758, 'c'), (16, 758, 'c'), (18, 766), (19.5, 776),
                                  (18, 783), (1, 785), (-17, 783), (-18.5, 775), (-17, 766)],
                      sole_front=True, sole_tone=0.12,
                      lines=[([(-14, 760), (1, 763), (15, 760)], SEAM, 1.1)])
    gm.top[-1]['lines'] += jute
    return gm


def shoes_espadrilles_b(doc, gm):
    s = ''
    for y in (762, 768, 774, 780):
        s += '<rect x="200" y="%s" width="140" height="3.2" fill="#fff"/>' % y
    s = clip_to(doc, gm.info['uppers'], s)
    s2, d2 = b_local(('line', [(-17, 783), (1, 785.5), (18, 783)], 1.6))
    return s + s2, d2


SHOES = [
    (shoes_flats, shoes_flats_b),
    (shoes_sneakers, shoes_sneakers_b),
    (shoes_boots, shoes_boots_b),
    (shoes_pumps, shoes_pumps_b),
    (shoes_sandals, shoes_sandals_b),
    (shoes_loafers, shoes_loafers_b),
    (shoes_jewel, shoes_jewel_b),
    (shoes_maryjane, shoes_maryjane_b),
    (shoes_espadrilles, shoes_espadrilles_b),
]


# ---------------------------------------------------------------------------
# bags: held in the right hand (viewer's right)
# ---------------------------------------------------------------------------

HAND_R = (mx(HAND_L_C[0]), HAND_L_C[1])   # (365, 490)


def bag_handbag(doc):
    gm = Garment()
    hx = HAND_R[0]
    handle = curve_band([(hx - 21, 536), (hx - 16, 508), (hx, 495), (hx + 16, 508),
                         (hx + 21, 536)], 5.5)
    gm.pieces.append((handle, 1.0))
    gm.shade.append(path(handle, doc.lin(0, 494, 0, 536, [(0, SHADE, 0.02), (1, SHADE, 0.16)])))
    body = spl([(hx - 28, 531, 'c'), (hx + 28, 531, 'c'), (hx + 31, 552), (hx + 35, 582),
                (hx + 32, 590), (hx, 592), (hx - 32, 590), (hx - 35, 582), (hx - 31, 552)])
    flap = spl([(hx - 29, 530, 'c'), (hx + 29, 530, 'c'), (hx + 30.5, 546), (hx + 22, 556),
                (hx, 561), (hx - 22, 556), (hx - 30.5, 546)])
    bs = [path(body, doc.lin(hx - 36, 0, hx + 36, 0, [(0, SHADE, 0.14), (0.35, SHADE, 0.0),
                                                     (1, SHADE, 0.2)])),
          path(body, doc.lin(0, 560, 0, 592, [(0, SHADE, 0), (1, SHADE, 0.12)])),
          path(flap, SHADE, extra=' opacity="0.16" %s' % doc.blur(2.5)),
          fold([(hx - 30, 576), (hx, 579), (hx + 31, 576)], col='#d2d2d2', w=1.0)]
    gm.add_top([(body, 1.1)], bs, [])
    fs = [path(flap, doc.lin(0, 530, 0, 562, [(0, SHADE, 0.0), (1, SHADE, 0.1)]))]
    clasp = spl([(hx - 6, 552, 'c'), (hx + 6, 552, 'c'), (hx + 6, 562, 'c'), (hx - 6, 562, 'c')])
    gm.add_top([(flap, 1.0)], fs, [path(clasp, '#f2f2f2', '#8a8a8a', 1.0),
                                   circle(hx, 557, 1.8, '#b3b3b3')])
    # the loops where the handle meets the bag
    for x in (hx - 21, hx + 21):
        gm.top[-1]['lines'].append(path('M%s 527 h6 v7 h-6z' % fmt(x - 3), '#eeeeee', '#8a8a8a',
                                        0.9))
    gm.info.update(body=body, flap=flap, handle=handle, clasp=clasp, x=hx)
    return gm


def bag_round(doc):
    gm = Garment()
    hx = HAND_R[0]
    cy = 562
    strap = curve_band([(hx - 24, 546), (hx - 12, 514), (hx, 496), (hx + 12, 514),
                        (hx + 24, 546)], 3.6)
    gm.pieces.append((strap, 1.0))
    gm.shade.append(path(strap, SHADE, extra=' opacity="0.1"'))
    body = 'M%s %s m-31 0 a31 31 0 1 0 62 0 a31 31 0 1 0 -62 0Z' % (fmt(hx), fmt(cy))
    bs = [path(body, doc.rad(hx - 9, cy - 12, 40, [(0, SHADE, 0), (0.6, SHADE, 0.03),
                                                   (1, SHADE, 0.22)])),
          path('M%s %s a25 25 0 0 0 50 0' % (fmt(hx - 25), fmt(cy - 2)), 'none', SHADE, 1,
               ' opacity="0.0"')]
    bl = [path('M%s %s a27 27 0 0 1 54 0' % (fmt(hx - 27), fmt(cy - 4)), 'none', SEAM, 1.2,
               ' stroke-dasharray="3 2"'),
          circle(hx - 24, cy - 16, 2.4, '#eeeeee', '#8a8a8a', 0.8),
          circle(hx + 24, cy - 16, 2.4, '#eeeeee', '#8a8a8a', 0.8)]
    gm.add_top([(body, 1.1)], bs, bl)
    # a little tassel on the zip
    tassel = spl([(hx + 4, cy - 22, 'c'), (hx + 8, cy - 22, 'c'), (hx + 10, cy - 4), (hx + 6, cy),
                  (hx + 2, cy - 4)])
    gm.add_top([(tassel, 0.8)], [path(tassel, SHADE, extra=' opacity="0.1"')],
               [fold([(hx + 6, cy - 16), (hx + 6, cy - 2)], col=FOLD, w=0.8)])
    gm.info.update(body=body, strap=strap, cy=cy, x=hx, tassel=tassel)
    return gm


def bag_b_variants():
    def flap_clasp(doc, gm):
        return merge(solid(gm.info['flap']), (path(gm.info['clasp'], '#fff'),
                                               path(gm.info['clasp'], 'none', '#8a8a8a', 1.0)))

    def stripes(doc, gm):
        x = gm.info['x']
        st = ''.join('<rect x="%s" y="520" width="7" height="80" fill="#fff"/>' % fmt(x - 35 + i * 14)
                     for i in range(6))
        return merge((clip_to(doc, gm.info['body'], st), ''),
                     hidden(solid(gm.info['handle'], False), [gm.info['flap']]),
                     (path(gm.info['clasp'], '#fff'), ''))

    def quilted(doc, gm):
        x = gm.info['x']
        q = ''
        for i in range(-6, 7):
            q += path('M%s 520 l60 80 M%s 520 l-60 80' % (fmt(x + i * 11), fmt(x + i * 11)),
                      'none', '#9c9c9c', 0.9)
        dots = ''
        for i in range(-6, 7):
            for j in range(0, 9):
                dots += circle(x + i * 11 + (5.5 if j % 2 else 0), 526 + j * 7.3, 0.9, '#b0b0b0')
        chain = ''
        hx = x
        cs, cd = motifs([(hx - 21, 536), (hx - 16, 508), (hx, 495), (hx + 16, 508),
                         (hx + 21, 536)], 6.5, lambda X, Y, a, i: (
            ellipse(X, Y, 3.6, 2.4, '#fff', extra=' transform="rotate(%s %s %s)"' % (
                fmt(math.degrees(a) + (0 if i % 2 else 90)), fmt(X), fmt(Y))),
            ellipse(X, Y, 3.6, 2.4, 'none', '#8a8a8a', 0.8, extra=' transform="rotate(%s %s %s)"'
                    % (fmt(math.degrees(a) + (0 if i % 2 else 90)), fmt(X), fmt(Y)))))
        gs, gd = gem(x, 557, 5)
        return (cs + path(gm.info['clasp'], '#fff') + gs,
                clip_to(doc, [gm.info['body'], gm.info['flap']], q + dots) + cd + gd)

    def rim_bow(doc, gm):
        x, cy = gm.info['x'], gm.info['cy']
        rim = band([(x - 30, cy - 6), (x - 18, cy - 24), (x, cy - 30), (x + 18, cy - 24),
                    (x + 30, cy - 6)], 7, 0)
        bx, by = x - 13, cy - 22
        loops = ('M%s %s c-10 -8 -13 6 0 0 Z M%s %s c10 -8 13 6 0 0 Z' % (
            fmt(bx), fmt(by), fmt(bx), fmt(by)))
        tails = 'M%s %s l-5 9 l3 0 z M%s %s l4 9 l3 -1 z' % (fmt(bx), fmt(by), fmt(bx), fmt(by))
        return merge(rim, (path(loops, '#fff') + path(tails, '#fff') + circle(bx, by, 2.6),
                           path(loops, 'none', '#8a8a8a', 0.9) + circle(bx, by, 2.6, 'none',
                                                                        '#8a8a8a', 0.8)),
                     solid(gm.info['tassel']))

    def rattan(doc, gm):
        x, cy = gm.info['x'], gm.info['cy']
        s = ''
        for r in (8, 14, 20, 26):
            s += circle(x, cy, r, 'none', '#fff', 2.6)
        d = ''
        for a in range(0, 360, 15):
            ra = math.radians(a)
            d += path('M%s %s L%s %s' % (fmt(x + math.cos(ra) * 6), fmt(cy + math.sin(ra) * 6),
                                         fmt(x + math.cos(ra) * 30), fmt(cy + math.sin(ra) * 30)),
                      'none', '#b8b8b8', 0.8)
        fs = flower(x + 12, cy + 8, 12, rot=12) + flower(x - 8, cy + 18, 7, rot=40)
        fd = flower(x + 12, cy + 8, 12, rot=12, detail=True) + flower(x - 8, cy + 18, 7, rot=40,
                                                                       detail=True)
        ls = path(leaf_d(x + 2, cy + 12, 10, 160), '#fff') + path(leaf_d(x + 22, cy + 16, 9, 40),
                                                                 '#fff')
        return (s + fs + ls + region_fill(gm.info['strap'], '#fff'), clip_to(doc, gm.info['body'], d) + fd)

    return [flap_clasp, stripes, quilted, rim_bow, rattan]


# ---------------------------------------------------------------------------
# glasses: on the eyes
# ---------------------------------------------------------------------------

def lens_round(x, y, s):
    return 'M%s %s m-18.5 0 a18.5 18.5 0 1 0 37 0 a18.5 18.5 0 1 0 -37 0Z' % (fmt(x),
                                                                            fmt(y + 0.5))


def lens_pts(kind, x, y, s):
    """Lens outline for one eye; s is +1 for the right eye, -1 for the left."""
    def P(pts):
        return [(x + dx * s, y + dy) + tuple(rest) for (dx, dy, *rest) in pts]
    if kind == 'cat':
        return spl(P([(-18, -7), (-11, -16), (4, -16), (17, -17), (24, -21, 'c'), (21, -7),
                      (15, 10), (2, 17), (-12, 15), (-18, 5)]))
    if kind == 'square':
        return rrect(x - 19.5, y - 16, 39, 32, 7)
    if kind == 'aviator':
        return spl(P([(-17, -14), (0, -16), (18, -16), (19.5, -3), (14, 11), (4, 18),
                      (-8, 15), (-16.5, 4)]))
    if kind == 'big':
        return rrect(x - 20, y - 17, 40, 38, 11)
    return lens_round(x, y, s)


def rrect(x, y, w, h, r):
    return ('M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s '
            'A%s %s 0 0 1 %s %sZ' % (
                fmt(x + r), fmt(y), fmt(x + w - r), fmt(r), fmt(r), fmt(x + w), fmt(y + r),
                fmt(y + h - r), fmt(r), fmt(r), fmt(x + w - r), fmt(y + h), fmt(x + r), fmt(r),
                fmt(r), fmt(x), fmt(y + h - r), fmt(y + r), fmt(r), fmt(r), fmt(x + r), fmt(y)))


GLASSES = [None, 'round', 'cat', 'square', 'aviator', 'big']
GLASS_W = {'round': 2.8, 'cat': 3.3, 'square': 3.7, 'aviator': 2.2, 'big': 4.3}


def glasses_parts(kind):
    lenses = [lens_pts(kind, EYE_L, EYE_Y, -1), lens_pts(kind, EYE_R, EYE_Y, 1)]
    w = GLASS_W[kind]
    top = {'round': 151, 'cat': 150, 'square': 152, 'aviator': 152, 'big': 151}[kind]
    if kind == 'big':
        bridge = 'M268 %s Q270 %s 272 %s' % (top + 6, top + 4, top + 6)
    elif kind == 'aviator':
        bridge = 'M264 160 Q270 155 276 160 M262 152 L278 152'
    else:
        bridge = 'M265 %s Q270 %s 275 %s' % (top + 8, top + 4, top + 8)
    lx = {'round': 231, 'cat': 228.5, 'square': 230, 'aviator': 230, 'big': 229.5}[kind]
    temples = 'M%s %s L220 %s M%s %s L%s %s' % (fmt(lx), top + 6, top + 5, fmt(mx(lx)), top + 6,
                                               mx(220), top + 5)
    return lenses, bridge, temples, w


def glasses_a(kind):
    doc = Doc()
    if kind is None:
        return doc.svg()
    lenses, bridge, temples, w = glasses_parts(kind)
    lines = [temples, bridge] + lenses
    for d in lines:
        doc.add(path(d, 'none', '#6e6e6e', w + 1.8))
    for d in lines:
        doc.add(path(d, 'none', '#ffffff', w))
    # a soft shine along the top of each rim
    for d in lenses:
        doc.add(path(d, 'none', '#000', w * 0.45, ' opacity="0.12" transform="translate(0 %s)"'
                     % fmt(w * 0.25)))
    return doc.svg()


def glasses_b(kind):
    doc = Doc()
    if kind is None:
        return doc.svg()
    lenses, bridge, temples, w = glasses_parts(kind)
    for d in lenses:
        if kind == 'aviator':
            lg = doc.lin(0, 150, 0, 185, [(0, '#ffffff', 0.55), (1, '#ffffff', 0.12)])
            doc.add(path(d, lg))
        else:
            doc.add(path(d, '#ffffff', extra=' fill-opacity="0.22"'))
        cid = doc.clip(d)
        doc.add(g(path('M200 186 L260 130 L268 130 L208 186Z M214 186 L274 130 L278 130 L218 186Z',
                       '#ffffff', extra=' opacity="0.4"') +
                  path('M242 186 L302 130 L310 130 L250 186Z M256 186 L316 130 L320 130 L260 186Z',
                       '#ffffff', extra=' opacity="0.4"'),
                  'clip-path="url(#%s)"' % cid))
    if kind == 'cat':
        for s in (-1, 1):
            x = (EYE_L if s < 0 else EYE_R)
            for (dx, dy, r) in ((20, -18, 2.2), (15, -16.8, 1.7), (10.5, -16.2, 1.3)):
                doc.add(circle(x + dx * s, EYE_Y + dy, r, '#ffffff', '#9a9a9a', 0.7))
                doc.add(circle(x + dx * s - 0.6, EYE_Y + dy - 0.6, r * 0.35, '#ffffff'))
    elif kind == 'square':
        for s, x in ((-1, EYE_L), (1, EYE_R)):
            doc.add(path('M%s %s H%s' % (fmt(x - 16), fmt(EYE_Y - 16), fmt(x + 16)), 'none',
                         '#6e6e6e', 6.4))
            doc.add(path('M%s %s H%s' % (fmt(x - 16), fmt(EYE_Y - 16), fmt(x + 16)), 'none',
                         '#ffffff', 4.6))
    elif kind == 'aviator':
        doc.add(path('M262 152 L278 152', 'none', '#6e6e6e', 4.0))
        doc.add(path('M262 152 L278 152', 'none', '#ffffff', 2.2))
    elif kind == 'big':
        for d in lenses:
            doc.add(path(d, 'none', '#ffffff', 2.0, ' transform="translate(0 0)"'))
        for s, x in ((-1, EYE_L), (1, EYE_R)):
            doc.add(rrect_stroke(x - 17.5, EYE_Y - 14.5, 35, 33, 9))
    elif kind == 'round':
        for s, x in ((-1, EYE_L), (1, EYE_R)):
            doc.add(circle(x - 12 * s, EYE_Y - 10, 1.6, '#ffffff'))
    return doc.svg()


def rrect_stroke(x, y, w, h, r):
    d = rrect(x, y, w, h, r)
    return path(d, 'none', '#8a8a8a', 2.6) + path(d, 'none', '#ffffff', 1.4)


# ---------------------------------------------------------------------------
# the sprite table
# ---------------------------------------------------------------------------

BAG_SHAPES = [None, bag_handbag, bag_round]
# B frame -> the bag shape it is drawn for
BAG_B_SHAPE = [None, 1, 1, 1, 2, 2]


def sprites():
    """Yield (sprite name, frame, svg maker) for every character layer."""
    for f in (0, 1):
        yield 'spr_chr_head', f, (lambda f=f: draw_head(f))
        yield 'spr_chr_hand', f, (lambda f=f: draw_hands(f))
    for st in range(6):
        mk = (lambda doc, st=st: make_hijab(doc, st))
        yield 'spr_chr_hijabA', st, (lambda mk=mk: layer_a(mk))
        for v, pat in enumerate(hijab_variants(st)):
            yield 'spr_chr_hijabB_%d' % (15 + st), v, (lambda mk=mk, pat=pat: layer_b(mk, pat))
    for st in range(3):
        mk = (lambda doc, st=st: make_abaya(doc, st))
        yield 'spr_chr_abayaA', st, (lambda mk=mk: layer_a(mk))
        for v, pat in enumerate(abaya_variants(st)):
            yield 'spr_chr_abayaB_%d' % (22 + st), v, (lambda mk=mk, pat=pat: layer_b(mk, pat))
    for f, (mk, pat) in enumerate(SHOES):
        yield 'spr_chr_shoesA', f, (lambda mk=mk: layer_a(mk))
        yield 'spr_chr_shoesB', f, (lambda mk=mk, pat=pat: layer_b(mk, pat))
    for f, mk in enumerate(BAG_SHAPES):
        yield 'spr_chr_bagA', f, (lambda mk=mk: layer_a(mk) if mk else empty_svg())
    pats = bag_b_variants()
    for f, shape in enumerate(BAG_B_SHAPE):
        if shape is None:
            yield 'spr_chr_bagB', f, empty_svg
        else:
            yield 'spr_chr_bagB', f, (lambda shape=shape, pat=pats[f - 1]:
                                      layer_b(BAG_SHAPES[shape], pat))
    for f, kind in enumerate(GLASSES):
        yield 'spr_chr_glassA', f, (lambda kind=kind: glasses_a(kind))
        yield 'spr_chr_glassB', f, (lambda kind=kind: glasses_b(kind))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: character.py OUTDIR\n')
        return 2
    out = argv[1]
    count = 0
    for name, frame, make in sprites():
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, '%d.svg' % frame), 'w') as fh:
            fh.write(make())
        count += 1
    print('character: %d frames written to %s' % (count, out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
