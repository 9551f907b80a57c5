#!/usr/bin/env python3
"""Checks that the application library's folders use one another only downwards.

    check_layers.py APP_DIR

APP_DIR/layers.txt names the layers, bottom to top: one folder per line (a folder holds every
file below it that no deeper listed folder claims) and the layers it is built on. A file may use
a file of its own layer and of the layers below it: the ones it is built on and, through them,
whatever those are built on. A use is
  - a C++ include of a header of the library, with quotes or with angle brackets (every folder
    is on the include path, so both compile),
  - a type of the QML module named in a QML file (a view file's name, or a C++ class or
    namespace marked QML_ELEMENT / QML_NAMED_ELEMENT),
  - a view file named by its path in a string (C++ names it from the module's root, QML from
    its own folder).
A QML file sees the view files of its own folder by itself and every other type of the module
only through "import Corvanta.App".
Includes name a header of the same folder by its bare name and any other by its path from
APP_DIR. No two files may include each other in a circle, where a header and the source file
of the same name count as one. Each folder of layers.txt lists its files (by their path from
it) in its sources.cmake, which the build reads: a file nobody lists would not be built, a listed
file that is not there would stop it. Every problem is printed; the exit status is 1 when there is
one.
"""

import os
import re
import sys
from collections import defaultdict

MODULE_URI = "Corvanta.App"
MODULE_ROOT = "qrc:/qt/qml/Corvanta/App/"
MODULE_IMPORT = re.compile(r"^[ \t]*import[ \t]+Corvanta\.App\b", re.M)
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:"([^"]+)"|<([^>]+)>)', re.M)
QML_PATH = re.compile(r"^[\w./-]*\.qml$")
UPPER_NAME = re.compile(r"\b[A-Z]\w*\b")
LISTED_FILE = re.compile(r"[\w./+-]+\.(?:cpp|h|qml)\b")


class Layers:
    """The layer of every folder, and which layers each one may use."""

    def __init__(self, path):
        self.built_on = {}
        with open(path, encoding="utf-8") as spec:
            for number, line in enumerate(spec, 1):
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                folder = os.path.normpath(words[0])
                if folder in self.built_on:
                    raise SystemExit(f"{path}:{number}: {folder} is listed twice")
                self.built_on[folder] = [os.path.normpath(word) for word in words[1:]]
        for folder, below in self.built_on.items():
            for other in below:
                if other not in self.built_on:
                    raise SystemExit(f"{path}: {folder} is built on {other}, which is not listed")
        self.usable = {folder: self._below(folder) for folder in self.built_on}

    def _below(self, folder, seen=None):
        seen = set() if seen is None else seen
        seen.add(folder)
        for other in self.built_on[folder]:
            if other not in seen:
                self._below(other, seen)
        return seen

    def of(self, relative_path):
        """The layer holding a file (a path from the app folder), or None."""
        folder = os.path.dirname(relative_path) or "."
        while True:
            if folder in self.built_on:
                return folder
            if folder == ".":
                return None
            folder = os.path.dirname(folder) or "."


def code_and_strings(text):
    """The text without its comments and string literals, and the string literals it held."""
    code, strings = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            ending = ")" + text[i + 2:open_paren] + '"'
            close = text.find(ending, open_paren)
            close = n if close < 0 else close
            strings.append(text[open_paren + 1:close])
            i = close + len(ending)
            code.append('""')
        elif c in "\"'`":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            strings.append(text[i + 1:j])
            code.append('""')
            i = j + 1
        else:
            code.append(c)
            i += 1
    return "".join(code), strings


