#!/usr/bin/env python3
"""Keying errors against `deckgeom --check`.

For every card of the given valid decks, makes each keying error of seven
classes once and runs the mistaken deck:

  slip           one blank too many (inserted) or one character too few
                 (deleted) at a column inside the card's data
  transposition  two adjacent characters exchanged
  digit          one digit replaced by another (the next one up, and five up)
  point          a decimal point dropped (the number keeping its last column)
                 or added after a number punched without one
  sign           a minus sign dropped, or added in the blank before a number
  card           a card omitted, punched twice, or exchanged with the next
  moved          a number punched whole in the next field of its card, right-
                 justified there, its own field left blank

A mistake that leaves the run's exit status at 0 and adds no error line to
the report but changes a computed value (station, elevation, offset,
distances, angle or X-Y of any point in the --csv output, or which points
there are) is a silent result-changing mistake; the harness counts how many
of those `--check` flags at the mistaken card's line (for a card mistake: at
the card or a neighbour of its place). It prints the counts per class, per
deck and per kind of card, and checks that `--check` is silent on every deck
as given.

With --generated N it also runs `--check` on N decks of
`tools/gendeck.py --seed 1..N --problems 1` and tells, per rule, on how many
of them it warns.

    tools/slip_check.py [--binary build/deckgeom] [--jobs 2] [--classes slip,sign]
                        [--show N] [--generated N] DECK...

Exit status 1 when a deck as given is not silent, or when fewer than 80 % of
the silent slips are flagged.
"""

import argparse
import collections
import concurrent.futures as cf
import os
import re
import subprocess
import sys
import tempfile

ERROR_LINE = re.compile(rb"ERROR\s+\d+\s+PROB\. NO\.")
CLASSES = ("slip", "transposition", "digit", "point", "sign", "card", "moved")
HERE = os.path.dirname(os.path.abspath(__file__))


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


def write(path, text):
    with open(path, "w", newline="") as f:
        f.write(text)


def run_normal(binary, deck_text, workdir, tag):
    deck = os.path.join(workdir, f"{tag}.cards")
    rpt = os.path.join(workdir, f"{tag}.rpt")
    csv = os.path.join(workdir, f"{tag}.csv")
    write(deck, deck_text)
    for p in (rpt, csv):
        if os.path.exists(p):
            os.remove(p)
    r = subprocess.run([binary, "--yes", "--csv", csv, deck, rpt], stdin=subprocess.DEVNULL, capture_output=True)
    report = open(rpt, "rb").read() if os.path.exists(rpt) else b""
    values = computed_values(open(csv, newline="").read()) if os.path.exists(csv) else []
    return r.returncode, len(ERROR_LINE.findall(report)), values


def run_check(binary, deck_text, workdir, tag):
    deck = os.path.join(workdir, f"{tag}.cards")
    write(deck, deck_text)
    c = subprocess.run([binary, "--check", deck], stdin=subprocess.DEVNULL, capture_output=True)
    out = c.stdout.decode(errors="replace")
    lines = set()
    for line in out.splitlines():
        m = re.match(r".*?\.cards:(\d+):", line)
        if m:
            lines.add(int(m.group(1)))
    return lines, out


# --------------------------------------------------------------------------
# The deck's cards as the program reads them: kind and numeric fields


def card_fields(binary, deck_text, workdir):
    """{line: (kind, [(first, last) of each numeric field])} from the annotated listing."""
    deck = os.path.join(workdir, "listing.cards")
    write(deck, deck_text)
    lst = os.path.join(workdir, "listing.lst")
    subprocess.run([binary, "--yes", "--listing", lst, deck, os.path.join(workdir, "listing.rpt")],
                   stdin=subprocess.DEVNULL, capture_output=True)
    cards = {}
    line = None
    if not os.path.exists(lst):
        return cards
    for text in open(lst, errors="replace").read().splitlines():
        m = re.match(r"\s*(\d+) \|", text)
        if m:
            line = int(m.group(1))
            cards[line] = [None, []]
            continue
        if line is None or not text.startswith("       |   "):
            continue
        body = text[len("       |   "):]
        if cards[line][0] is None:
            cards[line][0] = body.strip()
            continue
        m = re.match(r"(\d+)(?:-(\d+))?\s+(.*?)\s{2,}(.*)$", body)
        if not m:
            continue
        first = int(m.group(1))
        last = int(m.group(2) or m.group(1))
        value = m.group(4)
        if not value.startswith('"') and first > 1:
            cards[line][1].append((first, last))
    return cards


