#!/usr/bin/env python3
"""Item buttons of the dress-up shop: one badge per garment and backdrop.

Run as:  python3 assets/gen/items.py OUTDIR
Writes OUTDIR/spr_btn_<item>/0.svg and sprite.txt for every item button.

Every button is a 128 x 150 badge drawn about its centre (64, 75): a white card
with a soft navy shadow and a rim, and inside it the item itself.  Garments are
the character's own layers (from the character package), cropped and enlarged
to fill the card and coloured with a sample A and B colour the way the game tints them:
each layer is multiplied by its colour channel by channel.  Backdrops are shown
as a rounded window onto the scene.

The game draws a locked item dark grey at half alpha with its price in white
over the lower half of the card, so the card face is kept plain (no pattern or
label behind the item) and the sample colours are chosen to differ in
lightness as well as in hue, so the garment still reads in grey.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.join(os.path.dirname(HERE), 'sprites')

W, H = 128, 150
ORIGIN = (64, 75)

# the card: outer rim, and the face inside it
CARD = (8, 6, 112, 138, 22)         # x, y, w, h, corner radius
FACE = (13, 11, 102, 128, 17)
NAVY = '#143F66'


# The character's layers live beside this generator; reuse their drawing.
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree clean
import character  # noqa: E402


CHR = character


def fmt(v):
    s = ('%.3f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


# ---------------------------------------------------------------------------
# layers of the character, by sprite name and frame
# ---------------------------------------------------------------------------

_MAKERS = {(name, frame): make for name, frame, make in CHR.sprites()}
_LAYER_CACHE = {}


def layer_svg(name, frame):
    key = (name, frame)
    if key not in _LAYER_CACHE:
        _LAYER_CACHE[key] = _MAKERS[key]()
    return _LAYER_CACHE[key]


def split_svg(text):
    """(defs, body) of an SVG document: what its <defs> hold and what it draws."""
    inner = text[text.index('>', text.index('<svg')) + 1:text.rindex('</svg>')]
    defs = ''.join(re.findall(r'<defs>(.*?)</defs>', inner, flags=re.S))
    body = re.sub(r'<defs>.*?</defs>', '', inner, flags=re.S)
    return defs, body


def prefix_ids(text, p):
    """Give every id in `text` the prefix `p`, so documents can share one file."""
    text = re.sub(r'\bid="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), text)
    text = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (p, m.group(1)), text)
    text = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s%s"' % (p, m.group(1)), text)
    return text


def strip_comments(text):
    return re.sub(r'<!--.*?-->', '', text, flags=re.S)


# ---------------------------------------------------------------------------
# the badge document
# ---------------------------------------------------------------------------

class Badge:
    def __init__(self):
        self.defs = []
        self.body = []
        self.n = 0
        self.tints = {}

    def uid(self, p):
        self.n += 1
        return '%s%d' % (p, self.n)

    def add(self, s):
        self.body.append(s)

    def tint(self, rgb):
        """Filter multiplying colour by `rgb`, as the game tints a layer."""
        if rgb not in self.tints:
            i = self.uid('t')
            r, g, b = (c / 255.0 for c in rgb)
            self.defs.append(
                '<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" width="480" '
                'height="800" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                'values="%s 0 0 0 0 0 %s 0 0 0 0 0 %s 0 0 0 0 0 1 0"/></filter>'
                % (i, fmt(r), fmt(g), fmt(b)))
            self.tints[rgb] = i
        return self.tints[rgb]

    def layer(self, name, frame, rgb=None, extra=''):
        """Markup of one character layer on its 480 x 800 canvas."""
        return self.doc(layer_svg(name, frame), rgb, extra)

    def doc(self, text, rgb=None, extra=''):
        defs, body = split_svg(strip_comments(text))
        p = self.uid('L') + '_'
        self.defs.append(prefix_ids(defs, p))
        body = prefix_ids(body, p)
        attrs = []
        if rgb is not None and rgb != (255, 255, 255):
            attrs.append('filter="url(#%s)"' % self.tint(rgb))
        if extra:
            attrs.append(extra)
        return '<g %s>%s</g>' % (' '.join(attrs), body) if attrs else '<g>%s</g>' % body

    def clip_rect(self, x, y, w, h, rx=0):
        i = self.uid('c')
        self.defs.append('<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
                         '</clipPath>' % (i, fmt(x), fmt(y), fmt(w), fmt(h), fmt(rx)))
        return i

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (W, H, W, H, '\n'.join(self.defs), '\n'.join(self.body)))


def place(scale, cx, cy, at):
    """Transform putting layer point `at` on badge point (cx, cy), enlarged by `scale`."""
    return 'translate(%s %s) scale(%s) translate(%s %s)' % (
        fmt(cx), fmt(cy), fmt(scale), fmt(-at[0]), fmt(-at[1]))


# Each category has its own soft card colour, so the rooms feel different.
FACES = {
    'hijab': ('#FFFFFF', '#FFF1F6', '#F9D7E5', '#E58DB0'),
    'abaya': ('#FFFFFF', '#F5F0FF', '#E1D6F7', '#A48BD8'),
    'bag': ('#FFFFFF', '#EEFBF6', '#CDEFE2', '#62BFA0'),
    'glass': ('#FFFFFF', '#EEF7FF', '#D3E7FA', '#6FA8DE'),
    'shoes': ('#FFFFFF', '#FFF5EA', '#FBE0C6', '#E9A66A'),
    'background': ('#FFFFFF', '#FFF8EC', '#F3E6CF', '#D8B46A'),
}


def sparkle_d(x, y, r):
    k = r * 0.28
    return ('M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %sZ' % (
        fmt(x), fmt(y - r), fmt(x + k), fmt(y - k), fmt(x + r), fmt(y),
        fmt(x + k), fmt(y + k), fmt(x), fmt(y + r), fmt(x - k), fmt(y + k), fmt(x - r), fmt(y),
        fmt(x - k), fmt(y - k), fmt(x), fmt(y - r)))


def card_back(b, kind):
    """Shadow, rim and face of the card."""
    x, y, w, h, r = CARD
    fx, fy, fw, fh, fr = FACE
    glow, top, bottom, accent = FACES[kind]
    blur = b.uid('f')
    rim = b.uid('g')
    face = b.uid('g')
    light = b.uid('g')
    b.defs.append('<filter id="%s" x="-0.3" y="-0.3" width="1.6" height="1.6">'
                  '<feGaussianBlur stdDeviation="3"/></filter>' % blur)
    b.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#F4F1EC"/>'
                  '</linearGradient>' % rim)
    b.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                  '</linearGradient>' % (face, top, bottom))
    b.defs.append('<radialGradient id="%s" cx="0.5" cy="0.36" r="0.62">'
                  '<stop offset="0" stop-color="%s" stop-opacity="0.95"/>'
                  '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                  % (light, glow, glow))
    b.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s" opacity=".5" '
          'filter="url(#%s)"/>' % (x + 1, y + 5, w - 2, h - 1, r, NAVY, blur))
    b.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#%s)" stroke="%s" '
          'stroke-opacity=".4" stroke-width="1.5"/>' % (x, y, w, h, r, rim, NAVY))
    b.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#%s)"/>'
          % (fx, fy, fw, fh, fr, face))
    b.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#%s)"/>'
          % (fx, fy, fw, fh, fr, light))
    b.add('<rect x="%s" y="%s" width="%d" height="%d" rx="%d" fill="none" stroke="%s" '
          'stroke-opacity=".45" stroke-width="1.2"/>' % (fx + .6, fy + .6, fw - 1.2, fh - 1.2,
                                                          fr, accent))
    return accent


def card_front(b, accent):
    """Gloss over the rim and a twinkle in the corner, over the item."""
    x, y, w, h, r = CARD
    gl = b.uid('g')
    b.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#FFFFFF" stop-opacity=".75"/>'
                  '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>' % gl)
    # a thin highlight along the top of the rim
    b.add('<path d="M%s %s Q%s %s %s %s H%s Q%s %s %s %s" fill="none" stroke="url(#%s)" '
          'stroke-width="2" stroke-linecap="round"/>' % (
              fmt(x + 3), fmt(y + r), fmt(x + 3), fmt(y + 3), fmt(x + r), fmt(y + 3),
              fmt(x + w - r), fmt(x + w - 3), fmt(y + 3), fmt(x + w - 3), fmt(y + r), gl))
    b.add('<path d="%s" fill="#FFFFFF" opacity=".9"/>' % sparkle_d(106, 19, 8.5))
    b.add('<path d="%s" fill="%s"/>' % (sparkle_d(106, 19, 6.5), accent))
    b.add('<circle cx="97" cy="13" r="1.8" fill="%s"/>' % accent)


def badge(kind, item):
    """A finished badge: `item(b)` draws the item inside the face."""
    b = Badge()
    accent = card_back(b, kind)
    fx, fy, fw, fh, fr = FACE
    cid = b.clip_rect(fx, fy, fw, fh, fr)
    b.add('<g clip-path="url(#%s)">%s</g>' % (cid, item(b)))
    card_front(b, accent)
    return b.svg()


def floor_shadow(b, cx, cy, rx, ry, alpha=0.16):
    f = b.uid('f')
    b.defs.append('<filter id="%s" x="-0.5" y="-1" width="2" height="3">'
                  '<feGaussianBlur stdDeviation="2.2"/></filter>' % f)
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s" filter="url(#%s)"/>'
            % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), NAVY, fmt(alpha), f))


# ---------------------------------------------------------------------------
# sample colours: (A tint, B tint)
# ---------------------------------------------------------------------------

PAIRS = [
    ((246, 172, 196), (178, 40, 96)),     # rose and berry
    ((160, 222, 204), (28, 112, 104)),    # mint and teal
    ((204, 184, 240), (92, 58, 152)),     # lilac and violet
    ((250, 238, 214), (206, 150, 44)),    # cream and gold
    ((150, 200, 242), (30, 70, 150)),     # sky and navy
    ((250, 196, 150), (206, 84, 54)),     # peach and coral red
    ((70, 78, 140), (240, 214, 120)),     # indigo and gold
    ((242, 218, 226), (120, 112, 140)),   # blush and slate
    ((158, 40, 82), (250, 206, 146)),     # plum and apricot
    ((196, 220, 170), (86, 120, 60)),     # sage and olive
    ((60, 150, 170), (250, 240, 220)),    # teal and ivory
    ((250, 150, 140), (255, 246, 230)),   # coral and cream
]


def pair(i):
    return PAIRS[i % len(PAIRS)]


# ---------------------------------------------------------------------------
# garments
# ---------------------------------------------------------------------------

# Per hijab style, the zoom: the crown sits just under the top of the face and
# the drape runs down to the bottom of the card (long shawls are cut by it).
HIJAB_ZOOM = [0.46, 0.52, 0.45, 0.42, 0.52, 0.44]


def hijab_item(st, v, tints):
    a, bt = tints
    scale = HIJAB_ZOOM[st]

    def draw(b):
        tr = place(scale, 64, 19, (270, 62))
        head = b.clip_rect(150, 0, 240, 300)
        out = floor_shadow(b, 64, 137, 40, 6, 0.12)
        out += '<g transform="%s">' % tr
        out += b.layer('spr_chr_head', 0, None, 'clip-path="url(#%s)"' % head)
        out += b.layer('spr_chr_hijabA', st, a)
        out += b.layer('spr_chr_hijabB_%d' % (15 + st), v, bt)
        out += '</g>'
        return out
    return draw


def hanger(b):
    """A little gold hanger whose hook shows above the robe's neckline (layer space)."""
    g1 = b.uid('g')
    b.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0">'
                  '<stop offset="0" stop-color="#E9C46A"/><stop offset="0.5" stop-color="#FFF0B8"/>'
                  '<stop offset="1" stop-color="#C9982E"/></linearGradient>' % g1)
    hook = 'M270 262 L270 236 C270 226 282 222 284 212 C286 200 276 193 268 194 C260 195 256 201 257 207'
    bar = 'M270 246 L196 280 L344 280 Z'
    return ('<path d="%s" fill="none" stroke="#8A6420" stroke-width="12" stroke-linecap="round" '
            'stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="url(#%s)" stroke-width="7" stroke-linecap="round" '
            'stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="#8A6420" stroke-width="12" stroke-linejoin="round"/>'
            % (hook, hook, g1, bar))


