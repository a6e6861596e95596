"""Reads the Unicode Character Database files that the table generators use,
and writes or checks a generated table.

The data comes from Debian 12's package unicode-data (/usr/share/unicode),
Unicode 15.0.0; scripts/setup.sh installs it. Another version would change
the committed tables, so it is refused rather than read.
"""
import argparse
import difflib
import os
import re
import sys

VERSION = "15.0.0"
DEFAULT_DIR = "/usr/share/unicode"


def data_dir(args) -> str:
    return args.unicode_dir or os.environ.get("ZR_UNICODE_DIR") or DEFAULT_DIR


def open_file(folder: str, name: str):
    path = os.path.join(folder, name)
    try:
        f = open(path, encoding="utf-8")
    except OSError as e:
        raise SystemExit(f"{path}: {e.strerror}; install the package unicode-data (scripts/setup.sh)")
    return f


def check_version(folder: str, name: str) -> None:
    """Refuses a file whose first line does not name VERSION, as the UCD's own files do."""
    with open_file(folder, name) as f:
        first = f.readline()
    m = re.match(r"#\s*\S+-(\d+\.\d+\.\d+)\.txt", first)
    if not m:
        raise SystemExit(f"{name}: no version on its first line")
    if m.group(1) != VERSION:
        raise SystemExit(f"{name} is Unicode {m.group(1)}; the tables are made from Unicode {VERSION}")


def unicode_data(folder: str):
    """Yields (code point, fields) for every code point UnicodeData.txt assigns,
    its <..., First>/<..., Last> ranges expanded."""
    with open_file(folder, "UnicodeData.txt") as f:
        first = None
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            if fields[1].endswith(", First>"):
                first = cp
                continue
            if fields[1].endswith(", Last>"):
                for c in range(first, cp + 1):
                    yield c, fields
                first = None
                continue
            yield cp, fields


def property_lines(folder: str, name: str):
    """Yields (first, last, fields) of every data line of a semicolon file, comments dropped."""
    with open_file(folder, name) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            span = fields[0].split("..")
            yield int(span[0], 16), int(span[-1], 16), fields


def main(description: str, generate) -> None:
    """Runs a generator: prints the table, or with --check compares it with a file."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--unicode-dir", help=f"the UCD files (default {DEFAULT_DIR})")
    parser.add_argument("--check", metavar="FILE", help="compare with FILE instead of printing")
    args = parser.parse_args()
    text = generate(data_dir(args))
    if not args.check:
        sys.stdout.write(text)
        return
    with open(args.check, encoding="utf-8") as f:
        committed = f.read()
    if committed != text:
        diff = difflib.unified_diff(committed.splitlines(True), text.splitlines(True),
                                    args.check, "regenerated", n=1)
        sys.stdout.writelines(list(diff)[:40])
        raise SystemExit(f"{args.check} differs from what its generator makes")
