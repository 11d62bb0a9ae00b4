#!/usr/bin/env python3
"""Controls of the dress-up screens: the hub's category wheel and confirm, the
colour editor (slot circles, selectors, mode toggles, hue ring, shade box, RGB
sliders), the skin tone slider, the finish screen's tabs and confirm, and the
two watermarks stamped on saved pictures.

Run as:  python3 assets/gen/dressup_ui.py OUTDIR
Writes OUTDIR/<sprite>/<frame>.svg and sprite.txt for every sprite below.

Buttons share the look of the front end: a cream rim with a soft navy shadow,
a gradient face over a darker bottom lip, a diagonal sheen and a top gloss,
white DejaVu Sans Bold labels with a dark outline.

The hue ring and the shade box are read by the game pixel by pixel (it takes
the colour on screen under the finger), so they carry no shading at all: the
ring band is flat, fully saturated hues, and the box is plain white, white and
black alpha ramps that the game stacks and tints.
"""

import colorsys
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

FONT = 'font-family="DejaVu Sans" font-weight="bold"'

# face top, face middle, face bottom, dark (lip, outline, shadow)
PAL = {
    'blue':   ('#7CC4F2', '#378ECD', '#23689F', '#143F66'),
    'mint':   ('#86EBCB', '#2FBF98', '#1A8F70', '#0B5542'),
    'rose':   ('#FF9EBB', '#EE5D8A', '#BD3564', '#7A1C43'),
    'plum':   ('#C08AD0', '#8E4A9E', '#66307A', '#3B1747'),
    'gold':   ('#FFD98A', '#F7B733', '#D68A1E', '#744407'),
    'peach':  ('#FFC4A3', '#F58D5E', '#CC6138', '#6B2810'),
    'indigo': ('#B3B8FF', '#7078E6', '#4A50B8', '#22266A'),
    'sky':    ('#A3EBFA', '#33B7DC', '#1C86AB', '#0A475E'),
}
CREAM = '#FFFAF2'
NAVY = '#143F66'


# The character's layers live beside this generator; reuse their drawing.
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree clean
import character  # noqa: E402


# the character's two skin tones: light (tone 0) and deep (tone 100)
_SKINS = character.SKINS
SKIN_LIGHT = _SKINS[0]['base']
SKIN_DEEP = _SKINS[1]['base']
SKIN_LINE = _SKINS[0]['line']


def f(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


class Doc:
    """One SVG frame: defs and body, with ids kept unique by a prefix."""

    def __init__(self, w, h, prefix):
        self.w, self.h, self.p = w, h, prefix
        self.defs, self.body, self.n = [], [], 0

    def id(self, name):
        self.n += 1
        return '%s%s%d' % (self.p, name, self.n)

    def add(self, *parts):
        self.body.extend(parts)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self.id('g')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), units, s))
        return 'url(#%s)' % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.id('r')
        s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), s))
        return 'url(#%s)' % gid

    def blur(self, sd):
        fid = self.id('b')
        self.defs.append('<filter id="%s" x="-0.3" y="-0.3" width="1.6" height="1.6">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        return 'url(#%s)' % fid

    def drop(self, colour, opacity=0.35, dy=3):
        """A filter that lays a flat, offset silhouette of the group under it."""
        fid = self.id('s')
        self.defs.append(
            '<filter id="%s" x="-0.3" y="-0.3" width="1.6" height="1.7">'
            '<feFlood flood-color="%s" flood-opacity="%s"/>'
            '<feComposite in2="SourceAlpha" operator="in"/><feOffset dy="%s"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, colour, f(opacity), f(dy)))
        return 'url(#%s)' % fid

    def clip(self, shape):
        cid = self.id('c')
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return 'url(#%s)' % cid

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, '\n'.join(self.defs), '\n'.join(self.body)))


# ---------------------------------------------------------------------------
# shared pieces
# ---------------------------------------------------------------------------

def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ('M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s '
            'A%s,%s 0 0 1 %s,%s Z' % (
                f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r),
                f(r), f(r), f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r),
                f(y + r), f(r), f(r), f(x + r), f(y)))


def tab_d(x, y, w, h, r):
    """A tab: flat on its left edge (x), rounded on the right."""
    r = min(r, w, h / 2)
    return ('M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s Z' % (
        f(x), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r),
        f(r), f(r), f(x + w - r), f(y + h), f(x)))


def tab_edge_d(x, y, w, h, r):
    """The tab's outline without its flat left side (that side is off screen)."""
    r = min(r, w, h / 2)
    return ('M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s' % (
        f(x), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r),
        f(r), f(r), f(x + w - r), f(y + h), f(x)))


def face_gradient(doc, pal):
    return doc.lin([(0, pal[0], 1), (0.55, pal[1], 1), (1, pal[2], 1)])


def rim_gradient(doc):
    return doc.lin([(0, '#FFFFFF', 1), (1, CREAM, 1)])


def gloss_gradient(doc, top=0.55):
    return doc.lin([(0, '#FFFFFF', top), (1, '#FFFFFF', 0)])