# --------------------------------------------------------------------------
# Keying errors


def replaced(card, col, text):
    """The card with `text` punched from column `col`, padded with blanks as far as needed."""
    card = card.ljust(col - 1 + len(text))
    return card[: col - 1] + text + card[col - 1 + len(text):]


def numbers(card, fields):
    """(first column, last column) of every number in the card's numeric fields."""
    for first, last in fields:
        text = card[first - 1:last].ljust(last - first + 1)
        for m in re.finditer(r"[-+]?[0-9.]*[0-9][0-9.]*", text):
            yield first + m.start(), first + m.end() - 1, first, last


def card_mistakes(card, fields):
    """(class, description, new card text) for every keying error inside one card."""
    last = len(card.rstrip())
    for col in range(2, last + 1):  # column 1 is the card code
        yield "slip", f"column {col}: blank inserted", card[: col - 1] + " " + card[col - 1:]
        yield "slip", f"column {col}: character deleted", card[: col - 1] + card[col:]
    for col in range(2, last):
        a, b = card[col - 1], card[col]
        if a != b:
            yield "transposition", f"columns {col}-{col + 1} exchanged", card[: col - 1] + b + a + card[col + 1:]
    for col in range(2, last + 1):
        ch = card[col - 1]
        if ch.isdigit():
            for up in (1, 5):
                d = str((int(ch) + up) % 10)
                yield "digit", f"column {col}: {ch} punched {d}", replaced(card, col, d)
    for start, end, first, field_last in numbers(card, fields):
        token = card[start - 1:end]
        body = token.lstrip("+-")
        body_start = start + (len(token) - len(body))
        if "." in body:
            at = body_start + body.index(".")
            # The point dropped, the number keeping its last column.
            moved = card[first - 1:at - 1] + card[at:end]
            new = replaced(card, first, (" " + moved).rjust(end - first + 1)[-(end - first + 1):])
            yield "point", f"column {at}: decimal point dropped", new
        elif start > first and card[start - 2] == " ":
            # A point after the number, the number moved a column left to keep its last column.
            yield "point", f"column {end}: decimal point added", replaced(card, start - 1, token + ".")
        if token.startswith("-"):
            yield "sign", f"column {start}: minus sign dropped", replaced(card, start, " ")
        elif start > first and card[start - 2] == " ":
            yield "sign", f"column {start - 1}: minus sign added", replaced(card, start - 1, "-")
    for i, (first, last_col) in enumerate(fields[:-1]):
        nfirst, nlast = fields[i + 1]
        text = card[first - 1:last_col].strip()
        if not text or card[nfirst - 1:nlast].strip() or len(text) > nlast - nfirst + 1:
            continue
        new = replaced(card, first, " " * (last_col - first + 1))
        new = replaced(new, nfirst, text.rjust(nlast - nfirst + 1))
        yield "moved", f"columns {first}-{last_col}: number moved to columns {nfirst}-{nlast}", new


def mistakes(text, cards):
    """(class, line, card kind, description, mistaken deck, lines that flag it) for every keying error."""
    lines = text.split("\n")
    for n, card in enumerate(lines, start=1):
        if not card.strip() or card.startswith("*") or card.rstrip() == "9":
            continue
        kind, fields = cards.get(n, ("card not read", []))
        kind = kind or "card not read"
        for cls, desc, new in card_mistakes(card, fields):
            yield cls, n, kind, f"line {n} {desc}", "\n".join(lines[: n - 1] + [new] + lines[n:]), {n}
        yield "card", n, kind, f"line {n}: card omitted", "\n".join(lines[: n - 1] + lines[n:]), {n - 1, n}
        yield "card", n, kind, f"line {n}: card punched twice", "\n".join(lines[:n] + [card] + lines[n:]), {n, n + 1}
        if n < len(lines) and lines[n].strip() and lines[n] != card:
            swapped = lines[: n - 1] + [lines[n], card] + lines[n + 1:]
            yield "card", n, kind, f"line {n}: exchanged with the next card", "\n".join(swapped), {n, n + 1}


