#!/usr/bin/env python3
"""The layer check itself: each way an include can point up a floor is caught, and the ways
that look down pass. Each case is a small src/ tree written to a scratch folder."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def faults_of(files):
    with tempfile.TemporaryDirectory() as src:
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return check_layers.check(src)


# Two headers every case may point at: one on a high floor, one on a low one.
FLOOR_HEADERS = {"screens/title.h": "#pragma once\n", "state/game_state.h": "#pragma once\n"}


class LayerCheck(unittest.TestCase):
    def test_includes_that_point_up_fail_however_they_are_written(self):
        cases = {
            "in quotes": '#include "screens/title.h"\n',
            "in angle brackets": "#include <screens/title.h>\n",
            "with spaces after the hash": '#  include   "screens/title.h"\n',
            "without a space before the bracket": "#include<screens/title.h>\n",
        }
        for what, line in cases.items():
            with self.subTest(what):
                faults = faults_of({**FLOOR_HEADERS, "state/pad_hold.cpp": line})
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("higher floor 'screens'", faults[0])

    def test_a_header_named_without_its_folder_must_stand_beside_the_file(self):
        faults = faults_of({**FLOOR_HEADERS, "state/pad_hold.cpp": '#include "title.h"\n'})
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("title.h, which is not beside it", faults[0])
        self.assertEqual(
            faults_of({**FLOOR_HEADERS, "screens/title.cpp": '#include "title.h"\n'}), [])

    def test_includes_that_look_down_or_outside_pass(self):
        files = {
            **FLOOR_HEADERS,
            "screens/title.cpp": '#include <cstdio>\n#include <SDL2/SDL.h>\n'
                                 '#include <sys/stat.h>\n#include <state/game_state.h>\n'
                                 '#include "state/game_state.h"\n',
        }
        self.assertEqual(faults_of(files), [])

    def test_two_files_that_include_each_other_fail(self):
        faults = faults_of({
            "state/a.h": '#include "b.h"\n',
            "state/b.h": '#include "state/a.h"\n',
        })
        self.assertEqual(faults, ["state/a.h and state/b.h include each other"])


if __name__ == "__main__":
    unittest.main()
