// The script minifier: each case's output, run, says what the original says, and is shorter.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { minify } from '../../scripts/minifyjs.mjs';

const cases = {
  'closures reach their outer functions\' variables':
    'function outer(alpha,beta){var gamma=alpha+beta;function inner(delta){return gamma*delta+alpha}return inner(beta)}log(outer(2,3))',
  'a property keeps its name, shorthand or not':
    'var object={value:1,handle(element){return element+this.value}};var value=5;function wrap(value){return {value}}log(object.handle(2),wrap(7).value,value)',
  'block scopes, for-of and catch':
    'function first(list){for(let item of list){if(item)return item}{let list=9;void list}try{throw 1}catch(error){return error}}log(first([0,3]),first([]))',
  'a name the script does not declare stays': 'var documents=1;function kind(){var other=2;return typeof log+other}log(kind(),documents)',
  'labels stay': 'function sum(start){outer:for(var index=0;index<3;index++){if(index==1)continue outer;start+=index}return start}log(sum(10))',
  'patterns with defaults': 'function add({first,second=2},[third]){return first+second+third}log(add({first:1},[3]))',
  'a function declared in a block': 'function call(){if(true){function hoisted(){return 4}}return hoisted()}log(call())',
  'classes and methods': 'var Maker=class Klass{method(parameter){return parameter*2}};log(new Maker().method(4))',
  // A short local name kept as it is must not hide a global given that name.
  'a kept short name does not hide a renamed global':
    'function setTempRet0(value){return value*2}function find(){for(var a=0;a<2;a++){}return setTempRet0(a)}log(find())',
};

const run = (source) => {
  const lines = [];
  new Function('log', source)((...values) => lines.push(values.join(' ')));
  return lines;
};

for (const [name, source] of Object.entries(cases)) {
  test(name, () => {
    const minified = minify(source);
    assert.deepEqual(run(minified), run(source));
    assert.ok(minified.length < source.length, minified);
  });
}
