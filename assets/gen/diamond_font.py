#!/usr/bin/env python3
"""Diamond font glyph strip: frame 0 is the gem shown in front of prices ("/"),
frames 1..10 are the digits 0..9.

Digits are chunky rounded strokes: a dark plum outline stroke under a white
stroke, with a soft drop shadow. They are white so the game can tint them.
Every glyph sits left-aligned on a shared 28 x 36 canvas.

    python3 assets/gen/diamond_font.py OUTDIR   ->  OUTDIR/font_diamond/<n>.svg
"""
import os
import sys

W, H = 28, 36
WHITE_W = 7.0      # white stroke width
LINE_W = 10.6      # outline stroke width (outline shows 1.8 px round the white)
OUTLINE = "#3b1d4f"
SX = 0.88          # digits are drawn a little condensed so five fit the badge
LEFT = LINE_W / 2 * SX + 0.3   # where a glyph's leftmost stroke centre lands

# Centre lines of the digits, drawn in a box about x 5.5..18.5, y 6..29.
# Each entry: (path data, leftmost x of the centre line).
DIGITS = {
    0: ("M12,6 C16.8,6 19.2,10 19.2,17.5 C19.2,25 16.8,29 12,29 "
        "C7.2,29 4.8,25 4.8,17.5 C4.8,10 7.2,6 12,6 Z", 4.8),
    1: ("M6,10.5 L11.5,6 L11.5,29", 6.0),
    2: ("M5.8,11.5 C5.8,8 8.5,6 12,6 C15.6,6 18.3,8.2 18.3,11.6 "
        "C18.3,14.8 16.2,17 13,19.8 L5.8,29 L18.6,29", 5.8),
    3: ("M6.2,8.6 C7.6,6.8 9.6,6 12,6 C15.5,6 18,8 18,11.3 "
        "C18,14.6 15.4,16.8 11.6,16.8 C15.9,16.8 18.6,19.2 18.6,22.8 "
        "C18.6,26.6 15.6,29 11.8,29 C9.3,29 7.3,28.1 5.8,26.6", 5.8),
    4: ("M15,29 L15,6 L5.2,21.8 L19.2,21.8", 5.2),
    5: ("M18,6 L7.6,6 L6.6,15.8 C8,14.9 9.8,14.4 12,14.4 "
        "C15.9,14.4 18.6,17.2 18.6,21.6 C18.6,26.1 15.6,29 11.6,29 "
        "C9.2,29 7.2,28.1 5.7,26.5", 5.7),
    6: ("M17.2,7.4 C15.9,6.5 14.2,6 12.4,6 C8.1,6 5.5,10.2 5.5,17.6 "
        "C5.5,25 8.1,29 12.2,29 C16,29 18.6,26.4 18.6,22.4 "
        "C18.6,18.5 16,16 12.3,16 C9.2,16 6.8,17.6 5.6,20", 5.5),
    7: ("M5.6,6 L18.6,6 L10.4,29", 5.6),
    8: ("M12,17 C8.6,17 6.3,14.9 6.3,11.5 C6.3,8.1 8.6,6 12,6 "
        "C15.4,6 17.7,8.1 17.7,11.5 C17.7,14.9 15.4,17 12,17 Z "
        "M12,17 C15.9,17 18.5,19.4 18.5,23 C18.5,26.6 15.9,29 12,29 "
        "C8.1,29 5.5,26.6 5.5,23 C5.5,19.4 8.1,17 12,17 Z", 5.5),
    9: ("M6.8,27.6 C8.1,28.5 9.8,29 11.6,29 C15.9,29 18.5,24.8 18.5,17.4 "
        "C18.5,10 15.9,6 11.8,6 C8,6 5.4,8.6 5.4,12.6 "
        "C5.4,16.5 8,19 11.7,19 C14.8,19 17.2,17.4 18.4,15", 5.4),
}

SHADOW = f"""<filter id="sh" filterUnits="userSpaceOnUse" x="0" y="0" width="{W}" height="{H}">
  <feGaussianBlur in="SourceAlpha" stdDeviation="0.7"/>
  <feOffset dx="0.4" dy="1.6" result="b"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.55"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>"""


def svg(body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n<defs>{SHADOW}</defs>\n{body}\n</svg>\n')


def digit(n):
    d, left = DIGITS[n]
    dx = LEFT - left * SX
    common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    return svg(
        f'<g filter="url(#sh)" transform="translate({dx:.2f},0) scale({SX},1)">\n'
        f'  <path d="{d}" {common} stroke="{OUTLINE}" stroke-width="{LINE_W}"/>\n'
        f'  <path d="{d}" {common} stroke="#ffffff" stroke-width="{WHITE_W}"/>\n'
        f'</g>')


def gem():
    # A small cut diamond, a little shorter than the digits, centred on them.
    # Crown (top band) from y 9 to 15, pavilion down to the tip at y 29.
    x0, x1 = 2.5, 21.5
    ytop, ygird, ytip = 9.0, 15.0, 29.5
    xm = (x0 + x1) / 2
    tl, tr = x0 + 4.5, x1 - 4.5
    outline = (f"M{tl},{ytop} L{tr},{ytop} L{x1},{ygird} L{xm},{ytip} "
               f"L{x0},{ygird} Z")
    return svg(f'''<defs>
  <linearGradient id="gc" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#e9fbff"/><stop offset="1" stop-color="#8fe3ff"/>
  </linearGradient>
  <linearGradient id="gp" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#6fd6ff"/><stop offset="1" stop-color="#2a7fe0"/>
  </linearGradient>
</defs>
<g filter="url(#sh)">
  <path d="{outline}" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
  <path d="{outline}" fill="url(#gp)"/>
  <path d="M{tl},{ytop} L{tr},{ytop} L{x1},{ygird} L{x0},{ygird} Z" fill="url(#gc)"/>
  <path d="M{xm},{ytop} L{xm+3},{ygird} L{xm-3},{ygird} Z" fill="#ffffff" opacity="0.9"/>
  <path d="M{x0},{ygird} L{xm-3},{ygird} L{xm},{ytip} Z" fill="#9be8ff"/>
  <path d="M{xm+3},{ygird} L{x1},{ygird} L{xm},{ytip} Z" fill="#1f63c4" opacity="0.75"/>
  <path d="M{tl+1},{ytop+1.2} L{tl+4},{ytop+1.2} L{tl+1.2},{ygird-1.2} Z" fill="#ffffff"/>
  <path d="M{outline[1:]}" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="0.8" stroke-linejoin="round"/>
</g>''')


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: diamond_font.py OUTDIR")
    out = os.path.join(sys.argv[1], "font_diamond")
    os.makedirs(out, exist_ok=True)
    frames = [gem()] + [digit(n) for n in range(10)]
    for i, text in enumerate(frames):
        with open(os.path.join(out, f"{i}.svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
