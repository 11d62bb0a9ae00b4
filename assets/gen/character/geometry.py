"""Small geometry helpers: the canvas, mirroring about the centre line, splines."""

import math


W, H = 480, 800
CX = 270  # the figure's centre line


def mx(x):
    """Mirror an x coordinate about the figure's centre line."""
    return 2 * CX - x


def mirror_pts(pts):
    out = []
    for p in pts:
        q = (mx(p[0]), p[1]) + tuple(p[2:])
        out.append(q)
    return out


def fmt(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


class Spline:
    """A smooth curve through points (Catmull-Rom turned into cubic Beziers).

    A point written as (x, y, 'c') is a corner: the curve runs straight into
    and out of it instead of smoothing through it.
    """

    def __init__(self, pts, closed=True, tension=1.0):
        self.pts = [tuple(p) for p in pts]
        self.closed = closed
        self.t = tension
        self.segs = self._segments()

    def _segments(self):
        P = self.pts
        n = len(P)
        segs = []
        count = n if self.closed else n - 1

        def corner(p):
            return len(p) > 2 and p[2] == 'c'

        for i in range(count):
            p1 = P[i]
            p2 = P[(i + 1) % n]
            if self.closed:
                p0 = P[(i - 1) % n]
                p3 = P[(i + 2) % n]
            else:
                p0 = P[i - 1] if i > 0 else p1
                p3 = P[i + 2] if i + 2 < n else p2
            if corner(p1):
                p0 = p1
            if corner(p2):
                p3 = p2
            k = self.t / 6.0
            c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
            c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
            segs.append(((p1[0], p1[1]), c1, c2, (p2[0], p2[1])))
        return segs

    def d(self, move=True):
        s = self.segs
        out = []
        if move:
            out.append('M%s %s' % (fmt(s[0][0][0]), fmt(s[0][0][1])))
        for (_, c1, c2, p) in s:
            out.append('C%s %s %s %s %s %s' % tuple(fmt(v) for v in (c1 + c2 + p)))
        if self.closed:
            out.append('Z')
        return ' '.join(out)

    def sample(self, step=2.0):
        """Points along the curve roughly `step` apart: (x, y, angle)."""
        pts = []
        for (p0, c1, c2, p3) in self.segs:
            for j in range(40):
                t = j / 40.0
                pts.append(bez(p0, c1, c2, p3, t))
        last = self.segs[-1][3]
        pts.append(last)
        # resample by arc length
        acc = [0.0]
        for a, b in zip(pts, pts[1:]):
            acc.append(acc[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        total = acc[-1]
        out = []
        n = max(2, int(total / step))
        j = 0
        for i in range(n + 1):
            s = total * i / n
            while j < len(acc) - 2 and acc[j + 1] < s:
                j += 1
            seg = acc[j + 1] - acc[j] or 1e-9
            f = (s - acc[j]) / seg
            a, b = pts[j], pts[j + 1]
            x = a[0] + (b[0] - a[0]) * f
            y = a[1] + (b[1] - a[1]) * f
            ang = math.atan2(b[1] - a[1], b[0] - a[0])
            out.append((x, y, ang))
        return out, total


def bez(p0, c1, c2, p3, t):
    u = 1 - t
    x = u * u * u * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p3[0]
    y = u * u * u * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p3[1]
    return (x, y)


def spl(pts, closed=True, t=1.0):
    return Spline(pts, closed, t).d()


def sym(left, t=1.0):
    """Closed smooth outline from its left half.

    `left` runs from a point on the centre line at the top, down the left side,
    to a point on the centre line at the bottom; the right half is mirrored.
    """
    right = mirror_pts(left[1:-1])[::-1]
    return spl(list(left) + right, True, t)


def along(pts, every, closed=False, t=1.0, offset=0.0):
    """Evenly spaced points along a smooth curve, as (x, y, angle)."""
    sp = Spline(pts, closed, t)
    samples, total = sp.sample(1.0)
    out = []
    n = int((total - offset) / every) + 1
    for i in range(n):
        s = offset + i * every
        idx = min(len(samples) - 1, int(round(s / total * (len(samples) - 1))))
        out.append(samples[idx])
    return out
