"""Bags, held in the right hand (the viewer's right), and their B layers."""

import math

from .body import HAND_L_C
from .garment import Garment, fold
from .geometry import fmt, mx, spl
from .patterns import (
    band, clip_to, curve_band, flower, gem, hidden, leaf_d, merge, motifs, region_fill, solid)
from .svg import FOLD, SEAM, SHADE, circle, ellipse, path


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


BAG_SHAPES = [None, bag_handbag, bag_round]
# B frame -> the bag shape it is drawn for
BAG_B_SHAPE = [None, 1, 1, 1, 2, 2]