class Library:
    def __init__(self, root):
        self.root = root
        self.layers = Layers(os.path.join(root, "layers.txt"))
        self.files = []
        for folder, _, names in os.walk(root):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES + (".qml",)):
                    self.files.append(os.path.relpath(os.path.join(folder, name), root))
        self.files.sort()
        self.headers_by_name = defaultdict(list)
        for path in self.files:
            if path.endswith(".h"):
                self.headers_by_name[os.path.basename(path)].append(path)
        self.types = self._qml_types()
        self.problems = []

    def read(self, path):
        with open(os.path.join(self.root, path), encoding="utf-8") as file:
            return file.read()

    def _qml_types(self):
        types = {}
        for path in self.files:
            if path.endswith(".qml") and os.path.basename(path)[0].isupper():
                types[os.path.basename(path)[:-4]] = path
            elif path.endswith(".h"):
                code, _ = code_and_strings(self.read(path))
                for mark in re.finditer(r"\bQML_(NAMED_)?ELEMENT\b(?:\((\w+)\))?", code):
                    if mark.group(1):
                        types[mark.group(2)] = path
                        continue
                    # A namespace registers its enums, used in QML as Name.value.
                    classes = re.findall(r"\b(?:class|struct|namespace)\s+(\w+)[^;{]*\{", code[:mark.start()])
                    if classes:
                        types[classes[-1]] = path
        return types

    def exists(self, path):
        return path in self.file_set

    def report(self, where, text):
        self.problems.append(f"{where}: {text}")

    def use(self, user, used, where, how):
        """Records that `user` uses `used`; reports it when that points upwards."""
        mine, theirs = self.layers.of(user), self.layers.of(used)
        if mine is None or theirs is None:
            return  # reported once per file already
        if theirs not in self.layers.usable[mine]:
            self.report(where, f"{how} {used}, of the layer {theirs}, which {mine} is not built on")

    def check(self):
        self.file_set = set(self.files)
        edges = defaultdict(set)
        for path in self.files:
            if self.layers.of(path) is None:
                self.report(path, "lies in no layer of layers.txt")
        for path in self.files:
            text = self.read(path)
            if path.endswith(SOURCE_SUFFIXES):
                self._check_includes(path, text, edges)
                self._check_view_paths(path, code_and_strings(text)[1], "")
            else:
                self._check_qml(path, text)
        self._check_circles(edges)
        self._check_source_lists()
        return self.problems

    def _check_source_lists(self):
        listed = {}
        for folder in self.layers.built_on:
            path = os.path.normpath(os.path.join(folder, "sources.cmake"))
            if not os.path.exists(os.path.join(self.root, path)):
                self.report(path, "is missing: the folder lists its files there")
                continue
            text = "\n".join(line.split("#", 1)[0] for line in self.read(path).splitlines())
            for name in LISTED_FILE.findall(text):
                file = os.path.normpath(os.path.join(folder, name))
                if not self.exists(file):
                    self.report(path, f"lists {name}, which is not there")
                elif self.layers.of(file) != folder:
                    self.report(path, f"lists {name}, which the layer {self.layers.of(file)} holds")
                else:
                    listed[file] = path
        for file in self.files:
            folder = self.layers.of(file)
            if folder is not None and file not in listed:
                sources = os.path.normpath(os.path.join(folder, "sources.cmake"))
                if os.path.exists(os.path.join(self.root, sources)):
                    self.report(file, f"is listed in no sources.cmake: add it to {sources}")

    def _check_includes(self, path, text, edges):
        folder = os.path.dirname(path)
        for match in INCLUDE.finditer(text):
            name = match.group(1) or match.group(2)
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path}:{line}"
            if "/" not in name:
                local = os.path.normpath(os.path.join(folder, name))
                if self.exists(local):
                    target = local
                elif name in self.headers_by_name:
                    found = " or ".join(self.headers_by_name[name])
                    self.report(where, f'includes "{name}" by its bare name from another folder: write its path ({found})')
                    continue
                else:
                    continue  # not a header of the library
            else:
                target = os.path.normpath(name)
                if not self.exists(target):
                    if self.exists(os.path.normpath(os.path.join(folder, name))):
                        self.report(where, f'includes "{name}" relative to its folder: write its path from the app folder')
                    continue
            self.use(path, target, where, "includes")
            unit, other = os.path.splitext(path)[0], os.path.splitext(target)[0]
            if unit != other:
                edges[unit].add((other, where, target))

    def _check_view_paths(self, path, strings, base):
        for string in strings:
            if string.startswith(MODULE_ROOT):
                string = string[len(MODULE_ROOT):]
            if not QML_PATH.match(string):
                continue
            if path.endswith(SOURCE_SUFFIXES) and "/" not in string:
                continue  # a file name alone, e.g. in a message: not a path into the module
            target = os.path.normpath(os.path.join(base, string))
            if not self.exists(target):
                self.report(path, f'names the view "{string}", which is not there ({target})')
            else:
                self.use(path, target, path, "names the view")

    def _check_qml(self, path, text):
        code, strings = code_and_strings(text)
        self._check_view_paths(path, strings, os.path.dirname(path))
        imports_module = MODULE_IMPORT.search(code) is not None
        for name in sorted(set(UPPER_NAME.findall(code))):
            defined = self.types.get(name)
            if defined and defined != path:
                self.use(path, defined, path, f"uses the type {name} of")
                # Without the import a view sees only the view files of its own folder.
                beside = defined.endswith(".qml") and os.path.dirname(defined) == os.path.dirname(path)
                if not beside and not imports_module:
                    self.report(path, f"uses the type {name} of {defined} without importing {MODULE_URI}")

    def _check_circles(self, edges):
        # Tarjan's strongly connected components over the units (a header with its source).
        index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
        components = []

        def visit(unit):
            index[unit] = low[unit] = counter[0]
            counter[0] += 1
            stack.append(unit)
            on_stack.add(unit)
            for other, _, _ in edges.get(unit, ()):
                if other not in index:
                    visit(other)
                    low[unit] = min(low[unit], low[other])
                elif other in on_stack:
                    low[unit] = min(low[unit], index[other])
            if low[unit] == index[unit]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == unit:
                        break
                if len(component) > 1:
                    components.append(sorted(component))

        sys.setrecursionlimit(max(10000, 4 * len(self.files)))
        for unit in sorted(edges):
            if unit not in index:
                visit(unit)
        for component in components:
            members = set(component)
            steps = [f"{where} includes {target}" for unit in component
                     for other, where, target in sorted(edges[unit]) if other in members]
            self.report(component[0], "include circle between " + ", ".join(component) + ": " + "; ".join(steps))


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    library = Library(os.path.abspath(sys.argv[1]))
    problems = library.check()
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layer problem(s) in {sys.argv[1]}")
        return 1
    print(f"{len(library.files)} files of {len(library.layers.built_on)} layers use one another only downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
