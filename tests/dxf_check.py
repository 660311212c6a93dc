#!/usr/bin/python3
"""Reads a drawing written by `deckgeom --dxf` with ezdxf, an independent DXF
reader, and checks it against the CSV output of the same run:

  - the drawing is DXF R12 and ezdxf's audit finds nothing to mend;
  - its layers are the documented ones, and every entity is on one of them;
  - the model space holds one INSERT of each block, at the origin;
  - every point with a plan position is a POINT at the printed X, Y and
    elevation, in the order of the CSV rows, with a label beside it; a
    point two spans share (one number in the CSV's point column) is one
    POINT;
  - where the run has several spans, each T-line label names its span;
  - a longitudinal line that keeps to a circular curve of the survey line is
    drawn in chords that stray from its circle by at most 0.01 ft;
  - the header's extents ($EXTMIN, $EXTMAX) hold everything drawn, and the
    active viewport is centred on them and shows them whole, so that the
    drawing opens on the bridge;
  - with --incomplete, an INCOMPLETE mark is there.

Prints what is wrong and exits 1; exits 0 when all holds.
usage: dxf_check.py DRAWING.dxf POINTS.csv [--incomplete] [-v]
(-v also says how many points and lines on the curve were checked)
"""
import csv
import math
import re
import sys

import ezdxf
import ezdxf.bbox

LAYERS = ["0", "DG-SURVEY"] + ["DG-LINE-" + t for t in
          ("CRD", "ARC", "RLG", "PAR", "PIA", "PIB", "COR", "STP", "CTP", "COS")] + [
          "DG-LINE", "DG-BENT", "DG-TLINE", "DG-POINT", "DG-COORD-POINT", "DG-LABEL", "DG-INCOMPLETE"]
CHORD_ERROR_FT = 0.01
# ezdxf 0.18 reports each SEQEND of a POLYLINE inside a block of an R12 file
# as owned by nothing and "mends" it, also in an R12 file ezdxf wrote itself;
# that report, and only while ezdxf still makes it of its own file, is no
# fault of the drawing.
SEQEND_QUIRK = re.compile(r"Deleted SEQEND\(#\w+\) entity with invalid owner handle #None\.")

problems = []


def fail(message):
    problems.append(message)


def ezdxf_reports_the_seqend_quirk():
    import io
    own = ezdxf.new("R12")
    own.blocks.new("B").add_polyline3d([(0, 0, 0), (1, 1, 1)])
    own.modelspace().add_blockref("B", (0, 0))
    stream = io.StringIO()
    own.write(stream)
    stream.seek(0)
    audit = ezdxf.read(stream).audit()
    return any(SEQEND_QUIRK.fullmatch(f.message) for f in audit.fixes)


def check_view(doc, drawn):
    """The header's extents hold all drawn; the active view shows them whole."""
    lo, hi = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if lo is None or hi is None:
        fail("the header has no $EXTMIN or $EXTMAX")
        return
    if not drawn:
        return
    for axis in range(3):
        least = min(p[axis] for p in drawn)
        most = max(p[axis] for p in drawn)
        if least < lo[axis] - 1e-9 or most > hi[axis] + 1e-9:
            fail(f"axis {'XYZ'[axis]}: drawn from {least} to {most}, outside the extents {lo[axis]} to {hi[axis]}")
    views = doc.viewports.get("*ACTIVE")
    if not views:
        fail("no *ACTIVE viewport")
        return
    view = views[0]
    cx, cy = view.dxf.center[0], view.dxf.center[1]
    if abs(cx - (lo[0] + hi[0]) / 2) > 1e-6 or abs(cy - (lo[1] + hi[1]) / 2) > 1e-6:
        fail(f"the view's centre ({cx}, {cy}) is not the middle of the extents {lo} {hi}")
    height, aspect = view.dxf.height, view.dxf.aspect_ratio
    needed = max(hi[1] - lo[1], (hi[0] - lo[0]) / aspect)
    if not needed <= height <= 1.2 * needed + 1e-6:
        fail(f"the view {height} ft high does not show extents {lo} {hi} whole and close (needs {needed})")


