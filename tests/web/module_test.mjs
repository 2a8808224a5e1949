// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly modules against the native tubrix-calc: the same report
// bytes and the same JSON (every double as its shortest text, so the same
// bits) for several hundred designs, and the same refusals; the drawing
// module, given the texts the first-result module computed from, holds
// the same design. The native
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

import { designArguments, optionNames as options, random, spawnNative } from './native_programs.mjs';

const site = path.resolve(process.env.TUBRIX_SITE ?? 'build/web/site');
const calc = path.resolve(process.env.TUBRIX_CALC ?? 'build/ci/cli/tubrix-calc');
const drawProgram = path.resolve(process.env.TUBRIX_DRAW ?? path.join(path.dirname(calc), 'tubrix-draw'));
const { loadCore } = await import(pathToFileURL(path.join(site, 'core.js')).href);
const core = await loadCore({ wasmBinary: readFileSync(path.join(site, 'tubrix.wasm')) },
                            { wasmBinary: readFileSync(path.join(site, 'tubrix-drawing.wasm')) });
const inputs = core.inputs();


function native(texts, ...more) {
  const args = designArguments(inputs, texts);
  const run = spawnNative(calc, [...args, ...more], { encoding: 'utf8' });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

const defaults = inputs.map((input) => input.default);
function withInput(field, text) {
  return defaults.map((value, i) => (inputs[i].field === field ? text : value));
}

function withPowerAndRpm(power, rpm) {
  return withInput('power', power).map((value, i) => (inputs[i].field === 'rpm' ? rpm : value));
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
  // Designs whose last bits once followed glibc's choice of maths: other
  // D6, D3 and D4 with and without FMA when exp, log and pow were its own.
  withInput('power', '20'), withPowerAndRpm('34', '10000'), withPowerAndRpm('32', '12400'),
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

test('the module computes what tubrix-calc computes, report and every double', async () => {
  let refused = 0;
  const drawing = await core.drawing();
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
    // The drawing module computes the same design from the same texts.
    assert.equal(drawing.compute(texts).refusal, '', String(texts));
    assert.equal(drawing.designJson(), core.designJson(), `${texts}: the drawing module's design`);
    assert.deepEqual(drawing.figures(), core.figures(), String(texts));
  }
  assert.ok(designs.length - refused >= 300, `only ${designs.length - refused} designs computed`);
});

// The page's figures: a value the model gives as NaN or infinite is a dash
// with the id of the finding that explains it (one of tubrix-calc's
// warnings), never "nan" or "inf"; the files keep the model's values.
test('a NaN or infinite value is no figure: a dash, with the finding that explains it', () => {
  let dashes = 0;
  for (const texts of designs) {
    if (core.compute(texts).refusal) continue;
    const figures = core.figures();
    const json = JSON.parse(native(texts, '--format', 'json').stdout);
    const ids = json.warnings.map((warning) => warning.id);
    for (const [name, text] of Object.entries(figures)) {
      if (typeof text !== 'string') continue;
      const value = json[name] ?? json.totals?.[name];
      const finite = typeof value === 'number' && Number.isFinite(value);
      assert.equal(text === '\u2014', !finite, `${texts}: ${name} ${text}`);
      if (finite) continue;
      ++dashes;
      const finding = figures.unknown[name];
      assert.equal(typeof finding, 'string', `${texts}: ${name} has no explanation`);
      if (finding) assert.ok(ids.includes(finding), `${texts}: ${name}: ${finding} is none of ${ids}`);
    }
    assert.doesNotMatch(JSON.stringify(figures), /(^|[^a-z])-?(nan|inf)([^a-z]|$)/i, String(texts));
  }
  assert.ok(dashes > 0, 'no design gave a NaN or infinite value');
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
    // The range refusal names the input by the label the form shows too.
    ['portWidth', '0', 'Exhaut port width must be a number greater than 0.'],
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
  const whole = readFileSync(path.join(site, 'index.html'), 'utf8');
  const page = /<form id="design"[^]*?<\/form>/.exec(whole)[0];
  for (const input of inputs) {
    assert.match(page, new RegExp(`<label for="${input.field}">${input.label}</label>`));
    assert.match(page, new RegExp(`<input id="${input.field}"[^>]* inputmode="decimal"[^>]* value="${input.default}"`));
  }
  // In the module's order: the page reads them in the order it shows them.
  assert.deepEqual([...page.matchAll(/<input id="([^"]+)"/g)].map((match) => match[1]),
                   inputs.map((input) => input.field));
});

test('the module was built as the figures require: -O2 or -O3, no fp contraction', () => {
  const flags = execFileSync('grep', ['-h', '-o', '\\-O[0-3sz]\\|-ffast-math\\|-ffp-contract=[a-z]*',
    path.join(site, '..', 'build.ninja')], { encoding: 'utf8' });
  assert.doesNotMatch(flags, /-O[sz]|-ffast-math/);
  assert.match(flags, /-ffp-contract=off/);
});

// The tuned-length solve of the module against tubrix-calc --tuned-length:
// the line that gives the speed, then the report of the design at it; the
// solver's refusals in its words.
test('the tuned-length solve finds the speed tubrix-calc finds', async () => {
  const cases = [
    [defaults, '1100'], [defaults, '796.7'], [defaults, '+500 '], [defaults, '1e9'],
    [withInput('power', '60'), '650'], [withInput('hornCoefficient', '0'), '900.5'],
    [defaults, '0'], [defaults, '-3'], [defaults, '1e-300'], [withInput('power', '0'), '800'],
  ];
  for (const [texts, length] of cases) {
    assert.equal(core.compute(texts).refusal, '');
    const before = core.report();
    const answer = core.tunedLength(length);
    const args = designArguments(inputs, texts)
      .filter((arg) => !arg.startsWith('--rpm='));
    const run = spawnNative(calc, [...args, '--tuned-length', length], { encoding: 'utf8' });
    if (answer.refusal) {
      assert.equal(run.status, 2, `${length}: native found ${run.stdout}`);
      assert.equal(run.stderr, `tubrix-calc: ${answer.refusal}\n`, length);
      assert.equal(core.report(), before, 'a refusal keeps the design');
      continue;
    }
    assert.equal(run.status, 0, `${length}: ${run.stderr}`);
    assert.equal(`${answer.line}\n\n${core.report()}`, run.stdout, length);
    assert.equal(String(Number(answer.rpm)), answer.rpm);
    // The drawings are of the design at that speed.
    assert.equal((await core.drawing()).designJson(), core.designJson(), length);
    assert.match(core.report(), new RegExp(`^Engine RPM : +${Number(answer.rpm).toFixed(2)}$`, 'm'));
  }
  core.compute(defaults);
  for (const [text, message] of [['abc', 'Tuned length: "abc" is not a number.'],
                                 ['', 'Tuned length: "" is not a number.'],
                                 ['1e999', 'Tuned length: "1e999" is out of range.']]) {
    assert.deepEqual(core.tunedLength(text), { refusal: message, input: 0 });
  }
});

// Sweeps of the module against tubrix-calc --sweep (table and CSV) and
// tubrix-draw --sweep (the chart), on the design last computed.
test('a sweep gives the table, CSV and chart the programs give', async (t) => {
  const sweeps = [
    [defaults, 'rpm', '9000', '11000', '250'],
    [defaults, 'exhaustDuration', '150', '200', '12.5'],
    [withInput('power', '48'), 'hornCoefficient', '0', '0.003', '0.001'],
    [defaults, 'power', '-10', '10', '5'],
    [defaults, 'portWidth', '40', '30', '-2.5'],
    [defaults, 'displacement', '50', '50', '7'],
    [withInput('rpm', '12000'), 'exhaustInCylinder', '0', '0.3', '0.1'],
  ];
  let charts = 0;
  for (const [texts, field, from, to, step] of sweeps) {
    const sweepWords = `${options[field]}=${from}:${to}:${step}`;
    assert.equal(core.compute(texts).refusal, '');
    const answer = core.sweep(field, from, to, step);
    const args = designArguments(inputs, texts)
      .filter((arg) => !arg.startsWith(`--${options[field]}=`));
    const table = spawnNative(calc, [...args, '--sweep', sweepWords], { encoding: 'utf8' });
    assert.equal(table.status, 0, table.stderr);
    assert.equal(answer.table, table.stdout, sweepWords);
    assert.equal(answer.csv, spawnNative(calc, [...args, '--sweep', sweepWords, '--format', 'csv'],
                                       { encoding: 'utf8' }).stdout, sweepWords);
    const chart = (await core.drawing()).sweepChart();
    if (chart.refusal === 'not built yet') continue;
    const drawn = spawnNative(drawProgram, [...args, '--sweep', sweepWords, '-o', '-']);
    if (chart.refusal) {
      assert.equal(String(drawn.stderr).split('\n').find((line) => !line.includes('warning')),
                   `tubrix-draw: ${chart.refusal}`, sweepWords);
      continue;
    }
    assert.equal(drawn.status, 0, String(drawn.stderr));
    assert.equal(chart.svg, String(drawn.stdout), sweepWords);
    // The PDF too: the same writer, the same bytes.
    const pdf = (await core.drawing()).sweepChartPdf();
    const drawnPdf = spawnNative(drawProgram, [...args, '--sweep', sweepWords, '-o', '-', '--format', 'pdf']);
    assert.ok(Buffer.from(pdf.bytes).equals(drawnPdf.stdout), `${sweepWords} PDF`);
    ++charts;
  }
  if (charts === 0) t.skip('the module has no drawings yet: the charts were not compared');
});

test('a sweep that cannot run is refused, naming its field', async () => {
  core.compute(defaults);
  const cases = [
    [['nonsense', '1', '2', '1'], 0, 'Sweep: choose the input to sweep.'],
    [['rpm', '9,000', '2', '1'], 1, 'From: "9,000" is not a number.'],
    [['rpm', '9000', '', '1'], 2, 'To: "" is not a number.'],
    [['rpm', '9000', '10000', 'x'], 3, 'Step: "x" is not a number.'],
    [['rpm', '9000', '10000', '0'], 3, 'Sweep: the step must not be 0.'],
    [['rpm', '9000', '10000', '-250'], 3, 'Sweep: a step of -250 does not lead from 9000 to 10000.'],
    [['rpm', '0', '1e9', '1'], 3, 'Sweep: the range has more than 10000 values; take a larger step.'],
  ];
  for (const [texts, input, message] of cases) {
    assert.deepEqual(core.sweep(...texts), { refusal: message, input }, String(texts));
    assert.match((await core.drawing()).sweepChart().refusal, /no sweep has been run/);
  }
  // Its refusals are tubrix-calc's own.
  const native2 = spawnSync(calc, ['--sweep', 'rpm=9000:10000:-250'], { encoding: 'utf8' });
  assert.match(native2.stderr, /: a step of -250 does not lead from 9000 to 10000\n/);
  // A design computed after a sweep is not the sweep's.
  core.sweep('rpm', '9000', '10000', '500');
  core.compute(defaults);
  assert.match((await core.drawing()).sweepChart().refusal, /no sweep has been run/);
});
