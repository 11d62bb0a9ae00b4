"""The abaya: three styles (A layers), nine variants of each (B layers)."""

from .garment import Garment, band_below, band_between, fold, fold_shadow, soft
from .geometry import Spline, fmt, mirror_pts, mx, spl, sym
from .patterns import (
    band, check_print, clip_pair, clip_to, dots_print, flower, flower_print, gem, hidden,
    lattice_print, leaf_print, merge, mirror_curve, motifs, pearls, region_fill, rosette,
    scatter, skirt_region, sparkles, star_print, stitches, stripes_print, triangle_print,
    upward_lace, vine, zigzag)
from .svg import EDGE_B, FOLD, LINE, SEAM, SHADE, circle, path


SHOULDER = [(270, 252), (252, 249), (232, 254), (214, 262), (203, 276)]
HEM_Y = 757


def sleeve_points(style):
    if style == 'straight':
        return [(214, 262, 'c'), (202, 271), (194, 291), (188, 330), (180, 385),
                (169, 438), (156, 471, 'c'), (176, 475), (197, 474, 'c'), (201, 430),
                (208, 380), (214, 335), (218, 300), (218, 278)]
    if style == 'bishop':
        return [(214, 262, 'c'), (202, 271), (193, 292), (186, 330), (176, 380),
                (164, 425), (158, 447), (162, 461), (159, 467, 'c'), (176, 471),
                (196, 467, 'c'), (194, 461), (200, 448), (205, 410), (211, 360),
                (216, 320), (219, 292), (218, 276)]
    if style == 'bell':
        return [(214, 262, 'c'), (202, 271), (193, 292), (186, 330), (176, 380),
                (160, 430), (140, 468, 'c'), (176, 476), (210, 468, 'c'), (208, 430),
                (211, 380), (215, 335), (219, 300), (218, 278)]


