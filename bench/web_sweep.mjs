// SPDX-License-Identifier: GPL-3.0-or-later
// A sweep's cost per value in the web page's module against tubrix-calc's.
// The module (tubrix.wasm, in node) sweeps the default design's engine
// speed over 2,001 values and writes the table and the CSV, as the page asks
// it; tubrix-calc writes the same table and CSV in two runs, each timed less
// a one-value run's (the program's start). Each the fastest of several
// runs, the module's after five to warm it up (its code is compiled again, optimised, while it runs). Goal: the module within 3
// times tubrix-calc per value.
//
//   scripts/web --build-only && node bench/web_sweep.mjs [build/release/cli/tubrix-calc]
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.resolve(process.env.TUBRIX_SITE ?? path.join(root, 'build/web/site'));
const calc = path.resolve(process.argv[2] ?? process.env.TUBRIX_CALC ?? path.join(root, 'build/release/cli/tubrix-calc'));
const runs = 7;
const range = ['rpm', '9000', '11000', '1'];
const count = 2001;

const { loadCore } = await import(pathToFileURL(path.join(site, 'core.js')).href);
const core = await loadCore({ wasmBinary: readFileSync(path.join(site, 'tubrix.wasm')) });
core.compute(core.inputs().map((input) => input.default));

function fastest(run) {
  let best = Infinity;
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint();
    run();
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return best;
}

for (let i = 0; i < 5; ++i) core.sweep(...range);
const module = fastest(() => {
  if (core.sweep(...range).refusal !== undefined) throw new Error('the sweep was refused');
});

function native(args) {
  return fastest(() => {
    const run = spawnSync(calc, args, { stdio: ['ignore', 'ignore', 'inherit'] });
    if (run.status !== 0) throw new Error(`${calc} ${args.join(' ')} failed`);
  });
}
const sweep = `rpm=${range[1]}:${range[2]}:${range[3]}`;
const one = `rpm=${range[1]}:${range[1]}:${range[3]}`;
const nativeTable = native(['--sweep', sweep]) - native(['--sweep', one]);
const nativeCsv = native(['--sweep', sweep, '--format', 'csv']) - native(['--sweep', one, '--format', 'csv']);
const perValue = (ms) => `${(ms / count * 1000).toFixed(1).padStart(7)} µs per value`;
console.log(`${count} values, the fastest of ${runs} runs`);
console.log(`module (table and CSV)        ${module.toFixed(1).padStart(8)} ms ${perValue(module)}`);
console.log(`tubrix-calc (table, then CSV) ${(nativeTable + nativeCsv).toFixed(1).padStart(8)} ms ${perValue(nativeTable + nativeCsv)}`);
const ratio = module / (nativeTable + nativeCsv);
console.log(`ratio ${ratio.toFixed(2)} (goal at most 3)`);
process.exitCode = ratio <= 3 ? 0 : 1;
