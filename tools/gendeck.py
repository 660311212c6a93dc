#!/usr/bin/env python3
"""Deterministic card-deck generator for deckgeom throughput benchmarks.

Writes a deck of N bridge problems (default 10) built from a seeded random
stream: the same seed and arguments give a byte-identical deck. Each problem
has a realistic alignment (tangents and up to three horizontal curves, a
profile with parabolic vertical curves, a level, parabolic or laned crown with
constant or tabled superelevation), 10 to 30 longitudinal lines of every line
type, 2 to 5 spans with varied bent types and 10 to 20 T-lines each, and
coordinate requests. The geometry is kept where every problem runs clean.

    usage: tools/gendeck.py [--seed N] [--problems N] [--out FILE]

Example, a deck whose report is just over 50 MB:

    tools/gendeck.py --seed 1 --problems 290 --out bench.cards
    build/deckgeom bench.cards bench.rpt
"""

import argparse
import math
import random
import sys

# Angle constants as the program uses them.
PI = 3.141592653589794
HALFPI = 1.570796326794897
DEG2RAD = 0.0174532925199433

MAX_SKEW_DEG = 25.0       # bents and skewed T-lines stay within this skew
MAX_DEFLECTION_DEG = 28.0  # total turning of the alignment
LINE_DRIFT_FT = 8.0       # how far a straight or circular line may leave its offset


# --------------------------------------------------------------------------
# Card text


class Card:
    """One 80-column card, filled field by field."""

    def __init__(self, code):
        self.buf = [" "] * 80
        self.buf[0] = code

    def put(self, col, width, text, right=True):
        text = str(text)
        if len(text) > width:
            raise ValueError(f"{text!r} does not fit {width} columns at column {col}")
        text = text.rjust(width) if right else text.ljust(width)
        self.buf[col - 1:col - 1 + width] = list(text)
        return self

    def text(self):
        return "".join(self.buf).rstrip()


def fnum(value, width, decimals):
    """A real with its decimal point, as many decimals (up to `decimals`) as fit."""
    if value == 0:
        value = 0.0
    for dec in range(decimals, 0, -1):
        s = f"{value:.{dec}f}"
        if "." in s:
            s = s.rstrip("0")
            if s.endswith("."):
                s += "0"
        if s in ("-0.0",):
            s = "0.0"
        if len(s) <= width:
            return s
    raise ValueError(f"{value} does not fit {width} columns")


def dms(deg):
    """Degrees split into (sign, degrees, minutes, tenths of seconds)."""
    sign = -1 if deg < 0 else 1
    tenths = int(round(abs(deg) * 36000.0))
    return sign, tenths // 36000, (tenths % 36000) // 600, tenths % 600


def dms_rad(sign, d, m, s10):
    return sign * DEG2RAD * (d + (m + (s10 / 10.0) / 60.0) / 60.0)


def skew_code(sign, d, m, s10):
    """The eight-digit DDDMMSSs form of a skew angle."""
    return sign * (d * 100000 + m * 1000 + s10)


# --------------------------------------------------------------------------
# Alignment geometry (plan frame of the program)


class Seg:
    def __init__(self, curve, anchor_sta, angle, ax, ay, cx, cy, radius, degree):
        self.curve = curve
        self.anchor_sta = anchor_sta
        self.angle = angle
        self.ax, self.ay = ax, ay
        self.cx, self.cy = cx, cy
        self.radius = radius
        self.degree = degree
        if not curve:
            phi = angle - HALFPI
            self.kind, self.a, self.b, self.norm = make_line(ax, ay, phi)
            self.dir = phi


def make_line(x0, y0, phi):
    c, s = math.cos(phi), math.sin(phi)
    if abs(c) - abs(s) < 0:
        a = c / s
        return 2, a, x0 - a * y0, math.sqrt(a * a + 1.0)
    a = s / c
    return 1, a, y0 - a * x0, math.sqrt(a * a + 1.0)


