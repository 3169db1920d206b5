#!/usr/bin/env python3
"""tidy.py BUILD FILE…: runs clang-tidy on the product's Linux sources, but not again on what it has already passed."""

import concurrent.futures
import hashlib
import os
import pathlib
import re
import subprocess
import sys

TIDY = ["clang-tidy-19", "--quiet", "--extra-arg=-w", "--extra-arg=-fno-caret-diagnostics"]
PASSED = pathlib.Path(os.environ.get("TESSOLAR_CACHE", pathlib.Path.home() / ".cache/tessolar")) / "tidy"


def with_own_headers(file, found):
    """Adds the file to `found`, and every header of ours that it reaches."""
    if file not in found and file.is_file():
        found.add(file)
        for header in re.findall(r'#include "(.+?)"', file.read_text(encoding="utf-8")):
            with_own_headers(pathlib.Path("src", header), found)
    return found


def mark_of(file):
    inputs = [pathlib.Path(".clang-tidy"), pathlib.Path(__file__), *sorted(with_own_headers(file, set()))]
    return PASSED / hashlib.sha256(b"\0".join(path.read_bytes() for path in inputs)).hexdigest()


def passes(build, file):
    mark = mark_of(file)
    if mark.exists():
        return True
    run = subprocess.run([*TIDY, "-p", build, file], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        print(run.stdout, end="", flush=True)
        return False
    mark.touch()
    return True


def main(build, *names):
    PASSED.mkdir(parents=True, exist_ok=True)
    files = [pathlib.Path(name) for name in names if re.fullmatch(r"src/.*\.cpp", name) and "/windows/" not in name]
    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", os.cpu_count()))) as pool:
        return 0 if all(list(pool.map(lambda file: passes(build, file), files))) else 1


sys.exit(main(*sys.argv[1:]))
