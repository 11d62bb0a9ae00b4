#!/usr/bin/env python3
"""Letter match cards: the card back and the eight faces A..H.

Run as:  python3 assets/gen/cards.py OUTDIR
Writes OUTDIR/spr_card0 (the back) and OUTDIR/spr_card_a .. spr_card_h (the
faces), each one 100 x 116 frame with sprite.txt.  Cards turn by narrowing
about their centre, so the origin is the middle of the canvas.

Each face shows a big letter and a small picture of something whose name
starts with it (Abaya, Bag, Crown, Diamond, Earrings, Flower, Glasses, Hijab),
and each face has its own colour, so a pair is easy to spot.  The back is the
purple star card of the menu button.
"""

import math
import os
import sys

W, H = 100, 116
ORIGIN = (50, 58)
CARD = (3, 2, 94, 110, 13)      # x, y, w, h, corner radius of the rim
FACE = (8, 7, 84, 100, 9)       # the coloured face inside the rim
PLUM = '#3A1648'


def fmt(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def svg(defs, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (W, H, W, H, ''.join(defs), '\n'.join(body)))


def star_d(x, y, r, n=5, inner=0.45, rot=-90.0):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append('%s,%s' % (fmt(x + math.cos(a) * rr), fmt(y + math.sin(a) * rr)))
    return 'M' + ' L'.join(pts) + 'Z'


def twinkle_d(x, y, r):
    k = r * 0.26
    return ('M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %sZ' % (
        fmt(x), fmt(y - r), fmt(x + k), fmt(y - k), fmt(x + r), fmt(y),
        fmt(x + k), fmt(y + k), fmt(x), fmt(y + r), fmt(x - k), fmt(y + k), fmt(x - r), fmt(y),
        fmt(x - k), fmt(y - k), fmt(x), fmt(y - r)))


def card_shell(defs, body, shadow=PLUM):
    """Shadow and white rim shared by the back and the faces."""
    x, y, w, h, r = CARD
    defs.append('<filter id="sh" x="-0.2" y="-0.2" width="1.4" height="1.4">'
                '<feGaussianBlur stdDeviation="1.8"/></filter>')
    defs.append('<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">'
                '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#F3EEF5"/>'
                '</linearGradient>')
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s" opacity=".45" '
                'filter="url(#sh)"/>' % (x + 1, y + 3, w - 2, h, r, shadow))
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#rim)" stroke="%s" '
                'stroke-opacity=".4" stroke-width="1.2"/>' % (x, y, w, h, r, PLUM))


def back():
    defs, body = [], []
    card_shell(defs, body)
    fx, fy, fw, fh, fr = FACE
    defs.append('<linearGradient id="bk" x1="0" y1="0" x2="0.3" y2="1">'
                '<stop offset="0" stop-color="#9A63D2"/><stop offset="1" stop-color="#5B2A8E"/>'
                '</linearGradient>')
    defs.append('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
                '<stop offset="0" stop-color="#F6E3FF" stop-opacity=".55"/>'
                '<stop offset="1" stop-color="#F6E3FF" stop-opacity="0"/></radialGradient>')
    defs.append('<clipPath id="fc"><rect x="%d" y="%d" width="%d" height="%d" rx="%d"/></clipPath>'
                % (fx, fy, fw, fh, fr))
    # a lattice of little diamonds, each crossing marked with a dot
    cells = []
    step = 14
    for j in range(-1, 10):
        for i in range(-1, 8):
            cx = fx + i * step + (step / 2 if j % 2 else 0)
            cy = fy + j * step * 0.9
            cells.append('<path d="M%s %s l5 -5 l5 5 l-5 5Z" fill="#FFFFFF" opacity=".10"/>'
                         % (fmt(cx - 5), fmt(cy)))
            cells.append('<circle cx="%s" cy="%s" r="1.1" fill="#FFFFFF" opacity=".22"/>'
                         % (fmt(cx + step / 2), fmt(cy + step * 0.45)))
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#bk)"/>'
                % (fx, fy, fw, fh, fr))
    body.append('<g clip-path="url(#fc)">%s</g>' % ''.join(cells))
    # gold frame inside the face
    body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="#F7C948" '
                'stroke-width="1.6" opacity=".9"/>' % (fmt(fx + 4.5), fmt(fy + 4.5), fmt(fw - 9),
                                                      fmt(fh - 9), fmt(fr - 3)))
    body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="#FFFFFF" '
                'stroke-width="0.8" opacity=".45" stroke-dasharray="2 2.4"/>'
                % (fmt(fx + 8), fmt(fy + 8), fmt(fw - 16), fmt(fh - 16), fmt(fr - 5)))
    # corner twinkles
    for (x, y) in ((fx + 13, fy + 13), (fx + fw - 13, fy + 13), (fx + 13, fy + fh - 13),
                   (fx + fw - 13, fy + fh - 13)):
        body.append('<path d="%s" fill="#F7C948"/>' % twinkle_d(x, y, 4.2))
    # the medallion with the star
    cx, cy = W / 2, fy + fh / 2
    body.append('<circle cx="%s" cy="%s" r="34" fill="url(#glow)"/>' % (fmt(cx), fmt(cy)))
    body.append('<circle cx="%s" cy="%s" r="22.5" fill="%s" opacity=".35"/>' % (
        fmt(cx), fmt(cy + 2), PLUM))
    body.append('<circle cx="%s" cy="%s" r="21" fill="#FFF7E8" stroke="#F7C948" stroke-width="2.4"/>'
                % (fmt(cx), fmt(cy)))
    body.append('<circle cx="%s" cy="%s" r="16.5" fill="#7B45B5"/>' % (fmt(cx), fmt(cy)))
    body.append('<path d="%s" fill="#F7B733" stroke="#C98215" stroke-width="1.4" '
                'stroke-linejoin="round"/>' % star_d(cx, cy + 1, 12.5))
    body.append('<path d="%s" fill="#FFFFFF" opacity=".85"/>' % twinkle_d(cx - 4, cy - 3, 3))
    body.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#FFFFFF" stroke-opacity=".5" '
                'stroke-width="2" stroke-linecap="round"/>' % (
                    fmt(fx + 6), fmt(fy + 18), fmt(fx + 6), fmt(fy + 6), fmt(fx + 18), fmt(fy + 6)))
    return svg(defs, body)


