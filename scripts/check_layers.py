#!/usr/bin/env python3
"""Checks that every module of core/ (and the program in cli/) includes only
modules of lower layers, or itself. The layer list below is the one place
where the module graph is declared; a back edge or an undeclared module fails.

usage: check_layers.py [source-root]
"""
import pathlib
import re
import sys

# Bottom first. A module may include its own headers and those of any module
# in a lower layer, never one of its own layer or above.
LAYERS = [
    ["text", "platform", "parallel", "resources", "tomlfile"],
    ["model"],
    ["dates", "i18n", "calendar", "yaml"],
    ["display", "markdown"],
    ["person"],
    ["notes"],
    ["vault", "config", "stats", "privacy"],
    ["places"],
    ["quality", "exporter", "reports"],
    ["app"],
    ["cli"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    level = {m: i for i, layer in enumerate(LAYERS) for m in layer}
    faults = []
    sources = [p for d in ("core", "cli") for p in (root / d).rglob("*") if p.suffix in (".h", ".cpp", ".cc")]
    for path in sorted(sources):
        rel = path.relative_to(root)
        module = "cli" if rel.parts[0] == "cli" else rel.parts[1]
        if module not in level:
            faults.append(f"{rel}: module '{module}' is not in the layer list")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if "/" not in target:
                continue
            used = target.split("/", 1)[0]
            if used == module:
                continue
            if used not in level:
                faults.append(f"{rel}: includes \"{target}\" of undeclared module '{used}'")
            elif level[used] >= level[module]:
                faults.append(f"{rel}: '{module}' may not include \"{target}\" ('{used}' is not below it)")
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        print(f"layers ok: {len(sources)} files")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