def check_one(args):
    binary, base, cls, line, kind, desc, deck_text, at = args
    with tempfile.TemporaryDirectory() as work:
        status, errors, values = run_normal(binary, deck_text, work, "s")
        silent = status == 0 and errors == base[1] and values != base[2]
        if not silent:
            return cls, line, kind, desc, False, False
        flagged, _ = run_check(binary, deck_text, work, "s")
    return cls, line, kind, desc, True, bool(flagged & at)


# --------------------------------------------------------------------------
# False alarms on generated decks

RULES = (
    ("not right-justified", r"not right-justified"),
    ("no decimal point", r"without a decimal point"),
    ("blanks inside a number", r"blanks inside a number"),
    ("integer left blank", r"are blank, where every other"),
    ("spilled digit", r"does not read: the number in"),
    ("minutes/seconds 60", r"not below 60|seconds, not below 60"),
    ("square skew", r"would run along the survey line"),
    ("short angle", r"one digit short of|a skew of a few seconds"),
    ("steep grade", r"steeper than any highway"),
    ("long vertical curve", r"longer than the whole alignment"),
    ("sharp curve", r"sharper than a highway bridge"),
    ("flat curve", r"flatter than any curve"),
    ("long span", r"is longer than the alignment"),
    ("ahead behind back", r"not ahead of the back bent|not behind the ahead bent"),
    ("proportion", r"proportion"),
    ("T-line outside span", r"outside its span"),
    ("PVI order", r"PVI stations increase"),
    ("number shape", r"leading zero|sign inside|decimal point at the"),
    ("repeated problem", r"problem number"),
    ("unread field", r"does not read: has a number moved"),
    ("offset beyond crown", r"beyond the crown's outer edge"),
    ("line at offset 0", r"at offset 0 lies on its reference"),
    ("outside alignment", r"lies outside the alignment"),
    ("cross slope", r"cross slope of"),
    ("table order", r"not ahead of the row before"),
    ("remarks shifted", r"the remarks begin in column"),
    ("flag in the remarks", r"glued to the remarks|at the start of the remarks"),
    ("far point", r"far side of a circle"),
    ("uneven spacing", r"breaks the even spacing"),
    ("sign against order", r"breaks the order in which this deck numbers"),
    ("punched twice", r"punched twice, remarks and all"),
    ("digit beyond habit", r"punch that place and leave it 0"),
    ("number in a letter field", r"has a number moved a column into them"),
    ("skip flags moved", r"skip flags are those of"),
    ("skip flag beyond the set", r"which the set of \d+ lines does not have"),
    ("digit glued after number", r"its last digit may have moved into the remarks"),
    ("station sign", r"a minus sign added\?"),
    ("numbered negative", r"numbers cards 1, 2, 3"),
    ("elevation below the sea", r"deeper below sea level"),
    ("span count", r"breaks the count of its problem"),
    ("sign or point alone", r"a sign or a point without a digit"),
    ("point order", r"cards exchanged or punched twice"),
    ("PVI left blank", r"which is left blank \(line"),
    ("lane left blank", r"gives this lane a slope"),
    ("PIA off a COR line", r"a COR line whose field holds its X1"),
)


def rule_of(message):
    for name, pattern in RULES:
        if re.search(pattern, message):
            return name
    return "other"


def false_alarms(binary, count, jobs):
    def one(seed):
        with tempfile.TemporaryDirectory() as work:
            deck = os.path.join(work, "g.cards")
            subprocess.run([sys.executable, os.path.join(HERE, "gendeck.py"), "--seed", str(seed), "--problems", "1",
                            "--out", deck], check=True, capture_output=True)
            text = open(deck, newline="").read()
            r = subprocess.run([binary, "--yes", deck, os.path.join(work, "g.rpt")], stdin=subprocess.DEVNULL,
                               capture_output=True)
            normal_errors = r.returncode != 0 or bool(ERROR_LINE.search(open(os.path.join(work, "g.rpt"), "rb").read()))
            _, out = run_check(binary, text, work, "g")
        rules = set()
        for line in out.splitlines():
            if ": warning: " in line:
                rules.add(rule_of(line.split(": warning: ", 1)[1]))
        return seed, normal_errors, rules, out

    per_rule = collections.Counter()
    warned = 0
    examples = {}
    with cf.ThreadPoolExecutor(jobs) as pool:
        for seed, normal_errors, rules, out in pool.map(one, range(1, count + 1)):
            if rules:
                warned += 1
            for r in rules:
                per_rule[r] += 1
                examples.setdefault(r, (seed, out.splitlines()[0] if out else ""))
    print(f"\ngenerated decks: {count}, with a warning: {warned} ({100.0 * warned / count:.1f} %)")
    print(f"{'rule':28} decks")
    for name, _ in RULES + (("other", ""),):
        if per_rule[name]:
            seed, first = examples[name]
            print(f"{name:28} {per_rule[name]:5}   e.g. seed {seed}: {first}")
    return warned


