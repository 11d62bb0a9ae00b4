"""The SVG document the layers are written into, its shapes, and the garments' greys."""

from .geometry import H, W, fmt


class Doc:
    def __init__(self):
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, p='d'):
        self.n += 1
        return '%s%d' % (p, self.n)

    def add(self, s):
        self.body.append(s)

    def clip(self, *ds, rule='evenodd'):
        i = self.uid('c')
        paths = ''.join('<path d="%s" clip-rule="%s"/>' % (d, rule) for d in ds)
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, paths))
        return i

    def clip_raw(self, inner):
        i = self.uid('c')
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, inner))
        return i

    def mask(self, inner):
        i = self.uid('m')
        self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" '
                         'width="%d" height="%d">%s</mask>' % (i, W, H, inner))
        return i

    def lin(self, x1, y1, x2, y2, stops):
        i = self.uid('g')
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a)
                     for (o, c, a) in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (i, fmt(x1), fmt(y1), fmt(x2), fmt(y2), st))
        return 'url(#%s)' % i

    def rad(self, cx, cy, r, stops, fx=None, fy=None, tr=None):
        i = self.uid('g')
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a)
                     for (o, c, a) in stops)
        extra = ''
        if fx is not None:
            extra += ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        if tr:
            extra += ' gradientTransform="%s"' % tr
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (i, fmt(cx), fmt(cy), fmt(r), extra, st))
        return 'url(#%s)' % i

    def blur(self, std):
        key = 'blur%s' % fmt(std)
        if key not in self.__dict__.setdefault('_blurs', {}):
            i = self.uid('f')
            self.defs.append('<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" '
                             'width="%d" height="%d"><feGaussianBlur stdDeviation="%s"/>'
                             '</filter>' % (i, W, H, fmt(std)))
            self._blurs[key] = i
        return 'filter="url(#%s)"' % self._blurs[key]

    def pattern(self, w, h, inner, transform=None):
        i = self.uid('p')
        tr = ' patternTransform="%s"' % transform if transform else ''
        self.defs.append('<pattern id="%s" patternUnits="userSpaceOnUse" width="%s" '
                         'height="%s"%s>%s</pattern>' % (i, fmt(w), fmt(h), tr, inner))
        return 'url(#%s)' % i

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (W, H, W, H, '\n'.join(self.defs), '\n'.join(self.body)))


def path(d, fill='none', stroke=None, sw=None, extra=''):
    s = '<path d="%s" fill="%s" fill-rule="evenodd"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, fmt(sw))
    return s + extra + '/>'


def circle(x, y, r, fill='#fff', stroke=None, sw=1.0, extra=''):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (fmt(x), fmt(y), fmt(r), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + extra + '/>'


def ellipse(x, y, rx, ry, fill='#fff', stroke=None, sw=1.0, extra=''):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (
        fmt(x), fmt(y), fmt(rx), fmt(ry), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + extra + '/>'


def g(inner, extra=''):
    return '<g%s>%s</g>' % (' ' + extra if extra else '', inner)


# neutral greys for garments (never a hue: the tint supplies colour)
LINE = '#7a7a7a'      # outer outline
FOLD = '#b9b9b9'      # fold and seam lines
SEAM = '#a3a3a3'
SHADE = '#000000'     # shading is black at low opacity
EDGE_B = '#9c9c9c'    # outline of pattern pieces on B layers
