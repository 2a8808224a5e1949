// SPDX-License-Identifier: GPL-3.0-or-later
// One design, one answer from every front end: a table of option sets
// (sheet thickness, seam allowance, weld gap, largest sweep, units, bends,
// stock and kerf) through tubrix-calc, tubrix-draw and the page's modules.
// The page's JSON is tubrix-calc's byte for byte, its pieces table gives
// the boxes tubrix-calc's JSON gives, its drawings are tubrix-draw's, and an
// option set one front end refuses the others refuse for the same reason.
//
//   TUBRIX_SITE=build/web/site TUBRIX_CALC=build/ci/cli/tubrix-calc \
//     TUBRIX_DRAW=build/ci/cli/tubrix-draw node --test tests/web/options_agree_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { designArguments, spawnNative } from './native_programs.mjs';

const site = path.resolve(process.env.TUBRIX_SITE ?? 'build/web/site');
const calcProgram = path.resolve(process.env.TUBRIX_CALC ?? 'build/ci/cli/tubrix-calc');
const drawProgram = path.resolve(process.env.TUBRIX_DRAW ?? 'build/ci/cli/tubrix-draw');
const { loadCore } = await import(pathToFileURL(path.join(site, 'core.js')).href);
const first = await loadCore({ wasmBinary: readFileSync(path.join(site, 'tubrix.wasm')) },
                             { wasmBinary: readFileSync(path.join(site, 'tubrix-drawing.wasm')) });
const drawing = await first.drawing();
const inputs = first.inputs();
const defaults = inputs.map((input) => input.default);

// The options: the pieces' own, which the page takes, and the nest's,
// which only the native programs have.
const optionSets = [
  { name: 'defaults', pieces: [] },
  { name: 'sheet and allowance', pieces: ['--sheet-thickness', '1.5', '--seam-allowance', '8'] },
  { name: 'weld gap', pieces: ['--sheet-thickness', '1', '--weld-gap', '0.8'] },
  { name: 'largest sweep in inches', pieces: ['--max-sweep', '30', '--seam-allowance', '6', '--units', 'in'] },
  { name: 'bends', pieces: ['--bend', 'diffuser-cone-1=90/4', '--bend', 'stinger=30/2@90', '--seam-at', 'top'] },
  { name: 'bends with a gap', pieces: ['--sheet-thickness', '1', '--weld-gap', '0.8', '--bend', 'header=30/3'] },
  { name: 'stock and kerf', pieces: ['--sheet-thickness', '1'], nest: ['--stock', '1000x2000', '--kerf', '1.5'] },
  { name: 'gap with allowance', pieces: ['--weld-gap', '1', '--seam-allowance', '4'],
    refusal: ['--weld-gap', 'Weld gap', ': a weld gap and a seam allowance cannot go together'] },
  { name: 'gap too wide for slivers', pieces: ['--weld-gap', '2', '--max-sweep', '1'],
    refusal: ['--weld-gap', 'Weld gap', ': a weld gap of 2 mm leaves no edge on the baffle cone'] },
  { name: 'kerf without stock', pieces: [], nest: ['--kerf', '3'],
    refusal: ['--kerf', 'Kerf', ': the kerf spaces the pieces nested on stock sheets'] },
];

function runCalc(set) {
  const args = [...designArguments(inputs, defaults), ...set.pieces, ...(set.nest ?? [])];
  return spawnNative(calcProgram, [...args, '--format', 'json']);
}

function runDraw(set) {
  const args = [...designArguments(inputs, defaults), ...set.pieces, ...(set.nest ?? [])];
  return spawnNative(drawProgram, [...args, '-o', '-', '--format', 'svg']);
}

// The page: its options set, its design computed, its figures and JSON.
function page(set) {
  const refused = first.pieceOptions(set.pieces);
  if (refused.refusal) return { refusal: refused.refusal };
  assert.equal(first.compute(defaults).refusal, '');
  const figures = first.figures();
  if (figures.piecesRefusal) return { refusal: figures.piecesRefusal };
  return { json: first.designJson(), figures };
}