def make_abaya(doc, style):
    """Return the Garment for abaya style 0 (straight), 1 (flared) or 2 (open)."""
    gm = Garment()
    if style == 0:
        body_l = SHOULDER + [(204, 310), (207, 360), (206, 430), (201, 520), (194, 630),
                             (185, HEM_Y, 'c'), (230, 762), (270, 764)]
        hem = [(181, 757), (228, 762), (270, 764), (312, 762), (359, 757)]
        sl = 'straight'
    elif style == 1:
        body_l = SHOULDER + [(205, 310), (209, 360), (213, 410), (209, 450), (196, 520),
                             (176, 620), (154, 700), (142, 748, 'c'), (160, 756),
                             (180, 752), (202, 759), (228, 755), (250, 762), (270, 758)]
        hem = [(138, 748), (160, 756), (180, 752), (202, 759), (228, 755), (250, 762),
               (270, 758), (290, 762), (312, 755), (338, 759), (360, 752), (380, 756),
               (402, 748)]
        sl = 'bishop'
    else:
        body_l = SHOULDER + [(204, 310), (207, 360), (206, 430), (201, 520), (193, 630),
                             (182, HEM_Y, 'c'), (228, 762), (270, 764)]
        hem = [(178, 757), (228, 762), (270, 764), (312, 762), (362, 757)]
        sl = 'bell'
    body = sym(body_l)
    gm.pieces.append((body, 1.25))
    gm.info['hem'] = hem
    gm.info['body'] = body

    # body shading: rounder at the sides, a little darker on the right
    sh = gm.shade
    sh.append(path(body, doc.lin(150, 0, 390, 0, [(0, SHADE, 0.16), (0.22, SHADE, 0.05),
                                                  (0.45, SHADE, 0), (0.62, SHADE, 0.02),
                                                  (0.8, SHADE, 0.08), (1, SHADE, 0.2)])))
    sh.append(path(body, doc.lin(0, 700, 0, 770, [(0, SHADE, 0), (1, SHADE, 0.1)])))
    # shade under the chin area, where the scarf sits
    sh.append(path(body, doc.lin(0, 250, 0, 380, [(0, SHADE, 0.12), (1, SHADE, 0)])))
    # the sleeves throw a soft shadow on the body
    for inner in ([(199, 478), (205, 420), (212, 360), (217, 320)],):
        sh.append(soft(doc, [(p[0] + 6, p[1]) for p in inner], 10, 0.14, 4, mirror=True))

    if style == 0:
        folds = [[(236, 520), (232, 640), (226, 758)], [(252, 600), (250, 690), (248, 760)],
                 [(212, 560), (206, 660), (200, 756)]]
        for f in folds:
            sh.append(fold_shadow(doc, f, 1, 9, 0.08, mirror=True))
        gm.lines.append(fold([(234, 600), (230, 680), (226, 757)], mirror=True))
        gm.lines.append(fold([(251, 660), (249, 710), (248, 761)], mirror=True, w=1.4))
    elif style == 1:
        # a fitted bodice gathered at the waist into a flared skirt
        for f in ([(238, 430), (224, 560), (200, 752)], [(254, 440), (250, 600), (238, 754)],
                  [(222, 430), (196, 580), (168, 750)]):
            sh.append(fold_shadow(doc, f, 1, 14, 0.09, mirror=True))
        gm.lines.append(fold([(232, 470), (214, 620), (202, 756)], mirror=True))
        gm.lines.append(fold([(252, 520), (248, 650), (250, 760)], mirror=True, w=1.4))
        gm.lines.append(fold([(214, 500), (190, 640), (180, 750)], mirror=True, w=1.4))
        gm.lines.append(fold([(269, 560), (270, 757)], w=1.2))
        waist = [(205, 404), (238, 410), (270, 412), (302, 410), (335, 404)]
        waist2 = [(205, 426), (238, 432), (270, 434), (302, 432), (335, 426)]
        gm.info['waist'] = (waist, waist2)
        gm.regions['belt'] = band_between(waist, waist2)
        # the sash, with the skirt gathered softly under it
        sh.append(path(gm.regions['belt'], doc.lin(0, 404, 0, 434, [(0, SHADE, 0.0),
                                                                 (1, SHADE, 0.1)])))
        sh.append(soft(doc, [(x, y + 4) for (x, y) in waist2], 5, 0.1, 2.5))
        gm.lines.append(path(Spline(waist, False).d() + ' ' + Spline(waist2, False).d(),
                             'none', SEAM, 1.4))
        for x in (232, 250, 290, 308):
            gm.lines.append(fold([(x, 436), (x + (x - 270) * 0.06, 452)], w=1.1))
    else:
        pass

    # open-front coat: an inner dress shows between the front edges
    if style == 2:
        edge_l = [(258, 256), (254, 330), (249, 450), (243, 600), (238, 763)]
        edge_r = mirror_pts(edge_l)
        panel = Spline(edge_l, False).d() + ' L%s %s ' % (fmt(edge_r[-1][0]), fmt(764))
        panel += Spline(list(reversed(edge_r)), False).d(move=False) + ' Z'
        gm.regions['panel'] = panel
        lap_l = [(p[0] - 11, p[1]) for p in edge_l]
        lap_l[0] = (244, 254)
        lapels = [band_between(lap_l, edge_l), band_between(mirror_pts(edge_l), mirror_pts(lap_l))]
        gm.regions['lapels'] = lapels
        gm.info['edges'] = (edge_l, lap_l)

    # sleeves on top of the body
    sp = sleeve_points(sl)
    s_pieces, s_shade, s_lines = [], [], []
    for side in (0, 1):
        pts = sp if side == 0 else mirror_pts(sp)
        d = spl(pts)
        s_pieces.append((d, 1.25))
        xa, xb = (150, 222) if side == 0 else (mx(150), mx(222))
        s_shade.append(path(d, doc.lin(xa, 0, xb, 0, [(0, SHADE, 0.2), (0.45, SHADE, 0.05),
                                                      (0.8, SHADE, 0.0), (1, SHADE, 0.1)])))
    s_shade.append(soft(doc, [(196, 340), (190, 380), (183, 420)], 6, 0.08, 3, mirror=True))
    s_lines.append(fold([(196, 372), (191, 392), (186, 412)], mirror=True, w=1.5))
    s_lines.append(fold([(203, 410), (199, 424)], mirror=True, w=1.3))
    if sl == 'straight':
        cuff_top = [(158, 453), (180, 458), (201, 456)]
        s_shade.append(fold(cuff_top, mirror=True, col=SEAM, w=1.6))
        gm.regions['cuffs'] = [band_below(cuff_top, 0, 140, 215, 490),
                               band_below(mirror_pts(cuff_top)[::-1], 0, mx(215), mx(140), 490)]
    elif sl == 'bishop':
        cuff_top = [(160, 453), (180, 456), (198, 453)]
        s_shade.append(fold(cuff_top, mirror=True, col=SEAM, w=1.6))
        s_lines.append(fold([(166, 442), (172, 452)], mirror=True, w=1.3))
        s_lines.append(fold([(180, 440), (182, 454)], mirror=True, w=1.3))
        s_lines.append(fold([(194, 441), (190, 452)], mirror=True, w=1.3))
        gm.regions['cuffs'] = [band_below(cuff_top, 0, 140, 215, 490),
                               band_below(mirror_pts(cuff_top)[::-1], 0, mx(215), mx(140), 490)]
    else:
        # the wide bell opening shows its darker lining
        rim = [(141, 467), (176, 462), (209, 467)]
        s_shade.append(path(spl([(141, 467), (160, 458), (180, 456), (200, 458), (209, 467),
                                 (176, 476)]), SHADE, extra=' opacity="0.14"'))
        s_shade.append(path(spl(mirror_pts([(141, 467), (160, 458), (180, 456), (200, 458),
                                            (209, 467), (176, 476)])), SHADE,
                            extra=' opacity="0.14"'))
        s_shade.append(fold(rim, mirror=True, col=SEAM, w=1.5))
        cuff_top = [(152, 440), (178, 444), (207, 440)]
        gm.regions['cuffs'] = [band_below(cuff_top, 0, 130, 220, 490),
                               band_below(mirror_pts(cuff_top)[::-1], 0, mx(220), mx(130), 490)]
    gm.info['cuff_top'] = cuff_top
    gm.info['sleeves'] = [d for (d, _) in s_pieces]
    gm.add_top(s_pieces, s_shade, s_lines)

    if style == 2:
        # front edges of the coat drawn over everything but the sleeves
        edge_l, lap_l = gm.info['edges']
        gm.lines.append(path(gm.regions['panel'], SHADE, extra=' opacity="0.07"'))
        for e in (edge_l, mirror_pts(edge_l)):
            gm.lines.append(soft(doc, [(p[0] + (3 if e is edge_l else -3), p[1]) for p in e],
                                 6, 0.14, 3))
            gm.lines.append(fold(e, col=LINE, w=1.8))
        for e in (lap_l, mirror_pts(lap_l)):
            gm.lines.append(fold(e, col=FOLD, w=1.3))
    gm.regions['all'] = gm.silhouette()
    gm.regions['hem'] = band_below(hem, 26)
    return gm