def abaya_item(st, v, tints):
    a, bt = tints
    scale = 0.205

    def draw(b):
        tr = place(scale, 64, 15, (270, 196))
        out = floor_shadow(b, 64, 132, 36, 5)
        out += '<g transform="%s">' % tr
        out += hanger(b)
        out += b.layer('spr_chr_abayaA', st, a)
        out += b.layer('spr_chr_abayaB_%d' % (22 + st), v, bt)
        out += '</g>'
        return out
    return draw


def bag_item(shape, pattern, tints):
    a, bt = tints

    def draw(b):
        centre = (365, 543)
        out = floor_shadow(b, 64, 131, 34, 5)
        out += '<g transform="%s">' % place(1.12, 64, 76, centre)
        out += b.layer('spr_chr_bagA', shape, a)
        out += b.layer('spr_chr_bagB', pattern, bt)
        out += '</g>'
        return out
    return draw


def glasses_item(frame, tints):
    a, bt = tints

    def draw(b):
        out = floor_shadow(b, 64, 92, 40, 4, 0.12)
        out += '<g transform="%s">' % place(0.92, 64, 58, (270, 166))
        out += b.layer('spr_chr_glassA', frame, a)
        out += b.layer('spr_chr_glassB', frame, bt)
        out += '</g>'
        return out
    return draw