for (const set of optionSets) {
  test(`${set.name}: the same answer from every front end`, () => {
    const calc = runCalc(set);
    const draw = runDraw(set);
    if (set.refusal) {
      const [option, label, reason] = set.refusal;
      assert.equal(calc.status, 2, String(calc.stderr));
      assert.equal(draw.status, 2, String(draw.stderr));
      assert.ok(String(calc.stderr).startsWith(`tubrix-calc: ${option}${reason}`), String(calc.stderr));
      assert.ok(String(draw.stderr).startsWith(`tubrix-draw: ${option}${reason}`), String(draw.stderr));
      // The page, which has no stock, has no kerf either.
      if (!set.nest) {
        const shown = page(set);
        assert.ok(shown.refusal?.startsWith(`${label}${reason}`), shown.refusal);
        // The drawing module refuses in the command line's words.
        assert.ok(drawing.draw('svg', set.pieces).refusal?.startsWith(`${option}${reason}`));
      }
      return;
    }
    assert.equal(calc.status, 0, String(calc.stderr));
    assert.equal(draw.status, 0, String(draw.stderr));
    const shown = page(set);
    assert.equal(shown.refusal, undefined);
    const native = JSON.parse(String(calc.stdout));
    if (!set.nest) {
      // Byte for byte, as the page's download is tubrix-calc's file.
      assert.equal(shown.json, String(calc.stdout));
      // The drawing is tubrix-draw's.
      drawing.compute(defaults);
      const drawn = drawing.draw('svg', set.pieces);
      assert.ok(Buffer.from(drawn.bytes).equals(Buffer.from(draw.stdout)), 'the page\'s SVG');
    } else {
      // The nest adds its own member; the rest is the page's.
      delete native.nest;
      assert.deepEqual(JSON.parse(shown.json), native);
    }
    // The pieces table: every piece, its box with allowance in the unit.
    const inches = set.pieces.join(' ').includes('--units in');
    const decimals = inches ? 3 : 2;
    assert.equal(shown.figures.pieces.length, native.pieces.length);
    native.pieces.forEach((piece, i) => {
      const box = piece.boxWithAllowance;
      assert.equal(shown.figures.pieces[i].box,
                   `${box.width.toFixed(decimals)} x ${box.height.toFixed(decimals)}`, piece.name);
      assert.equal(shown.figures.pieces[i].name, piece.name);
    });
  });
}

test('the header cut from 1.5 mm sheet with an 8 mm allowance', () => {
  first.pieceOptions(['--sheet-thickness', '1.5', '--seam-allowance', '8']);
  first.compute(defaults);
  // tubrix-calc --format table: 122.24 x 38.53, and 130.24 with the strip,
  // which the page's table gives, as a blank is cut.
  assert.equal(first.figures().pieces[0].box, '130.24 x 38.53');
  assert.equal(JSON.parse(first.designJson()).sheetThickness, 1.5);
  first.pieceOptions([]);
});

test('a refused drawing option names the field by the label the page shows', () => {
  const whole = readFileSync(path.join(site, 'index.html'), 'utf8');
  for (const [id, option] of [['sheetThickness', 'sheet-thickness'], ['seamAllowance', 'seam-allowance'],
                              ['weldGap', 'weld-gap'], ['maxSweep', 'max-sweep']]) {
    const label = new RegExp(`<label for="${id}">([^<]*)</label>`).exec(whole)[1];
    const answer = first.pieceOptions([`--${option}`, '-1']);
    assert.equal(answer.option, option);
    assert.ok(answer.refusal.startsWith(`${label}: "-1" is not a number from `), answer.refusal);
  }
  // A refused option leaves the options as they were.
  assert.deepEqual(first.pieceOptions([]), {});
});