def main():
    path, csv_path = sys.argv[1], sys.argv[2]
    incomplete = "--incomplete" in sys.argv[3:]
    with open(path, "rb") as f:
        if not f.read().endswith(b"  0\nEOF\n"):
            fail("the drawing does not end with the EOF group")
    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1009":
        fail(f"version {doc.dxfversion}, not AC1009 (R12)")
    audit = doc.audit()
    quirk = ezdxf_reports_the_seqend_quirk()
    for e in audit.errors:
        fail("audit error: " + e.message)
    for e in audit.fixes:
        if not (quirk and SEQEND_QUIRK.fullmatch(e.message)):
            fail("audit mended: " + e.message)

    # ezdxf adds a "Defpoints" layer of its own when it loads a drawing.
    layers = [layer.dxf.name for layer in doc.layers if layer.dxf.name != "Defpoints"]
    if layers != LAYERS:
        fail(f"layers {layers}, not {LAYERS}")

    inserted = []
    for e in doc.modelspace():
        if e.dxftype() != "INSERT" or e.dxf.layer != "0" or tuple(e.dxf.insert) != (0, 0, 0):
            fail(f"model space holds {e.dxftype()} on {e.dxf.layer}, not an INSERT at the origin")
            continue
        inserted.append(e.dxf.name)
    blocks = [b for b in doc.blocks if not b.name.startswith("$") and not b.name.startswith("*")]
    if sorted(inserted) != sorted(b.name for b in blocks) or len(set(inserted)) != len(inserted):
        fail(f"blocks {[b.name for b in blocks]} not each inserted once: {inserted}")

    points, labels, marks, arcs, polylines, tline_labels = [], 0, [], [], [], []
    drawn = []  # every place something is drawn (a text by where it starts)
    for name in inserted:
        for e in doc.blocks.get(name):
            kind = e.dxftype()
            if kind in ("POINT",):
                drawn.append(tuple(e.dxf.location))
            elif kind == "LINE":
                drawn += [tuple(e.dxf.start), tuple(e.dxf.end)]
            elif kind == "TEXT":
                drawn.append(tuple(e.dxf.insert))
            elif kind == "POLYLINE":
                drawn += [tuple(v.dxf.location) for v in e.vertices]
            elif kind == "ARC":
                box = ezdxf.bbox.extents([e])
                drawn += [tuple(box.extmin), tuple(box.extmax)]
            if e.dxf.layer not in LAYERS:
                fail(f"{e.dxftype()} in block {name} on undocumented layer {e.dxf.layer}")
            kind = e.dxftype()
            if kind == "POINT":
                points.append((e.dxf.layer, tuple(e.dxf.location)))
            elif kind == "TEXT" and e.dxf.layer == "DG-LABEL":
                labels += 1
                if re.fullmatch(r"(S\S+ )?T\d+", e.dxf.text):
                    tline_labels.append(e.dxf.text)
            elif kind == "TEXT" and e.dxf.layer == "DG-INCOMPLETE":
                marks.append(e.dxf.text)
            elif kind == "ARC" and e.dxf.layer == "DG-SURVEY":
                arcs.append((e.dxf.center, e.dxf.radius))
            elif kind == "POLYLINE":
                if not e.is_3d_polyline:
                    fail(f"a polyline in block {name} is not a 3D polyline")
                polylines.append([tuple(v.dxf.location) for v in e.vertices])

    with open(csv_path, newline="") as f:
        rows = [r for r in csv.DictReader(f) if r["x_ft"] and r["y_ft"]]
    # A point two spans share is two rows of one number, drawn once.
    numbers = set()
    rows = [r for r in rows if not (r["point"] in numbers or numbers.add(r["point"]))]
    if len(points) != len(rows):
        fail(f"{len(points)} POINTs for {len(rows)} points of the CSV with a plan position")
    for i, ((layer, at), row) in enumerate(zip(points, rows), 1):
        expected = (float(row["x_ft"]), float(row["y_ft"]), float(row["elevation_ft"] or 0.0))
        if at != expected:
            fail(f"point {i}: {at} in the drawing, {expected} in the CSV")
        want = "DG-COORD-POINT" if row["row_kind"] == "coordinate point" else "DG-POINT"
        if layer != want:
            fail(f"point {i} on layer {layer}, not {want}")
    if labels < len(points):
        fail(f"{labels} labels for {len(points)} points")
    for text in tline_labels:
        if not re.fullmatch(r"S\S+ T\d+", text):
            fail(f"the T-line label {text!r} does not name its span")

    check_view(doc, drawn)

    checked = 0
    for line in polylines:
        for (cx, cy, _), _radius in arcs:
            # A line that keeps to the curve keeps one distance from its centre.
            distances = [math.hypot(x - cx, y - cy) for x, y, _ in line]
            if max(distances) - min(distances) > 1e-3:
                continue
            ring = sum(distances) / len(distances)
            for (x1, y1, _), (x2, y2, _) in zip(line, line[1:]):
                mid = math.hypot((x1 + x2) / 2 - cx, (y1 + y2) / 2 - cy)
                if ring - mid > CHORD_ERROR_FT + 1e-4:
                    fail(f"a chord of a line on the curve strays {ring - mid:.4f} ft from it")
            checked += 1
    if arcs and polylines and checked == 0:
        fail("no longitudinal line keeps to the survey curve: nothing to check the chords of")

    if incomplete and not any(m.startswith("INCOMPLETE") for m in marks):
        fail("no INCOMPLETE mark")
    if not incomplete and marks:
        fail(f"marks of incomplete work in a complete run: {marks}")

    if "-v" in sys.argv[3:]:
        print(f"{len(points)} points, {checked} lines on the curve checked chord by chord")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
