#!/usr/bin/env python3
"""Checks the layering of src/: a folder includes only folders that come
before it in src/CMakeLists.txt, and no subsystem includes the header of
another subsystem (subsystems reach each other through ports that the
composition root in shell/ hands them).

A subsystem is a class declared in a header named *_subsystem.h; the files
of its folder whose names start with its prefix (or every file of a folder
that holds one subsystem) belong to it. Exits 1 and lists each violation."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/([^"]+)"')


def folder_order():
    text = open(os.path.join(ROOT, "CMakeLists.txt")).read()
    text = re.sub(r"#.*", "", text)
    order = []
    for m in re.finditer(r"foreach\(\s*\w+\s+([^)]*)\)|add_subdirectory\(\s*(\w+)\s*\)", text):
        names = m.group(1).split() if m.group(1) else [m.group(2)]
        order += [n for n in names if n not in order]
    return order


def sources():
    for dirpath, _, names in os.walk(ROOT):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(dirpath, name)
                yield os.path.relpath(path, ROOT).replace(os.sep, "/")


def owner(path, subsystems_by_dir):
    """The subsystem header the file belongs to, or None."""
    folder, name = os.path.split(path)
    headers = subsystems_by_dir.get(folder, [])
    stem = os.path.splitext(name)[0]
    matches = [h for h in headers if stem.startswith(h[: -len("_subsystem.h")])]
    if matches:
        return folder + "/" + max(matches, key=len)
    if len(headers) == 1:
        return folder + "/" + headers[0]
    return None


def main():
    order = folder_order()
    rank = {name: i for i, name in enumerate(order)}
    files = list(sources())
    subsystems_by_dir = {}
    for f in files:
        if f.endswith("_subsystem.h"):
            folder, name = os.path.split(f)
            subsystems_by_dir.setdefault(folder, []).append(name)

    upward, crossing = [], []
    uses = set()  # (folder, folder it includes)
    for f in files:
        top = f.split("/")[0]
        if top not in rank:
            upward.append(f"{f}: folder {top} is not listed in src/CMakeLists.txt")
            continue
        mine = owner(f, subsystems_by_dir)
        for line in open(os.path.join(ROOT, f), errors="replace"):
            m = INCLUDE.match(line)
            if not m or not os.path.isdir(os.path.join(ROOT, m.group(1))):
                continue
            target = m.group(1) + "/" + m.group(2)
            if m.group(1) != top:
                uses.add((top, m.group(1)))
            if m.group(1) not in rank or rank[m.group(1)] > rank[top]:
                upward.append(f"{f} -> {target}")
            if top != "shell" and target.endswith("_subsystem.h") and target != mine:
                crossing.append(f"{f} -> {target}")

    mutual = sorted((a, b) for (a, b) in uses if a < b and (b, a) in uses)
    print(f"folder order: {' -> '.join(order)}")
    print(f"pairs of folders that include each other: {len(mutual)}")
    for a, b in mutual:
        print(f"  {a} <-> {b}")
    print(f"includes of a folder above: {len(upward)}")
    for v in upward:
        print("  " + v)
    print(f"subsystem-to-subsystem includes: {len(crossing)}")
    for v in crossing:
        print("  " + v)
    return 1 if upward or crossing or mutual else 0


if __name__ == "__main__":
    sys.exit(main())
