#!/usr/bin/env python3
"""Draws the graph of the game's libraries in docs/architecture.md from the build's own
target graph (the .dot file `cmake --graphviz` writes), so the picture cannot drift from
what the build links.

    architecture.py [--check] GRAPH.dot DOC.md

Writes the part of DOC between its two markers; with --check, changes nothing and exits 1
when that part is not what the graph gives.
"""
import re
import sys

BEGIN = "<!-- begin: library graph (scripts/architecture.sh writes it; do not edit) -->"
END = "<!-- end: library graph -->"


def read_graph(path):
    names, edges = {}, []
    for line in open(path, encoding="utf-8"):
        m = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
        if m:
            names[m.group(1)] = m.group(2)
            continue
        m = re.match(r'\s*"(node\d+)" -> "(node\d+)"( \[ style = (\w+) \])?', line)
        if m:
            edges.append((m.group(1), m.group(2), m.group(4) or "solid"))
    ours = lambda n: (n.startswith("bb_") and not n.startswith("bb_edge_")
                      and n != "bb_test_support" and not n.startswith("bb_sdl2_mixer")) or n == "basketball"
    links = {}
    for a, b, style in edges:
        a, b = names[a], names[b]
        if ours(a) and ours(b):
            links.setdefault(a, {})[b] = style
    for n in names.values():
        if ours(n):
            links.setdefault(n, {})
    return links


def reach(links, start):
    seen, todo = set(), [start]
    while todo:
        for b in links[todo.pop()]:
            if b not in seen:
                seen.add(b)
                todo.append(b)
    return seen


def render(links):
    # The drawing keeps only the edges no longer path implies; the table lists them all.
    lines = ["```mermaid", "graph BT"]
    for a in sorted(links):
        for b, style in sorted(links[a].items()):
            implied = any(b in reach(links, c) for c in links[a] if c != b)
            if not implied:
                lines.append(f"  {a} {'-.->' if style == 'dotted' else '-->'} {b}")
    lines += ["```", "", "| library | links, and sees | links privately: not handed on |", "|---|---|---|"]
    for a in sorted(links, key=lambda n: (len(reach(links, n)), n)):
        sees = ", ".join(sorted(b for b, s in links[a].items() if s != "dotted")) or "nothing"
        hidden = ", ".join(sorted(b for b, s in links[a].items() if s == "dotted"))
        lines.append(f"| {a} | {sees} | {hidden} |")
    return "\n".join(lines) + "\n"


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    graph, doc = argv
    text = open(doc, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        print(f"{doc}: no markers for the library graph", file=sys.stderr)
        return 2
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    new = head + BEGIN + "\n" + render(read_graph(graph)) + END + tail
    if check:
        if new != text:
            print(f"{doc}: the library graph is not the build's; run scripts/architecture.sh", file=sys.stderr)
            return 1
        return 0
    open(doc, "w", encoding="utf-8").write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
