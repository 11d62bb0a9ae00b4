"""Garments: pieces, shading, lines, and the regions their patterns use."""

import math

from .geometry import Spline, fmt, mirror_pts, spl
from .patterns import polyline
from .svg import Doc, FOLD, LINE, SHADE, g, path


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
