#!/usr/bin/env python3
"""The layer check on small trees: it passes a tree whose folders use one another downwards
only, and refuses each kind of violation with a line that names it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

LAYERS = """\
# folder   built on
base
cloud      base
ui         base
feature    cloud ui
.          feature
"""

# A small library that keeps every rule; each case below breaks one.
SOUND = {
    "layers.txt": LAYERS,
    "base/log.h": "#pragma once\n",
    "base/log.cpp": '#include "log.h"\n',
    "cloud/store.h": '#pragma once\n#include "base/log.h"\n',
    "cloud/store.cpp": '#include "store.h"\n#include <QString>\n#include "supabase/client.h"\n',
    "ui/clock.h": "#pragma once\nclass Clock : public QObject {\n    Q_OBJECT\n    QML_ELEMENT\n};\n",
    "ui/Card.qml": "import QtQuick\nRectangle { }\n",
    "feature/page_state.h": '#pragma once\n#include "cloud/store.h"\n#include "ui/clock.h"\n',
    # Through cloud and ui, a feature stands on base too.
    "feature/page_state.cpp": '#include "page_state.h"\n#include "base/log.h"\n',
    "feature/dialog.cpp": 'void show() { run("feature/Page.qml"); }\n',
    # Comments and strings name things freely: "Home" in a comment is no use of it.
    "feature/Page.qml": 'import QtQuick\nimport Corvanta.App\n// Home is drawn above\nCard { Clock { } property string s: "Home" }\n',
    # A view file of its own folder needs no import.
    "ui/CardRow.qml": "import QtQuick\nRow { Card { } }\n",
    "Main.qml": 'import QtQuick\nItem { Loader { source: "feature/Page.qml" } }\n',
    "main.cpp": '#include "feature/page_state.h"\nconst char *root = "qrc:/qt/qml/Corvanta/App/Main.qml";\n',
    "Home.qml": "Item { }\n",
}


def with_source_lists(files):
    """The files, with a sources.cmake listing its files in each folder of layers.txt that has
    none among them."""
    folders = [line.split()[0] for line in files["layers.txt"].splitlines() if line.split() and line[0] != "#"]
    lists = {folder: [] for folder in folders}
    for path in files:
        if path.endswith((".h", ".cpp", ".qml")):
            holders = [f for f in folders if f == "." or path.startswith(f + "/")]
            if holders:
                folder = max(holders, key=len)
                lists[folder].append(os.path.relpath(path, folder))
    generated = {os.path.normpath(os.path.join(folder, "sources.cmake")):
                 "# The folder's files.\ncorvanta_app_sources(CXX " + " ".join(names) + ")\n"
                 for folder, names in lists.items()}
    return {**generated, **files}


def run_check(files):
    files = with_source_lists(files)
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            if text is None:
                continue
            with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                file.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        status, output = run_check(SOUND)
        self.assertEqual(status, 0, output)
        self.assertIn("use one another only downwards", output)

    def test_each_violation_is_refused_and_named(self):
        cases = [
            ("an include of a layer above",
             {"cloud/store.cpp": '#include "store.h"\n#include "feature/page_state.h"\n'},
             "cloud/store.cpp:2: includes feature/page_state.h, of the layer feature, which cloud is not built on"),
            ("an include of a layer above in angle brackets",
             {"cloud/store.cpp": '#include "store.h"\n#include <feature/page_state.h>\n'},
             "cloud/store.cpp:2: includes feature/page_state.h, of the layer feature, which cloud is not built on"),
            ("another folder's header by its bare name in angle brackets",
             {"cloud/store.cpp": '#include "store.h"\n#include <page_state.h>\n'},
             'cloud/store.cpp:2: includes "page_state.h" by its bare name from another folder: write its path (feature/page_state.h)'),
            ("an include of a layer beside, not below",
             {"ui/clock.cpp": '#include "clock.h"\n#include "cloud/store.h"\n'},
             "ui/clock.cpp:2: includes cloud/store.h, of the layer cloud, which ui is not built on"),
            ("a view file of a layer above used in QML",
             {"ui/Frame.qml": "Item { Page { } }\n"},
             "ui/Frame.qml: uses the type Page of feature/Page.qml, of the layer feature, which ui is not built on"),
            ("a C++ type of a layer above used in QML",
             {"base/Badge.qml": "Item { property Clock clock }\n"},
             "base/Badge.qml: uses the type Clock of ui/clock.h, of the layer ui, which base is not built on"),
            ("a named QML type of a layer above used in QML",
             {"feature/tile.h": "#pragma once\nclass TileModel {\n    QML_NAMED_ELEMENT(Tile)\n};\n",
              "ui/List.qml": "Item { Tile { } }\n"},
             "ui/List.qml: uses the type Tile of feature/tile.h, of the layer feature, which ui is not built on"),
            ("an enum of a QML namespace of a layer above used in QML",
             {"feature/section.h": "#pragma once\nnamespace Section {\nQ_NAMESPACE\nQML_ELEMENT\nenum Value { first };\n}\n",
              "ui/Tabs.qml": "import QtQuick\nimport Corvanta.App\nItem { property int shown: Section.first }\n"},
             "ui/Tabs.qml: uses the type Section of feature/section.h, of the layer feature, which ui is not built on"),
            ("a view of a layer above opened by its path from C++",
             {"cloud/open.cpp": 'void open() { run("feature/Page.qml"); }\n'},
             "cloud/open.cpp: names the view feature/Page.qml, of the layer feature, which cloud is not built on"),
            ("a view of a layer above loaded by its path from QML",
             {"ui/Stack.qml": 'Item { Loader { source: "../feature/Page.qml" } }\n'},
             "ui/Stack.qml: names the view feature/Page.qml, of the layer feature, which ui is not built on"),
            ("a type of another folder used without the module's import",
             {"feature/Panel.qml": "import QtQuick\nItem { Card { } }\n"},
             "feature/Panel.qml: uses the type Card of ui/Card.qml without importing Corvanta.App"),
            ("a C++ type used without the module's import, even from its own folder",
             {"ui/Dial.qml": "import QtQuick\nItem { Clock { } }\n"},
             "ui/Dial.qml: uses the type Clock of ui/clock.h without importing Corvanta.App"),
            ("a path to a view that was moved away",
             {"feature/dialog.cpp": 'void show() { run("feature/Gone.qml"); }\n'},
             'feature/dialog.cpp: names the view "feature/Gone.qml", which is not there'),
            ("two files that include each other",
             {"feature/list.h": "#pragma once\n",
              "feature/list.cpp": '#include "list.h"\n#include "page_state.h"\n',
              "feature/page_state.cpp": '#include "page_state.h"\n#include "list.h"\n'},
             "include circle between feature/list, feature/page_state"),
            ("a circle of three files",
             {"base/a.h": '#pragma once\n#include "b.h"\n', "base/b.h": '#pragma once\n#include "c.h"\n',
              "base/c.cpp": '#include "c.h"\n#include "a.h"\n', "base/c.h": "#pragma once\n"},
             "include circle between base/a, base/b, base/c"),
            ("another folder's header by its bare name",
             {"feature/page_state.cpp": '#include "page_state.h"\n#include "store.h"\n'},
             'feature/page_state.cpp:2: includes "store.h" by its bare name from another folder: write its path (cloud/store.h)'),
            ("a path relative to the including folder",
             {"cloud/models/record.h": "#pragma once\n",
              "cloud/store.cpp": '#include "store.h"\n#include "models/record.h"\n'},
             'cloud/store.cpp:2: includes "models/record.h" relative to its folder'),
            ("a file its folder does not list",
             {"cloud/sources.cmake": "corvanta_app_sources(CXX store.h)\n"},
             "cloud/store.cpp: is listed in no sources.cmake: add it to cloud/sources.cmake"),
            ("a listed file that is not there",
             {"ui/sources.cmake": "corvanta_app_sources(CXX clock.h\n  QML Card.qml Gone.qml)\n"},
             "ui/sources.cmake: lists Gone.qml, which is not there"),
            ("a folder without its list",
             {"base/sources.cmake": None},
             "base/sources.cmake: is missing"),
            ("a folder in no layer",
             {"layers.txt": LAYERS.replace(".          feature\n", ""), "main.cpp": "int main() {}\n"},
             "main.cpp: lies in no layer of layers.txt"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                status, output = run_check({**SOUND, **change})
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)

    def test_a_deeper_folder_listed_apart_is_a_layer_of_its_own(self):
        layers = LAYERS.replace("cloud      base\n", "cloud/models\ncloud      base cloud/models\n")
        sound = {**SOUND, "layers.txt": layers, "cloud/models/record.h": "#pragma once\n",
                 "cloud/store.cpp": '#include "store.h"\n#include "cloud/models/record.h"\n'}
        status, output = run_check(sound)
        self.assertEqual(status, 0, output)
        status, output = run_check({**sound, "cloud/models/record.cpp": '#include "record.h"\n#include "base/log.h"\n'})
        self.assertEqual(status, 1, output)
        self.assertIn("includes base/log.h, of the layer base, which cloud/models is not built on", output)


if __name__ == "__main__":
    unittest.main()