# --------------------------------------------------------------------------


def table(title, rows):
    print(f"\n{title:34} {'silent':>7} {'flagged':>7} {'missed':>7} {'share':>7}")
    for key, (silent, flagged) in rows:
        share = f"{100.0 * flagged / silent:.1f}" if silent else "-"
        print(f"{key:34} {silent:7} {flagged:7} {silent - flagged:7} {share:>7}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("decks", nargs="*")
    ap.add_argument("--binary", default="build/deckgeom")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--classes", default=",".join(CLASSES), help="comma-separated classes to make")
    ap.add_argument("--show", type=int, default=10, help="missed mistakes to print per class")
    ap.add_argument("--generated", type=int, default=0, help="generated valid decks to check for false alarms")
    a = ap.parse_args()
    classes = [c for c in a.classes.split(",") if c]
    for c in classes:
        if c not in CLASSES:
            ap.error(f"unknown class {c}; the classes are {', '.join(CLASSES)}")
    binary = os.path.abspath(a.binary)
    ok = True
    by_class = collections.OrderedDict((c, [0, 0]) for c in classes)
    by_deck = collections.OrderedDict()
    by_kind = collections.defaultdict(lambda: [0, 0])
    by_class_deck = collections.defaultdict(lambda: [0, 0])
    missed = collections.defaultdict(list)
    for deck in a.decks:
        text = open(deck, newline="").read()
        with tempfile.TemporaryDirectory() as work:
            base = run_normal(binary, text, work, "base")
            flagged, out = run_check(binary, text, work, "base")
            cards = card_fields(binary, text, work)
        if base[0] != 0 or base[1]:
            print(f"{deck}: the deck as given does not run clean (status {base[0]}, {base[1]} error lines)")
            ok = False
        if flagged:
            print(f"{deck}: --check is not silent on the deck as given:\n{out}")
            ok = False
        jobs = [(binary, base, cls, line, kind, desc, mistaken, at)
                for cls, line, kind, desc, mistaken, at in mistakes(text, cards) if cls in classes]
        by_deck[deck] = [0, 0]
        with cf.ThreadPoolExecutor(a.jobs) as pool:
            for cls, line, kind, desc, silent, hit in pool.map(check_one, jobs):
                if not silent:
                    continue
                for tally in (by_class[cls], by_deck[deck], by_kind[(cls == "slip", kind)], by_class_deck[(cls, deck)]):
                    tally[0] += 1
                    tally[1] += hit
                if not hit:
                    missed[cls].append(f"{deck} {desc}")
        print(f"{deck}: {len(jobs)} mistakes, {by_deck[deck][0]} silent, {by_deck[deck][1]} flagged at their card",
              flush=True)
    table("class", list(by_class.items()))
    for cls in classes:
        table(f"class {cls}, by deck", [(d, by_class_deck[(cls, d)]) for d in a.decks])
    table("deck (all classes)", list(by_deck.items()))
    table("card kind (slips)", sorted((k, v) for (s, k), v in by_kind.items() if s))
    table("card kind (other classes)", sorted((k, v) for (s, k), v in by_kind.items() if not s))
    total = [sum(v[0] for v in by_class.values()), sum(v[1] for v in by_class.values())]
    table("all", [("all classes", total)])
    for cls in classes:
        for m in missed[cls][: a.show]:
            print(f"missed {cls}: {m}")
    if "slip" in by_class:
        silent, hit = by_class["slip"]
        if silent and hit * 100 < 80 * silent:
            ok = False
    if a.generated:
        false_alarms(binary, a.generated, a.jobs)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
