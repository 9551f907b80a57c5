#!/usr/bin/env python3
"""Checks that no view spells out a colour the theme names.

    check_theme_colours.py APP_DIR

Every colour of APP_DIR/ui/Theme.qml ("readonly property color NAME: "#..."") is a role; a view
file that writes the same value as a literal (in any letter case) should say Theme.NAME
instead, so that the value lives in one place. Comments do not count. Every hit is printed with
the roles it equals; the exit status is 1 when there is one.
"""

import os
import re
import sys

ROLE = re.compile(r'readonly\s+property\s+color\s+(\w+)\s*:\s*"(#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?)"')
LITERAL = re.compile(r'"(#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?)"')
COMMENT = re.compile(r"//.*$")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    root = os.path.abspath(sys.argv[1])
    theme = os.path.join(root, "ui", "Theme.qml")
    roles = {}
    with open(theme, encoding="utf-8") as file:
        for name, value in ROLE.findall(file.read()):
            roles.setdefault(value.upper(), []).append(name)
    problems = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(folder, name)
            if not name.endswith(".qml") or path == theme:
                continue
            with open(path, encoding="utf-8") as file:
                for number, line in enumerate(file, 1):
                    for value in LITERAL.findall(COMMENT.sub("", line)):
                        if value.upper() in roles:
                            named = " or ".join("Theme." + role for role in roles[value.upper()])
                            problems.append(f"{os.path.relpath(path, root)}:{number}: {value} is {named}")
    for problem in sorted(problems):
        print(problem)
    if problems:
        print(f"{len(problems)} literal colour(s) that the theme names")
        return 1
    print(f"no view spells out one of the theme's {len(roles)} colours")
    return 0


if __name__ == "__main__":
    sys.exit(main())