def panel_button(doc, x, y, w, h, r, pal, tab=False):
    """Rim, lip, face, sheen and gloss of a rounded button; (x, y, w, h) is the
    outer rim.  With tab=True the left edge is flat and open (a slide-in tab)."""
    dark = pal[3]
    shape = tab_d if tab else rrect_d
    inset = 5
    fx, fy, fw, fh, fr = x + (0 if tab else inset), y + inset, w - (inset if tab else 2 * inset), \
        h - 2 * inset, max(r - inset, 2)
    doc.add('<path d="%s" fill="%s" opacity=".45" filter="%s"/>'
            % (shape(x + 1, y + 6, w - 2 if not tab else w, h - 4, r), dark, doc.blur(3.2)))
    doc.add('<path d="%s" fill="%s"/>' % (shape(x, y, w, h, r), rim_gradient(doc)))
    if tab:
        doc.add('<path d="%s" fill="none" stroke="%s" stroke-opacity=".35" stroke-width="1.5"/>'
                % (tab_edge_d(x, y, w, h, r), dark))
    else:
        doc.add('<path d="%s" fill="none" stroke="%s" stroke-opacity=".35" stroke-width="1.5"/>'
                % (shape(x, y, w, h, r), dark))
    doc.add('<path d="%s" fill="%s"/>' % (shape(fx, fy, fw, fh, fr), dark))
    doc.add('<path d="%s" fill="%s"/>' % (shape(fx, fy, fw, fh - 6, fr), face_gradient(doc, pal)))
    cl = doc.clip('<path d="%s"/>' % shape(fx, fy, fw, fh, fr))
    sx = fx + fw * 0.58
    doc.add('<g clip-path="%s"><path d="M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" '
            'fill="#FFFFFF" opacity=".10"/></g>' % (
                cl, f(sx - fw * 0.08), f(y + h), f(sx), f(y + h * 0.6), f(sx + fw * 0.05),
                f(y + h * 0.3), f(sx + fw * 0.2), f(y), f(sx + fw * 0.33), f(y),
                f(sx + fw * 0.2), f(y + h * 0.35), f(sx + fw * 0.12), f(y + h * 0.6),
                f(sx + fw * 0.07), f(y + h)))
    gx = fx + (0 if tab else 6)
    gw = fw - (6 if tab else 12)
    gh = (fh - 6) * 0.44
    doc.add('<path d="%s" fill="%s"/>' % (
        (tab_d if tab else rrect_d)(gx, fy + 3, gw, gh, min(fr * 0.8, gh / 2)), gloss_gradient(doc)))


def round_button(doc, cx, cy, R, pal):
    """A round badge: rim of radius R about (cx, cy), face inside with its lip."""
    dark = pal[3]
    inner = R - 5
    doc.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity=".45" filter="%s"/>'
            % (f(cx), f(cy + 4), f(R - 1), dark, doc.blur(3)))
    doc.add('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-opacity=".35" '
            'stroke-width="1.5"/>' % (f(cx), f(cy), f(R), rim_gradient(doc), dark))
    doc.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy), f(inner), dark))
    cl = doc.clip('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx), f(cy), f(inner)))
    face = doc.lin([(0, pal[0], 1), (0.55, pal[1], 1), (1, pal[2], 1)],
                   x1=0, y1=cy - inner, x2=0, y2=cy + inner - 5, user=True)
    doc.add('<g clip-path="%s">' % cl)
    doc.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy - 5), f(inner), face))
    doc.add('<path d="M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" fill="#FFFFFF" '
            'opacity=".10"/>' % (
                f(cx + 4), f(cy + R), f(cx + 10), f(cy + R * 0.3), f(cx + 16), f(cy - R * 0.3),
                f(cx + 30), f(cy - R), f(cx + 44), f(cy - R), f(cx + 30), f(cy - R * 0.3),
                f(cx + 24), f(cy + R * 0.3), f(cx + 20), f(cy + R)))
    doc.add('</g>')
    gl = gloss_gradient(doc, 0.6)
    doc.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>'
            % (f(cx), f(cy - inner * 0.5), f(inner * 0.78), f(inner * 0.42), gl))


def label(doc, text, x, y, size, dark, anchor='middle', font=FONT):
    sw = size * 0.17
    common = '%s font-size="%s" text-anchor="%s"' % (font, f(size), anchor)
    doc.add('<text x="%s" y="%s" %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'opacity="0.45">%s</text>' % (f(x), f(y + size * 0.08), common, dark, dark, f(sw), text))
    doc.add('<text x="%s" y="%s" %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">'
            '%s</text>' % (f(x), f(y), common, dark, dark, f(sw), text))
    doc.add('<text x="%s" y="%s" %s fill="#FFFFFF">%s</text>' % (f(x), f(y), common, text))


def sparkle(cx, cy, s, fill, opacity=1):
    k = s * 0.28
    return ('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" '
            'opacity="%s"/>' % (
                f(cx), f(cy - s), f(cx + k), f(cy - k), f(cx + s), f(cy), f(cx + k), f(cy + k),
                f(cx), f(cy + s), f(cx - k), f(cy + k), f(cx - s), f(cy), f(cx - k), f(cy - k),
                f(cx), f(cy - s), fill, f(opacity)))


def stroke_icon(paths, width, dark, fill='#FFFFFF', outline=2.2):
    """Line art: every path stroked dark and wide first, then white on top, so
    joins between strokes stay clean.  paths: list of (d, filled)."""
    out = []
    for d, filled in paths:
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                   'stroke-linejoin="round"/>' % (d, dark if filled else 'none', dark,
                                                   f(width + 2 * outline)))
    for d, filled in paths:
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                   'stroke-linejoin="round"/>' % (d, fill if filled else 'none', fill, f(width)))
    return '\n'.join(out)


CHECK_D = 'M-17,1 L-6,12 L17,-12'


def check_mark(doc, cx, cy, scale, dark):
    g = '<g transform="translate(%s,%s) scale(%s)" filter="%s">%s</g>' % (
        f(cx), f(cy), f(scale), doc.drop(dark, 0.4, 3 / scale),
        stroke_icon([(CHECK_D, False)], 8, dark, outline=2.4))
    doc.add(g)


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#%02X%02X%02X' % tuple(int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def hue_rgb(deg):
    r, g, b = colorsys.hsv_to_rgb((deg % 360) / 360.0, 1, 1)
    return '#%02X%02X%02X' % (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)))