# ---------------------------------------------------------------------------
# the pictures, drawn about (0, 0) in a box about 40 px across
# ---------------------------------------------------------------------------

def pic_abaya(c):
    robe = ('M-6 -21 Q0 -17 6 -21 L12 -18 L20 3 L14 5.5 L10 -5 L15 21 Q0 24 -15 21 L-10 -5 '
            'L-14 5.5 L-20 3 L-12 -18 Z')
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
            '<path d="M-3 -18.5 L0 -17.8 L3 -18.5 V20.5 Q0 21 -3 20.5 Z" fill="%s"/>'
            '<path d="M-20 3 L-14 5.5 M20 3 L14 5.5" stroke="%s" stroke-width="3.6" '
            'stroke-linecap="round"/>'
            '<path d="M-14.6 17.6 Q0 20.6 14.6 17.6" fill="none" stroke="%s" stroke-width="2.6"/>'
            '<path d="M-8 -2 Q-9 8 -10 16 M8 -2 Q9 8 10 16" fill="none" stroke="%s" '
            'stroke-width="1" opacity=".45"/>'
            % (robe, c['light'], c['dark'], c['main'], c['main'], c['main'], c['dark']))


def pic_bag(c):
    return ('<path d="M-8 -6 C-8 -20 8 -20 8 -6" fill="none" stroke="%s" stroke-width="5" '
            'stroke-linecap="round"/>'
            '<path d="M-8 -6 C-8 -20 8 -20 8 -6" fill="none" stroke="%s" stroke-width="2.2" '
            'stroke-linecap="round"/>'
            '<path d="M-16 -6 H16 L19 15 Q19 18 16 18 H-16 Q-19 18 -19 15 Z" fill="%s" '
            'stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
            '<path d="M-16 -6 H16 L17 3 Q0 9 -17 3 Z" fill="%s" stroke="%s" stroke-width="1.6" '
            'stroke-linejoin="round"/>'
            '<rect x="-3.5" y="2" width="7" height="6" rx="1.5" fill="#FFD45C" stroke="%s" '
            'stroke-width="1.2"/>'
            % (c['dark'], c['light'], c['light'], c['dark'], c['main'], c['dark'], c['dark']))


def pic_crown(c):
    d = 'M-18 12 L-20 -10 L-9 0 L0 -16 L9 0 L20 -10 L18 12 Z'
    out = ('<path d="%s" fill="#FFD45C" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
           '<rect x="-18.5" y="9" width="37" height="7" rx="2" fill="%s" stroke="%s" '
           'stroke-width="2"/>' % (d, c['dark'], c['main'], c['dark']))
    for (x, y, col) in ((-20, -10, c['main']), (0, -16, '#EE5D8A'), (20, -10, c['main'])):
        out += '<circle cx="%d" cy="%d" r="3" fill="%s" stroke="%s" stroke-width="1.2"/>' % (
            x, y, col, c['dark'])
    out += '<path d="M0 -1 l4 5 l-4 5 l-4 -5Z" fill="#3FB6E8" stroke="%s" stroke-width="1"/>' % c['dark']
    out += '<path d="M-12 4 Q0 0 12 4" fill="none" stroke="#FFFFFF" stroke-width="1.6" opacity=".6"/>'
    return out