def shoes_item(frame, tints):
    """The pair standing one behind the other, each shoe with the foot in it."""
    a, bt = tints
    scale = 1.36

    def one(b, side, cx, cy):
        x0 = 200 if side == 0 else 270
        clip = b.clip_rect(x0, 700, 70, 100)
        # the foot fades out toward the ankle, where the hem would be
        fade = b.uid('g')
        mask = b.uid('m')
        b.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="753" '
                      'x2="0" y2="760"><stop offset="0" stop-color="#fff" stop-opacity="0"/>'
                      '<stop offset="1" stop-color="#fff"/></linearGradient>' % fade)
        b.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="480" '
                      'height="800"><rect x="0" y="700" width="480" height="100" fill="url(#%s)"/>'
                      '</mask>' % (mask, fade))
        fx = 249 if side == 0 else 291
        out = '<g transform="%s"><g clip-path="url(#%s)">' % (place(scale, cx, cy, (fx, 772)), clip)
        out += b.layer('spr_chr_head', 0, None, 'mask="url(#%s)"' % mask)
        out += b.layer('spr_chr_shoesA', frame, a)
        out += b.layer('spr_chr_shoesB', frame, bt)
        out += '</g></g>'
        return out

    def draw(b):
        out = floor_shadow(b, 48, 88, 28, 4, 0.13)
        out += floor_shadow(b, 80, 128, 30, 5, 0.16)
        out += one(b, 0, 46, 57)
        out += one(b, 1, 82, 97)
        return out
    return draw


