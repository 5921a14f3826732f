#!/usr/bin/env python3
"""The source's layers, read from its includes.

- No circle between the modules of src/ (a module: x.h with x.cpp), except the one recursion that
  the printout needs: a field of table 24 prints table 260, so the renderings call the field printer
  that calls them. trace/ is left out: the corpus test's counters, compiled in only there, observe
  every layer.
- The run driver (print/run.h) is the top layer: only the printouts and the walk in print/ reach it.
- The command is a host like any other: it includes no header of the library's sources.
"""
import collections
import pathlib
import re
import sys

ALLOWED_CIRCLES = [{"fields/field", "fields/renderings"}]
DRIVER_USERS = {"print/printout", "print/walk", "print/delta", "print/delta_changes", "print/run",
                "print/entry"}
LIBRARY_FOLDERS = ("src/", "print/", "text/", "fields/", "items/", "external/", "trace/")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def module_graph(src):
    graph = collections.defaultdict(set)
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        module = path.relative_to(src).with_suffix("").as_posix()
        if module.startswith("trace/"):
            continue
        graph[module]
        for name in includes(path):
            target = pathlib.PurePosixPath(name).with_suffix("").as_posix()
            if (src / name).exists() and target != module and not target.startswith("trace/"):
                graph[module].add(target)
    return graph


def circles(graph):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in graph[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.add(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(component)

    sys.setrecursionlimit(10000)
    for v in list(graph):
        if v not in index:
            visit(v)
    return found


def main(root):
    root = pathlib.Path(root)
    faults = []
    graph = module_graph(root / "src")
    for component in circles(graph):
        if component not in ALLOWED_CIRCLES:
            faults.append("include circle: " + " <-> ".join(sorted(component)))
    for module, targets in sorted(graph.items()):
        if "print/run" in targets and module not in DRIVER_USERS:
            faults.append(f"src/{module} reaches up to the run driver print/run.h")
    for path in sorted((root / "kdsprint").rglob("*")):
        if path.suffix in (".h", ".cpp"):
            for name in includes(path):
                if name.startswith(LIBRARY_FOLDERS):
                    faults.append(f"{path.relative_to(root)} includes the library's own {name}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
