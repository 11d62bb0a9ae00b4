"""Shoes: nine styles, each with its own trim for the B layer."""

from .body import FEET_X
from .garment import Garment
from .geometry import fmt, spl
from .patterns import clip_to, flower, gem, merge, sparkles
from .svg import EDGE_B, SEAM, SHADE, circle, ellipse, path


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
