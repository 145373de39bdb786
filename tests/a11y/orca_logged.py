#!/usr/bin/python3
"""Runs Orca with its debug file written line by line, so that nothing of it is lost when Orca is
ended. Usage: orca_logged.py DEBUG-FILE ORCA-ARGUMENTS..."""
import builtins
import os
import runpy
import sys

debug_file = os.path.abspath(sys.argv[1])
builtin_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if isinstance(file, str) and os.path.abspath(file) == debug_file and "b" not in mode:
        kwargs["buffering"] = 1
        args = ()
    return builtin_open(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv = ["/usr/bin/orca", "--debug-file", debug_file] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
