#!/usr/bin/env python3
"""Writes the functions Asyncify must instrument: those that can be on the stack while the program
is suspended in an asynchronous import (a box waiting to be dismissed), one name per line, for
emcc's -sASYNCIFY_ONLY=@FILE.

    asyncifylist.py MODULE.wasm GLUE.js OUT.txt [--wasm-dis PATH]

MODULE.wasm is the program linked as the real one but with names (--profiling-funcs) and with
nothing instrumented; GLUE.js is the JavaScript emscripten wrote with it, which maps the module's
minified imports to the library's functions (an EM_ASYNC_JS one is named __asyncjs__...).

Emscripten's own analysis takes every indirect call as able to reach anything, and so instruments
nearly every function. Here an indirect call reaches only a function whose address the program
takes (a table index in the code or the data) and whose signature is the call's (anything else
traps); and a call through the exception handling's invoke_ wrappers with a constant index is a
direct call of the function at that index. An invoke_ wrapper calls its function through the
export dynCall_ of its signature, which is instrumented for it; that makes no other indirect call
of the signature a way to the function. A function whose parameter serves only as an invoke_'s
index (binaryen makes one when it merges similar functions) invokes the functions at the indices
its callers pass there, and those integers are no taken addresses either.

Every other integer in the code or the data that equals a table index counts as that function's
address. The probe's table therefore starts with padding (src/platform/web/TablePadding.cpp), so
that the program's own indices are numbers that no size, offset or character of it is.
"""
import argparse
import re
import struct
import subprocess
import sys

ASYNC_LIBRARY = re.compile(r'^(__asyncjs__\w+|emscripten_sleep)$')
ESCAPES = {'n': 10, 't': 9, 'r': 13, '"': 34, "'": 39, '\\': 92}


def unescape(name):
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


def data_bytes(text):
    result = bytearray()
    i = 0
    while i < len(text):
        if text[i] != '\\':
            result += text[i].encode()
            i += 1
        elif text[i + 1] in ESCAPES:
            result.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            result.append(int(text[i + 1:i + 3], 16))
            i += 3
    return bytes(result)


def signature(text):
    params = ' '.join(re.sub(r'\$\S+ ', '', p) for p in re.findall(r'\(param ([^)]*)\)', text))
    results = ' '.join(re.findall(r'\(result ([^)]*)\)', text))
    return f'{params}=>{results}'


