#!/usr/bin/env python3
"""The layering check against small fixture trees (tests/fixtures/layers/)."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "tests", "fixtures", "layers")


def run(tree):
    p = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), os.path.join(FIXTURES, tree)],
                       capture_output=True, text=True)
    return p.returncode, p.stdout


class CheckLayers(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run("clean")
        self.assertEqual(code, 0, out)

    def test_tangled_tree_names_every_fault_with_its_includes(self):
        code, out = run("tangled")
        self.assertEqual(code, 1)
        for expected in [
            "core includes a: engine/core/Core.h:2",
            # a circle of three, closed by an indented "#  include" in a source file
            "cycle a -> b -> c -> a\n  a -> b: engine/a/A.h:3\n  b -> c: engine/b/B.h:2\n  c -> a: engine/c/C.cc:3",
            "cycle b -> c -> b",
            "cycle a -> core -> a",
            # folders under platform/ count on their own
            "cycle platform/x -> platform/y -> platform/x",
        ]:
            self.assertIn(expected, out)
        # a circle is printed once, whichever of its links found it
        self.assertEqual(out.count("cycle b -> c -> b"), 1)
        self.assertNotIn("cycle c -> b -> c", out)


if __name__ == "__main__":
    unittest.main()
