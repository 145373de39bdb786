// Shortens the names a script declares (its functions, variables and parameters) in place, for
// the page's module script, which emscripten leaves with the library's long names: on a slow
// connection without compression every kilobyte of it delays the page's first input. The
// script's globals are its own (nothing else on the page names them); properties, labels and
// undeclared names stay as they are. Needs acorn (Debian: node-acorn, which emscripten brings).
//   node scripts/minifyjs.mjs IN.js OUT.js
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';

const require = createRequire(import.meta.url);
const acorn = require(process.env.ACORN || '/usr/share/nodejs/acorn');

const RESERVED = new Set(('break case catch class const continue debugger default delete do else ' +
  'enum export extends false finally for function if import in instanceof let new null return ' +
  'static super switch this throw true try typeof var void while with yield await implements ' +
  'interface package private protected public arguments eval undefined NaN Infinity').split(' '));

class Scope {
  constructor(parent, isFunction) {
    this.parent = parent;
    this.isFunction = isFunction;
    this.bindings = new Map(); // name -> binding
    this.through = new Set(); // bindings (or free names) referenced from inside this scope
    this.children = [];
    if (parent) parent.children.push(this);
  }
  functionScope() {
    let scope = this;
    while (!scope.isFunction) scope = scope.parent;
    return scope;
  }
  declare(name) {
    if (!this.bindings.has(name)) this.bindings.set(name, { name, scope: this, uses: [] });
  }
  resolve(name) {
    for (let scope = this; scope; scope = scope.parent)
      if (scope.bindings.has(name)) return scope.bindings.get(name);
    return null;
  }
}

function isNode(value) {
  return value && typeof value.type === 'string';
}

function children(node) {
  const result = [];
  for (const key of Object.keys(node)) {
    const value = node[key];
    if (Array.isArray(value)) value.forEach((item) => isNode(item) && result.push([key, item]));
    else if (isNode(value)) result.push([key, value]);
  }
  return result;
}

// The names a pattern (a parameter or a declaration's target) declares.
function patternNames(pattern, out = []) {
  if (!pattern) return out;
  switch (pattern.type) {
  case 'Identifier': out.push(pattern); break;
  case 'ObjectPattern':
    for (const property of pattern.properties)
      patternNames(property.type === 'RestElement' ? property.argument : property.value, out);
    break;
  case 'ArrayPattern': pattern.elements.forEach((element) => patternNames(element, out)); break;
  case 'RestElement': patternNames(pattern.argument, out); break;
  case 'AssignmentPattern': patternNames(pattern.left, out); break;
  default: break;
  }
  return out;
}

// First pass: every scope and what it declares.
function declare(node, scope, scopes) {
  const open = (isFunction) => {
    const inner = new Scope(scope, isFunction);
    scopes.set(node, inner);
    return inner;
  };
  switch (node.type) {
  case 'Program': scope = open(true); break;
  case 'FunctionDeclaration':
  case 'FunctionExpression':
  case 'ArrowFunctionExpression': {
    // A function declared in a block is hoisted in sloppy mode: taken as the function's own.
    if (node.type === 'FunctionDeclaration') scope.functionScope().declare(node.id.name);
    scope = open(true);
    if (node.type === 'FunctionExpression' && node.id) scope.declare(node.id.name);
    node.params.forEach((param) => patternNames(param).forEach((id) => scope.declare(id.name)));
    break;
  }
  case 'ClassDeclaration': scope.declare(node.id.name); break;
  case 'CatchClause':
    scope = open(false);
    patternNames(node.param).forEach((id) => scope.declare(id.name));
    break;
  case 'BlockStatement': case 'ForStatement': case 'ForInStatement': case 'ForOfStatement':
  case 'SwitchStatement':
    scope = open(false);
    break;
  case 'VariableDeclaration': {
    const target = node.kind === 'var' ? scope.functionScope() : scope;
    node.declarations.forEach((d) => patternNames(d.id).forEach((id) => target.declare(id.name)));
    break;
  }
  default: break;
  }
  for (const [, child] of children(node)) declare(child, scope, scopes);
}