def wheel_wedges(cx, cy, r0, r1, count):
    """Flat hue wedges round (cx, cy) from radius r0 to r1, hue 0 (red) at the
    right and rising anticlockwise on screen (yellow above right, then green,
    cyan, blue, magenta).  Each wedge reaches a little into the next one, which
    is painted over it, so no background shows through between them."""
    out = []
    span = 360.0 / count
    over = span * 0.9
    for i in range(count):
        a0 = math.radians(i * span)
        a1 = math.radians(i * span + span + over)
        pts = []
        for a in (a0, a1):
            pts.append((cx + r1 * math.cos(a), cy - r1 * math.sin(a)))
        pts2 = [(cx + r0 * math.cos(a), cy - r0 * math.sin(a)) for a in (a1, a0)]
        d = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % (
            f(pts[0][0]), f(pts[0][1]), f(pts[1][0]), f(pts[1][1]),
            f(pts2[0][0]), f(pts2[0][1]), f(pts2[1][0]), f(pts2[1][1]))
        out.append('<path d="%s" fill="%s"/>' % (d, hue_rgb(i * span + span / 2)))
    return out


# ---------------------------------------------------------------------------
# icons, drawn about (0, 0) in a box about 52 x 52
# ---------------------------------------------------------------------------

def icon_skin(dark):
    out = ['<g transform="translate(-6,2)">',
           '<circle cx="0" cy="-8" r="17.5" fill="%s" stroke="%s" stroke-width="2.6"/>'
           % (SKIN_LIGHT, dark)]
    out.append('<ellipse cx="-6" cy="-10" rx="2.2" ry="2.9" fill="#3A2230"/>'
               '<ellipse cx="6" cy="-10" rx="2.2" ry="2.9" fill="#3A2230"/>'
               '<circle cx="-5.3" cy="-11" r=".9" fill="#FFFFFF"/>'
               '<circle cx="6.7" cy="-11" r=".9" fill="#FFFFFF"/>'
               '<ellipse cx="-10.5" cy="-3.5" rx="3" ry="1.9" fill="#FF8F8F" opacity=".6"/>'
               '<ellipse cx="10.5" cy="-3.5" rx="3" ry="1.9" fill="#FF8F8F" opacity=".6"/>'
               '<path d="M-4.5,-3 Q0,1.5 4.5,-3" fill="none" stroke="#B45A5A" stroke-width="2" '
               'stroke-linecap="round"/>')
    out.append('</g>')
    # a little paint palette holding the three tones, deep to light
    pal = ('M4,10 C9,3.5 22,3 27,9 C31,14 29,21 24,23.5 C20.5,25.5 18.5,22.5 15.5,23.5 '
           'C12,24.8 12.5,28 8,27.5 C2,27 -0.5,16 4,10 Z')
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2.4" stroke-linejoin="round"/>'
               % (pal, CREAM, dark))
    for cx, cy, t in ((8, 19.5, 0), (14, 11, 0.5), (22.5, 12, 1)):
        out.append('<circle cx="%s" cy="%s" r="3.7" fill="%s" stroke="%s" stroke-width="1.4"/>'
                   % (f(cx), f(cy), mix(SKIN_DEEP, SKIN_LIGHT, t), dark))
    out.append('<circle cx="21.5" cy="19" r="2.2" fill="none" stroke="%s" stroke-width="1.4"/>' % dark)
    return '\n'.join(out)


def icon_hijab(dark, accent):
    scarf = ('M0,-27 C11,-27 18.5,-18.5 18.5,-6 C18.5,2 17,8 20,13.5 C22.5,18 26,20 26,25 '
             'L-26,25 C-26,20 -22.5,18 -20,13.5 C-17,8 -18.5,2 -18.5,-6 C-18.5,-18.5 -11,-27 0,-27 Z')
    out = ['<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>'
           % (scarf, dark)]
    # a soft rose shade down one side of the drape
    out.append('<path d="M8,10 C14,14 20,16 24,22 L26,25 L6,25 C8,20 9,15 8,10 Z" fill="%s" '
               'opacity=".45"/>' % accent)
    out.append('<path d="M-12,-17 C-8,-22 -3,-24 2,-24" fill="none" stroke="%s" stroke-width="2" '
               'stroke-linecap="round" opacity=".5"/>' % accent)
    out.append('<ellipse cx="0" cy="-5" rx="10.5" ry="12.5" fill="%s" stroke="%s" stroke-width="2.2"/>'
               % (SKIN_LIGHT, dark))
    out.append('<ellipse cx="-4.2" cy="-6" rx="1.8" ry="2.4" fill="#3A2230"/>'
               '<ellipse cx="4.2" cy="-6" rx="1.8" ry="2.4" fill="#3A2230"/>'
               '<path d="M-3,1.5 Q0,4 3,1.5" fill="none" stroke="#B45A5A" stroke-width="1.7" '
               'stroke-linecap="round"/>')
    out.append('<path d="M-12,6 C-7,13 7,13 12,6" fill="none" stroke="%s" stroke-width="2" '
               'stroke-linecap="round"/>' % dark)
    out.append('<path d="M-4,13 C2,17 12,19 21,15" fill="none" stroke="%s" stroke-width="2" '
               'stroke-linecap="round"/>' % dark)
    out.append('<circle cx="13" cy="8" r="3.2" fill="#F7B733" stroke="%s" stroke-width="1.6"/>' % dark)
    return '\n'.join(out)


def icon_abaya(dark, accent):
    half = [(6, -25), (13, -22.5), (16.5, -21), (18.5, -17.5), (27.5, 0), (22, 4), (14, -9),
            (20, 24.5), (18, 27)]
    right = ' '.join('L%s,%s' % (f(x), f(y)) for x, y in half[1:])
    left = ' '.join('L%s,%s' % (f(-x), f(y)) for x, y in reversed(half[1:]))
    body = 'M-6,-25 C-3,-21.5 3,-21.5 6,-25 %s %s Z' % (right, left)
    out = ['<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>'
           % (body, dark)]
    cl = ('<clipPath id="abayaclip"><path d="%s"/></clipPath>' % body)
    out.insert(0, '<defs>%s</defs>' % cl)
    out.append('<g clip-path="url(#abayaclip)">')
    # gold hem band and cuffs, a plum placket down the front
    out.append('<rect x="-30" y="22.5" width="60" height="6" fill="#F7B733"/>')
    out.append('<path d="M25.2,-4.2 L30,-1 L24,8 L19.5,4.8 Z" fill="#F7B733"/>')
    out.append('<path d="M-25.2,-4.2 L-30,-1 L-24,8 L-19.5,4.8 Z" fill="#F7B733"/>')
    out.append('<path d="M-2.2,-22 L2.2,-22 L3,22.5 L-3,22.5 Z" fill="%s"/>' % accent)
    out.append('<path d="M8,-8 C10.5,4 12,14 13,22.5 L21,22.5 L14,-9 Z" fill="%s" opacity=".2"/>' % dark)
    out.append('</g>')
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>'
               % (body, dark))
    out.append('<path d="M-6,-25 C-3,-18 3,-18 6,-25" fill="none" stroke="%s" stroke-width="2.2"/>' % dark)
    for yy in (-12, -4, 4, 12):
        out.append('<circle cx="0" cy="%d" r="1.6" fill="#F7B733"/>' % yy)
    return '\n'.join(out)


