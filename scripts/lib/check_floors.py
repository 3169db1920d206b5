#!/usr/bin/env python3
"""Checks what the files of src/ include: only lower floors, Qt only at the top, the system only in src/os."""

import pathlib
import re
import sys

FLOORS = [
    "base",
    "os json config",
    "engine settings desktop http",
    "service link drive updater monitoring",
    "collab",
    "live",
    "overlay",
    "commands",
    "app",
    "qt",
    "main.cpp",
]
FLOOR_OF = {folder: floor for floor, folders in enumerate(FLOORS) for folder in folders.split()}

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)')
SYSTEM_TEST = re.compile(r"\s*#\s*(el)?if.*\b(_WIN32|_MSC_VER|__linux__|__MINGW\w*|Q_OS_\w+)\b")
# The standard library's headers have no ending. These libraries are the same on both systems.
PORTABLE = re.compile(r"[a-z_]+$|(fmt|openssl|curl|asio)/|pcre2\.h$|uni(case|ctype|str)\.h$")


def fault_of(folder, line):
    """Says what is wrong with a line of a file in that folder, if anything."""
    if SYSTEM_TEST.match(line) and folder != "os":
        return "only src/os may ask which system this is"
    include = INCLUDE.match(line)
    if not include:
        return None
    bracket, header = include.groups()
    if bracket == '"':
        other = header.split("/")[0]
        if other != folder and FLOOR_OF.get(other, len(FLOORS)) >= FLOOR_OF[folder]:
            return f"{header} is not on a lower floor"
    elif header.startswith("Q"):
        if FLOOR_OF[folder] < FLOOR_OF["qt"]:
            return "only src/qt may use Qt"
    elif folder != "os" and not PORTABLE.match(header):
        return f"only src/os may include {header}"
    return None


def faults_below(source):
    for file in sorted([*source.rglob("*.h"), *source.rglob("*.cpp")]):
        folder = file.relative_to(source).parts[0]
        if folder not in FLOOR_OF:
            yield f"{file}: {folder} has no floor"
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            if fault := fault_of(folder, line):
                yield f"{file}:{number}: {fault}"


sys.exit("\n".join(faults_below(pathlib.Path("src"))) or 0)