def cuffs(doc, gm, fn):
    """Run a border maker along both cuffs, kept on the sleeves."""
    ct = gm.info['cuff_top']
    parts = [fn([(x, y + 7) for (x, y) in ct]),
             fn([(x, y + 7) for (x, y) in mirror_curve(ct)])]
    s, d = merge(*parts)
    return clip_to(doc, gm.info['sleeves'], s), clip_to(doc, gm.info['sleeves'], d)


def cuff_band(doc, gm):
    s = region_fill(gm.regions['cuffs'], '#fff')
    d = ''.join(fold([(x, y) for (x, y) in c], col=EDGE_B, w=1.0)
                for c in (gm.info['cuff_top'], mirror_curve(gm.info['cuff_top'])))
    return clip_to(doc, gm.info['sleeves'], s), clip_to(doc, gm.info['sleeves'], d)


def hem_band(gm, w=18, shift=None):
    return band(gm.info['hem'], w, w / 2.0 if shift is None else shift)


def placket(x0=263, x1=277, top=255, bottom=770):
    d = 'M%s %s H%s V%s H%s Z' % (x0, top, x1, bottom, x0)
    return path(d, '#fff'), path('M%s %s V%s M%s %s V%s' % (x0, top, bottom, x1, top, bottom),
                                 'none', EDGE_B, 1.0)


