#!/usr/bin/python3
"""Checks a page written by `deckgeom --html` against the CSV output of the
same run, and in a real browser (headless Chromium):

  - the page is self contained: every link is to a place in the page, and
    nothing is loaded from outside it (no src, no url(), no external href);
  - every point row of its tables holds, value for value, the fields of one
    row of the CSV (as a multiset: the tables group the points by line);
  - the summary's counts agree with the CSV (points) and with the tables;
  - each station shows as the report prints it, its feet in the tooltip;
  - no point table is cut off in a window 1400 px wide;
  - Chromium loads the page with no console message at all (an error, a
    failed load or a script fault would print one), runs its script (the
    summary moves to the top), and a screenshot of the page's top shows the first span's
    plan drawing: pixels of the drawn points and bents, not a blank page.

Prints what is wrong and exits 1; exits 0 when all holds.
usage: html_check.py PAGE.html POINTS.csv SCREENSHOT.png [--failed N]
"""
import csv
import html.parser
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

CHROMIUM = "/usr/bin/chromium"
# Colours of the plan drawing's points and bents (its style sheet).
POINT_RGB = (0xDD, 0x6B, 0x20)
BENT_RGB = (0x9B, 0x2C, 0x2C)
# Pixels of a colour that make it drawn, not a stray antialiased edge.
MIN_PIXELS = 20

problems = []


def fail(message):
    problems.append(message)