def pic_diamond(c):
    outline = 'M-12 -12 H12 L20 -3 L0 19 L-20 -3 Z'
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>'
            '<path d="M-12 -12 H12 L20 -3 H-20 Z" fill="#FFFFFF" opacity=".55"/>'
            '<path d="M-20 -3 H20 M-6 -12 L-9 -3 L0 19 L9 -3 L6 -12 M-9 -3 L0 -12 L9 -3" '
            'fill="none" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>'
            '<path d="M9 -3 L20 -3 L0 19 Z" fill="%s" opacity=".35"/>'
            '<path d="%s" fill="#FFFFFF"/>'
            % (outline, c['main'], c['dark'], c['dark'], c['dark'], twinkle_d(-10, -16, 4)))


def pic_earrings(c):
    out = ''
    for x in (-10, 10):
        drop = ('M{x} -4 C{a} 2 {r} 6 {r} 11 C{r} 15 {q} 17.5 {x} 17.5 C{p} 17.5 {l} 15 {l} 11 '
                'C{l} 6 {b} 2 {x} -4Z').format(x=x, a=x + 2, b=x - 2, r=x + 7, l=x - 7,
                                               q=x + 4, p=x - 4)
        out += ('<circle cx="%d" cy="-12" r="4" fill="none" stroke="#E8A91C" stroke-width="2.2"/>'
                '<path d="M%d -8 V-4" stroke="#E8A91C" stroke-width="2"/>'
                '<path d="%s" fill="%s" stroke="%s" stroke-width="1.8" stroke-linejoin="round"/>'
                '<ellipse cx="%s" cy="9" rx="1.6" ry="3" fill="#FFFFFF" opacity=".8"/>'
                % (x, x, drop, c['main'], c['dark'], fmt(x - 2.5)))
    return out


def pic_flower(c):
    out = ''
    for i in range(5):
        a = math.radians(-90 + i * 72)
        x, y = math.cos(a) * 10, math.sin(a) * 10
        out += ('<ellipse cx="%s" cy="%s" rx="8.5" ry="10" fill="%s" stroke="%s" stroke-width="1.8" '
                'transform="rotate(%s %s %s)"/>' % (fmt(x), fmt(y), c['light'], c['dark'],
                                                     fmt(i * 72), fmt(x), fmt(y)))
    out += '<circle cx="0" cy="0" r="7" fill="#FFD45C" stroke="%s" stroke-width="1.8"/>' % c['dark']
    out += '<circle cx="-2" cy="-2" r="2" fill="#FFFFFF" opacity=".8"/>'
    return out


def pic_glasses(c):
    out = ('<path d="M-7 -2 Q0 -7 7 -2" fill="none" stroke="%s" stroke-width="3" '
           'stroke-linecap="round"/>' % c['dark'])
    out += ('<path d="M-23 -4 L-19 -8 M23 -4 L19 -8" stroke="%s" stroke-width="3" '
            'stroke-linecap="round"/>' % c['dark'])
    for x in (-13, 13):
        out += ('<circle cx="%d" cy="2" r="9.5" fill="%s" stroke="%s" stroke-width="3.4"/>'
                '<path d="M%d -2 l4 -3" stroke="#FFFFFF" stroke-width="2.2" stroke-linecap="round"/>'
                % (x, c['light'], c['dark'], x - 5))
    return out


def pic_hijab(c):
    hood = 'M0 -20 C14 -20 20 -9 19 4 C18 14 14 19 0 20 C-14 19 -18 14 -19 4 C-20 -9 -14 -20 0 -20 Z'
    face = 'M0 -12 C8 -12 11 -5 10.5 1 C10 8 6 12 0 12 C-6 12 -10 8 -10.5 1 C-11 -5 -8 -12 0 -12 Z'
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="2" />'
            '<path d="M-18 12 Q0 24 18 12 L19 20 Q0 27 -19 20 Z" fill="%s" stroke="%s" '
            'stroke-width="1.8" stroke-linejoin="round"/>'
            '<path d="%s" fill="#FCE0CC" stroke="%s" stroke-width="1.4"/>'
            '<circle cx="-4" cy="0" r="1.8" fill="#4A2C1D"/><circle cx="4" cy="0" r="1.8" fill="#4A2C1D"/>'
            '<circle cx="-6.5" cy="4.5" r="2" fill="#F4A0A8" opacity=".7"/>'
            '<circle cx="6.5" cy="4.5" r="2" fill="#F4A0A8" opacity=".7"/>'
            '<path d="M-2.6 5.5 Q0 8 2.6 5.5" fill="none" stroke="#8E2F3A" stroke-width="1.3" '
            'stroke-linecap="round"/>'
            % (hood, c['main'], c['dark'], c['light'], c['dark'], face, c['dark']))