def icon_glasses(dark):
    out = []
    lens = '#D8F4FF'
    for cx in (-12.5, 12.5):
        out.append('<rect x="%s" y="-8" width="22" height="18" rx="8" fill="%s"/>' % (f(cx - 11), lens))
    # frame: dark outline, then the rose frame over it
    frame = ('M-23.5,-4 C-23.5,-9 -21,-10 -16,-10 L-9,-10 C-3,-10 -1.5,-8 -1.5,-3 L-1.5,2 '
             'C-1.5,8 -4,12 -12.5,12 C-21,12 -23.5,8 -23.5,2 Z '
             'M23.5,-4 C23.5,-9 21,-10 16,-10 L9,-10 C3,-10 1.5,-8 1.5,-3 L1.5,2 '
             'C1.5,8 4,12 12.5,12 C21,12 23.5,8 23.5,2 Z')
    bridge = 'M-2,-3 C-1,-6 1,-6 2,-3'
    arms = 'M-23.5,-6 L-27,-9 M23.5,-6 L27,-9'
    for w, c in ((7.4, dark), (4.2, '#EE5D8A')):
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                   % (frame, c, f(w)))
        out.append('<path d="%s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                   % (bridge, arms, c, f(w)))
    for cx in (-12.5, 12.5):
        out.append('<path d="M%s,6 L%s,-6 M%s,7 L%s,-1" fill="none" stroke="#FFFFFF" '
                   'stroke-width="2.6" stroke-linecap="round" opacity=".9"/>'
                   % (f(cx - 6), f(cx + 2), f(cx - 1), f(cx + 5)))
    out.append('<path d="M-14,-9.5 Q-10,-11.5 -6,-9.5" fill="none" stroke="#FFFFFF" stroke-width="1.4" '
               'stroke-linecap="round" opacity=".7"/>')
    return '\n'.join(out)


def icon_bag(dark):
    out = []
    handle = 'M-11,-6 C-11,-25 11,-25 11,-6'
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="8.2" stroke-linecap="round"/>'
               % (handle, dark))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="3.6" stroke-linecap="round"/>'
               % (handle, CREAM))
    body = ('M-19,-6 L19,-6 C21.5,-6 22.6,-4.6 23,-2.5 L26,20 C26.4,23.3 24.6,25.5 21.2,25.5 '
            'L-21.2,25.5 C-24.6,25.5 -26.4,23.3 -26,20 L-23,-2.5 C-22.6,-4.6 -21.5,-6 -19,-6 Z')
    out.append('<defs><linearGradient id="bagbody" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#FF9EBB"/><stop offset="1" stop-color="#F06E98"/>'
               '</linearGradient></defs>')
    out.append('<path d="%s" fill="url(#bagbody)" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>'
               % (body, dark))
    out.append('<path d="M-22.6,-3.5 C-22,-5.4 -21,-6 -19,-6 L19,-6 C21,-6 22,-5.4 22.6,-3.5 L21.4,6 '
               'C12,12 -12,12 -21.4,6 Z" fill="#D8487A" stroke="%s" stroke-width="2.4" '
               'stroke-linejoin="round"/>' % dark)
    out.append('<path d="M-16,-2.5 L16,-2.5" stroke="#FFFFFF" stroke-opacity=".45" stroke-width="2" '
               'stroke-linecap="round"/>')
    out.append('<rect x="-5" y="5" width="10" height="9" rx="2.5" fill="#FFD45C" stroke="%s" '
               'stroke-width="2"/>' % dark)
    out.append('<path d="M-18,21 L18,21" stroke="%s" stroke-opacity=".25" stroke-width="2" '
               'stroke-dasharray="3 3"/>' % dark)
    return '\n'.join(out)


def icon_shoes(dark):
    shoe = ('M-24,-16 C-20.5,-17 -18,-15 -16.5,-11 C-13,-2 -4,2 6,2.5 C15,3 23,5.5 26,12 '
            'C27.6,15.6 26,19 21.5,19 L3,19 C-3,19 -8,14.5 -12.5,11.5 L-14,24 L-19.5,24 '
            'L-22.5,9 C-25.5,0 -27,-11 -24,-16 Z')
    out = ['<defs><linearGradient id="shoebody" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#FF9EBB"/><stop offset="1" stop-color="#EE5D8A"/>'
           '</linearGradient></defs>']
    out.append('<path d="%s" fill="url(#shoebody)" stroke="%s" stroke-width="2.6" '
               'stroke-linejoin="round"/>' % (shoe, dark))
    # the foot opening and the lining
    out.append('<path d="M-21.5,-12.5 C-17,-6 -10,1 0,4.5 C-8,5 -15,1.5 -19,-4 Z" fill="#FFE3EC" '
               'stroke="%s" stroke-width="1.8" stroke-linejoin="round"/>' % dark)
    # sole line and heel
    out.append('<path d="M-12.5,11.5 C-8,15 -3,16.6 3,16.6 L23.5,16.6" fill="none" stroke="%s" '
               'stroke-width="1.8" stroke-linecap="round" opacity=".55"/>' % dark)
    out.append('<path d="M-14,24 L-19.5,24 L-20.4,19.5 L-13.4,19.5 Z" fill="%s"/>' % dark)
    # a gold bow on the vamp
    out.append('<path d="M8,3 L3,-1.5 L3,7.5 Z M8,3 L13,-1.5 L13,7.5 Z" fill="#FFD45C" stroke="%s" '
               'stroke-width="1.6" stroke-linejoin="round"/>' % dark)
    out.append('<circle cx="8" cy="3" r="2.2" fill="#F7B733" stroke="%s" stroke-width="1.4"/>' % dark)
    out.append('<path d="M14,8 C18,8.5 21.5,10 23.5,12.5" fill="none" stroke="#FFFFFF" stroke-width="2" '
               'stroke-linecap="round" opacity=".6"/>')
    return '\n'.join(out)


