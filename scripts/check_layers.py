#!/usr/bin/env python3
"""Checks that every module of core/ (and the program in cli/) includes only
modules of lower layers, or itself. The layer list below is the one place
where the module graph is declared; a back edge or an undeclared module fails.
Inside a module the files include one another one way only: an include
circle between its files fails too (a header and its .cpp count as one file).

usage: check_layers.py [source-root]
       check_layers.py --self-test   (runs the checks on small planted trees)
"""
import pathlib
import re
import sys
import tempfile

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


def file_node(include: str) -> str:
    """The file an include names, without its suffix: "yaml/resolve"."""
    return str(pathlib.PurePosixPath(include).with_suffix(""))


def circles(edges: dict) -> list:
    """The strongly connected components of two or more files (Tarjan's,
    without recursion), each as a sorted list."""
    order, low, on_stack, stack, found = {}, {}, set(), [], []
    for start in sorted(edges):
        if start in order:
            continue
        frames = [(start, iter(sorted(edges.get(start, ()))))]
        order[start] = low[start] = len(order)
        stack.append(start)
        on_stack.add(start)
        while frames:
            v, targets = frames[-1]
            w = next(targets, None)
            if w is not None:
                if w not in order:
                    order[w] = low[w] = len(order)
                    stack.append(w)
                    on_stack.add(w)
                    frames.append((w, iter(sorted(edges.get(w, ())))))
                elif w in on_stack:
                    low[v] = min(low[v], order[w])
                continue
            frames.pop()
            if frames:
                low[frames[-1][0]] = min(low[frames[-1][0]], low[v])
            if low[v] == order[v]:
                component = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    component.append(w)
                    if w == v:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def loop_through(component: list, edges: dict) -> list:
    """One way round the circle, from its first file back to it."""
    inside = set(component)
    start = component[0]
    paths = {start: [start]}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(edges.get(v, ())):
            if w == start:
                return paths[v] + [start]
            if w in inside and w not in paths:
                paths[w] = paths[v] + [w]
                queue.append(w)
    return component + [start]


def check(root: pathlib.Path) -> tuple:
    """The faults of the tree at `root`, and the number of files looked at."""
    level = {m: i for i, layer in enumerate(LAYERS) for m in layer}
    faults = []
    edges = {}  # file -> files of its own module it includes
    via = {}  # (file, included file) -> the source that includes it
    sources = [p for d in ("core", "cli") for p in (root / d).rglob("*") if p.suffix in (".h", ".cpp", ".cc")]
    for path in sorted(sources):
        rel = path.relative_to(root)
        module = "cli" if rel.parts[0] == "cli" else rel.parts[1]
        if module not in level:
            faults.append(f"{rel}: module '{module}' is not in the layer list")
            continue
        own = file_node(rel.relative_to(rel.parts[0]).as_posix())
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if "/" not in target:
                continue
            used = target.split("/", 1)[0]
            if used == module:
                if file_node(target) != own:
                    edges.setdefault(own, set()).add(file_node(target))
                    via.setdefault((own, file_node(target)), f"{rel}")
                continue
            if used not in level:
                faults.append(f"{rel}: includes \"{target}\" of undeclared module '{used}'")
            elif level[used] >= level[module]:
                faults.append(f"{rel}: '{module}' may not include \"{target}\" ('{used}' is not below it)")
    for component in circles(edges):
        loop = loop_through(component, edges)
        steps = ", ".join(f"{via[(a, b)]} includes {b}" for a, b in zip(loop, loop[1:]))
        faults.append(f"include circle {' -> '.join(loop)}: {steps}")
    return faults, len(sources)


def self_test() -> int:
    """The checks on planted trees: each fault is found, and nothing else."""
    cases = [
        # A header and its .cpp are one file: x.h -> y.h, y.cpp -> x.h is a circle.
        ({"core/yaml/x.h": "yaml/y.h", "core/yaml/y.h": "", "core/yaml/y.cpp": "yaml/y.h yaml/x.h"},
         ["include circle yaml/x -> yaml/y -> yaml/x"]),
        # Three files round; a file after it (z) is no part of it.
        ({"core/yaml/a.cpp": "yaml/b.h", "core/yaml/b.h": "yaml/c.h", "core/yaml/c.h": "yaml/z.h",
          "core/yaml/c.cpp": "yaml/c.h yaml/a.h", "core/yaml/a.h": "", "core/yaml/z.h": ""},
         ["include circle yaml/a -> yaml/b -> yaml/c -> yaml/a"]),
        # A chain, a file including its own header, the same name in two modules: no circle.
        ({"core/yaml/a.cpp": "yaml/a.h yaml/b.h", "core/yaml/a.h": "yaml/b.h", "core/yaml/b.h": "",
          "core/yaml/b.cpp": "yaml/b.h model/a.h", "core/model/a.h": "", "core/model/a.cpp": "model/a.h"},
         []),
        # Layers: a back edge and an undeclared module.
        ({"core/text/t.h": "model/m.h", "core/model/m.h": "", "core/nowhere/n.h": ""},
         ["core/nowhere/n.h: module 'nowhere' is not in the layer list",
          "core/text/t.h: 'text' may not include \"model/m.h\" ('model' is not below it)"]),
    ]
    failed = 0
    for files, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, includes in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text("".join(f'#include "{i}"\n' for i in includes.split()))
            faults, _ = check(root)
        got = [f.split(":")[0] if f.startswith("include circle") else f for f in faults]
        if got != expected:
            failed += 1
            print(f"planted {sorted(files)}:\n  expected {expected}\n  got      {faults}", file=sys.stderr)
    print("self-test ok" if not failed else f"self-test: {failed} case(s) failed")
    return 1 if failed else 0


def main() -> int:
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults, count = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        print(f"layers ok, no include circles: {count} files")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