# letter, picture and colours of each face: main (the letter), dark (outlines),
# light (picture fills) and the top and bottom of the face's gradient
FACES = [
    ('A', pic_abaya, dict(main='#E0489A', dark='#8E1B5A', light='#FFC2E2', top='#FFEAF5', bottom='#FFC8E4')),
    ('B', pic_bag, dict(main='#14A394', dark='#0A5E55', light='#BDF0E8', top='#E4FAF6', bottom='#B4EDE3')),
    ('C', pic_crown, dict(main='#F29A12', dark='#9A5400', light='#FFE2A8', top='#FFF6DC', bottom='#FFE19C')),
    ('D', pic_diamond, dict(main='#3A8EE6', dark='#1A4C90', light='#C8E2FF', top='#E6F2FF', bottom='#BCDAFB')),
    ('E', pic_earrings, dict(main='#9257E0', dark='#52248E', light='#DCC8FA', top='#F2EAFF', bottom='#D9C6FA')),
    ('F', pic_flower, dict(main='#F2672E', dark='#A0380C', light='#FFC7A8', top='#FFEDE2', bottom='#FFCBAE')),
    ('G', pic_glasses, dict(main='#4EAF3C', dark='#28701E', light='#D2F2C6', top='#EBF9E5', bottom='#C4ECB6')),
    ('H', pic_hijab, dict(main='#E23A48', dark='#941623', light='#FFC3C8', top='#FFECEC', bottom='#FFC7CB')),
]


def face(letter, picture, c):
    defs, body = [], []
    card_shell(defs, body, c['dark'])
    fx, fy, fw, fh, fr = FACE
    defs.append('<linearGradient id="fg" x1="0" y1="0" x2="0" y2="1">'
                '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                '</linearGradient>' % (c['top'], c['bottom']))
    defs.append('<radialGradient id="fl" cx="0.5" cy="0.32" r="0.6">'
                '<stop offset="0" stop-color="#FFFFFF" stop-opacity=".9"/>'
                '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#fg)"/>'
                % (fx, fy, fw, fh, fr))
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#fl)"/>'
                % (fx, fy, fw, fh, fr))
    body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="%s" '
                'stroke-width="1.2" stroke-dasharray="3 2.5" opacity=".45"/>'
                % (fmt(fx + 3.5), fmt(fy + 3.5), fmt(fw - 7), fmt(fh - 7), fmt(fr - 2), c['main']))
    for (x, y, r) in ((fx + 10, fy + 10, 3.6), (fx + fw - 10, fy + fh - 44, 3.0)):
        body.append('<path d="%s" fill="%s" opacity=".55"/>' % (twinkle_d(x, y, r), c['main']))
    # the letter: a dark outline, a white sticker edge, the colour and a shine
    t = ('<text x="50" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="54" '
         'text-anchor="middle" %s>%s</text>')
    y = 58
    body.append(t % (y + 2.5, 'fill="%s" stroke="%s" stroke-width="11" stroke-linejoin="round" '
                     'opacity=".35"' % (c['dark'], c['dark']), letter))
    body.append(t % (y, 'fill="%s" stroke="%s" stroke-width="11" stroke-linejoin="round"'
                     % (c['dark'], c['dark']), letter))
    body.append(t % (y, 'fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6.5" stroke-linejoin="round"',
                     letter))
    body.append(t % (y, 'fill="%s"' % c['main'], letter))
    defs.append('<clipPath id="lt"><rect x="0" y="0" width="100" height="%s"/></clipPath>' % (y - 22))
    body.append('<g clip-path="url(#lt)">%s</g>' % (t % (y, 'fill="#FFFFFF" opacity=".28"', letter)))
    # the picture below it
    body.append('<g transform="translate(50 87) scale(0.88)">%s</g>' % picture(c))
    # a soft shine over the top of the rim
    body.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#FFFFFF" stroke-opacity=".8" '
                'stroke-width="1.6" stroke-linecap="round"/>' % (
                    fmt(fx + 1), fmt(fy + 16), fmt(fx + 1), fmt(fy + 1), fmt(fx + 16), fmt(fy + 1)))
    return svg(defs, body)


def sprites():
    yield 'spr_card0', back()
    for letter, picture, colours in FACES:
        yield 'spr_card_%s' % letter.lower(), face(letter, picture, colours)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: cards.py OUTDIR\n')
        return 2
    x, y, w, h, _ = CARD
    n = 0
    for name, text in sprites():
        folder = os.path.join(argv[1], name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, '0.svg'), 'w') as fh:
            fh.write(text)
        with open(os.path.join(folder, 'sprite.txt'), 'w') as fh:
            fh.write('origin=%d,%d\nbbox=%d,%d,%d,%d\n' % (ORIGIN + (x, y, x + w, y + h)))
        n += 1
    print('cards: %d sprites written to %s' % (n, argv[1]))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