def icon_backdrop(dark):
    out = ['<defs><clipPath id="pic"><rect x="-19" y="-15" width="38" height="30" rx="3"/></clipPath>'
           '<linearGradient id="picsky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#8FD6FF"/><stop offset="1" stop-color="#E2F6FF"/>'
           '</linearGradient></defs>']
    out.append('<rect x="-25" y="-21" width="50" height="42" rx="7" fill="%s" stroke="%s" '
               'stroke-width="2.6"/>' % (CREAM, dark))
    out.append('<g clip-path="url(#pic)">')
    out.append('<rect x="-19" y="-15" width="38" height="30" fill="url(#picsky)"/>')
    out.append('<circle cx="9" cy="-6" r="5.5" fill="#FFD45C"/>')
    out.append('<path d="M-15,-6 a3.5,3.5 0 0 1 6,-2.5 a3,3 0 0 1 5,2.5 Z" fill="#FFFFFF"/>')
    out.append('<path d="M-20,9 C-12,-1 -4,0 4,8 C9,3 15,2 20,6 L20,16 L-20,16 Z" fill="#5CCB7E"/>')
    out.append('<path d="M-20,13 C-8,6 6,7 20,12 L20,16 L-20,16 Z" fill="#38A862"/>')
    out.append('</g>')
    out.append('<rect x="-19" y="-15" width="38" height="30" rx="3" fill="none" stroke="%s" '
               'stroke-width="1.8" stroke-opacity=".7"/>' % dark)
    return '\n'.join(out)


def icon_sliders(dark):
    out = []
    for yy, col, kx in ((-10, '#FF4B4B', 5), (0, '#38D36A', -5), (10, '#3F86FF', 1)):
        out.append('<path d="M-13,%d L13,%d" stroke="%s" stroke-width="7.6" stroke-linecap="round"/>'
                   % (yy, yy, dark))
        out.append('<path d="M-13,%d L13,%d" stroke="%s" stroke-width="3.6" stroke-linecap="round"/>'
                   % (yy, yy, col))
        out.append('<circle cx="%d" cy="%d" r="4.4" fill="#FFFFFF" stroke="%s" stroke-width="2"/>'
                   % (kx, yy, dark))
    return '\n'.join(out)


def icon_wheel(dark):
    out = ['<circle cx="0" cy="0" r="15.4" fill="%s"/>' % dark]
    out.extend(wheel_wedges(0, 0, 0, 13.2, 36))
    out.append('<circle cx="0" cy="0" r="13.2" fill="none" stroke="#FFFFFF" stroke-width="1.8"/>')
    out.append('<circle cx="0" cy="0" r="4.6" fill="#FFFFFF" stroke="%s" stroke-width="1.6"/>' % dark)
    return '\n'.join(out)


def icon_share(dark):
    lines = [('M-8,0 L9,-10 M-8,0 L9,10', False)]
    out = [stroke_icon(lines, 3.6, dark, outline=2.2)]
    for cx, cy in ((9, -10), (-8, 0), (9, 10)):
        out.append('<circle cx="%d" cy="%d" r="7" fill="#FFFFFF" stroke="%s" stroke-width="2.4"/>'
                   % (cx, cy, dark))
    return '\n'.join(out)


def icon_save(dark):
    paths = [('M-14,4 L-14,12 C-14,14 -12.5,15 -10.5,15 L10.5,15 C12.5,15 14,14 14,12 L14,4', False),
             ('M0,-15 L0,5', False),
             ('M-8,-3 L0,5 L8,-3', False)]
    return stroke_icon(paths, 4.6, dark, outline=2.3)


def icon_reset(dark):
    """A turning arrow: clockwise from the right round to the top right."""
    r = 12
    ts, te = math.radians(20), math.radians(-62)
    sx, sy = r * math.cos(ts), r * math.sin(ts)
    ex, ey = r * math.cos(te), r * math.sin(te)
    arc = 'M%s,%s A%d,%d 0 1 1 %s,%s' % (f(sx), f(sy), r, r, f(ex), f(ey))
    tx, ty = -math.sin(te), math.cos(te)          # direction of travel at the end
    nx, ny = math.cos(te), math.sin(te)           # outward
    tip = (ex + tx * 8, ey + ty * 8)
    b1 = (ex - tx * 1.5 + nx * 7, ey - ty * 1.5 + ny * 7)
    b2 = (ex - tx * 1.5 - nx * 7, ey - ty * 1.5 - ny * 7)
    head = 'M%s,%s L%s,%s L%s,%s Z' % (f(tip[0]), f(tip[1]), f(b1[0]), f(b1[1]), f(b2[0]), f(b2[1]))
    return stroke_icon([(arc, False), (head, True)], 4.6, dark, outline=2.3)


# ---------------------------------------------------------------------------
# the sprites
# ---------------------------------------------------------------------------

SPRITES = {}


def sprite(name):
    def reg(fn):
        SPRITES[name] = fn
        return fn
    return reg


