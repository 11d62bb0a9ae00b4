"""The hijab: six styles (A layers), five variants of each (B layers)."""

import math

from .body import FACE_OPEN, face_opening
from .garment import Garment, fold, soft
from .geometry import Spline, fmt, mirror_pts, spl, sym
from .patterns import (
    argyle_print, band, brooch, check_print, chevron_print, clip_pair, dots_print, face_band,
    face_loop, flower_print, fringe, gem, hidden, merge, motifs, offset_curve, paisley_print,
    pearls, pin_head, rosette, scatter, solid, sparkles, star_print, stripes_print,
    triangle_print, upward_lace, vine)
from .svg import FOLD, SEAM, SHADE, ellipse, path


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
