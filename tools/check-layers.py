#!/usr/bin/env python3
"""Checks that the program's folders are layered: each source file includes
only headers of its own folder or of folders listed before it. Tests may
include anything. Exits 1 and lists every include that runs back up."""
import pathlib, re, sys

ORDER = ["errors", "plan", "cards", "named", "landxml_in", "text", "problem", "check", "alignment", "tables", "geometry",
         "span",
         "outputs", "driver"]
root = pathlib.Path(__file__).resolve().parent.parent
bad = []
for rank, folder in enumerate(ORDER):
    for path in sorted((root / folder).glob("*.[ch]pp")):
        if path.name.endswith("_test.cpp") or "test_support" in path.name:
            continue
        for n, line in enumerate(path.read_text().splitlines(), 1):
            m = re.match(r'#include "([^/"]+)/', line)
            if m and m.group(1) in ORDER and ORDER.index(m.group(1)) > rank:
                bad.append(f"{path.relative_to(root)}:{n}: includes {m.group(1)}/ from {folder}/")
print("\n".join(bad) if bad else "layers: every include runs down")
sys.exit(1 if bad else 0)
