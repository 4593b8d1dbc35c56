#!/usr/bin/env python3
"""The layering check against small fixture trees (tests/fixtures/layers/), each with its declared order.

Sources in the fixtures end in .cc so the test build's glob of tests/*.cpp leaves them out."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "tests", "fixtures", "layers")


def run(tree):
    root = os.path.join(FIXTURES, tree)
    p = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), "--layers",
                        os.path.join(root, "layers.txt"), root], capture_output=True, text=True)
    return p.returncode, p.stdout


class CheckLayers(unittest.TestCase):
    def test_includes_of_every_form_that_stay_below_pass(self):
        # quoted from the root, relative, angle, beside the file, to a library header and to no file at all
        code, out = run("clean")
        self.assertEqual(code, 0, out)

    def test_each_escape_is_a_fault_with_its_include(self):
        code, out = run("escapes")
        self.assertEqual(code, 1)
        expected = [
            # a relative include up a level
            'engine/core includes engine/ui, which is not below it: engine/core/Relative.h:2 (#include "../ui/Ui.h")',
            # an angle include
            "engine/core includes engine/draw, which is not below it: engine/core/Angle.cc:2 "
            "(#include <engine/draw/Draw.h>)",
            # the engine reaching into the game
            'engine/ui includes the game\'s core, which is not below it: engine/ui/Ui.h:2 (#include "core/Play.h")',
            # an upward include with no circle behind it
            'core includes levels, which is not below it: core/Play.h:2 (#include "levels/Level.h")',
            # of a circle, the link that goes up
            'core includes shell, which is not below it: core/Score.cc:2 (#include "shell/Sound.h")',
            # a folder the declaration does not know, and a file outside every declared folder
            "engine/extra/Extra.h is in no declared folder",
            'engine/draw includes tests/Support.h, outside the declared folders: engine/draw/Debug.cc:1 '
            '(#include "tests/Support.h")',
        ]
        self.assertEqual(sorted(out.splitlines()), sorted(expected))


if __name__ == "__main__":
    unittest.main()
