// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module against the native tubrix-calc: the same report
// bytes and the same JSON (every double as its shortest text, so the same
// bits) for several hundred designs, and the same refusals. The native
// program runs with glibc's generic maths (no FMA, no AVX2 variants of
// exp, log and pow), which is what the module's C library computes; the
// pieces' sines and cosines are our own (calc/portable_math.h), the same
// bits in both.
//
//   TUBRIX_SITE=build/web/site TUBRIX_CALC=build/ci/cli/tubrix-calc node --test tests/web/module_test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const site = path.resolve(process.env.TUBRIX_SITE ?? 'build/web/site');
const calc = path.resolve(process.env.TUBRIX_CALC ?? 'build/ci/cli/tubrix-calc');
const { loadCore } = await import(pathToFileURL(path.join(site, 'core.js')).href);
const core = await loadCore({ wasmBinary: readFileSync(path.join(site, 'tubrix.wasm')) });
const inputs = core.inputs();

const options = {
  displacement: 'displacement', exhaustDuration: 'exhaust-duration', portWidth: 'port-width',
  portHeight: 'port-height', exhaustInCylinder: 'exhaust-in-cylinder', rpm: 'rpm', power: 'power',
  hornCoefficient: 'horn-coefficient',
};
const genericMaths = { ...process.env, LC_ALL: 'C', GLIBC_TUNABLES: 'glibc.cpu.hwcaps=-FMA,-AVX2' };

function native(texts, ...more) {
  const args = inputs.map((input, i) => `--${options[input.field]}=${texts[i]}`);
  const run = spawnSync(calc, [...args, ...more], { env: genericMaths, encoding: 'utf8' });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

// A small deterministic generator, so that a failing design can be found again.
function* random(seed) {
  let state = seed >>> 0;
  for (;;) {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = Math.imul(state ^ (state >>> 15), state | 1);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
    yield ((mixed ^ (mixed >>> 14)) >>> 0) / 2 ** 32;
  }
}

const defaults = inputs.map((input) => input.default);
function withInput(field, text) {
  return defaults.map((value, i) => (inputs[i].field === field ? text : value));
}

// Edge cases first (the model's corners and the figures that make NaN and
// infinite results), then ordinary and wild designs.
const designs = [
  defaults,
  withInput('power', '0'), withInput('power', '-27'), withInput('power', '1e-300'),
  withInput('power', '1e300'), withInput('rpm', '1e9'), withInput('rpm', '5e-324'),
  withInput('rpm', '1.7976931348623157e308'), withInput('hornCoefficient', '0'),
  withInput('hornCoefficient', '-1.6'), withInput('hornCoefficient', '100'),
  withInput('exhaustInCylinder', '0'), withInput('exhaustInCylinder', '-52'),
  withInput('exhaustDuration', '360'), withInput('exhaustDuration', '0.001'),
  withInput('displacement', '1e-9'), withInput('portWidth', '1e6'), withInput('portHeight', '0.1'),
  [' 50', '+190', '40', '28', '30 ', '\t12500', '14.5', '1.4'],
];
const draw = random(25);
const ranges = [[20, 1000], [120, 220], [15, 80], [10, 50], [0, 120], [2000, 20000], [1, 200], [0.5, 3]];
for (let i = 0; i < 300; ++i) {
  designs.push(ranges.map(([low, high]) => String(low + (high - low) * draw.next().value)));
}
for (let i = 0; i < 40; ++i) {  // any magnitude, either sign
  designs.push(ranges.map(() => String((draw.next().value < 0.2 ? -1 : 1) * 10 ** (40 * draw.next().value - 20))));
}

function assertSameDesign(actual, expected, where, key = '') {
  if (typeof expected === 'object' && expected !== null) {
    assert.deepEqual(Object.keys(actual), Object.keys(expected), `${where}${key}`);
    for (const name of Object.keys(expected)) {
      assertSameDesign(actual[name], expected[name], where, `${key}.${name}`);
    }
  } else {
    assert.equal(actual, expected, `${where}${key}`);
  }
}

test('the module computes what tubrix-calc computes, report and every double', () => {
  let refused = 0;
  for (const texts of designs) {
    const answer = core.compute(texts);
    const report = native(texts);
    if (answer.refusal) {
      ++refused;
      assert.equal(report.status, 2, `${texts}: native accepts what the module refused`);
      assert.equal(report.stderr, `tubrix-calc: ${answer.refusal}\n`, String(texts));
      continue;
    }
    assert.equal(report.status, 0, `${texts}: ${report.stderr}`);
    assert.equal(core.report(), report.stdout, String(texts));
    assertSameDesign(JSON.parse(core.designJson()), JSON.parse(native(texts, '--format', 'json').stdout),
                     String(texts));
  }
  assert.ok(designs.length - refused >= 300, `only ${designs.length - refused} designs computed`);
});

test('typed texts that are not one number are refused in the form\'s words', () => {
  const cases = [
    ['portWidth', '12,5', 'Exhaut port width: "12,5" is not a number.'],
    ['displacement', '', 'Displacement: "" is not a number.'],
    ['rpm', '12x', 'Engine RPM: "12x" is not a number.'],
    ['power', '0x10', 'Desired power: "0x10" is not a number.'],
    ['hornCoefficient', '1 6', 'Horn coefficient: "1 6" is not a number.'],
    ['exhaustDuration', '1\u0000', 'Exhaust duration: "1\\x00" is not a number.'],
    ['power', 'x'.repeat(50), `Desired power: "${'x'.repeat(40)}…" is not a number.`],
    ['rpm', '0', 'Engine RPM must be a number greater than 0.'],
    ['portHeight', '1e999', 'Exhaust port height: "1e999" is out of range.'],
    ['portHeight', 'inf', 'Exhaust port height must be a finite number.'],
    ['exhaustInCylinder', 'nan', 'Exhaust in cylinder must be a finite number.'],
  ];
  core.compute(defaults);
  const report = core.report();
  for (const [field, text, message] of cases) {
    const answer = core.compute(withInput(field, text));
    assert.equal(answer.refusal, message);
    assert.equal(inputs[answer.input].field, field, message);
    assert.equal(core.report(), report, 'a refusal keeps the last design');
  }
});

test('the page shows the module\'s inputs with their labels and defaults', () => {
  const page = readFileSync(path.join(site, 'index.html'), 'utf8');
  for (const input of inputs) {
    assert.match(page, new RegExp(`<label for="${input.field}">${input.label}</label>`));
    assert.match(page, new RegExp(`<input id="${input.field}"[^>]* inputmode="decimal"[^>]* value="${input.default}"`));
  }
  assert.equal((page.match(/<input /g) ?? []).length, inputs.length);
});

test('the module was built as the figures require: -O2 or -O3, no fp contraction', () => {
  const flags = execFileSync('grep', ['-h', '-o', '\\-O[0-3sz]\\|-ffast-math\\|-ffp-contract=[a-z]*',
    path.join(site, '..', 'build.ninja')], { encoding: 'utf8' });
  assert.doesNotMatch(flags, /-O[sz]|-ffast-math/);
  assert.match(flags, /-ffp-contract=off/);
});
