#!/usr/bin/env python3
"""Regenerates the demo level and the guard templates into a temporary tree and compares them byte for
byte with the committed files, so a hand edit of either side cannot drift from the generator unseen.

  python3 demo_level_generated.py <repository root>
"""
import difflib
import os
import subprocess
import sys
import tempfile

FILES = ["levels/demo.json", "levels/templates/guard.json", "levels/templates/guard_ranged.json",
         "levels/templates/guard_alarm.json"]


def main():
    root = sys.argv[1]
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(root, "tools", "make_demo_level.py"), "--out", out],
                       check=True)
        differ = []
        for rel in FILES:
            with open(os.path.join(root, rel), "rb") as f:
                committed = f.read()
            with open(os.path.join(out, rel), "rb") as f:
                generated = f.read()
            if committed != generated:
                differ.append(rel)
                diff = difflib.unified_diff(committed.decode(errors="replace").splitlines(),
                                            generated.decode(errors="replace").splitlines(),
                                            rel + " (committed)", rel + " (generated)", lineterm="", n=2)
                print("\n".join(list(diff)[:60]))
    if differ:
        print("differs from tools/make_demo_level.py: " + ", ".join(differ) +
              "\nmake the change in the generator and run it: python3 tools/make_demo_level.py")
        return 1
    print("generated files match: " + ", ".join(FILES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