def hub_badge(name, pal_name, icon, scale):
    pal = PAL[pal_name]
    d = Doc(104, 104, name[4:] + '_')
    round_button(d, 52, 50, 46, pal)
    d.add(sparkle(78, 22, 5, '#FFFFFF', 0.85))
    d.add('<g transform="translate(52,50) scale(%s)" filter="%s">%s</g>'
          % (f(scale), d.drop(pal[3], 0.35, 3 / scale), icon(pal)))
    return [d], {'origin': (52, 50)}


# the hub's wheel: one colour per category, so each is found again at a glance
HUB = (
    ('spr_mbtn_skin', 'peach', lambda p: icon_skin(p[3]), 1.02),
    ('spr_mbtn_hijab', 'rose', lambda p: icon_hijab(p[3], p[1]), 1.02),
    ('spr_mbtn_abaya', 'plum', lambda p: icon_abaya(p[3], p[1]), 1.02),
    ('spr_mbtn_glasses', 'mint', lambda p: icon_glasses(p[3]), 1.14),
    ('spr_mbtn_bag', 'gold', lambda p: icon_bag(p[3]), 1.02),
    ('spr_mbtn_shoes', 'indigo', lambda p: icon_shoes(p[3]), 1.1),
    ('spr_mbtn_back', 'sky', lambda p: icon_backdrop(p[3]), 1.04),
)
for _name, _pal, _icon, _scale in HUB:
    SPRITES[_name] = (lambda *a: lambda: hub_badge(*a))(_name, _pal, _icon, _scale)


def done_button(name, sparkles):
    pal = PAL['mint']
    d = Doc(136, 106, name[4:] + '_')
    panel_button(d, 6, 4, 124, 92, 28, pal)
    check_mark(d, 68, 34, 1.05, pal[3])
    label(d, 'Done', 68, 79, 27, pal[3])
    if sparkles:
        d.add(sparkle(112, 20, 6, '#FFF3B0'))
        d.add(sparkle(26, 22, 4, '#FFFFFF', 0.85))
    return [d], {'origin': (68, 50)}


@sprite('spr_mbtn_confirm')
def mbtn_confirm():
    return done_button('spr_mbtn_confirm', False)


@sprite('spr_confirm_finish')
def confirm_finish():
    return done_button('spr_confirm_finish', True)


@sprite('spr_confirm')
def confirm():
    pal = PAL['mint']
    d = Doc(126, 96, 'confirm_')
    panel_button(d, 6, 3, 114, 84, 28, pal)
    check_mark(d, 63, 40, 1.45, pal[3])
    d.add(sparkle(100, 19, 5, '#FFFFFF', 0.85))
    return [d], {'origin': (63, 45)}


@sprite('spr_color_circle')
def color_circle():
    cx = cy = 48
    disc = Doc(96, 96, 'cdisc_')
    disc.add('<circle cx="%d" cy="%d" r="39" fill="#FFFFFF"/>' % (cx, cy))
    rim = Doc(96, 96, 'crim_')
    ring = 'M%d,%d m-45,0 a45,45 0 1 0 90,0 a45,45 0 1 0 -90,0 Z m7,0 a38,38 0 1 1 76,0 ' \
           'a38,38 0 1 1 -76,0 Z' % (cx, cy)
    rim.add('<path d="%s" fill="%s" fill-rule="evenodd" opacity=".45" filter="%s" '
            'transform="translate(0,3)"/>' % (ring, NAVY, rim.blur(2.2)))
    rim.add('<path d="%s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-opacity=".45" '
            'stroke-width="1.5"/>' % (ring, rim_gradient(rim), NAVY))
    # a shade inside the bottom of the rim and a gloss over the top of the colour
    rim.add('<path d="M%s,%s A38.5,38.5 0 0 0 %s,%s A42,36 0 0 1 %s,%s Z" fill="#000000" '
            'opacity=".16"/>' % (f(cx - 37), f(cy + 10), f(cx + 37), f(cy + 10), f(cx - 37),
                                 f(cy + 10)))
    rim.add('<ellipse cx="%d" cy="%d" rx="27" ry="16" fill="%s"/>'
            % (cx, cy - 17, gloss_gradient(rim, 0.7)))
    rim.add('<ellipse cx="%d" cy="%d" rx="5" ry="3.2" fill="#FFFFFF" opacity=".85" '
            'transform="rotate(-30 %d %d)"/>' % (cx + 21, cy - 24, cx + 21, cy - 24))
    rim.add('<circle cx="%d" cy="%d" r="38" fill="none" stroke="%s" stroke-opacity=".35" '
            'stroke-width="1.2"/>' % (cx, cy, NAVY))
    return [disc, rim], {'origin': (48, 48)}


def selector(name, text):
    pal = PAL['rose']
    d = Doc(110, 56, name[4:] + '_')
    panel_button(d, 5, 3, 100, 46, 20, pal)
    label(d, text, 55, 33.5, 18, pal[3])
    return [d], {'origin': (55, 26)}


@sprite('spr_color1')
def color1():
    return selector('spr_color1', 'Color 1')


@sprite('spr_color2')
def color2():
    return selector('spr_color2', 'Color 2')


def toggle(name, text, icon):
    pal = PAL['plum']
    d = Doc(126, 68, name[4:] + '_')
    panel_button(d, 5, 3, 116, 58, 24, pal)
    d.add('<g transform="translate(28,30) scale(.88)" filter="%s">%s</g>' % (d.drop(pal[3], 0.35, 2.5), icon(pal[3])))
    label(d, text, 80, 38.5, 18 if len(text) > 3 else 20, pal[3])
    return [d], {'origin': (63, 32)}


@sprite('spr_btnRGB')
def btn_rgb():
    return toggle('spr_btnRGB', 'RGB', icon_sliders)


@sprite('spr_btnHSV')
def btn_hsv():
    return toggle('spr_btnHSV', 'Wheel', icon_wheel)


RING_SIZE = 232
RING_OUT, RING_IN = 108, 58


