#!/usr/bin/env python3
"""Prints the longest functions of the program's own sources, longest first.

    scripts/longest-functions.py [--limit N] [--top K] [ROOT]

A function is counted from the line of its opening brace to the line of its
closing brace, lambdas and local classes inside it included. With --limit,
exits 1 when a function is longer than N lines (listing those), else 0.
Tests, benchmarks and fuzz targets are left out: a table of cases may be long.
"""

import argparse
import os
import pathlib
import re
import sys

SOURCE_FOLDERS_SKIPPED = {"tests", "bench", "fuzz", "build", "docs", "res", "scripts", "cmake"}

# What may stand between a parameter list's ")" and the body's "{".
TRAILER = re.compile(
    r"\)\s*(?:const\b|noexcept\b(?:\s*\([^()]*\))?|override\b|final\b|mutable\b|"
    r"&&|&|->\s*[\w:<>,\s*&]+|\s)*$"
)
NOT_A_FUNCTION = re.compile(r"\b(?:if|for|while|switch|catch|return)\s*\($")


def strip_code(text):
    """Blanks comments, string and character literals, keeping line breaks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = ")" + m.group(1) + '"'
                j = text.find(end, i + m.end())
                j = n if j < 0 else j + len(end)
                out.append('""' + "\n" * text.count("\n", i, j))
                i = j
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(path):
    """(name, first line, line count) of each function body at namespace or class scope."""
    code = strip_code(path.read_text(encoding="utf-8", errors="replace"))
    found = []
    # Each open brace: is it the body of a function we measure?
    stack = []
    line = 1
    start_of_statement = 0
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        elif c == "{":
            head = code[start_of_statement:i]
            inside_function = any(kind == "function" for kind, *_ in stack)
            is_function = False
            name = ""
            if not inside_function:
                # Strip a constructor's initialiser list back to its parameter list.
                candidate = re.sub(r"\)\s*:\s*[^;{}]*$", ")", head.rstrip()) if ")" in head else head
                if TRAILER.search(candidate.rstrip() + " ") or candidate.rstrip().endswith(")"):
                    before = candidate[: candidate.rfind(")") + 1]
                    depth, k = 0, len(before) - 1
                    while k >= 0:
                        if before[k] == ")":
                            depth += 1
                        elif before[k] == "(":
                            depth -= 1
                            if depth == 0:
                                break
                        k -= 1
                    m = re.search(r"([~\w:]+(?:<[^<>]*>)?|operator\s*[^\s(]+)\s*$", before[:k])
                    if m and not NOT_A_FUNCTION.search(before[: k + 1].strip()):
                        name = m.group(1)
                        is_function = name not in {"if", "for", "while", "switch", "catch"}
            stack.append(("function" if is_function else "block", line, name))
            start_of_statement = i + 1
        elif c == "}":
            if stack:
                kind, first, name = stack.pop()
                if kind == "function":
                    found.append((name, first, line - first + 1))
            start_of_statement = i + 1
        elif c == ";":
            start_of_statement = i + 1
    return found


def sources(root):
    """The .cpp and .h files below root, the skipped top folders not entered."""
    for folder, subfolders, files in os.walk(root):
        if pathlib.Path(folder) == root:
            subfolders[:] = [
                d for d in subfolders if d not in SOURCE_FOLDERS_SKIPPED and not d.startswith(".")
            ]
        for name in files:
            if name.endswith((".cpp", ".h")):
                yield pathlib.Path(folder) / name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--limit", type=int, help="exit 1 when a function is longer than this")
    parser.add_argument("--top", type=int, default=15, help="how many to print (default 15)")
    args = parser.parse_args()
    root = pathlib.Path(args.root)

    results = []
    for path in sorted(sources(root)):
        relative = path.relative_to(root)
        for name, first, count in functions(path):
            results.append((count, f"{relative}:{first}", name))
    results.sort(key=lambda r: (-r[0], r[1]))

    if args.limit is not None:
        over = [r for r in results if r[0] > args.limit]
        for count, where, name in over:
            print(f"{where}: {name} is {count} lines, more than {args.limit}")
        if over:
            return 1
        print(f"No function is longer than {args.limit} lines; the longest:")
    for count, where, name in results[: args.top]:
        print(f"{count:5d}  {where}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
