"""The figure's shared geometry (one body for every garment), and the head and hands
(the skin layers)."""

from .geometry import fmt, mirror_pts, mx, spl, sym
from .svg import Doc, circle, ellipse, g, path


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


# the head and hands, the skin layers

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
