// SPDX-License-Identifier: GPL-3.0-or-later
// The form: typed texts go to the core as they are; its answer, a refusal
// or the figures, is shown as text (never as HTML), and the files it writes
// are offered for download.
import { loadCore } from './core.js';

const form = document.getElementById('design');
const refusal = document.getElementById('refusal');
const status = document.getElementById('status');
const results = document.getElementById('results');
const fileUrls = [];

function fields(core) {
  return core.inputs().map((input) => document.getElementById(input.field));
}

function showRefusal(message, field) {
  refusal.textContent = message;
  refusal.hidden = false;
  if (field) {
    field.setAttribute('aria-invalid', 'true');
    field.focus();
    field.select();
  }
}

function clearRefusal(inputs) {
  refusal.hidden = true;
  refusal.textContent = '';
  for (const input of inputs) input.removeAttribute('aria-invalid');
}

function offerFile(id, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  fileUrls.push(url);
  document.getElementById(id).href = url;
}

// The warnings of a design outside the range the model was made for, when
// the core gives them (the design's JSON, "warnings": [texts]).
function showWarnings(design) {
  const list = document.getElementById('warnings');
  list.replaceChildren();
  const warnings = Array.isArray(design.warnings) ? design.warnings : [];
  for (const warning of warnings) {
    const item = document.createElement('li');
    item.textContent = typeof warning === 'string' ? warning : String(warning.message ?? '');
    list.append(item);
  }
  list.hidden = warnings.length === 0;
}

function showPieces(pieces) {
  const body = document.getElementById('pieces');
  body.replaceChildren();
  for (const piece of pieces) {
    const row = document.createElement('tr');
    for (const text of [String(piece.number), piece.name, `${piece.from} to ${piece.to}`, piece.box]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    body.append(row);
  }
}

function showResults(core) {
  const figures = core.figures();
  for (const [name, text] of Object.entries(figures)) {
    const cell = document.getElementById(name);
    if (cell && typeof text === 'string') cell.textContent = text;
  }
  showPieces(figures.pieces);
  const json = core.designJson();
  showWarnings(JSON.parse(json));
  while (fileUrls.length) URL.revokeObjectURL(fileUrls.pop());
  offerFile('download-report', core.report(), 'text/plain');
  offerFile('download-json', json, 'application/json');
  results.hidden = false;
  results.classList.remove('stale');
}

async function start() {
  let core;
  try {
    core = await loadCore();
  } catch (error) {
    status.textContent = `The calculator could not start: ${error}`;
    return;
  }
  const inputs = fields(core);
  status.textContent = '';
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    clearRefusal(inputs);
    const answer = core.compute(inputs.map((input) => input.value));
    if (answer.refusal) {
      showRefusal(answer.refusal, inputs[answer.input]);
      return;
    }
    showResults(core);
    status.textContent = 'Computed.';
  });
  // Figures of other inputs than those on the form are marked as old.
  form.addEventListener('input', () => {
    if (!results.hidden) results.classList.add('stale');
    status.textContent = '';
  });
  document.documentElement.dataset.ready = 'true';
}

// The files are kept for offline use once the page has loaded, so that
// keeping them does not slow the first result.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
}
start();
