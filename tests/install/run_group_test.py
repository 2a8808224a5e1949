# SPDX-License-Identifier: GPL-3.0-or-later
"""The `run` group of scripts/install-deps is enough to build and start the
three programs.

run_group_test.py SOURCE_DIR GENERATOR SCRATCH TUBRIX TUBRIX_CALC TUBRIX_DRAW

A machine here has every group installed, so the test cannot take packages
away; instead it asks, of everything the programs' build and run touch, which
Debian package it comes from, and checks that package is in the group or
among what the group's packages depend on (Depends and Pre-Depends, followed
through; install-deps installs no Recommends):
- a fresh tree configured as scripts/run configures it (tests and benchmarks
  off) succeeds, and every file and program that configuring found (its
  cache's paths: compilers, llvm-rc, python3, pkg-config's libraries, Qt's
  CMake files, the font) comes from the group;
- every header that the programs' sources include, as the compiler itself
  lists them for that tree's compile commands;
- every Python module that the build's own scripts import;
- every shared library that the built programs load (ldd);
and the three programs start: tubrix-calc computes, tubrix-draw writes a
drawing, the desktop program answers --version.
Each failure is named; any failure fails the test.
"""

import ast
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

SOURCE, GENERATOR, SCRATCH, TUBRIX, TUBRIX_CALC, TUBRIX_DRAW = sys.argv[1:7]
failures = []


def fail(message):
    failures.append(message)
    print("FAILED:", message)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def group_packages(group):
    result = run(["bash", os.path.join(SOURCE, "scripts", "install-deps"), "--list", group])
    if result.returncode != 0:
        sys.exit(f"scripts/install-deps --list {group} failed: {result.stderr}")
    return set(result.stdout.split())


def installed_relations():
    """Every installed package's dependencies (alternatives as lists) and
    the virtual packages each provides."""
    fields = "${Package}\t${Status}\t${Pre-Depends}\t${Depends}\t${Provides}\n"
    result = run(["dpkg-query", "-W", "-f", fields])
    depends, providers = {}, {}
    for line in result.stdout.splitlines():
        name, status, pre, deps, provides = (line.split("\t") + [""] * 5)[:5]
        if not status.endswith("ok installed"):
            continue
        alternatives = []
        for clause in filter(None, (c.strip() for c in f"{pre},{deps}".split(","))):
            alternatives.append([re.split(r"[\s:(]", a.strip())[0] for a in clause.split("|")])
        depends[name] = alternatives
        for virtual in filter(None, (p.strip() for p in provides.split(","))):
            providers.setdefault(re.split(r"[\s(]", virtual)[0], []).append(name)
    return depends, providers


def closure(roots):
    """The packages that installing `roots` brings in on a Debian system,
    whose essential packages are always there."""
    depends, providers = installed_relations()
    essential = run(["dpkg-query", "-W", "-f", "${Package} ${Essential}\n"]).stdout
    seen, todo = set(), list(roots) + [l.split()[0] for l in essential.splitlines() if l.endswith(" yes")]
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        if name not in depends:  # virtual: whichever installed package provides it
            todo.extend(providers.get(name, []))
            continue
        for alternatives in depends[name]:
            # An alternative already installed satisfies the clause; apt
            # takes the first one, so that one is what a fresh machine gets.
            present = [a for a in alternatives if a in depends or a in providers]
            if present:
                todo.append(present[0])
    return seen


def owners(paths):
    """The packages that own each path (a folder may have several), empty
    for a file no package has."""
    paths = sorted(set(paths))
    found = dpkg_search(paths)
    # dpkg knows a file by the path it was packaged with; the compiler and
    # CMake may name it through a link (/lib against /usr/lib, alternatives).
    aliases = {}
    for path in paths:
        if path not in found:
            real = os.path.realpath(path)
            aliases[path] = [real] + usr_aliases(real) + usr_aliases(path)
    again = dpkg_search({a for names in aliases.values() for a in names})
    for path, names in aliases.items():
        found[path] = next((again[a] for a in names if a in again), set())
    return found


def dpkg_search(paths):
    found = {}
    paths = sorted(paths)
    for start in range(0, len(paths), 200):
        result = run(["dpkg", "-S"] + paths[start:start + 200])
        for line in result.stdout.splitlines():
            if line.startswith("diversion "):
                continue
            packages, _, path = line.partition(": ")
            found.setdefault(path, set()).update(p.split(":")[0] for p in packages.split(", "))
    return found


def usr_aliases(path):
    for prefix in ("/usr/lib/", "/usr/bin/", "/usr/sbin/"):
        if path.startswith(prefix):
            return [path[len("/usr"):]]
    for prefix in ("/lib/", "/bin/", "/sbin/"):
        if path.startswith(prefix):
            return ["/usr" + path]
    return []


def check_from_group(what, paths, allowed):
    """Every path that a package owns is owned by one the group brings in."""
    unowned = []
    for path, packages in sorted(owners(paths).items()):
        if not packages:
            unowned.append(path)
        elif not packages & allowed:
            fail(f"{what} {path} comes from {', '.join(sorted(packages))}, "
                 "which the run group does not install")
    if unowned:
        print(f"{what}: {len(unowned)} outside any Debian package (the machine's own), e.g. {unowned[0]}")


