"""What the tests, the benchmarks and scripts/screenshot share to run the program
and read it back: an X session (xsession.py), waiting (wait.py), the window's
layout table (layout.py) and the name tags under the boxes (tags.py).

Scripts put the folder above this one (tests/) on sys.path and import
testkit.NAME; shell scripts run an X session with `python3 tests/testkit/xsession.py`.
"""