@sprite('spr_color_ring')
def color_ring():
    c = RING_SIZE / 2
    d = Doc(RING_SIZE, RING_SIZE, 'ring_')
    band = ('M%s,%s m-%d,0 a%d,%d 0 1 0 %d,0 a%d,%d 0 1 0 -%d,0 Z '
            'm%d,0 a%d,%d 0 1 1 %d,0 a%d,%d 0 1 1 -%d,0 Z' % (
                f(c), f(c), RING_OUT, RING_OUT, RING_OUT, 2 * RING_OUT, RING_OUT, RING_OUT,
                2 * RING_OUT, RING_OUT - RING_IN, RING_IN, RING_IN, 2 * RING_IN, RING_IN, RING_IN,
                2 * RING_IN))
    # a soft shadow under the outer edge only
    d.add('<circle cx="%s" cy="%s" r="%d" fill="none" stroke="%s" stroke-width="5" opacity=".35" '
          'filter="%s"/>' % (f(c), f(c + 2.5), RING_OUT + 1, NAVY, d.blur(2)))
    cl = d.clip('<path d="%s" fill-rule="evenodd" clip-rule="evenodd"/>' % band)
    d.add('<g clip-path="%s" shape-rendering="crispEdges">' % cl)
    d.add(*wheel_wedges(c, c, RING_IN - 3, RING_OUT + 3, 360))
    d.add('</g>')
    # thin neutral edges, outside the band and inside the hole
    d.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#FFFFFF" stroke-width="3"/>'
          % (f(c), f(c), f(RING_OUT + 1.2)))
    d.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-opacity=".4" '
          'stroke-width="1"/>' % (f(c), f(c), f(RING_OUT + 3), NAVY))
    d.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#FFFFFF" stroke-width="2.4"/>'
          % (f(c), f(c), f(RING_IN - 1)))
    d.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-opacity=".4" '
          'stroke-width="1"/>' % (f(c), f(c), f(RING_IN - 2.6), NAVY))
    return [d], {'origin': (c, c)}


BOX_CANVAS, BOX_SIDE = 196, 180


@sprite('spr_color_box')
def color_box():
    o = (BOX_CANVAS - BOX_SIDE) / 2
    s = BOX_SIDE
    base = Doc(BOX_CANVAS, BOX_CANVAS, 'boxw_')
    base.add('<rect x="%s" y="%s" width="%s" height="%s" rx="6" fill="%s" opacity=".4" filter="%s"/>'
             % (f(o - 3), f(o - 1), f(s + 6), f(s + 7), NAVY, base.blur(2.2)))
    base.add('<rect x="%s" y="%s" width="%s" height="%s" rx="5" fill="#FFFFFF" stroke="%s" '
             'stroke-opacity=".4" stroke-width="1"/>' % (f(o - 4), f(o - 4), f(s + 8), f(s + 8), NAVY))
    base.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#FFFFFF"/>' % (f(o), f(o), f(s), f(s)))
    sat = Doc(BOX_CANVAS, BOX_CANVAS, 'boxs_')
    g = sat.lin([(0, '#FFFFFF', 0), (1, '#FFFFFF', 1)], x1=o + 0.5, y1=0, x2=o + s - 0.5, y2=0, user=True)
    sat.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (f(o), f(o), f(s), f(s), g))
    val = Doc(BOX_CANVAS, BOX_CANVAS, 'boxv_')
    g = val.lin([(0, '#000000', 0), (1, '#000000', 1)], x1=0, y1=o + 0.5, x2=0, y2=o + s - 0.5, user=True)
    val.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (f(o), f(o), f(s), f(s), g))
    return [base, sat, val], {'origin': (BOX_CANVAS / 2, BOX_CANVAS / 2)}


# the RGB sliders: the bar covers canvas x 0..400 (screen x 40..440 at x = 240);
# the game writes the value in black at (x - 120, y - 26), on the tab above the
# bar's left half, and draws a white marker from the bar's top to its bottom.
SL_W, SL_H = 400, 66
SL_OY = 30                       # origin y; the value text starts 26 px above it
SL_TOP, SL_BOT = 28, 60          # the bar band