def buttons(xs, ys, r=3.6):
    s, d = '', ''
    for y in ys:
        for x in xs:
            s += circle(x, y, r)
            d += circle(x, y, r, 'none', '#999', 0.9) + circle(x - 1, y - 1, 0.9, '#bbb') + \
                circle(x + 1, y + 1, 0.9, '#bbb')
    return s, d


def side_panels(doc, gm):
    """Colour-blocked sides: sleeves and the outer thirds of the body."""
    left = 'M100 240 L232 240 L226 420 L214 800 L100 800 Z'
    right = 'M%s 240 L%s 240 L%s 420 L%s 800 L%s 800 Z' % (mx(100), mx(232), mx(226), mx(214),
                                                         mx(100))
    s = region_fill(gm.info['sleeves'], '#fff') + path(left, '#fff') + path(right, '#fff')
    d = (fold([(232, 250), (226, 420), (214, 770)], col=EDGE_B, w=1.1) +
         fold([(mx(232), 250), (mx(226), 420), (mx(214), 770)], col=EDGE_B, w=1.1) +
         stitches([(236, 250), (230, 420), (218, 770)]) +
         stitches([(mx(236), 250), (mx(230), 420), (mx(218), 770)]))
    return s, d


def abaya_variants(style):
    """Nine B-layer patterns for one abaya style, plainest first."""
    if style == 0:
        return [
            # 1 cuffs and hem in the second colour
            lambda doc, gm: merge(cuff_band(doc, gm), hem_band(gm, 22),
                                  band(gm.info['hem'], 2.2, 28)),
            # 2 front placket with buttons
            lambda doc, gm: merge(placket(261, 279), buttons([270], range(300, 740, 40)),
                                  cuffs(doc, gm, lambda c: band(c, 4, -3))),
            # 3 polka dots
            lambda doc, gm: dots_print(doc, gm.regions['all'], 4.6, 24),
            # 4 pinstripes
            lambda doc, gm: stripes_print(doc, gm.regions['all'], 2.6, 13),
            # 5 wide chevron border at the hem, chevron cuffs
            lambda doc, gm: merge(
                band(gm.info['hem'], 8, 4),
                zigzag(gm.info['hem'], 7, 22, 4.2, 22), zigzag(gm.info['hem'], 7, 22, 4.2, 38),
                zigzag(gm.info['hem'], 7, 22, 2.4, 54), band(gm.info['hem'], 2.4, 66),
                cuffs(doc, gm, lambda c: merge(zigzag(c, 3.5, 10, 2.6, -1), band(c, 3, 6)))),
            # 6 floral print
            lambda doc, gm: flower_print(doc, gm.regions['all'], 7, 36),
            # 7 colour-blocked sides
            lambda doc, gm: side_panels(doc, gm),
            # 8 diamond lattice
            lambda doc, gm: lattice_print(doc, gm.regions['all'], 26, 2.0),
            # 9 embroidered front panel and hem, jewelled, pearl cuffs
            lambda doc, gm: merge(
                band([(254, 250), (252, 500), (250, 765)], 3.2, 0),
                band([(286, 250), (288, 500), (290, 765)], 3.2, 0),
                motifs([(270, 300), (270, 740)], 36, lambda x, y, a, i: rosette(x, y, 11),
                       offset=12),
                motifs([(270, 318), (270, 740)], 36, lambda x, y, a, i: gem(x, y, 3.4),
                       offset=12),
                band(gm.info['hem'], 6, 3), band(gm.info['hem'], 2.4, 38),
                motifs(gm.info['hem'], 30, lambda x, y, a, i: rosette(x, y - 21, 10),
                       offset=14),
                motifs(gm.info['hem'], 30, lambda x, y, a, i: gem(x, y - 21, 3.2), offset=29),
                cuffs(doc, gm, lambda c: merge(band(c, 6, -2), pearls(c, 2.4, 6.5, -8)))),
        ]
    if style == 1:
        belt = lambda doc, gm: (path(gm.regions['belt'], '#fff'),
                                path(gm.regions['belt'], 'none', EDGE_B, 1.0))
        waist_mid = lambda gm: [(x, y + 11) for (x, y) in gm.info['waist'][0]]
        return [
            # 1 belt and cuffs
            lambda doc, gm: merge(belt(doc, gm), cuff_band(doc, gm)),
            # 2 hem stripes and belt
            lambda doc, gm: merge(belt(doc, gm), band(gm.info['hem'], 7, 12),
                                  band(gm.info['hem'], 4, 26), band(gm.info['hem'], 4, 36)),
            # 3 big dots
            lambda doc, gm: merge(dots_print(doc, gm.regions['all'], 7, 36), belt(doc, gm)),
            # 4 gingham skirt
            lambda doc, gm: merge(check_print(doc, [skirt_region(gm)], 20, 9), belt(doc, gm)),
            # 5 a garden of flowers round the hem
            lambda doc, gm: merge(
                belt(doc, gm),
                motifs(gm.info['hem'], 28, lambda x, y, a, i: (
                    flower(x, y - 28, 13 if i % 2 else 9, rot=i * 17),
                    flower(x, y - 28, 13 if i % 2 else 9, rot=i * 17, detail=True)), offset=6),
                motifs(gm.info['hem'], 56, lambda x, y, a, i: (
                    flower(x, y - 58, 8, rot=i * 31), flower(x, y - 58, 8, rot=i * 31,
                                                             detail=True)), offset=30),
                vine(gm.info['hem'], 14, 5.5, 10, flowers=False),
                motifs(waist_mid(gm), 60, lambda x, y, a, i: (
                    flower(x, y, 9), flower(x, y, 9, detail=True)), offset=35)),
            # 6 deep lace hem and lace cuffs
            lambda doc, gm: merge(belt(doc, gm), upward_lace(gm.info['hem'], 9, 26),
                                  upward_lace(gm.info['hem'], 6, 50),
                                  cuffs(doc, gm, lambda c: upward_lace(
                                      [(x, y + 8) for (x, y) in c], 4.5, 9))),
            # 7 two-tone: the whole skirt
            lambda doc, gm: merge((path(skirt_region(gm), '#fff'),
                                   stitches(waist_mid(gm), 10)), belt(doc, gm)),
            # 8 stars and moons
            lambda doc, gm: merge(star_print(doc, gm.regions['all'], 6, 32, True), belt(doc, gm)),
            # 9 jewelled: pearl belt, medallions round the skirt, sparkles
            lambda doc, gm: merge(
                belt(doc, gm), pearls(waist_mid(gm), 3.4, 8.5),
                rosette(270, 380, 14), vine([(238, 400), (250, 370), (262, 350)], 12, 5),
                vine([(302, 400), (290, 370), (278, 350)], 12, 5),
                band(gm.info['hem'], 7, 3.5), band(gm.info['hem'], 2.4, 46),
                motifs(gm.info['hem'], 34, lambda x, y, a, i: rosette(x, y - 25, 12),
                       offset=8),
                motifs(gm.info['hem'], 34, lambda x, y, a, i: gem(x, y - 25, 3.6), offset=25),
                motifs(waist_mid(gm), 40, lambda x, y, a, i: rosette(x, y + 40, 8), offset=12),
                sparkles(scatter(170, 470, 370, 690, 18, 4), 4),
                cuffs(doc, gm, lambda c: merge(band(c, 5, 0), pearls(c, 2.2, 6, -6)))),
        ]
    # style 2, the open-front coat
    panel = lambda gm: gm.regions['panel']
    lap = lambda gm: gm.regions['lapels']
    edge_mid = lambda gm: [(x - 5.5, y) for (x, y) in gm.info['edges'][0]]
    return [
        # 1 inner dress in the second colour
        lambda doc, gm: (path(panel(gm), '#fff'), ''),
        # 2 lapels and sleeve rims
        lambda doc, gm: merge((region_fill(lap(gm), '#fff'), ''), cuff_band(doc, gm)),
        # 3 striped inner dress
        lambda doc, gm: clip_pair(doc, panel(gm), stripes_print(doc, [panel(gm)], 7, 18, 90)),
        # 4 dots on the coat
        lambda doc, gm: hidden(dots_print(doc, gm.regions['all'], 4, 20), panel(gm)),
        # 5 geometric border on the front edges and sleeves
        lambda doc, gm: merge(
            clip_pair(doc, lap(gm), triangle_print(doc, lap(gm), 12)),
            (region_fill(lap(gm), '#fff', ' fill-opacity="0.35"'), ''),
            cuffs(doc, gm, lambda c: merge(band(c, 14, -6), zigzag(c, 4, 10, 2, -6)))),
        # 6 floral dress, plain lapels
        lambda doc, gm: merge(flower_print(doc, [panel(gm)], 8, 30),
                              (region_fill(lap(gm), '#fff'), '')),
        # 7 two-tone: contrast sleeves and lapels
        lambda doc, gm: merge((region_fill(lap(gm) + gm.info['sleeves'], '#fff'), ''),
                              cuffs(doc, gm, lambda c: band(c, 2.4, -2))),
        # 8 leafy vines down the coat's front and round the hem
        lambda doc, gm: merge(vine([(x - 14, y) for (x, y) in edge_mid(gm)], 15, 7, 0,
                                   flowers=False),
                              vine(mirror_curve([(x - 14, y) for (x, y) in edge_mid(gm)])[::-1],
                                   15, 7, 0, flowers=False),
                              (region_fill(lap(gm), '#fff'), ''),
                              vine(gm.info['hem'], 20, 8, 20),
                              leaf_print(doc, [panel(gm)], 30)),
        # 9 royal: jewelled lapels with medallions, damask dress, pearl sleeves
        lambda doc, gm: merge(
            (region_fill(lap(gm), '#fff'), ''),
            motifs(edge_mid(gm), 42, lambda x, y, a, i: rosette(x, y, 8), offset=30),
            motifs(mirror_curve(edge_mid(gm))[::-1], 42, lambda x, y, a, i: rosette(x, y, 8),
                   offset=30),
            clip_pair(doc, panel(gm), lattice_print(doc, [panel(gm)], 20, 1.6)),
            clip_pair(doc, panel(gm), motifs([(270, 300), (270, 760)], 46,
                                             lambda x, y, a, i: (flower(x, y, 10, petals=6),
                                                                 flower(x, y, 10, 6, detail=True)),
                                             offset=20)),
            band(gm.info['hem'], 8, 4),
            motifs(gm.info['hem'], 22, lambda x, y, a, i: gem(x, y - 18, 4.5), offset=8),
            cuffs(doc, gm, lambda c: merge(band(c, 8, -3), pearls(c, 2.6, 7, -11),
                                           motifs(c, 16, lambda x, y, a, i: gem(x, y - 20, 3.4),
                                                  offset=8)))),
    ]
