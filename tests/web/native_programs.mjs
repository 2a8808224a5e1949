// SPDX-License-Identifier: GPL-3.0-or-later
// What the module's tests need to run the native programs on the same
// design: each input's option name, and glibc's generic maths (no FMA, no
// AVX2 variants of exp, log and pow), which is what the module's C library
// computes.

// The option of each input, by its member name.
export const optionNames = {
  displacement: 'displacement', exhaustDuration: 'exhaust-duration', portWidth: 'port-width',
  portHeight: 'port-height', exhaustInCylinder: 'exhaust-in-cylinder', rpm: 'rpm', power: 'power',
  hornCoefficient: 'horn-coefficient',
};

export const genericMaths = { ...process.env, LC_ALL: 'C', GLIBC_TUNABLES: 'glibc.cpu.hwcaps=-FMA,-AVX2' };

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
