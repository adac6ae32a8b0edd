#!/usr/bin/env python3
"""Checks the two score-sheet pages against what the program substitutes.

The program replaces each English label below by its translation with a plain,
case-sensitive substring replacement over the whole page, so every label must
occur exactly where its translation belongs and nowhere else.  It also fills
the score placeholders and row-colour markers of sheet_scores.html.
Exits non-zero when a page breaks one of these rules.
"""
import os
import sys

LABELS = [
    "Component", "What is rated", "Subscore", "Base score", "Processor",
    "Calculations per second", "Determined by lowest subscore", "Memory (RAM)",
    "Memory operations per second", "Graphics", "Desktop graphics performance",
    "Gaming graphics", "3D business and gaming graphics performance",
    "Primary hard disk", "Disk data transfer rate", "unrated",
]
# "@MEMORYVALUE" has no closing "@" in the program's replacement.
PLACEHOLDERS = ["@OVERALLVALUE@", "@CPUVALUE@", "@MEMORYVALUE", "@GRAPHICSVALUE@",
                "@GAMINGVALUE@", "@HDDVALUE@"]
MARKERS = ["#F5F5F5@%d" % row for row in range(1, 6)]
UNRATED_IN_EMPTY = 6  # five subscore cells plus the base score

FORBIDDEN = ["<script", "javascript:", "url(", "http:", "https:", "<link", "@import",
             "<img", "@font-face"]


def expected(page):
    counts = {label: 1 for label in LABELS}
    if page == "sheet_scores.html":
        counts["unrated"] = 0
        counts.update({p: 1 for p in PLACEHOLDERS})
        counts.update({m: 1 for m in MARKERS})
        counts["#F5F5F5@"] = len(MARKERS)
        counts["@MEMORYVALUE@"] = 0
    else:
        counts["unrated"] = UNRATED_IN_EMPTY
        counts.update({p: 0 for p in PLACEHOLDERS})
        counts["#F5F5F5@"] = 0
    return counts


def check(folder, page):
    errors = []
    path = os.path.join(folder, page)
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError as e:
        return ["%s: not ASCII (byte %d)" % (page, e.start)]
    for needle, want in expected(page).items():
        got = text.count(needle)
        if got != want:
            errors.append("%s: %r occurs %d times, expected %d" % (page, needle, got, want))
    lowered = text.lower()
    for bad in FORBIDDEN:
        if bad in lowered:
            errors.append("%s: contains %r" % (page, bad))
    if "\t" in text or "\r" in text:
        errors.append("%s: contains tab or carriage return" % page)
    return errors


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    errors = []
    for page in ("sheet_empty.html", "sheet_scores.html"):
        errors += check(folder, page)
    for e in errors:
        print(e, file=sys.stderr)
    if not errors:
        print("score-sheet pages OK")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