def analyse(wat, glue):
    imports_object = re.search(r'var (?:asmLibraryArg|wasmImports) ?= ?\{([^}]*)\}', glue)
    if not imports_object:
        sys.exit('asyncifylist: no imports object in the JavaScript')
    library = dict(re.findall(r'"([\w$]+)":([\w$]+)', imports_object[1]))
    types, imports, functions, table = {}, {}, {}, []
    constants = set()  # every integer the code or the data holds: a taken address among them
    arguments = []  # (callee, position, value) of each integer a direct call passes
    lines = wat.splitlines()
    current = None
    skip = set()
    for number, line in enumerate(lines):
        if line.startswith(' ('):
            current = None
        if match := re.match(r' \(type \$(\S+) \(func(.*)\)\)$', line):
            types[match[1]] = signature(match[2])
        elif match := re.match(r' \(import "[^"]*" "([^"]*)" \(func \$(\S+)(.*)\)\)$', line):
            imports[match[2]] = (library.get(match[1], ''), signature(match[3]))
        elif match := re.match(r' \(func \$(\S+)(.*)$', line):
            # by_parameter: the invoke_ signatures called through a parameter as the index;
            # escapes: parameters whose value may be read other than as such an index.
            current = {'type': signature(match[2]), 'calls': set(), 'invokes': set(),
                       'indirect': set(), 'params': match[2].count('(param '),
                       'by_parameter': {}, 'escapes': set(), 'set': set(), 'overwritten': set(),
                       'loops': []}
            functions[match[1]] = current
        elif match := re.match(r' \(elem \(i32.const (\d+)\) (.*)\)$', line):
            table = [None] * int(match[1]) + re.findall(r'\$(\S+)', match[2])
        elif match := re.match(r' \(data \S+ \(i32.const \d+\) "(.*)"\)$', line):
            data = data_bytes(match[1])
            constants.update(struct.unpack_from('<i', data, offset)[0]
                             for offset in range(len(data) - 3))
        if current is None:
            continue
        if match := re.search(r'\(call \$(\S+)', line):
            callee = match[1]
            if callee in imports and imports[callee][0].startswith('invoke_'):
                # invoke_X(index, arguments...) calls the table's function at index.
                params, results = imports[callee][1].split('=>')
                called = ' '.join(params.split()[1:]) + '=>' + results
                if index := re.fullmatch(r'\s*\(i32\.const (\d+)\)', lines[number + 1]):
                    current['invokes'].add((int(index[1]), called))
                    skip.add(number + 1)
                elif (index := re.fullmatch(r'\s*\(local\.get \$(\d+)\)', lines[number + 1])) and \
                        int(index[1]) < current['params'] and int(index[1]) not in current['set'] \
                        and not current['loops']:
                    # Still the caller's value: nothing set it before, nor can a loop have.
                    current['by_parameter'].setdefault(int(index[1]), set()).add(called)
                    skip.add(number + 1)
                else:
                    current['indirect'].add(called)
            else:
                current['calls'].add(callee)
                # The operands follow, each starting one level deeper than the call.
                depth = len(line) - len(line.lstrip()) + 1
                position = 0
                for operand in range(number + 1, len(lines)):
                    indent = len(lines[operand]) - len(lines[operand].lstrip())
                    if indent < depth:
                        break
                    if indent == depth and lines[operand].lstrip() != ')':
                        if value := re.fullmatch(r'\s*\(i32\.const (-?\d+)\)', lines[operand]):
                            arguments.append((callee, position, int(value[1])))
                            skip.add(operand)
                        position += 1
        indent = len(line) - len(line.lstrip())
        while current['loops'] and current['loops'][-1] >= indent:
            current['loops'].pop()
        if line.lstrip().startswith('(loop'):
            current['loops'].append(indent)
        if (used := re.match(r'\s*\(local\.get \$(\d+)\)', line)) and number not in skip and \
                int(used[1]) not in current['overwritten']:
            current['escapes'].add(int(used[1]))
        if used := re.match(r'(\s*)\(local\.(?:set|tee) \$(\d+)', line):
            # Set at the body's top level, the caller's value is gone; set deeper, maybe not.
            if int(used[2]) not in current['overwritten']:
                (current['overwritten'] if len(used[1]) == 2 else current['escapes']).add(int(used[2]))
            current['set'].add(int(used[2]))
        for kind in re.findall(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)', line):
            current['indirect'].add(types[kind])
        if number not in skip:
            constants.update(int(value) for value in re.findall(r'\(i32\.const (-?\d+)\)', line))
    if not functions or not table:
        sys.exit('asyncifylist: no functions or no table in the module')
    # A function whose parameter serves only as an invoke_'s index (binaryen makes such a function
    # when it merges similar ones) invokes the table's function at each index its callers pass.
    for function in functions.values():
        for position in function['escapes'] & function['by_parameter'].keys():
            function['indirect'].update(function['by_parameter'].pop(position))
    for callee, position, value in arguments:
        called = functions[callee]['by_parameter'].get(position) if callee in functions else None
        if called:
            functions[callee]['invokes'].update((value, each) for each in called)
        else:
            constants.add(value)

    def type_of(name):
        return functions[name]['type'] if name in functions else imports[name][1]

    taken = {name for index, name in enumerate(table) if name and index in constants}
    suspending = {name for name, (js, _) in imports.items() if ASYNC_LIBRARY.match(js)}
    if not suspending:
        sys.exit('asyncifylist: the module imports nothing asynchronous')
    # The export dynCall_X(index, arguments...) that the invoke_X of each signature calls through.
    dyncalls = {}
    for name, function in functions.items():
        if name.startswith('dynCall_'):
            params, results = function['type'].split('=>')
            dyncalls[' '.join(params.split()[1:]) + '=>' + results] = name
    # Signatures of indirect calls that can reach a suspending function.
    reachable = {type_of(name) for name in suspending & taken}
    changed = True
    while changed:
        changed = False
        for name, function in functions.items():
            invoked = [called for index, called in function['invokes'] if table[index] in suspending]
            for called in invoked:
                if called not in dyncalls:
                    sys.exit(f'asyncifylist: no dynCall_ export for an invoke_ of {called}')
                if dyncalls[called] not in suspending:
                    suspending.add(dyncalls[called])
                    changed = True
            if name not in suspending and (function['calls'] & suspending or invoked or
                                           function['indirect'] & reachable):
                suspending.add(name)
                if name in taken:
                    reachable.add(type_of(name))
                changed = True
    # Asyncify reads "." as a space and "*" as a wildcard: a "." in a name is matched by "*".
    return sorted(unescape(name).replace('.', '*') for name in suspending if name in functions)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('module')
    parser.add_argument('glue')
    parser.add_argument('output')
    parser.add_argument('--wasm-dis', default='wasm-dis')
    arguments = parser.parse_args()
    wat = subprocess.run([arguments.wasm_dis, arguments.module], check=True, capture_output=True,
                         text=True).stdout
    with open(arguments.glue, encoding='utf-8') as glue:
        names = analyse(wat, glue.read())
    with open(arguments.output, 'w', encoding='utf-8') as output:
        output.write(''.join(name + '\n' for name in names))


if __name__ == '__main__':
    main()
