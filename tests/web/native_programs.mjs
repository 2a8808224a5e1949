// SPDX-License-Identifier: GPL-3.0-or-later
// What the module's tests need to run the native programs on the same
// design: each input's option name, and a way to run them that checks that
// the processor does not matter.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

// The option of each input, by its member name.
export const optionNames = {
  displacement: 'displacement', exhaustDuration: 'exhaust-duration', portWidth: 'port-width',
  portHeight: 'port-height', exhaustInCylinder: 'exhaust-in-cylinder', rpm: 'rpm', power: 'power',
  hornCoefficient: 'horn-coefficient',
};

// glibc's maths for this processor, and its generic maths (no FMA, no AVX2
// variants), whose exp, log and pow once gave other last bits. Tubrix's
// figures come from maths of its own now, so both must give the same bytes.
export const plainMaths = { ...process.env, LC_ALL: 'C' };
export const genericMaths = { ...process.env, LC_ALL: 'C', GLIBC_TUNABLES: 'glibc.cpu.hwcaps=-FMA,-AVX2' };

// Runs a native program in both modes, checks that they agree byte for
// byte (status, standard output and error), and gives the plain run, which
// the module's results are compared with.
export function spawnNative(program, args, options = {}) {
  const plain = spawnSync(program, args, { ...options, env: plainMaths });
  const generic = spawnSync(program, args, { ...options, env: genericMaths });
  const where = `${program} ${args.join(' ')}`;
  assert.equal(generic.status, plain.status, `${where}: another status without FMA`);
  assert.ok(Buffer.from(generic.stdout).equals(Buffer.from(plain.stdout)), `${where}: other bytes without FMA`);
  assert.equal(String(generic.stderr), String(plain.stderr), `${where}: another message without FMA`);
  return plain;
}

// The eight typed texts as the native programs' options, in the order of
// the module's inputs().
export function designArguments(inputs, texts) {
  return inputs.map((input, i) => `--${optionNames[input.field]}=${texts[i]}`);
}

// A small deterministic generator, so that a failing design can be found again.
export function* random(seed) {
  let state = seed >>> 0;
  for (;;) {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = Math.imul(state ^ (state >>> 15), state | 1);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
    yield ((mixed ^ (mixed >>> 14)) >>> 0) / 2 ** 32;
  }
}