# ---------------------------------------------------------------------------
# the no-bag and no-glasses buttons
# ---------------------------------------------------------------------------

NO_RED = '#E0455F'


def crossed(icon):
    """A grey icon under a red 'none' ring."""
    def draw(b):
        out = '<g transform="translate(64 68) scale(0.74) translate(-64 -68)">%s</g>' % icon
        ring = ('<circle cx="64" cy="68" r="38" fill="none" stroke="%s" stroke-width="%s"/>'
                '<path d="M37 95 L91 41" stroke="%s" stroke-width="%s" stroke-linecap="round"/>')
        out += ring % ('#FFFFFF', 13, '#FFFFFF', 13)
        out += ring % ('#9E2038', 10.5, '#9E2038', 10.5)
        out += ring % (NO_RED, 7.5, NO_RED, 7.5)
        return out
    return draw


ICON_LINE = '#8C97A8'
ICON_FILL = '#DCE3EC'


def bag_icon():
    return ('<path d="M51 54 C51 36 77 36 77 54" fill="none" stroke="%s" stroke-width="6" '
            'stroke-linecap="round"/>'
            '<path d="M40 56 H88 L93 92 C93 96 90 98 86 98 H42 C38 98 35 96 35 92 Z" fill="%s" '
            'stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M40 56 H88 L89 66 C80 72 48 72 39 66 Z" fill="#FFFFFF" opacity=".6"/>'
            '<rect x="59" y="64" width="10" height="9" rx="2" fill="%s"/>'
            % (ICON_LINE, ICON_FILL, ICON_LINE, ICON_LINE))


def glasses_icon():
    return ('<path d="M26 64 L33 58 M102 64 L95 58" fill="none" stroke="%s" stroke-width="4.5" '
            'stroke-linecap="round"/>'
            '<circle cx="47" cy="70" r="15" fill="%s" stroke="%s" stroke-width="5.5"/>'
            '<circle cx="81" cy="70" r="15" fill="%s" stroke="%s" stroke-width="5.5"/>'
            '<path d="M59 66 Q64 61 69 66" fill="none" stroke="%s" stroke-width="4.5" '
            'stroke-linecap="round"/>'
            '<path d="M40 65 L46 60 M74 65 L80 60" stroke="#FFFFFF" stroke-width="3" '
            'stroke-linecap="round"/>'
            % (ICON_LINE, ICON_FILL, ICON_LINE, ICON_FILL, ICON_LINE, ICON_LINE))


# ---------------------------------------------------------------------------
# backdrops
# ---------------------------------------------------------------------------