class PageReader(html.parser.HTMLParser):
    """The point rows of the page's tables as CSV records, its links and
    loads, and its summary counts."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.table = None  # (problem, span, coordinate request?)
        self.row = None
        self.cell = None
        self.counts = {}
        self.count_id = None
        self.links = []
        self.loads = []
        self.line_type = ""

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "src" in a:
            self.loads.append(a["src"])
        if tag in ("a", "link") and "href" in a:
            self.links.append(a["href"])
        if tag == "table" and "pts" in a.get("class", "").split():
            self.table = (a["data-problem"], a["data-span"])
        elif tag == "tbody" and self.table is not None:
            self.line_type = a.get("data-line-type", "")
        elif tag == "tr" and self.table is not None and ("data-on" in a or "data-point" in a):
            self.row = {"attrs": a, "cells": [], "titles": []}
        elif tag == "td" and self.row is not None:
            self.cell = ""
            self.cell_title = a.get("title")
        elif tag == "td" and a.get("id", "").startswith("count-"):
            self.count_id = a["id"][len("count-"):]
            self.cell = ""

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            if self.row is not None:
                self.row["cells"].append(self.cell)
                self.row["titles"].append(self.cell_title)
            elif self.count_id is not None:
                self.counts[self.count_id] = int(self.cell)
                self.count_id = None
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.rows.append(self.csv_record(self.row))
            self.row = None
        elif tag == "table":
            self.table = None

    def csv_record(self, row):
        problem, span = self.table
        c = ["" if v == "****" else v for v in row["cells"]]
        # The station as the report prints it, its plain feet in the tooltip.
        at = 2 if "data-point" in row["attrs"] else 1
        c[at] = station_feet(c[at], row["titles"][at])
        if "data-point" in row["attrs"]:
            # Point, label, station, elevation, out, offset, X, Y, remarks.
            return (problem, span, "coordinate point", c[0], "", "", c[2], c[3], c[4], c[5], "", "", "",
                    c[6], c[7], c[8], c[1])
        # On, station, elevation, out, offsets and distances, angle, X, Y, type, remarks.
        kind = "bent" if c[0].startswith("B") else "T-line"
        return (problem, span, kind, c[0], row["attrs"]["data-line"], self.line_type, c[1], c[2], c[3], c[4],
                c[5], c[6], c[7], c[8], c[9], c[11], c[10])


def station_feet(printed, title):
    """The plain feet of a station cell ("21+40.0000", title "2140.0000 ft"),
    checked against the station as printed; empty for asterisks."""
    if title is None:
        if printed.strip("*+"):
            fail(f"the station {printed!r} has no tooltip with its feet")
        return ""
    feet = title.removesuffix(" ft")
    m = re.fullmatch(r"(-?)(\d+)\+(\d)(\d\.\d{4})", printed)
    if not m:
        fail(f"the station {printed!r} is not as the report prints it")
        return feet
    sign, hundreds, tens, rest = m.groups()
    whole = (str(int(hundreds) * 10 + int(tens)) + rest).lstrip("0")
    as_feet = sign + (whole if not whole.startswith(".") else "0" + whole)
    if as_feet != feet:
        fail(f"the station {printed!r} is not its tooltip's {title!r}")
    return feet


def read_page(page):
    reader = PageReader()
    with open(page, encoding="utf-8") as f:
        text = f.read()
    reader.feed(text)
    reader.close()
    for href in reader.links:
        if not href.startswith("#"):
            fail(f"a link leaves the page: {href!r}")
    for src in reader.loads:
        fail(f"the page loads {src!r}")
    if re.search(r"url\(|@import", text):
        fail("the page's style loads something (url() or @import)")
    return reader, text


def check_values(reader, csv_path):
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    # Every column the page shows; the CSV's point-file number is not one.
    shown = [k for k, name in enumerate(rows[0]) if name != "point"]
    records = [tuple(r[k] for k in shown) for r in rows[1:]]
    # A distance to the previous line or an angle that was not measured is
    # an empty field in the CSV; the page prints it as the report does, zero.
    dist_prev, angle = rows[0].index("dist_prev_ft"), rows[0].index("angle_deg")
    def as_printed(r):
        if r[2] == "coordinate point":
            return r
        r = list(r)
        r[dist_prev] = r[dist_prev] or "0.0000"
        r[angle] = r[angle] or "0.000000"
        return tuple(r)
    page = sorted(reader.rows)
    records_as_printed = [as_printed(r) for r in records]
    expected = sorted(records_as_printed)
    if page != expected:
        missing = [r for r in expected if r not in page][:3]
        extra = [r for r in page if r not in expected][:3]
        fail(f"the tables' {len(page)} points are not the CSV's {len(expected)}: "
             f"missing {missing}, not in the CSV {extra}")
    if reader.counts.get("points") != len(records):
        fail(f"the summary counts {reader.counts.get('points')} points, the CSV has {len(records)}")
    return records


def chromium(args, out_dir):
    command = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--no-first-run", "--disable-extensions", "--enable-logging=stderr", "--v=0",
               f"--user-data-dir={out_dir}/profile", "--host-resolver-rules=MAP * ~NOTFOUND"] + args
    result = subprocess.run(command, capture_output=True, text=True, timeout=120)
    for line in result.stderr.splitlines():
        if ":CONSOLE" in line:
            fail(f"console: {line}")
    if result.returncode != 0:
        fail(f"chromium exited {result.returncode}: {result.stderr[-2000:]}")
    return result.stdout


def colour_pixels(image, rgb):
    r0, g0, b0 = rgb
    return sum(1 for (r, g, b) in image.getdata() if abs(r - r0) < 8 and abs(g - g0) < 8 and abs(b - b0) < 8)


def check_browser(page, screenshot, has_points):
    url = "file://" + os.path.abspath(page)
    with tempfile.TemporaryDirectory() as out_dir:
        dom = chromium(["--dump-dom", url], out_dir)
        summary = dom.find('id="summary"')
        main = dom.find("<main")
        if summary < 0 or main < 0 or summary > main:
            fail("the script did not move the summary above the problems")
        # No point table is cut off in a window 1400 px wide: a copy of the
        # page measures each table's box and tells what does not fit.
        with open(page, encoding="utf-8") as f:
            text = f.read()
        probe = ("<script>(function(){var cut=[];document.querySelectorAll('.pts-wrap').forEach(function(w){"
                 "if(w.scrollWidth>w.clientWidth+1)cut.push(w.firstElementChild.id)});"
                 "document.body.setAttribute('data-cut',cut.join(' '))})();</script>")
        measured = os.path.join(out_dir, "measured.html")
        with open(measured, "w", encoding="utf-8") as f:
            f.write(text.replace("</body>", probe + "</body>"))
        dom = chromium(["--dump-dom", "--window-size=1400,2400", "file://" + measured], out_dir)
        cut = re.search(r'data-cut="([^"]*)"', dom)
        if cut is None:
            fail("the page could not be measured")
        elif cut.group(1):
            fail(f"point tables cut off at 1400 px: {cut.group(1)}")
        # The top of the page: the summary, the first problem's alignment and its first span.
        chromium([f"--screenshot={screenshot}", "--window-size=1400,2400", url], out_dir)
    if not os.path.exists(screenshot):
        fail("no screenshot was taken")
        return
    image = Image.open(screenshot).convert("RGB")
    if has_points:
        points = colour_pixels(image, POINT_RGB)
        bents = colour_pixels(image, BENT_RGB)
        if points < MIN_PIXELS or bents < MIN_PIXELS:
            fail(f"the screenshot does not show the drawing: {points} point pixels, {bents} bent pixels")
    elif len(image.getcolors(1 << 20) or []) < 2:
        fail("the screenshot is blank")


def main():
    args = sys.argv[1:]
    failed = None
    if "--failed" in args:
        i = args.index("--failed")
        failed = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 3:
        sys.exit(__doc__)
    page, csv_path, screenshot = args
    reader, _ = read_page(page)
    records = check_values(reader, csv_path)
    if failed is not None and reader.counts.get("failed") != failed:
        fail(f"the summary counts {reader.counts.get('failed')} failed problems, not {failed}")
    has_bents = any(r[2] == "bent" for r in records)
    check_browser(page, screenshot, has_bents)
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
