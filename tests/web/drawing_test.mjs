// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing module's drawings against the native tubrix-draw: the
// same SVG, DXF and PDF bytes for a table of designs and options (one
// writer of each format, with its own deflate encoder for the PDF), and the
// same refusals in the same words. The
// native program runs with glibc's generic maths, as the report's test
// does; the drawings' trigonometry is our own (calc/portable_math.h) in
// both.
//
//   TUBRIX_SITE=build/web/site TUBRIX_DRAW=build/ci/cli/tubrix-draw node --test tests/web/drawing_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { designArguments, random, spawnNative } from './native_programs.mjs';

const site = path.resolve(process.env.TUBRIX_SITE ?? 'build/web/site');
const drawProgram = path.resolve(process.env.TUBRIX_DRAW ?? 'build/ci/cli/tubrix-draw');
const { loadCore } = await import(pathToFileURL(path.join(site, 'core.js')).href);
// The drawing module's own core: it computes the design it draws.
const core = await (await loadCore({ wasmBinary: readFileSync(path.join(site, 'tubrix.wasm')) },
                                   { wasmBinary: readFileSync(path.join(site, 'tubrix-drawing.wasm')) }))
  .drawing();
const module = core.module;
const inputs = core.inputs();


// tubrix-draw's bytes on standard output, or its message.
function native(texts, words, kind) {
  const args = designArguments(inputs, texts);
  const format = kind === 'profile' ? ['--profile-only', '--format', 'svg'] : ['--format', kind];
  const run = spawnNative(drawProgram, [...args, ...words, '-o', '-', ...format]);
  return { status: run.status, stdout: run.stdout, stderr: run.stderr.toString('utf8') };
}

// The module's tubrix_draw(): the bytes, or the refusal.
function drawn(kind, words) {
  const text = words.map((word) => `${word}\n`).join('');
  const size = module.lengthBytesUTF8(text) + 1;
  const buffer = module._malloc(size);
  const kindBuffer = module._malloc(16);
  try {
    module.stringToUTF8(text, buffer, size);
    module.stringToUTF8(kind, kindBuffer, 16);
    const pointer = module._tubrix_draw(kindBuffer, buffer, size - 1);
    if (pointer === 0) return { refusal: module.UTF8ToString(module._tubrix_drawing_refusal()) };
    const length = module._tubrix_drawing_length();
    return { bytes: Buffer.from(module.HEAPU8.subarray(pointer, pointer + length)) };
  } finally {
    module._free(buffer);
    module._free(kindBuffer);
  }
}

const defaults = inputs.map((input) => input.default);
function withInputs(changes) {
  return inputs.map((input, i) => changes[input.field] ?? defaults[i]);
}

const designs = [
  ['default', defaults],
  ['50 cc', withInputs({ displacement: '50', power: '8', rpm: '11000', portWidth: '28', portHeight: '22' })],
  ['500 cc', withInputs({ displacement: '500', power: '60', rpm: '7500', exhaustDuration: '195' })],
  ['power 60', withInputs({ power: '60' })],
];
const pick = random(2025);
const ranges = [[50, 500], [170, 200], [25, 60], [18, 40], [20, 80], [6000, 13000], [8, 80], [1.2, 2]];
for (let i = 0; i < 3; ++i) {
  designs.push([`random ${i}`, ranges.map(([low, high]) => String(low + (high - low) * pick.next().value))]);
}

const optionSets = [
  [],
  ['--sheet-thickness', '1.2'],
  ['--seam-allowance', '8'],
  ['--max-sweep', '60'],
  ['--units', 'in'],
  ['--bend', 'header=40/3', '--bend', 'stinger=30/2@90'],
  ['--weld-gap', '1.5'],
  ['--cut-only'],
  ['--sheet-thickness=0.8', '--seam-allowance', '5', '--max-sweep', '120', '--units', 'in'],
];

function assertSame(texts, words, kind, where) {
  const want = native(texts, words, kind);
  const got = drawn(kind, words);
  if (want.status !== 0) {
    assert.ok(got.refusal !== undefined, `${where}: the module drew what tubrix-draw refused (${want.stderr})`);
    assert.ok(want.stderr.startsWith(`tubrix-draw: ${got.refusal}\n`), `${where}: ${got.refusal} | ${want.stderr}`);
    return;
  }
  assert.equal(got.refusal, undefined, where);
  if (!got.bytes.equals(want.stdout)) {
    let at = 0;
    while (at < got.bytes.length && got.bytes[at] === want.stdout[at]) ++at;
    assert.fail(`${where}: the bytes differ from byte ${at}: ` +
                `${JSON.stringify(got.bytes.subarray(at, at + 60).toString())} against ` +
                `${JSON.stringify(want.stdout.subarray(at, at + 60).toString())}`);
  }
}