// Second pass: every identifier that names a variable, resolved to its binding.
function resolve(node, parent, key, scope, scopes, free) {
  if (scopes.has(node)) scope = scopes.get(node);
  if (node.type === 'Identifier') {
    const isProperty = (parent.type === 'MemberExpression' && key === 'property' && !parent.computed) ||
      ((parent.type === 'Property' || parent.type === 'MethodDefinition' ||
        parent.type === 'PropertyDefinition') && key === 'key' && !parent.computed) ||
      parent.type === 'LabeledStatement' || parent.type === 'BreakStatement' ||
      parent.type === 'ContinueStatement';
    if (isProperty) return;
    const binding = scope.resolve(node.name);
    const shorthand = parent.type === 'Property' && parent.shorthand;
    if (binding) {
      binding.uses.push({ node, shorthand });
      for (let s = scope; s !== binding.scope; s = s.parent) s.through.add(binding);
    } else {
      free.add(node.name);
      for (let s = scope; s; s = s.parent) s.through.add(node.name);
    }
    return;
  }
  if (node.type === 'MetaProperty') return;
  // A shorthand property's key and value are the same name: visit it once, as the value (with
  // a default in a pattern, as that default's target).
  if (node.type === 'Property' && node.shorthand) {
    if (node.value.type === 'AssignmentPattern') {
      resolve(node.value.left, node, 'value', scope, scopes, free);
      resolve(node.value.right, node.value, 'right', scope, scopes, free);
    } else {
      resolve(node.value, node, 'value', scope, scopes, free);
    }
    return;
  }
  for (const [childKey, child] of children(node)) resolve(child, node, childKey, scope, scopes, free);
}

function* shortNames() {
  const first = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$';
  const rest = first + '0123456789';
  for (let length = 1; ; ++length) {
    const indices = new Array(length).fill(0);
    for (;;) {
      yield first[indices[0]] + indices.slice(1).map((i) => rest[i]).join('');
      let position = length - 1;
      while (position >= 0 && ++indices[position] === (position ? rest.length : first.length))
        indices[position--] = 0;
      if (position < 0) break;
    }
  }
}

// Outer scopes first: a scope's new names avoid whatever its code reaches outside itself.
function rename(scope) {
  const avoid = new Set();
  for (const outer of scope.through) avoid.add(typeof outer === 'string' ? outer : outer.newName);
  const names = shortNames();
  // The most used names get the shortest replacements.
  const bindings = [...scope.bindings.values()].sort((a, b) => b.uses.length - a.uses.length);
  for (const binding of bindings) {
    let name;
    do name = names.next().value; while (RESERVED.has(name) || avoid.has(name));
    // A name that is short already stays, unless it would hide a name the scope reaches.
    binding.newName = name.length >= binding.name.length && !avoid.has(binding.name)
      ? binding.name : name;
    avoid.add(binding.newName);
  }
  scope.children.forEach(rename);
}

export function minify(source) {
  const program = acorn.parse(source, { ecmaVersion: 'latest', sourceType: 'script' });
  const scopes = new Map();
  declare(program, null, scopes);
  const free = new Set();
  resolve(program, program, null, scopes.get(program), scopes, free);
  const top = scopes.get(program);
  // A global the script does not declare (document, a name a nested scope shadows) keeps its
  // name everywhere: a new name must never become one.
  for (const name of free) top.through.add(name);
  rename(top);
  const edits = [];
  const collect = (scope) => {
    for (const binding of scope.bindings.values()) {
      if (binding.newName === binding.name) continue;
      for (const { node, shorthand } of binding.uses)
        edits.push([node.start, node.end, shorthand ? `${node.name}:${binding.newName}` : binding.newName]);
    }
    scope.children.forEach(collect);
  };
  collect(top);
  edits.sort((a, b) => b[0] - a[0]);
  let result = source;
  let last = Infinity;
  for (const [start, end, text] of edits) {
    if (end > last) continue;
    result = result.slice(0, start) + text + result.slice(end);
    last = start;
  }
  acorn.parse(result, { ecmaVersion: 'latest', sourceType: 'script' });
  return result;
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].replace(/.*\//, ''))) {
  const [input, output] = process.argv.slice(2);
  writeFileSync(output, minify(readFileSync(input, 'utf8')));
}