def direction_of(x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    if abs(dx) < 9.999999974752427e-7:
        p0 = HALFPI if dy >= 0 else -HALFPI
        return p0, p0
    p0 = math.atan(dy / dx)
    return (p0 if dx > 0 else p0 + PI), p0


class Alignment:
    """The survey line: back, main and ahead segments as the curve card builds them."""

    def __init__(self, back, ahead, ref_sta, ref_angle, ref_dist, pc, pt, degrees):
        self.back, self.ahead = back, ahead
        d1, d2, d3 = degrees
        if pc == pt:
            pc, pt = back, ahead
        if d2 > 0:
            r2 = 100.0 / d2
        else:
            r2 = ref_dist if ref_dist > 0 else 10000.0
        self.main_curve = d2 > 0
        self.segs = {2: Seg(d2 > 0, ref_sta, ref_angle, r2 * math.cos(ref_angle),
                            r2 * math.sin(ref_angle), 0.0, 0.0, r2, d2)}
        self.pc, self.pt = pc, pt
        if back >= pc or d1 + d2 <= 0:
            self.pc = back
        else:
            self.segs[1] = self._side(pc, d1)
        if pt >= ahead or d2 + d3 <= 0:
            self.pt = ahead
        else:
            self.segs[3] = self._side(pt, d3)

    def _side(self, anchor_sta, dk):
        main = self.segs[2]
        ds = anchor_sta - main.anchor_sta
        th = main.angle - main.degree * ds / 100.0
        c, s = math.cos(th), math.sin(th)
        if not main.curve:
            ax, ay = main.ax + s * ds, main.ay - c * ds
        else:
            ax, ay = c * main.radius, s * main.radius
        if dk > 0:
            rk = 100.0 / dk
            cx, cy = c * (main.radius - rk), s * (main.radius - rk)
        else:
            rk, cx, cy = main.radius, 0.0, 0.0
        if not main.curve:
            cx += s * ds
            cy -= c * ds
        return Seg(dk > 0, anchor_sta, th, ax, ay, cx, cy, rk, dk)

    def seg_of(self, s):
        k = 2
        if 1 in self.segs and s < self.pc:
            k = 1
        elif s > self.pt and 3 in self.segs:
            k = 3
        flag = -1 if s < self.back else (1 if s > self.ahead else 0)
        return k, flag

    def eval(self, s):
        """Survey point and radial direction at station s."""
        seg = self.segs[self.seg_of(s)[0]]
        d = seg.anchor_sta - s
        if not seg.curve:
            th = seg.angle
            return seg.ax - d * math.sin(th), seg.ay + d * math.cos(th), th
        th = seg.angle + seg.degree * d / 100.0
        return seg.cx + seg.radius * math.cos(th), seg.cy + seg.radius * math.sin(th), th

    def offset_point(self, s, off):
        x, y, th = self.eval(s)
        return x + off * math.cos(th), y + off * math.sin(th)

    def locate(self, x, y):
        """Station, offset and segment of a plan point, trying main, back, ahead."""
        k2 = None
        last = None
        for t in (2, 1, 3):
            seg = self.segs.get(t)
            if seg is not None:
                psic, _ = direction_of(seg.cx, seg.cy, x, y)
                if seg.curve:
                    sta = seg.anchor_sta + (seg.angle - psic) * seg.radius
                    off = math.hypot(x - seg.cx, y - seg.cy) - seg.radius
                else:
                    _, psia = direction_of(seg.ax, seg.ay, x, y)
                    e = math.hypot(x - seg.ax, y - seg.ay)
                    if psic - seg.angle > 0:
                        e = -e
                    sta = seg.anchor_sta + abs(math.cos(psia - seg.dir)) * e
                    u, v = (x, y) if seg.kind == 1 else (y, x)
                    off = (v - seg.a * u - seg.b) / seg.norm
                last = (sta, off)
            if last is None:
                continue
            k, flag = self.seg_of(last[0])
            if k == t:
                return last[0], last[1], k, flag
            if t == 2:
                k2 = k
            elif t == 1 and k2 + 1 == k:
                return last[0], last[1], 2, flag
            elif t == 3 and k2 - 1 == k:
                return last[0], last[1], 2, flag
        return None

    def cross_offset(self, x0, y0, phi, d):
        """Where a transverse line meets the curve at offset d, segment by segment.

        Returns (station, offset) or None where the program would stop with
        a missed crossing."""
        o, m, c, _ = make_line(x0, y0, phi)
        for g in (2, 1, 3):
            seg = self.segs.get(g)
            if seg is None:
                continue
            if seg.curve:
                r = seg.radius + d
                uc, vc = (seg.cx, seg.cy) if o == 1 else (seg.cy, seg.cx)
                q = m * m + 1.0
                w = vc - c
                gg = m * uc - w
                disc = q * r * r - gg * gg
                if disc < 0:
                    return None
                h = math.sqrt(disc)
                p = uc + m * w
                roots = [(p + h) / q, (p - h) / q]
                u = roots[0]
                pt = (u, c + m * u) if o == 1 else (c + m * u, u)
                loc = self.locate(*pt)
                if loc is None:
                    return None
                if loc[3] != 0:
                    u = roots[1]
                    pt = (u, c + m * u) if o == 1 else (c + m * u, u)
                    loc = self.locate(*pt)
                    if loc is None:
                        return None
            else:
                a, b = seg.a, seg.b + seg.norm * d
                if o + seg.kind == 3:
                    if o == 1:
                        x = (b + c * a) / (1 - m * a)
                        pt = (x, c + m * x)
                    else:
                        x = (c + b * m) / (1 - m * a)
                        pt = (x, b + a * x)
                else:
                    if m - a == 0:
                        return None
                    u = (b - c) / (m - a)
                    pt = (u, c + m * u) if o == 1 else (c + m * u, u)
                loc = self.locate(*pt)
                if loc is None:
                    return None
            if loc[2] == g:
                return loc[0], loc[1]
        return None

    def crossing_station(self, x0, y0, phi):
        """Station where a straight line crosses the survey line (bisection)."""
        ux, uy = math.cos(phi), math.sin(phi)

        def f(s):
            x, y, _ = self.eval(s)
            return (x - x0) * uy - (y - y0) * ux

        lo, hi = self.back - 400.0, self.ahead + 400.0
        flo, fhi = f(lo), f(hi)
        if flo * fhi > 0:
            return None
        for _ in range(80):
            mid = 0.5 * (lo + hi)
            fm = f(mid)
            if flo * fm <= 0:
                hi = mid
            else:
                lo, flo = mid, fm
        return 0.5 * (lo + hi)

    def transverse_ok(self, x0, y0, phi, dmin, dmax):
        """A transverse line finds the survey line and the offset curves cleanly."""
        for d in (dmin, 0.0, dmax):
            got = self.cross_offset(x0, y0, phi, d)
            if got is None:
                return False
            sta, off = got
            if abs(off - d) > 0.05 or not (self.back + 5.0 < sta < self.ahead - 5.0):
                return False
        return True

    def line_drift(self, lo, hi, offset_at, nominal):
        """Largest departure of a line from its nominal offset over [lo, hi]."""
        worst = 0.0
        n = max(4, int((hi - lo) / 10.0))
        for i in range(n + 1):
            s = lo + (hi - lo) * i / n
            o = offset_at(s)
            if o is None:
                return float("inf")
            worst = max(worst, abs(o - nominal))
        return worst

    def straight_offset(self, qx, qy, phi):
        ux, uy = math.cos(phi), math.sin(phi)

        def at(s):
            x, y, th = self.eval(s)
            nx, ny = math.cos(th), math.sin(th)
            den = nx * uy - ny * ux
            if abs(den) < 1e-9:
                return None
            return -((x - qx) * uy - (y - qy) * ux) / den
        return at

    def circle_offset(self, cx, cy, r, nominal):
        def at(s):
            x, y, th = self.eval(s)
            nx, ny = math.cos(th), math.sin(th)
            b = nx * (x - cx) + ny * (y - cy)
            c = (x - cx) ** 2 + (y - cy) ** 2 - r * r
            disc = b * b - c
            if disc < 0:
                return None
            roots = (-b + math.sqrt(disc), -b - math.sqrt(disc))
            return min(roots, key=lambda o: abs(o - nominal))
        return at


# --------------------------------------------------------------------------
# Names for titles and remarks

ROUTES = ["SR 47", "ROUTE 12", "US 30", "I-80", "SR 9", "CR 204", "US 101", "SR 16",
          "RAMP C", "RAMP D", "RAMP E", "SR 520", "ROUTE 7", "US 2", "SR 28", "I-5 RAMP B"]
CROSSINGS = ["CEDAR RIVER", "MILL CREEK", "BNSF RAILWAY", "MAIN STREET", "PINE GULCH",
             "SALMON RIVER", "HOLLOW ROAD", "EAST CANAL", "BIRCH SLOUGH", "UNION PACIFIC RR",
             "RED FOX DRAW", "I-90", "LAKE OUTLET", "COUNTY ROAD 8", "WILLOW WASH"]
SPAN_WORDS = ["SPAN", "UNIT", "SPAN"]


# --------------------------------------------------------------------------
# Problem generation


class Record:
    """A plain bag of named values."""


def pick_weighted(rng, items):
    total = sum(w for _, w in items)
    x = rng.random() * total
    for item, w in items:
        x -= w
        if x < 0:
            return item
    return items[-1][0]


def r2(x):
    return round(x, 2)


def plan_bridge(rng):
    """Span lengths, bent skews and the station window of the bridge."""
    p = Record()
    p.nspans = rng.randint(2, 5)
    p.span_len = []
    for _ in range(p.nspans):
        q = rng.choice([5.0, 2.5, 0.5, 0.01])
        p.span_len.append(max(60.0, min(165.0, r2(q * round(rng.uniform(65.0, 160.0) / q)))))
    p.base_skew = 0.0 if rng.random() < 0.4 else rng.choice([-1, 1]) * rng.uniform(3.0, MAX_SKEW_DEG - 3)
    p.back = float(rng.randrange(10, 600) * 100 + rng.choice([0, 0, 25, 50, 75]))
    p.margin_back = r2(rng.uniform(130.0, 320.0))
    p.margin_ahead = r2(rng.uniform(130.0, 320.0))
    p.wl = r2(rng.choice([16.0, 18.0, 20.0, 22.0, 24.0, 26.0, 28.0, 30.0, 34.0, 38.0]) + rng.choice([0, 0, 0.5, 1.0]))
    p.wr = p.wl if rng.random() < 0.6 else r2(rng.choice([16.0, 18.0, 20.0, 24.0, 28.0, 32.0, 36.0]))
    return p


def plan_alignment(rng, p, attempt):
    """Stations, horizontal curves and the reference point."""
    bridge = sum(p.span_len)
    back = p.back
    b0 = back + p.margin_back
    ahead = r2(b0 + bridge + p.margin_ahead)
    total = ahead - back
    if attempt >= 6:
        config = "tangent"
    else:
        config = pick_weighted(rng, [
            ("tangent", 2), ("curve_full", 1.5), ("curve_tangents", 3), ("curve_back_tangent", 1),
            ("tangent_curve_ahead", 1), ("tangent_curve_back", 1), ("compound_back", 1),
            ("compound_ahead", 1), ("tangent_two_curves", 1), ("compound3", 1.5)])

    def station_between(a, b):
        return r2(rng.uniform(a, b))

    pc = pt = 0.0
    d_deg = [0.0, 0.0, 0.0]
    # Segment limits first, then degrees of curve that keep the total turning small.
    if config == "tangent":
        seg_len = [0.0, total, 0.0]
        curved = (False, False, False)
    elif config == "curve_full":
        seg_len = [0.0, total, 0.0]
        curved = (False, True, False)
    else:
        lo, hi = back + 100.0, ahead - 100.0
        if config in ("curve_tangents", "compound_back", "compound_ahead", "tangent_two_curves", "compound3"):
            pc = station_between(back + 100.0, back + 0.45 * total)
            pt = station_between(max(pc + 120.0, back + 0.55 * total), ahead - 100.0)
        elif config in ("curve_back_tangent", "tangent_curve_back"):
            pc = station_between(lo, back + 0.6 * total)
            pt = ahead
        else:  # main segment from the back station, ahead segment after it
            pc = back
            pt = station_between(back + 0.4 * total, hi)
        seg_len = [pc - back, pt - pc, ahead - pt]
        curved = {
            "curve_tangents": (False, True, False),
            "curve_back_tangent": (False, True, False),
            "tangent_curve_ahead": (False, False, True),
            "tangent_curve_back": (True, False, False),
            "compound_back": (True, True, False),
            "compound_ahead": (False, True, True),
            "tangent_two_curves": (True, False, True),
            "compound3": (True, True, True),
        }[config]
    arc = sum(L for L, c in zip(seg_len, curved) if c)
    if arc > 0:
        dmax = min(5.5, MAX_DEFLECTION_DEG * 100.0 / arc)
        for k in range(3):
            if curved[k]:
                d_deg[k] = rng.uniform(min(0.4, dmax * 0.5), dmax)
    curves = [dms(d) for d in d_deg]
    degrees = [dms_rad(*c) for c in curves]

    # Reference station inside the main segment, reference angle centring the turning near 90 degrees.
    main_lo = back if pc == pt else pc
    main_hi = ahead if pc == pt else pt
    ref_sta = r2(rng.uniform(main_lo + 0.2 * (main_hi - main_lo), main_lo + 0.8 * (main_hi - main_lo)))
    defl_back = degrees[0] * (pc - back if pc != pt else 0.0) / 100.0 + degrees[1] * (ref_sta - main_lo) / 100.0
    defl_ahead = degrees[1] * (main_hi - ref_sta) / 100.0 + degrees[2] * (ahead - pt if pc != pt else 0.0) / 100.0
    ref_deg = 90.0 + (defl_ahead - defl_back) / (2 * DEG2RAD) + rng.uniform(-3.0, 3.0)
    ref = dms(ref_deg)
    ref_dist = 0.0
    if not degrees[1] > 0:
        ref_dist = rng.choice([0.0, 0.0, r2(rng.uniform(2000.0, 20000.0)), 5000.0])
    a = Record()
    a.config = config
    a.back, a.ahead, a.ref_sta, a.ref, a.ref_dist = back, ahead, ref_sta, ref, ref_dist
    a.pc, a.pt, a.curves = pc, pt, curves
    a.geo = Alignment(back, ahead, ref_sta, dms_rad(*ref), ref_dist, pc, pt, degrees)
    if config in ("tangent", "curve_full") and rng.random() < 0.3:
        # equal P.C. and P.T. stations mean the same as both blank
        a.pc = a.pt = back
    return a


class Bent(Record):
    """A bent: its card values and its line in plan (point, direction, crossing station)."""


def build_bents(rng, p, al):
    """Every span's back and ahead bent: card values and plan lines."""
    g = al.geo
    dmin, dmax = -p.wr - 4.0, p.wl + 4.0
    spans = []
    s = p.back + p.margin_back
    skew = p.base_skew
    prev_ahead = None
    for i in range(p.nspans):
        span = Record()
        # Back bent
        if prev_ahead is None:
            sk = dms(skew)
            kind = pick_weighted(rng, [("SKEW", 8), ("PSTA", 1), ("PARL", 1)])
            bb = make_bent(rng, g, kind, r2(s), sk, None)
        elif rng.random() < 0.8:
            bb = Bent()
            bb.type, bb.sta, bb.phi, bb.x, bb.y = "SAME", prev_ahead.sta, prev_ahead.phi, prev_ahead.x, prev_ahead.y
            bb.card_sta, bb.card_skew, bb.card_norm = 0.0, None, 0.0
        else:
            # the pier restated as a skewed bent at its own station and skew
            th = g.eval(prev_ahead.sta)[2]
            sk_deg = (prev_ahead.phi - th) / DEG2RAD
            bb = make_bent(rng, g, "SKEW", r2(prev_ahead.sta), dms(sk_deg), None)
        if bb is None:
            return None
        # Ahead bent
        L = p.span_len[i]
        target = bb.sta + L
        if rng.random() < 0.3:
            skew = max(-MAX_SKEW_DEG, min(MAX_SKEW_DEG, p.base_skew + rng.uniform(-5.0, 5.0)))
        kind = pick_weighted(rng, [("SKEW", 5.5), ("PARL", 1.5), ("PREV", 2), ("PSTA", 1)])
        ab = make_bent(rng, g, kind, r2(target), dms(skew), bb)
        if ab is None or ab.sta - bb.sta < 55.0:
            return None
        for bent in (bb, ab):
            if not g.transverse_ok(bent.x, bent.y, bent.phi, dmin, dmax):
                return None
            bent.skew = bent.phi - g.eval(bent.sta)[2]
            if abs(bent.skew) > (MAX_SKEW_DEG + 3.0) * DEG2RAD:
                return None
        span.back, span.ahead = bb, ab
        spans.append(span)
        prev_ahead = ab
        s = ab.sta
    if spans[-1].ahead.sta > al.ahead - 100.0:
        return None
    return spans


def make_bent(rng, g, kind, sta, sk, back_bent):
    """A bent line of the given type meant to cross the survey line near `sta`."""
    b = Bent()
    b.type = kind
    b.card_skew = sk
    b.card_norm = 0.0
    skew_rad = dms_rad(*sk)
    if kind == "SKEW":
        x, y, th = g.eval(sta)
        b.card_sta = sta
        b.x, b.y, b.phi, b.sta = x, y, th + skew_rad, sta
        return b
    if kind == "PSTA":
        ref = r2(sta - rng.uniform(5.0, 40.0))
        xr, yr, thr = g.eval(ref)
        x, y, _ = g.eval(sta)
        b.card_sta, b.card_norm = ref, sta
        b.x, b.y, b.phi, b.sta = x, y, thr + skew_rad, sta
        return b
    if kind == "PARL":
        # parallel to a skew line at a reference station, a normal distance ahead
        if back_bent is not None and rng.random() < 0.6 and back_bent.type != "SAME":
            ref = r2(back_bent.sta)
            ref_skew_rad = back_bent.phi - g.eval(ref)[2]
            sk = dms(ref_skew_rad / DEG2RAD)
            skew_rad = dms_rad(*sk)
        else:
            ref = r2(sta - rng.uniform(10.0, 50.0))
        xr, yr, thr = g.eval(ref)
        phi = thr + skew_rad
        dist = r2((sta - ref) * math.cos(skew_rad))
        if dist == 0:
            return None
        nx, ny = math.sin(phi), -math.cos(phi)   # unit normal, toward greater stations
        x, y = xr + dist * nx, yr + dist * ny
        cross = g.crossing_station(x, y, phi)
        if cross is None or cross <= ref:
            return None
        b.card_sta, b.card_skew, b.card_norm = ref, sk, dist
        b.x, b.y, b.phi, b.sta = x, y, phi, cross
        return b
    if kind == "PREV":
        phi = back_bent.phi
        b.card_skew = dms(rng.choice([0.0, 0.0, (back_bent.phi - g.eval(back_bent.sta)[2]) / DEG2RAD]))
        if rng.random() < 0.5:
            x, y, _ = g.eval(sta)
            b.card_sta = sta
            b.x, b.y, b.phi, b.sta = x, y, phi, sta
            return b
        th = g.eval(back_bent.sta)[2]
        dist = r2((sta - back_bent.sta) * math.cos(phi - th))
        nx, ny = math.sin(phi), -math.cos(phi)
        x, y = back_bent.x + dist * nx, back_bent.y + dist * ny
        cross = g.crossing_station(x, y, phi)
        if cross is None or cross <= back_bent.sta:
            return None
        b.card_sta = 0.0
        b.card_norm = dist
        b.x, b.y, b.phi, b.sta = x, y, phi, cross
        return b
    raise AssertionError(kind)


def plan_profile(rng, al):
    pr = Record()
    back, ahead = al.back, al.ahead
    pr.pviz = r2(back - rng.choice([0.0, 0.0, 0.0, 25.0, 50.0, 100.0]))
    pr.elev = r2(rng.uniform(80.0, 2800.0))
    grade = lambda: round(rng.uniform(-5.0, 5.0), rng.choice([1, 2, 3]))
    pr.g = [grade(), grade(), grade()]
    total = ahead - pr.pviz
    nvc = pick_weighted(rng, [(0, 1), (1, 4), (2, 5)])
    pr.pvi1 = pr.pvi2 = 0.0
    pr.lvc1 = pr.lvc2 = 0.0
    if nvc == 1:
        pr.pvi1 = r2(pr.pviz + rng.uniform(0.3, 0.7) * total)
        room = 2.0 * min(pr.pvi1 - pr.pviz, ahead - pr.pvi1) - 20.0
        pr.lvc1 = float(max(20, int(rng.uniform(0.3, 1.0) * min(room, 800.0) / 10) * 10))
    elif nvc == 2:
        pr.pvi1 = r2(pr.pviz + rng.uniform(0.2, 0.4) * total)
        pr.pvi2 = r2(pr.pviz + rng.uniform(0.6, 0.8) * total)
        gap = pr.pvi2 - pr.pvi1
        room1 = min(2.0 * (pr.pvi1 - pr.pviz), gap) - 20.0
        room2 = min(2.0 * (ahead - pr.pvi2), gap) - 20.0
        pr.lvc1 = float(max(20, int(rng.uniform(0.3, 1.0) * min(room1, 600.0) / 10) * 10))
        pr.lvc2 = float(max(20, int(rng.uniform(0.3, 1.0) * min(room2, 600.0) / 10) * 10))
    if nvc < 2 and rng.random() < 0.5:
        pr.g[2] = 0.0
    if nvc == 0:
        pr.g[1] = 0.0
    return pr


def plan_crown(rng, p, al):
    cr = Record()
    cr.kind = pick_weighted(rng, [("LVL", 1), ("PAR", 2), ("CONS", 3), ("TABLE", 6)])
    wl, wr = p.wl, p.wr
    cr.code = {"LVL": "LVL", "PAR": "PAR"}.get(cr.kind, rng.choice(["LAN", "LAN", "LN2", "   "]))
    cr.values = [0.0] * 10
    cr.rows = []
    if cr.kind == "LVL":
        return cr
    if cr.kind == "PAR":
        half = r2(max(wl, wr) + rng.choice([0.0, 1.0, 2.0]))
        crown = rng.choice([0.0, 0.0, r2(rng.uniform(-4.0, 4.0))])
        dist = r2(half - rng.choice([0.0, 1.0, 2.0, 4.0]))
        drop = r2(rng.uniform(2.5, 6.5))
        cr.values = [0.0, rng.choice([half, -half]), crown, dist, drop, 0.0, 0.0, 0.0, 0.0, 0.0]
        return cr
    crown = 0.0 if rng.random() < 0.7 else r2(rng.uniform(-6.0, 6.0))
    two_groups = rng.random() < 0.7
    if two_groups:
        e1, e4 = -wr, crown
        e5, e8 = crown, wl
        inner = sorted(r2(rng.uniform(e1, e4)) for _ in range(2))
        outer = sorted(r2(rng.uniform(e5, e8)) for _ in range(2))
        if rng.random() < 0.5:  # shoulder, lane, zero-width lane
            inner = [r2(e1 + rng.uniform(2.0, 10.0)), e4]
            outer = [e5, r2(e8 - rng.uniform(2.0, 10.0))]
        piv_in = crown if rng.random() < 0.8 else r2(rng.uniform(e1, e4))
        piv_out = crown if rng.random() < 0.8 else r2(rng.uniform(e5, e8))
        cr.values = [e1, inner[0], piv_in, inner[1], e4, e5, outer[0], piv_out, outer[1], e8]
    else:
        e1, e4 = -wr, wl
        mid = sorted(r2(rng.uniform(e1, e4)) for _ in range(2))
        piv = crown if rng.random() < 0.7 else r2(rng.uniform(e1, e4))
        cr.values = [e1, mid[0], piv, mid[1], e4, 0.0, 0.0, 0.0, 0.0, 0.0]
    cr.two_groups = two_groups
    normal = rng.choice([0.24, 0.24, 0.18, 0.25, 0.3])
    full = round(rng.uniform(0.36, 0.96), 2)

    def state(level):
        """Lane slopes (inches per foot) from normal crown (0) to full superelevation (1).

        The inside lanes rise toward the crown; the outside lanes lose their
        adverse crown and turn up with them."""
        inside = round(normal + level * (full - normal), 2)
        if not two_groups:
            return [inside] * 3 + [0.0] * 3
        outside = round(-normal + level * (full + normal), 2)
        return [inside] * 3 + [outside] * 3

    if cr.kind == "CONS":
        cr.rows = [("CONS", 0.0, state(rng.choice([0.0, 0.0, 1.0, 0.5])))]
        return cr
    nrows = rng.randint(2, 10)
    inner_sta = sorted({r2(rng.uniform(al.back + 1.0, al.ahead - 1.0)) for _ in range(nrows - 2)})
    stations = [al.back] + inner_sta + [al.ahead]
    # run-in, full superelevation through the middle, run-out
    start, ramp = rng.uniform(0.0, 0.25), rng.uniform(0.1, 0.3)
    rows = []
    for i, st in enumerate(stations):
        word = "STAR" if i == 0 else ("FINI" if i == len(stations) - 1 else "    ")
        f = (st - al.back) / (al.ahead - al.back)
        level = max(0.0, min(1.0, (min(f, 1.0 - f) - start) / ramp))
        slopes = state(level)
        if rng.random() < 0.15:  # a shoulder lane sloped on its own
            slopes[0] = round(slopes[0] + rng.choice([-0.06, 0.06]), 2)
        rows.append((word, st, slopes))
    cr.rows = rows
    return cr


# --------------------------------------------------------------------------
# Longitudinal lines


class Line(Record):
    """A longitudinal line: card values and nominal offset."""


STRAIGHT_TYPES = ("CRD", "COR", "STP", "PAR", "PIA", "PIB")


def build_lines(rng, p, al, lo, hi):
    """A set of 10 to 30 lines across the deck, valid over stations lo to hi."""
    g = al.geo
    n = rng.randint(10, 30)
    edge_r = r2(-p.wr - rng.choice([0.0, 0.5, 1.0, 1.5]))
    edge_l = r2(p.wl + rng.choice([0.0, 0.5, 1.0, 1.5]))
    step = (edge_l - edge_r) / (n - 1)
    offsets = [edge_r] + [r2(edge_r + i * step + rng.uniform(-0.2, 0.2) * step) for i in range(1, n - 1)] + [edge_l]
    if rng.random() < 0.5:
        offsets.reverse()
    mid = r2(0.5 * (lo + hi))
    mid_seg = g.seg_of(mid)[0]
    lines = []
    girder_no = 0
    for idx, off in enumerate(offsets):
        ln = Line()
        ln.no = idx + 1
        ln.off = off
        ln.ref = 0
        ln.f = [0.0, 0.0, 0.0, 0.0]
        # a skipped first line would measure the next line's DT TO PP to an older span
        ln.skip = 1 if idx > 0 and rng.random() < 0.03 else 0
        is_edge = idx in (0, n - 1)
        bases = [l for l in lines if l.ref == 0]
        straight_bases = [l for l in bases if l.type in ("CRD", "COR", "STP")]
        pia_bases = [l for l in bases if l.type in ("CRD", "STP")]
        if is_edge:
            choices = [("ARC", 3), ("CRD", 2), ("COS", 2), ("STP", 2), ("COR", 2), ("CTP", 2)]
        else:
            choices = [("CRD", 4), ("ARC", 4), ("COR", 0.5), ("STP", 0.5), ("CTP", 0.5), ("COS", 0.5)]
            if bases:
                choices.append(("RLG", 4))
            if straight_bases:
                choices.append(("PAR", 2))
            if pia_bases:
                choices += [("PIA", 1), ("PIB", 1)]
        kind = pick_weighted(rng, choices)
        if not set_line(rng, g, ln, kind, off, lo, hi, mid, mid_seg, bases, straight_bases, pia_bases):
            set_line(rng, g, ln, rng.choice(["CRD", "ARC"]), off, lo, hi, mid, mid_seg, [], [], [])
        if is_edge:
            side = "LT" if off > 0 else "RT"
            ln.remarks = rng.choice([f"EDGE OF DECK {side}", f"FACE OF RAIL {side}", f"BARRIER {side}",
                                     f"EDGE OF SLAB {side}"])
        elif abs(off) < 0.01:
            ln.remarks = "CL ROADWAY"
        else:
            girder_no += 1
            ln.remarks = rng.choice([f"GIRDER {girder_no}", f"BEAM {girder_no}", f"GIRDER {chr(64 + min(girder_no, 26))}",
                                     f"STRINGER {girder_no}"])
        if ln.type in ("RLG", "PAR", "PIA", "PIB"):
            ln.remarks += f" {ln.type} {ln.ref}"
        lines.append(ln)
    return lines


def set_line(rng, g, ln, kind, off, lo, hi, mid, mid_seg, bases, straight_bases, pia_bases):
    ln.type = kind
    ln.ref = 0
    if kind in ("CRD", "ARC"):
        ln.f = [off, 0.0, 0.0, 0.0]
        return True
    if kind == "STP":
        tr = 0.0 if rng.random() < 0.4 else round(rng.choice([-1, 1]) * rng.uniform(0.3, 2.0), 2)
        x, y, th = g.eval(mid)
        qx, qy = x + off * math.cos(th), y + off * math.sin(th)
        phi = th - HALFPI + math.atan(tr / 100.0)
        drift = g.line_drift(lo, hi, g.straight_offset(qx, qy, phi), off)
        if drift > LINE_DRIFT_FT:
            return False
        ln.f = [off, mid, tr, 0.0]
        return True
    if kind == "COR":
        s1, s2 = r2(lo - rng.uniform(0.0, 30.0)), r2(hi + rng.uniform(0.0, 30.0))
        o1 = off
        o2 = off if rng.random() < 0.6 else r2(off + rng.uniform(-2.0, 2.0))
        x1, y1 = g.offset_point(s1, o1)
        x2, y2 = g.offset_point(s2, o2)
        if rng.random() < 0.3:  # given from the ahead point back
            x1, y1, x2, y2 = x2, y2, x1, y1
        vals = [float(fnum(v, 10, 4)) for v in (x1, y1, x2, y2)]
        _, phi = direction_of(vals[0], vals[1], vals[2], vals[3])
        drift = g.line_drift(lo, hi, g.straight_offset(vals[0], vals[1], phi), off)
        if drift > LINE_DRIFT_FT + abs(o2 - o1):
            return False
        ln.f = vals
        return True
    if kind == "CTP":
        seg = g.segs[mid_seg]
        if not seg.curve or g.seg_of(lo - 30.0)[0] != mid_seg or g.seg_of(hi + 30.0)[0] != mid_seg:
            return False
        tr = round(rng.choice([-1, 1]) * rng.uniform(0.3, 2.5), 2)
        ln.f = [off, mid, tr, 0.0]
        return True
    if kind == "COS":
        seg = g.segs[mid_seg]
        if seg.curve:
            r = r2((seg.radius + off) * (1.0 + rng.uniform(-0.02, 0.02)))
        else:
            r = r2(rng.uniform(4000.0, 16000.0))
        x, y, th = g.eval(mid)
        cx, cy = x + (off - r) * math.cos(th), y + (off - r) * math.sin(th)
        drift = g.line_drift(lo, hi, g.circle_offset(cx, cy, r, off), off)
        if drift > LINE_DRIFT_FT:
            return False
        ln.f = [off, mid, r, 0.0]
        return True
    if kind == "RLG":
        near = sorted(bases, key=lambda l: abs(l.off - off))
        r = near[0] if rng.random() < 0.6 else rng.choice(bases)
    elif kind == "PAR":
        r = rng.choice(straight_bases)
    elif kind in ("PIA", "PIB"):
        r = rng.choice(pia_bases)
    else:
        raise AssertionError(kind)
    ln.ref = r.no
    ln.f = [r2(off - r.off), 0.0, 0.0, 0.0]
    if ln.f[0] == 0.0 and kind != "RLG":
        ln.f[0] = 0.5
    return True


# --------------------------------------------------------------------------
# T-lines


def span_tlines(rng, p, al, span, lines, rule):
    g = al.geo
    bb, ab = span.back, span.ahead
    L = ab.sta - bb.sta
    dmin = min(l.off for l in lines) - 2.0
    dmax = max(l.off for l in lines) + 2.0
    straight = [l for l in lines if l.type in STRAIGHT_TYPES]
    by_off = sorted(lines, key=lambda l: l.off)
    count = rng.randint(10, 20)
    out = []
    for i in range(count):
        kind = pick_weighted(rng, [("CONS", 6), ("SKEW", 4), ("PARLNORM", 3), ("PARLDIST", 2),
                                   ("ANGL", 2 if straight else 0), ("PTPT", 2), ("PTPTCOOR", 1)])
        # a line square to one girder is kept near midspan, where it still crosses
        # every girder between the two (possibly skewed) bents
        t = round(rng.uniform(0.3, 0.7) if kind == "ANGL" else rng.uniform(0.08, 0.92), 3)
        sta_t = bb.sta + t * L
        skew_t = bb.skew + t * (ab.skew - bb.skew)
        tl = make_tline(rng, g, kind, t, L, sta_t, skew_t, bb, ab, lines, straight, by_off, dmin, dmax)
        if tl is None:
            tl = make_tline(rng, g, "CONS", t, L, sta_t, skew_t, bb, ab, lines, straight, by_off, dmin, dmax)
        tl.no = i + 1
        tl.c = rule if tl.line in ("SKEW", "ANGL", "PARL", "PTPT") else 0
        tl.skips = []
        if rng.random() < 0.05:
            tl.skips = [rng.randint(1, len(lines))]
        out.append(tl)
    return out


class TLine(Record):
    """A T-line card's values."""


def value_for(word, letter, t, L):
    if word == "PROP":
        return round(t if letter == "B" else t - 1.0, 3)
    return r2(t * L if letter == "B" else -(1.0 - t) * L)


def make_tline(rng, g, kind, t, L, sta_t, skew_t, bb, ab, lines, straight, by_off, dmin, dmax):
    tl = TLine()
    tl.b1 = tl.b2 = " "
    tl.s = tl.a = 0.0
    tl.rl1 = tl.rl2 = 0
    tl.angle = None
    tl.cont = None
    x, y, th = g.eval(sta_t)
    if kind == "CONS":
        tl.line, tl.code = "CONS", rng.choice(["PROP", "PROP", "DIST"])
        tl.b1 = rng.choice(["B", "B", "A"])
        tl.s = value_for(tl.code, tl.b1, t, L)
        tl.remarks = rng.choice(["DIAPHRAGM", f"{t:.2f} SPAN", "MIDSPAN" if abs(t - 0.5) < 0.05 else "CROSS FRAME",
                                 "SPLICE", "DRAIN"])
        return tl
    if kind == "SKEW":
        sk = dms(skew_t / DEG2RAD)
        sta = r2(sta_t)
        x, y, th = g.eval(sta)
        phi = th + dms_rad(*sk)
        if not g.transverse_ok(x, y, phi, dmin, dmax):
            return None
        tl.line, tl.code = "SKEW", rng.choice(["    ", "    ", "STA "])
        tl.s = sta
        tl.angle = skew_code(*sk)
        tl.remarks = rng.choice(["DIAPHRAGM", "CROSS FRAME", "SKEW LINE", "JOINT"])
        return tl
    if kind == "PARLNORM":
        tl.line, tl.code = "PARL", "NORM"
        tl.b1 = rng.choice(["B", "A"])
        bent = bb if tl.b1 == "B" else ab
        thb = g.eval(bent.sta)[2]
        dist = (t * L if tl.b1 == "B" else -(1.0 - t) * L) * math.cos(bent.phi - thb)
        tl.s = r2(dist)
        if tl.s == 0:
            return None
        nx, ny = math.sin(bent.phi), -math.cos(bent.phi)
        if not g.transverse_ok(bent.x + tl.s * nx, bent.y + tl.s * ny, bent.phi, dmin, dmax):
            return None
        tl.remarks = rng.choice(["DIAPHRAGM", "NORMAL LINE", "CROSS FRAME"])
        return tl
    if kind == "PARLDIST":
        tl.line, tl.code = "PARL", rng.choice(["DIST", "PROP"])
        tl.b1 = rng.choice(["B", "A"])
        bent = bb if tl.b1 == "B" else ab
        rl = rng.choice(lines)
        tl.rl1 = rl.no
        tl.s = value_for(tl.code, tl.b1, t, L)
        if not g.transverse_ok(x + rl.off * math.cos(th), y + rl.off * math.sin(th), bent.phi, dmin, dmax):
            return None
        tl.remarks = rng.choice(["DIAPHRAGM", "PARALLEL LINE", "CROSS FRAME"])
        return tl
    if kind == "ANGL":
        rl = rng.choice(straight)
        tl.line, tl.code = "ANGL", rng.choice(["DIST", "PROP"])
        tl.b1 = rng.choice(["B", "A"])
        tl.rl1 = rl.no
        tl.s = value_for(tl.code, tl.b1, t, L)
        ang = 90.0 + rng.choice([0.0, 0.0, rng.uniform(-8.0, 8.0)])
        if rng.random() < 0.3 and ang < 99.0:
            ang = -ang
        sk = dms(ang)
        tl.angle = skew_code(*sk)
        # the line direction is roughly the direction of travel turned by the angle
        phi = th - HALFPI + dms_rad(*sk)
        if not g.transverse_ok(x + rl.off * math.cos(th), y + rl.off * math.sin(th), phi, dmin, dmax):
            return None
        tl.remarks = rng.choice(["SQUARE TO GDR", "ANGLE LINE", "DIAPHRAGM"])
        return tl
    if kind == "PTPT":
        lo_lines = by_off[:max(1, len(by_off) // 3)]
        hi_lines = by_off[-max(1, len(by_off) // 3):]
        ra, rb = rng.choice(lo_lines), rng.choice(hi_lines)
        if rb.off - ra.off < 10.0:
            return None
        if rng.random() < 0.5:
            ra, rb = rb, ra
        tl.line, tl.code = "PTPT", rng.choice(["PROP", "PROP", "DIST"])
        tl.b1 = rng.choice(["B", "A"])
        tl.b2 = tl.b1
        tl.rl1, tl.rl2 = ra.no, rb.no
        tl.s = value_for(tl.code, tl.b1, t, L)
        tl.a = tl.s
        phi = th + skew_t
        if not g.transverse_ok(x + ra.off * math.cos(th), y + ra.off * math.sin(th), phi, dmin, dmax):
            return None
        tl.remarks = rng.choice(["POINT TO POINT", "MIDSPAN", "DIAPHRAGM"])
        return tl
    if kind == "PTPTCOOR":
        phi = th + skew_t
        o1, o2 = dmin - 3.0, dmax + 3.0
        if rng.random() < 0.5:
            o1, o2 = o2, o1
        p1 = (x + o1 * math.cos(phi), y + o1 * math.sin(phi))
        p2 = (x + o2 * math.cos(phi), y + o2 * math.sin(phi))
        try:
            xs1, ys1 = fnum(p1[0], 10, 4), fnum(p1[1], 8, 4)
            xs2, ys2 = fnum(p2[0], 10, 4), fnum(p2[1], 8, 4)
        except ValueError:
            return None
        _, psi = direction_of(float(xs1), float(ys1), float(xs2), float(ys2))
        if not g.transverse_ok(float(xs1), float(ys1), psi, dmin, dmax):
            return None
        tl.line, tl.code = "PTPT", "COOR"
        tl.s, tl.a = float(xs1), float(ys1)
        tl.s_text, tl.a_text = xs1, ys1
        tl.cont = (xs2, ys2)
        tl.remarks = rng.choice(["SURVEYED LINE", "CL DIAPHRAGM", "COORD LINE"])
        return tl
    raise AssertionError(kind)


# --------------------------------------------------------------------------
# Cards


def title_cards(rng, pno, route, crossing, nspans, curvy):
    kinds = ["CONTINUOUS GIRDERS", "PRESTRESSED BEAMS", "STEEL PLATE GIRDERS", "BOX GIRDERS", "SLAB SPANS"]
    text = f"{route} OVER {crossing} - {nspans} SPAN {rng.choice(kinds)}"
    if curvy:
        text += " ON CURVE"
    cards = []
    c = Card("*").put(2, 3, "B02", False).put(5, 4, f"{pno % 10000:04d}", False)
    if rng.random() < 0.1:
        c.put(9, 68, text[:68], False).put(77, 4, "CONT", False)
        cards.append(c.text())
        cont = Card("*").put(2, 79, f"   GENERATED BENCHMARK DECK - DESIGN CHECK {rng.randint(1, 999):03d}", False)
        cards.append(cont.text())
    else:
        c.put(9, 68, text[:68], False)
        cards.append(c.text())
    return cards


def alignment_cards(al, pr, cr):
    cards = []
    c = Card("1")
    c.put(2, 10, fnum(al.back, 10, 2)).put(12, 10, fnum(al.ahead, 10, 2)).put(22, 10, fnum(al.ref_sta, 10, 2))
    sign, d, m, s10 = al.ref
    c.put(32, 3, str(sign * d)).put(35, 2, str(m)).put(37, 4, fnum(s10 / 10.0, 4, 1))
    if al.ref_dist:
        c.put(41, 10, fnum(al.ref_dist, 10, 2))
    cards.append(c.text())
    c = Card("2")
    if al.config not in ("tangent",):
        for (col_d, col_m, col_s), cv in zip(((2, 4, 6), (20, 22, 24), (38, 40, 42)), al.curves):
            _, d, m, s10 = cv
            c.put(col_d, 2, str(d)).put(col_m, 2, str(m)).put(col_s, 4, fnum(s10 / 10.0, 4, 1))
    if al.pc or al.pt:
        c.put(10, 10, fnum(al.pc, 10, 2)).put(28, 10, fnum(al.pt, 10, 2))
    cards.append(c.text())
    c = Card("3").put(2, 10, fnum(pr.pviz, 10, 2))
    if pr.lvc1:
        c.put(12, 10, fnum(pr.pvi1, 10, 2))
    if pr.lvc2:
        c.put(22, 10, fnum(pr.pvi2, 10, 2))
    cards.append(c.text())
    c = Card("4").put(2, 8, fnum(pr.elev, 8, 2)).put(10, 9, fnum(pr.g[0], 9, 3))
    if pr.lvc1:
        c.put(19, 7, fnum(pr.lvc1, 7, 1)).put(26, 9, fnum(pr.g[1], 9, 3))
        if pr.lvc2:
            c.put(35, 7, fnum(pr.lvc2, 7, 1)).put(42, 9, fnum(pr.g[2], 9, 3))
    cards.append(c.text())
    c = Card("5").put(2, 3, cr.code, False)
    if cr.kind != "LVL":
        cols = [(5, 8), (13, 8), (21, 8), (29, 8), (37, 8), (45, 7), (52, 7), (59, 7), (66, 7), (73, 7)]
        last = 5 if (cr.kind == "PAR" or not getattr(cr, "two_groups", False)) else 10
        for (col, w), v in list(zip(cols, cr.values))[:last]:
            c.put(col, w, fnum(v, w, 2))
    cards.append(c.text())
    for word, sta, slopes in cr.rows:
        c = Card("6").put(2, 4, word, False)
        if word != "CONS":
            c.put(7, 10, fnum(sta, 10, 2))
        for j, v in enumerate(slopes):
            c.put(17 + 6 * j, 6, fnum(v, 6, 2))
        cards.append(c.text())
    return cards


def line_cards(lines):
    cards = []
    for ln in lines:
        c = Card("7").put(2, 2, str(ln.no)).put(4, 3, ln.type, False)
        if ln.ref:
            c.put(7, 2, str(ln.ref))
        f = ln.f
        c.put(9, 10, fnum(f[0], 10, 4))
        if ln.type in ("STP", "CTP", "COS", "COR"):
            c.put(19, 10, fnum(f[1], 10, 4)).put(29, 10, fnum(f[2], 10, 4))
        if ln.type == "COR":
            c.put(39, 10, fnum(f[3], 10, 4))
        if ln.skip:
            c.put(49, 1, "1")
        c.put(50, 31, ln.remarks[:31], False)
        cards.append(c.text())
    cards.append(Card("7").put(2, 2, str(len(lines) + 1)).put(4, 3, "END", False).text())
    return cards


def bent_card(letter, no, bent, rule, remarks, skips):
    c = Card(letter)
    if rule:
        c.put(2, 1, str(rule))
    c.put(3, 2, no).put(5, 4, bent.type, False)
    if bent.type != "SAME":
        if bent.card_sta:
            c.put(9, 10, fnum(bent.card_sta, 10, 2))
        if bent.card_skew is not None:
            c.put(19, 8, str(skew_code(*bent.card_skew)))
        if bent.card_norm:
            c.put(27, 10, fnum(bent.card_norm, 10, 2))
    c.put(37, 14, remarks[:14], False)
    for n in skips:
        c.put(50 + n, 1, "1")
    return c.text()


def tline_cards(tl):
    c = Card("T").put(2, 2, str(tl.no)).put(4, 4, tl.line, False).put(8, 4, tl.code, False)
    c.put(12, 1, tl.b1)
    if tl.cont is not None:
        c.put(13, 10, tl.s_text).put(25, 8, tl.a_text)
    else:
        c.put(13, 10, fnum(tl.s, 10, 4))
        if tl.angle is not None:
            c.put(25, 8, str(tl.angle))
        elif tl.line == "PTPT":
            c.put(25, 8, fnum(tl.a, 8, 4))
    if tl.rl1:
        c.put(23, 2, str(tl.rl1))
    c.put(33, 1, tl.b2)
    if tl.rl2:
        c.put(34, 2, str(tl.rl2))
    if tl.c:
        c.put(36, 1, str(tl.c))
    c.put(37, 14, tl.remarks[:14], False)
    for n in tl.skips:
        c.put(50 + n, 1, "1")
    cards = [c.text()]
    if tl.cont is not None:
        cards.append(Card("T").put(2, 2, str(tl.no)).put(4, 4, "PTPT", False)
                     .put(13, 10, tl.cont[0]).put(25, 8, tl.cont[1]).text())
    return cards


def header_card(key, span_id, count, last, title, repeat):
    c = Card("8").put(2, 4, key, False).put(7, 2, span_id, False).put(9, 3, str(count))
    if last:
        c.put(13, 4, "LAST", False)
    c.put(18, 56, title[:56], False)
    if repeat:
        c.put(74, 3, "YES", False)
    return c.text()


def coor_cards(rng, al, p, count):
    g = al.geo
    cards = []
    for i in range(count):
        sta = r2(rng.uniform(al.back + 20.0, al.ahead - 20.0))
        off = r2(rng.uniform(-p.wr - 8.0, p.wl + 8.0))
        x, y = g.offset_point(sta, off)
        xs, ys = fnum(x, 10, 4), fnum(y, 10, 4)
        loc = g.locate(float(xs), float(ys))
        if loc is None or loc[3] != 0:
            continue
        label = rng.choice(["P", "CHK", "BM", "CP", "PT"]) + str(i + 1)
        rem = f"{'LT' if off >= 0 else 'RT'} {abs(off):.1f} AT {int(sta) // 100}+{sta % 100:05.2f}"
        c = Card("C").put(3, 2, str(i + 1)).put(5, 4, label[:4], False)
        c.put(9, 10, xs).put(19, 10, ys).put(29, 20, rem[:20], False)
        cards.append(c.text())
    return cards


def gen_problem(rng, pno):
    for attempt in range(40):
        p = plan_bridge(rng)
        al = plan_alignment(rng, p, attempt)
        spans = build_bents(rng, p, al)
        if spans is not None:
            break
    else:
        raise RuntimeError("no clean layout found")
    pr = plan_profile(rng, al)
    cr = plan_crown(rng, p, al)
    route, crossing = rng.choice(ROUTES), rng.choice(CROSSINGS)
    cards = title_cards(rng, pno, route, crossing, p.nspans, al.config != "tangent")
    cards += alignment_cards(al, pr, cr)

    # Line sets: usually one for the whole bridge, sometimes a new set part way.
    split = None
    if p.nspans >= 3 and rng.random() < 0.15:
        split = rng.randint(1, p.nspans - 1)
    groups = [(0, p.nspans)] if split is None else [(0, split), (split, p.nspans)]
    ext = 25.0 + max(p.wl, p.wr) * math.tan((MAX_SKEW_DEG + 3) * DEG2RAD)
    line_sets = []
    for a, b in groups:
        lo, hi = spans[a].back.sta - ext, spans[b - 1].ahead.sta + ext
        line_sets.append(build_lines(rng, p, al, lo, hi))
    rule_back = [rng.choice([0, 0, 1]) for _ in spans]
    rule_ahead = [rng.choice([0, 0, 1]) for _ in spans]
    tl_rule = rng.choice([0, 0, 1])

    # Order of the span headers, with coordinate requests between or after spans.
    coor_after, coor_pts = None, []
    if rng.random() < 0.6:
        coor_pts = coor_cards(rng, al, p, rng.randint(2, 8))
        if coor_pts:
            coor_after = rng.randint(0, p.nspans - 1)
    cards += line_cards(line_sets[0])
    bent_no = rng.choice([1, 1, 1, 10])
    for i, span in enumerate(spans):
        set_idx = 0 if split is None or i < split else 1
        lines = line_sets[set_idx]
        last = i == p.nspans - 1 and coor_after != i
        repeat = split is not None and i == split - 1
        tlines = span_tlines(rng, p, al, span, lines, tl_rule)
        title = f"{crossing} - {rng.choice(SPAN_WORDS)} {i + 1}  {'ABUT 1' if i == 0 else 'PIER ' + str(i)} TO " \
                f"{'ABUT 2' if i == p.nspans - 1 else 'PIER ' + str(i + 1)}"
        cards.append(header_card("SPAN", f"{i + 1:02d}", len(tlines), last, title, repeat))
        back_name = "ABUT 1 BRG" if i == 0 else f"PIER {i}"
        ahead_name = "ABUT 2 BRG" if i == p.nspans - 1 else f"PIER {i + 1}"
        rb = rule_ahead[i - 1] if (i > 0 and span.back.type == "SAME") else rule_back[i]
        skips = [rng.randint(1, len(lines))] if rng.random() < 0.05 else []
        cards.append(bent_card("B", f"{bent_no + i:2d}", span.back, rb, back_name, skips))
        skips = [rng.randint(1, len(lines))] if rng.random() < 0.05 else []
        cards.append(bent_card("A", f"{bent_no + i + 1:2d}", span.ahead, rule_ahead[i], ahead_name, skips))
        for tl in tlines:
            cards += tline_cards(tl)
        if repeat:
            cards += line_cards(line_sets[1])
        if coor_after == i:
            cards.append(header_card("COOR", f"{i + 1:02d}", len(coor_pts), i == p.nspans - 1,
                                     f"{route} CHECK POINTS", False))
            cards += coor_pts
    return cards


def main(argv=None):
    ap = argparse.ArgumentParser(description="Write a deterministic benchmark card deck for deckgeom.")
    ap.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    ap.add_argument("--problems", type=int, default=10, help="number of problems (default 10)")
    ap.add_argument("--out", help="output card file (default standard output)")
    args = ap.parse_args(argv)
    if args.problems < 0:
        ap.error("--problems must not be negative")
    rng = random.Random(args.seed)
    out = []
    for i in range(args.problems):
        out.extend(gen_problem(rng, i + 1))
    out.append("9")
    text = "\n".join(out) + "\n"
    if args.out:
        with open(args.out, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