test('the module draws the SVG and DXF that tubrix-draw draws, byte for byte', () => {
  for (const [name, texts] of designs) {
    assert.equal(core.compute(texts).refusal, '', name);
    for (const words of optionSets) {
      for (const kind of ['svg', 'dxf']) assertSame(texts, words, kind, `${name} ${words.join(' ')} ${kind}`);
    }
    assertSame(texts, ['--dxf-entities', 'lines'], 'dxf', `${name} lines`);
    assertSame(texts, ['--cut-only', '--dxf-entities', 'lines', '--bend', 'diffuser-cone-1=30/3'], 'dxf', `${name} cut lines`);
    assertSame(texts, [], 'profile', `${name} profile`);
  }
});

test('the module writes the PDF that tubrix-draw writes, byte for byte', () => {
  const pdfOptions = [
    [],
    ['--paper', 'letter', '--units', 'in', '--seam-allowance', '6'],
    ['--paper', '150x150', '--bend', 'header=40/3', '--bend', 'stinger=30/2@90'],
    ['--paper=600x900', '--sheet-thickness', '1.2', '--max-sweep', '120'],
  ];
  for (const [name, texts] of designs.slice(0, 5)) {
    assert.equal(core.compute(texts).refusal, '', name);
    for (const words of name === 'default' ? pdfOptions : pdfOptions.slice(0, 2)) {
      const where = `${name} ${words.join(' ')}`;
      assertSame(texts, words, 'pdf', where);
      const got = drawn('pdf', words);
      if (got.refusal !== undefined) continue;
      assert.match(got.bytes.toString('latin1'), /\/ViewerPreferences << \/PrintScaling \/None >>/);
      assert.match(got.bytes.toString('latin1'), /\/Filter \/FlateDecode \/Length/);
    }
  }
});

test('the module refuses what tubrix-draw refuses, in its words', () => {
  core.compute(defaults);
  const cases = [
    [['--sheet-thickness', '-1'], 'svg'],
    [['--seam-allowance', 'x'], 'dxf'],
    [['--max-sweep', '0'], 'svg'],
    [['--units', 'cm'], 'svg'],
    [['--bend', 'header=200/4'], 'svg'],
    [['--bend', 'header=90/4'], 'dxf'],
    [['--bend', 'nowhere=30/2'], 'svg'],
    [['--seam-at', 'inside'], 'svg'],
    [['--weld-gap', '11'], 'dxf'],
    [['--weld-gap', '1', '--seam-allowance', '5'], 'dxf'],
    [['--dxf-entities', 'lines'], 'svg'],
    [['--dxf-entities', 'arcs'], 'dxf'],
    [['--paper', 'a4'], 'svg'],
    [['--cut-only'], 'profile'],
    [['--units', 'in'], 'profile'],
    [['--sheet-thickness', '1', '--sheet-thickness', '2'], 'svg'],
    [['--frobnicate'], 'svg'],
  ];
  for (const [words, kind] of cases) {
    const got = drawn(kind, words);
    const want = native(defaults, words, kind);
    assert.notEqual(want.status, 0, words.join(' '));
    assert.ok(got.refusal, `${words.join(' ')}: the module drew it`);
    assert.ok(want.stderr.startsWith(`tubrix-draw: ${got.refusal}\n`), `${got.refusal} | ${want.stderr}`);
  }
  // Patterns of more than 1000 pages, each piece's pages named.
  core.compute(withInputs({ rpm: '4000' }));
  const many = drawn('pdf', ['--paper', '150x150']);
  const want = native(withInputs({ rpm: '4000' }), ['--paper', '150x150'], 'pdf').stderr;
  assert.match(many.refusal ?? '', /^the patterns of this design would take [0-9]+ pages, and a PDF takes at most 1000:\n  Header: /);
  assert.ok(want.endsWith(`tubrix-draw: ${many.refusal}\n`), `${many.refusal} | ${want}`);
  core.compute(defaults);
  assert.equal(drawn('png', []).refusal, 'the kind of drawing is not svg, dxf, pdf or profile');
  assert.match(drawn('svg', ['--rpm', '9000']).refusal, /^--rpm is a design input/);
});