def configure(tree):
    result = run(["cmake", "-S", SOURCE, "-B", tree, "-G", GENERATOR,
                  "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                  "-DTUBRIX_BUILD_TESTS=OFF", "-DTUBRIX_BUILD_BENCHMARKS=OFF"])
    if result.returncode != 0:
        fail("configuring as scripts/run does failed:\n" + result.stdout[-2000:] + result.stderr[-4000:])
        return False
    return True


# What CMake's FindOpenGL looks for beside what Qt asks of it, used only
# where it is there: EGL and GLU.
OPTIONAL_FINDS = {"OPENGL_egl_LIBRARY", "OPENGL_EGL_INCLUDE_DIR", "OPENGL_glu_LIBRARY"}


def cache_paths(tree):
    paths = []
    with open(os.path.join(tree, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"^([^#/][^:]*):(FILEPATH|PATH)=(.*)$", line.rstrip("\n"))
            if not match or match.group(1) in OPTIONAL_FINDS:
                continue
            for value in match.group(3).split(";"):
                value = value.strip()
                if value.startswith("-I") or value.startswith("-L"):
                    value = value[2:]
                if (value.startswith("/") and os.path.exists(value)
                        and not value.startswith((SOURCE, tree, SCRATCH))
                        and value not in ("/usr", "/usr/local", "/usr/include", "/usr/lib")):
                    paths.append(os.path.normpath(value))
    return paths


def included_headers(tree):
    with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as commands_file:
        commands = json.load(commands_file)

    def headers(entry):
        source = entry["file"]
        if not os.path.exists(source):  # made while building (moc, resources)
            return set()
        args = entry.get("arguments") or shlex.split(entry["command"])
        kept, skip = [], False
        for arg in args:
            if skip:
                skip = False
                continue
            if arg in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if arg in ("-c", "-MD", "-MMD") or arg.startswith(("-o", "-MF")):
                continue
            kept.append(arg)
        result = run(kept + ["-M", "-MG"], cwd=entry["directory"])
        if result.returncode != 0:
            fail(f"the compiler could not list the headers of {source}: {result.stderr[-800:]}")
            return set()
        names = result.stdout.replace("\\\n", " ").split(":", 1)[-1].split()
        return {os.path.normpath(os.path.join(entry["directory"], n)) for n in names}

    found = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for names in pool.map(headers, commands):
            found |= names
    headers = [h for h in found
               if h.startswith("/") and not h.startswith((SOURCE, tree)) and os.path.exists(h)]
    print(f"the programs' {len(commands)} sources include {len(headers)} headers of the system")
    return headers


def build_script_modules():
    """The modules that the Python scripts the build runs import."""
    scripts = [os.path.join(SOURCE, d, f)
               for d in ("draw", "res", "dist")
               for f in sorted(os.listdir(os.path.join(SOURCE, d))) if f.endswith(".py")]
    modules = set()
    for script in scripts:
        with open(script, encoding="utf-8") as f:
            tree = ast.parse(f.read(), script)
        for node in ast.walk(tree):
            if isinstance(node, ast.Import):
                modules |= {a.name for a in node.names}
            elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
                modules.add(node.module)
    return sorted(modules)


def module_files(modules):
    # The build runs its font scripts with Debian's python3 (/usr/bin).
    code = ("import importlib, sys\n"
            "for name in sys.argv[1:]:\n"
            "    try:\n"
            "        module = importlib.import_module(name)\n"
            "    except ImportError:\n"
            "        print('MISSING', name); continue\n"
            "    print(name, getattr(module, '__file__', None) or '')\n")
    result = run(["/usr/bin/python3", "-c", code] + modules)
    files = []
    for line in result.stdout.splitlines():
        name, _, path = line.partition(" ")
        if name == "MISSING":
            fail(f"the build's scripts import {path}, which /usr/bin/python3 cannot find")
        elif path:
            files.append(os.path.normpath(path))
    return files


def loaded_libraries(program):
    result = run(["ldd", program])
    if result.returncode != 0:
        fail(f"ldd {program}: {result.stderr.strip()}")
        return []
    libraries = []
    for line in result.stdout.splitlines():
        if "not found" in line:
            fail(f"{program} loads a library that is not there: {line.strip()}")
        match = re.search(r"=>\s*(/\S+)", line) or re.match(r"\s*(/\S+)", line)
        if match:
            libraries.append(os.path.normpath(match.group(1)))
    return libraries


def start_programs():
    scratch = os.path.join(SCRATCH, "run")
    os.makedirs(scratch, exist_ok=True)
    calc = run([TUBRIX_CALC, "--rpm", "9000"])
    if calc.returncode != 0 or "D0" not in calc.stdout:
        fail(f"tubrix-calc did not compute: {calc.returncode} {calc.stderr.strip()}")
    drawing = os.path.join(scratch, "chamber.svg")
    draw = run([TUBRIX_DRAW, "-o", drawing])
    if draw.returncode != 0 or not os.path.getsize(drawing):
        fail(f"tubrix-draw did not draw: {draw.returncode} {draw.stderr.strip()}")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    desktop = run([TUBRIX, "--version"], env=env, timeout=60)
    if desktop.returncode != 0 or not desktop.stdout.strip():
        fail(f"tubrix --version did not answer: {desktop.returncode} {desktop.stderr.strip()}")


def main():
    allowed = closure(group_packages("run"))
    tree = os.path.join(SCRATCH, "tree")
    subprocess.run(["rm", "-rf", tree], check=True)
    if configure(tree):
        check_from_group("configuring found", cache_paths(tree), allowed)
        check_from_group("the programs include", included_headers(tree), allowed)
    check_from_group("the build's scripts import", module_files(build_script_modules()), allowed)
    for program in (TUBRIX, TUBRIX_CALC, TUBRIX_DRAW):
        check_from_group(f"{os.path.basename(program)} loads", loaded_libraries(program), allowed)
    start_programs()
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("the run group builds and starts the three programs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
