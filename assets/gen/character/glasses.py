"""Glasses, on the eyes."""

from .body import EYE_L, EYE_R, EYE_Y
from .geometry import fmt, mx, spl
from .svg import Doc, circle, g, path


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
