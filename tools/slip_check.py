#!/usr/bin/env python3
"""Single-column slips against `deckgeom --check`.

For every card of the given valid decks and every column inside its data,
punches the card once with one blank too many (inserted at that column) and
once with one character too few (deleted there). A slip that leaves the run's
exit status at 0 and adds no error line to the report but changes a computed
value (station, elevation, offset, distances, angle or X-Y of any point in
the --csv output, or which points there are) is a silent slip; the harness counts
how many of those `--check` flags at the slipped card's line, and checks that
`--check` is silent on every deck as given.

    tools/slip_check.py [--binary build/deckgeom] [--jobs 2] [--show N] DECK...

Exit status 1 when a deck as given is not silent, or when fewer than 80 % of
the silent slips are flagged.
"""

import argparse
import concurrent.futures as cf
import os
import re
import subprocess
import sys
import tempfile

ERROR_LINE = re.compile(rb"ERROR\s+\d+\s+PROB\. NO\.")


def computed_values(csv_text):
    """The computed numbers of every point (station to Y), with the row's place; remarks and labels are not
    computed and are left out."""
    rows = []
    for record in csv_text.split("\r\n")[1:]:
        if not record:
            continue
        f = record.split(",")
        rows.append(tuple(f[0:5] + f[6:15]))
    return rows


def run(binary, deck_text, workdir, tag):
    deck = os.path.join(workdir, f"{tag}.cards")
    rpt = os.path.join(workdir, f"{tag}.rpt")
    csv = os.path.join(workdir, f"{tag}.csv")
    with open(deck, "w", newline="") as f:
        f.write(deck_text)
    for p in (rpt, csv):
        if os.path.exists(p):
            os.remove(p)
    r = subprocess.run([binary, "--csv", csv, deck, rpt], stdin=subprocess.DEVNULL, capture_output=True)
    report = open(rpt, "rb").read() if os.path.exists(rpt) else b""
    values = computed_values(open(csv, newline="").read()) if os.path.exists(csv) else []
    c = subprocess.run([binary, "--check", deck], stdin=subprocess.DEVNULL, capture_output=True)
    lines = set()
    for line in c.stdout.decode(errors="replace").splitlines():
        m = re.match(r".*?\.cards:(\d+):", line)
        if m:
            lines.add(int(m.group(1)))
    return r.returncode, len(ERROR_LINE.findall(report)), values, lines, c.stdout.decode(errors="replace")


def slips(text):
    """(line number, description, slipped deck) for every single-column slip."""
    cards = text.split("\n")
    for n, card in enumerate(cards, start=1):
        if not card.strip() or card.startswith("*") or card.rstrip() == "9":
            continue
        last = len(card.rstrip())
        for col in range(2, last + 1):  # column 1 is the card code
            inserted = card[: col - 1] + " " + card[col - 1:]
            deleted = card[: col - 1] + card[col:]
            for kind, new in (("blank inserted", inserted), ("character deleted", deleted)):
                slipped = cards[: n - 1] + [new] + cards[n:]
                yield n, f"line {n} column {col}: {kind}", "\n".join(slipped)


def check_one(args):
    binary, base, line, desc, deck_text = args
    with tempfile.TemporaryDirectory() as work:
        status, errors, values, flagged, _ = run(binary, deck_text, work, "s")
    silent = status == 0 and errors == base[1] and values != base[2]
    return desc, line, silent, line in flagged


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("decks", nargs="+")
    ap.add_argument("--binary", default="build/deckgeom")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--show", type=int, default=10, help="missed slips to print")
    a = ap.parse_args()
    ok = True
    total_silent = total_flagged = 0
    missed = []
    for deck in a.decks:
        text = open(deck, newline="").read()
        with tempfile.TemporaryDirectory() as work:
            base = run(a.binary, text, work, "base")
        if base[3]:
            print(f"{deck}: --check is not silent on the deck as given:\n{base[4]}")
            ok = False
        jobs = [(a.binary, base, line, desc, slipped) for line, desc, slipped in slips(text)]
        silent = flagged = 0
        with cf.ThreadPoolExecutor(a.jobs) as pool:
            for desc, line, is_silent, is_flagged in pool.map(check_one, jobs):
                if is_silent:
                    silent += 1
                    if is_flagged:
                        flagged += 1
                    else:
                        missed.append(f"{deck} {desc}")
        print(f"{deck}: {len(jobs)} slips, {silent} silent, {flagged} flagged at their card")
        total_silent += silent
        total_flagged += flagged
    share = 100.0 * total_flagged / total_silent if total_silent else 100.0
    print(f"all: {total_silent} silent slips, {total_flagged} flagged ({share:.1f} %)")
    for m in missed[: a.show]:
        print("missed:", m)
    if share < 80.0:
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