# which stretch of each 480 x 800 scene the thumbnail shows: its top y
BACKDROP_TOP = {1: 140, 2: 100, 3: 120, 4: 150, 5: 140, 6: 100, 7: 150, 8: 110}


def backdrop_item(n):
    def draw(b):
        with open(os.path.join(SPRITES, 'bg_backdrop_%d' % n, '0.svg')) as fh:
            text = fh.read()
        fx, fy, fw, fh_, fr = FACE
        scale = fw / 480.0
        tr = 'translate(%s %s) scale(%s) translate(0 %s)' % (
            fmt(fx), fmt(fy), fmt(scale), fmt(-BACKDROP_TOP[n]))
        out = '<g transform="%s">%s</g>' % (tr, b.doc(text))
        # a soft inner shade so the picture sits inside the frame
        sh = b.uid('g')
        b.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                      '<stop offset="0" stop-color="#000" stop-opacity=".16"/>'
                      '<stop offset="0.12" stop-color="#000" stop-opacity="0"/>'
                      '<stop offset="0.88" stop-color="#000" stop-opacity="0"/>'
                      '<stop offset="1" stop-color="#000" stop-opacity=".2"/></linearGradient>' % sh)
        out += '<rect x="%d" y="%d" width="%d" height="%d" fill="url(#%s)"/>' % (
            fx, fy, fw, fh_, sh)
        return out
    return draw


# ---------------------------------------------------------------------------
# the button table
# ---------------------------------------------------------------------------

def buttons():
    """Yield (sprite name, category, item drawer) for every item button."""
    for s in range(1, 7):
        for v in range(1, 6):
            i = (s - 1) * 5 + (v - 1)
            yield ('spr_btn_hijabA%dB%d' % (s, v), 'hijab',
                   hijab_item(s - 1, v - 1, pair(i * 5)))
    for s in range(1, 4):
        for v in range(1, 10):
            i = (s - 1) * 9 + (v - 1)
            yield ('spr_btn_abayaA%dB%d' % (s, v), 'abaya',
                   abaya_item(s - 1, v - 1, pair(i * 7 + 3)))
    yield 'spr_btn_bagA0', 'bag', crossed(bag_icon())
    bag_tints = [((250, 238, 214), (196, 50, 100)), ((204, 184, 240), (92, 58, 152)),
                 ((246, 200, 214), (206, 150, 44)), ((160, 222, 204), (196, 50, 100)),
                 ((236, 206, 150), (150, 86, 40))]
    for n, (shape, pat) in enumerate([(1, 1), (1, 2), (1, 3), (2, 4), (2, 5)], 1):
        yield 'spr_btn_bagA%d' % n, 'bag', bag_item(shape, pat, bag_tints[n - 1])
    yield 'spr_btn_glassA0', 'glass', crossed(glasses_icon())
    glass_tints = [((70, 50, 90), (170, 210, 245)), ((214, 60, 120), (255, 200, 225)),
                   ((40, 40, 48), (190, 200, 215)), ((206, 160, 60), (120, 170, 120)),
                   ((60, 120, 210), (200, 230, 255))]
    for n in range(1, 6):
        yield 'spr_btn_glassA%d' % n, 'glass', glasses_item(n, glass_tints[n - 1])
    shoe_tints = [((246, 172, 196), (178, 40, 96)), ((250, 250, 250), (60, 140, 220)),
                  ((160, 100, 60), (240, 214, 160)), ((40, 40, 56), (230, 190, 90)),
                  ((250, 238, 214), (60, 150, 170)), ((150, 90, 60), (250, 220, 170)),
                  ((204, 184, 240), (246, 214, 120)), ((214, 60, 90), (255, 236, 240)),
                  ((240, 222, 190), (40, 80, 150))]
    for n in range(1, 10):
        yield 'spr_btn_shoesA%d' % n, 'shoes', shoes_item(n - 1, shoe_tints[n - 1])
    for n in range(1, 9):
        yield 'spr_btn_backgroundA%d' % n, 'background', backdrop_item(n)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: items.py OUTDIR\n')
        return 2
    out = argv[1]
    count = 0
    x, y, w, h, _ = CARD
    for name, kind, item in buttons():
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, '0.svg'), 'w') as fh:
            fh.write(badge(kind, item))
        with open(os.path.join(folder, 'sprite.txt'), 'w') as fh:
            fh.write('origin=%d,%d\nbbox=%d,%d,%d,%d\n' % (ORIGIN + (x, y, x + w, y + h)))
        count += 1
    print('items: %d buttons written to %s' % (count, out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
