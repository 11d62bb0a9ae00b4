"""Character layer art for Silkward Studio.

Run as:  python3 -B -m character OUTDIR   (from assets/gen)
Writes OUTDIR/<sprite>/<frame>.svg for every layer of the dress-up figure.

Every layer shares one 480 x 800 canvas; drawn at (0, 0) the layers stack into
one figure standing centred on x = 270.  Garment layers are white and neutral
greys only: the game multiplies each garment by the player's tint, so white
shows the tint's true colour and greys give the shading.  Each garment's B
layer (pattern, trim, panel) is clipped to the silhouette of its A layer and
carries the same fold shading, so the second tint sits on the fabric.

The modules, from the ground up: geometry (points, splines), svg (the document
and its shapes), body (the figure, head and hands), patterns (the pattern kit of
the B layers), garment (pieces, shading and folds), then one module per garment:
abaya, hijab, shoes, bags, glasses.
"""

import os
import sys

from .abaya import abaya_variants, make_abaya
from .bags import BAG_B_SHAPE, BAG_SHAPES, bag_b_variants
from .body import SKINS, draw_hands, draw_head
from .garment import empty_svg, layer_a, layer_b
from .glasses import GLASSES, glasses_a, glasses_b
from .hijab import hijab_variants, make_hijab
from .shoes import SHOES


def sprites():
    """Yield (sprite name, frame, svg maker) for every character layer."""
    for f in (0, 1):
        yield 'spr_chr_head', f, (lambda f=f: draw_head(f))
        yield 'spr_chr_hand', f, (lambda f=f: draw_hands(f))
    for st in range(6):
        mk = (lambda doc, st=st: make_hijab(doc, st))
        yield 'spr_chr_hijabA', st, (lambda mk=mk: layer_a(mk))
        for v, pat in enumerate(hijab_variants(st)):
            yield 'spr_chr_hijabB_%d' % (15 + st), v, (lambda mk=mk, pat=pat: layer_b(mk, pat))
    for st in range(3):
        mk = (lambda doc, st=st: make_abaya(doc, st))
        yield 'spr_chr_abayaA', st, (lambda mk=mk: layer_a(mk))
        for v, pat in enumerate(abaya_variants(st)):
            yield 'spr_chr_abayaB_%d' % (22 + st), v, (lambda mk=mk, pat=pat: layer_b(mk, pat))
    for f, (mk, pat) in enumerate(SHOES):
        yield 'spr_chr_shoesA', f, (lambda mk=mk: layer_a(mk))
        yield 'spr_chr_shoesB', f, (lambda mk=mk, pat=pat: layer_b(mk, pat))
    for f, mk in enumerate(BAG_SHAPES):
        yield 'spr_chr_bagA', f, (lambda mk=mk: layer_a(mk) if mk else empty_svg())
    pats = bag_b_variants()
    for f, shape in enumerate(BAG_B_SHAPE):
        if shape is None:
            yield 'spr_chr_bagB', f, empty_svg
        else:
            yield 'spr_chr_bagB', f, (lambda shape=shape, pat=pats[f - 1]:
                                      layer_b(BAG_SHAPES[shape], pat))
    for f, kind in enumerate(GLASSES):
        yield 'spr_chr_glassA', f, (lambda kind=kind: glasses_a(kind))
        yield 'spr_chr_glassB', f, (lambda kind=kind: glasses_b(kind))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: python3 -m character OUTDIR\n')
        return 2
    out = argv[1]
    count = 0
    for name, frame, make in sprites():
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, '%d.svg' % frame), 'w') as fh:
            fh.write(make())
        count += 1
    print('character: %d frames written to %s' % (count, out))
    return 0
