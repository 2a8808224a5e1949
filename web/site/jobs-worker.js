// SPDX-License-Identifier: GPL-3.0-or-later
// The page's long jobs, away from the thread that draws the page: the
// drawings and the sweeps run here, in the drawing module. The page keeps
// two of these workers, one for the drawings and one for a sweep, which it
// ends to stop the sweep.
//
// Each message asks one job, {id, job, texts: the form's eight texts, ...},
// and has one answer {id, ...}: first the design is computed from the
// texts ({id, refusal, input, design: true} when the form's inputs are
// refused), then
// - job "hello": {id} once the module is there;
// - job "draw", with kind and words (see Core.draw): {id, bytes} or
//   {id, refusal};
// - job "sweep", with sweep: [field, from, to, step]: {id, progress:
//   [done, count]} as it goes, then {id, refusal, input} or {id, shown:
//   the table as the page shows it, and as blobs table, csv and chart:
//   {svg} or {refusal}}.
import createTubrixDrawing from './tubrix-drawing.mjs';
import { Core } from './core.js';

const started = createTubrixDrawing().then((module) => new Core(module));
let computed = null;  // the texts of the design the module holds

function answer(id, job, core, data) {
  if (job === 'hello') return {};
  const texts = JSON.stringify(data.texts);
  if (texts !== computed) {
    const design = core.compute(data.texts);
    if (design.refusal) return { ...design, design: true };
    computed = texts;
  }
  if (job === 'draw') return core.draw(data.kind, data.words);
  const swept = core.sweepInSteps(...data.sweep, (done, count) => {
    self.postMessage({ id, progress: [done, count] });
  });
  if (swept.refusal !== undefined) return swept;
  // The files as blobs made here: the page's thread only links them.
  const chart = core.sweepChart();
  const pdf = chart.svg === undefined ? undefined : core.sweepChartPdf().bytes;
  return {
    shown: swept.shown,
    table: new Blob([swept.table], { type: 'text/plain' }),
    csv: new Blob([swept.csv], { type: 'text/csv' }),
    chart: chart.svg === undefined ? chart : {
      svg: new Blob([chart.svg], { type: 'image/svg+xml' }),
      pdf: pdf === undefined ? undefined : new Blob([pdf], { type: 'application/pdf' }),
    },
  };
}

self.addEventListener('message', async ({ data }) => {
  let reply;
  try {
    reply = answer(data.id, data.job, await started, data);
  } catch (error) {
    reply = { refusal: `the drawings could not be made (${error})` };
  }
  const transfer = reply.bytes ? [reply.bytes.buffer] : [];
  self.postMessage({ id: data.id, ...reply }, transfer);
});