def rgb_slider(name, channel, word, dark):
    d = Doc(SL_W, SL_H, name[4:] + '_')
    full = ['#FF0000', '#00FF00', '#0000FF'][channel]
    low = ['#370000', '#003700', '#000037'][channel]
    bh = SL_BOT - SL_TOP
    r = bh / 2
    # the value tab, joined to the top of the bar
    d.add('<path d="%s" fill="%s" opacity=".4" filter="%s"/>'
          % (rrect_d(2, 3, 148, 40, 12), NAVY, d.blur(2)))
    d.add('<path d="%s" fill="%s" stroke="%s" stroke-opacity=".4" stroke-width="1"/>'
          % (rrect_d(1, 1, 148, 40, 12), CREAM, NAVY))
    d.add('<circle cx="13" cy="15" r="5.5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (full, dark))
    d.add('<text x="23" y="20" %s font-size="13" fill="%s">%s</text>' % (FONT, dark, word))
    # bar: shadow, white rim, channel ramp, soft top gloss
    d.add('<path d="%s" fill="%s" opacity=".45" filter="%s"/>'
          % (rrect_d(1, SL_TOP + 3, SL_W - 2, bh, r), NAVY, d.blur(2)))
    d.add('<path d="%s" fill="#FFFFFF"/>' % rrect_d(0, SL_TOP, SL_W, bh, r))
    ramp = d.lin([(0, low, 1), (1, full, 1)], x1=0, y1=0, x2=SL_W, y2=0, user=True)
    d.add('<path d="%s" fill="%s"/>' % (rrect_d(3, SL_TOP + 3, SL_W - 6, bh - 6, r - 3), ramp))
    d.add('<path d="%s" fill="%s"/>' % (rrect_d(8, SL_TOP + 5, SL_W - 16, (bh - 6) * 0.4, 5),
                                         gloss_gradient(d, 0.35)))
    d.add('<path d="%s" fill="none" stroke="%s" stroke-opacity=".45" stroke-width="1"/>'
          % (rrect_d(0.5, SL_TOP + 0.5, SL_W - 1, bh - 1, r - 0.5), NAVY))
    return [d], {'origin': (SL_W // 2, SL_OY), 'bbox': (0, SL_TOP, SL_W, SL_BOT)}


@sprite('spr_colorR')
def color_r():
    return rgb_slider('spr_colorR', 0, 'Red', '#8A1616')


@sprite('spr_colorG')
def color_g():
    return rgb_slider('spr_colorG', 1, 'Green', '#136B2C')


@sprite('spr_colorB')
def color_b():
    return rgb_slider('spr_colorB', 2, 'Blue', '#17358A')


@sprite('spr_select_skin')
def select_skin():
    w, h = 400, 40
    d = Doc(w, 46, 'skin_')
    r = h / 2
    d.add('<path d="%s" fill="%s" opacity=".45" filter="%s"/>'
          % (rrect_d(1, 3, w - 2, h, r), NAVY, d.blur(2)))
    d.add('<path d="%s" fill="%s"/>' % (rrect_d(0, 0, w, h, r), rim_gradient(d)))
    ramp = d.lin([(0, SKIN_DEEP, 1), (1, SKIN_LIGHT, 1)], x1=0, y1=0, x2=w, y2=0, user=True)
    d.add('<path d="%s" fill="%s"/>' % (rrect_d(4, 4, w - 8, h - 8, r - 4), ramp))
    d.add('<path d="%s" fill="%s"/>' % (rrect_d(10, 6, w - 20, (h - 8) * 0.42, 6),
                                         gloss_gradient(d, 0.4)))
    d.add('<path d="%s" fill="none" stroke="%s" stroke-opacity=".35" stroke-width="1.2"/>'
          % (rrect_d(4, 4, w - 8, h - 8, r - 4), SKIN_LINE))
    d.add('<path d="%s" fill="none" stroke="%s" stroke-opacity=".4" stroke-width="1"/>'
          % (rrect_d(0.5, 0.5, w - 1, h - 1, r - 0.5), NAVY))
    # The box reaches one pixel past the bar so that a finger at x 440 sets tone 0.
    return [d], {'origin': (0, 20), 'bbox': (0, 0, w + 1, h)}


def finish_tab(name, pal_name, text, icon):
    pal = PAL[pal_name]
    d = Doc(144, 92, name[4:] + '_')
    panel_button(d, 0, 2, 138, 80, 28, pal, tab=True)
    d.add('<g transform="translate(31,38)" filter="%s">%s</g>' % (d.drop(pal[3], 0.35, 3), icon(pal[3])))
    label(d, text, 90, 48.5, 21, pal[3])
    return [d], {'origin': (0, 42)}


@sprite('spr_fbtn_share')
def fbtn_share():
    return finish_tab('spr_fbtn_share', 'blue', 'Share', icon_share)


@sprite('spr_fbtn_save')
def fbtn_save():
    return finish_tab('spr_fbtn_save', 'gold', 'Save', icon_save)


@sprite('spr_fbtn_reset')
def fbtn_reset():
    return finish_tab('spr_fbtn_reset', 'rose', 'Reset', icon_reset)


@sprite('spr_watermark')
def watermark():
    d = Doc(204, 52, 'wm_')
    plum = PAL['plum']
    d.add('<path d="%s" fill="%s" fill-opacity=".55" stroke="#FFFFFF" stroke-opacity=".7" '
          'stroke-width="2"/>' % (rrect_d(2, 2, 198, 46, 23), plum[3]))
    d.add('<path d="%s" fill="#FFFFFF" fill-opacity=".12"/>' % rrect_d(8, 5, 186, 16, 8))
    # a little hijab head as the studio's mark
    d.add('<g transform="translate(25,25) scale(.6)" opacity=".92">%s</g>'
          % icon_hijab(plum[3], plum[1]))
    d.add('<text x="121" y="30.5" %s font-size="16" text-anchor="middle" fill="%s" stroke="%s" '
          'stroke-width="3" stroke-linejoin="round" opacity=".5">Silkward Studio</text>'
          % (FONT, plum[3], plum[3]))
    d.add('<text x="121" y="30.5" %s font-size="16" text-anchor="middle" fill="#FFFFFF" '
          'opacity=".92">Silkward Studio</text>' % FONT)
    return [d], {'origin': (0, 0)}


@sprite('spr_watermark_link')
def watermark_link():
    w, h = 262, 34
    d = Doc(w, h, 'wl_')
    plum = PAL['plum']
    # a strip flush with the picture's bottom-left corner, rounded top right
    strip = 'M0,2 H%s A14,14 0 0 1 %s,16 V%s H0 Z' % (f(w - 16), f(w - 2), f(h))
    d.add('<path d="%s" fill="%s" fill-opacity=".55"/>' % (strip, plum[3]))
    d.add('<path d="M0,2 H%s A14,14 0 0 1 %s,16 V%s" fill="none" stroke="#FFFFFF" '
          'stroke-opacity=".7" stroke-width="2"/>' % (f(w - 16), f(w - 2), f(h)))
    d.add(sparkle(14, 18.5, 6, '#FFE08A', 0.95))
    d.add('<text x="26" y="24" %s font-size="14.5" fill="#FFFFFF" opacity=".92">'
          'tallowfynch.com/silkward</text>' % FONT)
    return [d], {'origin': (0, h)}


def write(outdir):
    for name, make in sorted(SPRITES.items()):
        frames, meta = make()
        folder = os.path.join(outdir, name)
        os.makedirs(folder, exist_ok=True)
        for n, doc in enumerate(frames):
            with open(os.path.join(folder, '%d.svg' % n), 'w') as fh:
                fh.write(doc.svg())
        lines = ['origin=%s,%s' % tuple(f(v) for v in meta['origin'])]
        if 'bbox' in meta:
            lines.append('bbox=%s' % ','.join(f(v) for v in meta['bbox']))
        with open(os.path.join(folder, 'sprite.txt'), 'w') as fh:
            fh.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: dressup_ui.py OUTDIR')
    write(sys.argv[1])
