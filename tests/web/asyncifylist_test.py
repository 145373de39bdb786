#!/usr/bin/env python3
"""The functions scripts/asyncifylist.py finds can wait for a box, on small modules as wasm-dis
prints them: which indirect calls reach the asynchronous import, and which do not."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts'))
import asyncifylist  # noqa: E402

GLUE = 'var asmLibraryArg={"a":__asyncjs__ShowBox,"b":invoke_vi};'
HEADER = ''' (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_none (func (param i32 i32)))
 (import "env" "a" (func $ShowBox (param i32)))
 (import "env" "b" (func $invoke_vi (param i32 i32)))
'''
# Index 1 shows the box; index 2 is a function of the same signature that does not.
COMMON = ''' (elem (i32.const 1) $Shows $Quiet)
 (func $Shows (param $0 i32)
  (call $ShowBox
   (local.get $0)
  )
 )
 (func $Quiet (param $0 i32)
  (nop)
 )
 (func $ThroughPointer (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $dynCall_vi (param $0 i32) (param $1 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $1)
   (local.get $0)
  )
 )
'''


def module(body, data=''):
    return f'(module\n{HEADER}{data}{COMMON}{body})\n'


INVOKE_SHOWS = ''' (func $Invokes (param $0 i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
 )
'''
# What binaryen makes of similar functions: the index a parameter, each caller passing its own.
MERGED = ''' (func $Merged (param $0 i32) (param $1 i32)
  (call $invoke_vi
   (local.get $1)
   (local.get $0)
  )
  {after}
 )
 (func $PassesShows (param $0 i32)
  (call $Merged
   (local.get $0)
   (i32.const 1)
  )
 )
'''
ESCAPING = '''(i32.store
   (local.get $0)
   (local.get $1)
  )'''

CASES = [
    ('an invoke_ of a constant index reaches its function through dynCall_ alone',
     module(INVOKE_SHOWS), {'Shows', 'Invokes', 'dynCall_vi'}),
    ('an address in the data makes every call of its signature a way to it',
     module(INVOKE_SHOWS, ' (data $.rodata (i32.const 1024) "\\01\\00\\00\\00")\n'),
     {'Shows', 'Invokes', 'dynCall_vi', 'ThroughPointer'}),
    ('an integer of the code equal to an index is an address',
     module(INVOKE_SHOWS + ''' (func $Stores (param $0 i32)
  (i32.store
   (local.get $0)
   (i32.const 1)
  )
 )
'''), {'Shows', 'Invokes', 'dynCall_vi', 'ThroughPointer'}),
    ('a merged function invokes what its callers pass as the index',
     module(MERGED.format(after='(nop)')), {'Shows', 'Merged', 'PassesShows', 'dynCall_vi'}),
    ('a merged function whose index parameter escapes makes what its callers pass an address',
     module(MERGED.format(after=ESCAPING)),
     {'Shows', 'Merged', 'PassesShows', 'dynCall_vi', 'ThroughPointer'}),
    ('a parameter set before the invoke_ is no caller\'s index',
     module(MERGED.format(after='(nop)').replace(
         '  (call $invoke_vi\n', '  (local.set $1\n   (local.get $0)\n  )\n  (call $invoke_vi\n', 1)),
     {'Shows', 'Merged', 'PassesShows', 'dynCall_vi', 'ThroughPointer'}),
]


class AsyncifyListTest(unittest.TestCase):
    def test_cases(self):
        for name, wat, expected in CASES:
            with self.subTest(name):
                self.assertEqual(set(asyncifylist.analyse(wat, GLUE)), expected)


if __name__ == '__main__':
    unittest.main()
