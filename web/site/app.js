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
let filesStale = true;  // the report's and JSON's links are not yet the design's
let profiles = 0;  // the profiles asked for, the last one alone is shown
const drawingUrls = [];
const sweepUrls = [];

// The form's inputs, in the order the module reads them: the page lists
// them in that order (its tests hold it to the module's), so the form is
// ready without asking the module.
function fields() {
  return [...form.querySelectorAll('input')];
}

// A refusal of the form stands beside the input it names (or under
// Compute when it names none), scrolled into the middle of the screen, above
// a phone's keyboard, with the input focused to be typed again.
function showRefusal(message, field) {
  const place = (field && document.getElementById(`${field.id}-refusal`)) || refusal;
  place.textContent = message;
  place.hidden = false;
  if (field) {
    field.setAttribute('aria-invalid', 'true');
    field.focus({ preventScroll: true });
    field.select();
  }
  place.scrollIntoView({ block: 'center' });
}

function clearRefusal(inputs) {
  for (const place of form.querySelectorAll('.refusal')) {
    place.hidden = true;
    place.textContent = '';
  }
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
    item.id = `finding-${warning.id}`;
    item.textContent = `${warning.message} (${warning.id})`;
    list.append(item);
  }
  list.hidden = warnings.length === 0;
}

// The pieces as the drawing options cut them; when they cannot, why, in
// the table's one row.
function showPieces(pieces, piecesRefusal) {
  const body = document.getElementById('pieces');
  body.replaceChildren();
  if (piecesRefusal) {
    const row = document.createElement('tr');
    const cell = document.createElement('td');
    cell.colSpan = 4;
    cell.textContent = piecesRefusal;
    row.append(cell);
    body.append(row);
  }
  for (const piece of pieces) {
    const row = document.createElement('tr');
    // A pipe joins one diameter to itself: it is that diameter's tube.
    const joins = piece.from === piece.to ? `Ø ${piece.from}` : `${piece.from} to ${piece.to}`;
    for (const text of [String(piece.number), piece.name, joins, piece.box]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    body.append(row);
  }
}

// The report and the design's JSON to download: made once the figures are
// on the screen, or at once when a link is followed before that.
function offerFiles(core) {
  if (!filesStale) return;
  filesStale = false;
  offerFile('download-report', core.report(), 'text/plain');
  offerFile('download-json', core.designJson(), 'application/json');
}

function showResults(core) {
  const figures = core.figures();
  for (const [name, text] of Object.entries(figures)) {
    const cell = document.getElementById(name);
    if (!cell || typeof text !== 'string') continue;
    cell.textContent = text;
    // A value the model gives as NaN or infinite is a dash that points to
    // the finding explaining it.
    const finding = figures.unknown?.[name];
    cell.classList.toggle('no-figure', finding !== undefined);
    if (finding) {
      cell.setAttribute('aria-describedby', `finding-${finding}`);
      cell.title = `No figure: see ${finding}`;
    } else if (finding === '') {
      cell.removeAttribute('aria-describedby');
      cell.title = 'No figure: the model gives none for these inputs';
    } else {
      cell.removeAttribute('aria-describedby');
      cell.removeAttribute('title');
    }
  }
  showPieces(figures.pieces, figures.piecesRefusal);
  showWarnings(figures);
  forget(fileUrls);
  filesStale = true;
  results.hidden = false;
  results.classList.remove('stale');
  // The figures first; the files and the profile are made once they are on
  // the screen.
  setTimeout(() => {
    offerFiles(core);
    showProfile(core);
  }, 0);
}

function blobUrl(urls, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  urls.push(url);
  return url;
}

function forget(urls) {
  while (urls.length) URL.revokeObjectURL(urls.pop());
}

// A worker of jobs-worker.js: ask() posts a job and resolves to its answer;
// `progress` hears how far it has got. When the worker cannot start or
// fails, every job still asked is answered with a refusal saying so.
class Jobs {
  constructor() {
    this.worker = null;
    this.asked = new Map();  // id: {resolve, progress}
    this.count = 0;
  }

  ask(message, progress = () => {}) {
    if (!this.worker) {
      this.worker = new Worker('jobs-worker.js', { type: 'module' });
      this.worker.addEventListener('message', ({ data }) => this.heard(data));
      this.worker.addEventListener('error', (event) => {
        event.preventDefault();
        this.fail(`the drawings could not be loaded (${event.message ?? 'the worker did not start'})`);
      });
    }
    const id = ++this.count;
    return new Promise((resolve) => {
      this.asked.set(id, { resolve, progress });
      this.worker.postMessage({ id, ...message });
    });
  }

  heard(data) {
    const asked = this.asked.get(data.id);
    if (!asked) return;
    if (data.progress) {
      asked.progress(...data.progress);
      return;
    }
    this.asked.delete(data.id);
    asked.resolve(data);
  }

  fail(refusal) {
    this.stop();
    for (const { resolve } of this.asked.values()) resolve({ refusal });
    this.asked.clear();
  }

  // Ends the worker and whatever it was doing; its jobs are never answered.
  stop() {
    this.worker?.terminate();
    this.worker = null;
    this.asked.clear();
  }
}

// The drawings' worker, kept; the sweep's, ended to stop a sweep.
const drawings = new Jobs();
const sweeps = new Jobs();

// The profile diagram, drawn by the drawing module, as an image: its text
// never becomes part of the page.
async function showProfile(core) {
  const asked = ++profiles;
  const drawn = await drawings.ask({ job: 'draw', texts: core.texts, kind: 'profile', words: [] });
  if (asked !== profiles) return;  // a later design's profile follows
  const figure = document.getElementById('profile-figure');
  const note = document.getElementById('profile-refusal');
  forget(drawingUrls);
  if (drawn.bytes) {
    const url = blobUrl(drawingUrls, drawn.bytes, 'image/svg+xml');
    document.getElementById('profile').src = url;
    document.getElementById('download-profile').href = url;
    figure.hidden = false;
    note.hidden = true;
  } else {
    figure.hidden = true;
    note.textContent = `The profile cannot be drawn: ${drawn.refusal}`;
    note.hidden = false;
  }
  figure.classList.remove('stale');
}

// A refusal shown beside the control it names (its element "ID-refusal"),
// or in `fallback` when it names none.
function showFieldRefusal(message, control, fallback) {
  const place = control ? document.getElementById(`${control.id}-refusal`) : fallback;
  place.textContent = message;
  place.hidden = false;
  if (control) {
    control.setAttribute('aria-invalid', 'true');
    control.closest('details')?.setAttribute('open', '');
    control.focus();
  }
}

function clearRefusals(container) {
  for (const place of container.querySelectorAll('.refusal')) {
    place.hidden = true;
    place.textContent = '';
  }
  for (const control of container.querySelectorAll('[aria-invalid]')) control.removeAttribute('aria-invalid');
}

// The drawing options as tubrix-draw's option words, as a person types
// them: each text that is not empty, as typed (an empty one, showing the
// default, is left out), each choice other than the default (the first),
// the flag when ticked, a bend per section that has one and, with bends,
// the seam. An option that shapes only some kinds of file (the PDF's paper,
// the DXF's entities, the SVG's and DXF's cut outlines) goes with those
// alone, as tubrix-draw refuses it with the others.
function drawingWords(kind) {
  const words = [];
  const drawing = document.getElementById('drawing');
  let bent = false;
  for (const control of drawing.querySelectorAll('[data-option]')) {
    if (control.dataset.kinds && !control.dataset.kinds.split(' ').includes(kind)) continue;
    const option = `--${control.dataset.option}`;
    if (control.type === 'checkbox') {
      if (control.checked) words.push(option);
    } else if (control.dataset.section) {
      if (control.value.trim() !== '') {
        words.push(option, `${control.dataset.section}=${control.value}`);
        bent = true;
      }
    } else if (control.tagName === 'SELECT') {
      if (control.id !== 'seamAt' && control.selectedIndex > 0) words.push(option, control.value);
    } else if (control.value !== '') {
      words.push(option, control.value);
    }
  }
  if (bent) words.push('--seam-at', document.getElementById('seamAt').value);
  return words;
}

// The pieces' option words the figures shown were cut with.
let pieceWords = [];

// The control a refusal of tubrix-draw's names by its option
// ("--weld-gap: ..."; a bend's by its section too).
function refusedControl(message) {
  return optionControl(/^--([a-z-]+)/.exec(message)?.[1], message);
}

// The drawing option's control of `option` ("weld-gap") that `message`
// refuses (a bend's by its section), or null.
function optionControl(option, message) {
  if (!option) return null;
  const controls = [...document.querySelectorAll('#drawing [data-option]')]
    .filter((control) => control.dataset.option === option);
  if (option === 'bend') {
    return controls.find((control) => message.includes(`"${control.dataset.section}=`)) ??
           controls.find((control) => control.value.trim() !== '') ?? controls[0];
  }
  return controls[0] ?? null;
}

const drawingTypes = { svg: 'image/svg+xml', dxf: 'application/dxf', pdf: 'application/pdf' };

// Hands a file to the browser to save, as a link to it would.
function save(bytes, type, name) {
  const link = document.createElement('a');
  link.href = blobUrl(fileUrls, bytes, type);
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
}

// Has the service worker keep the page's files, for use offline.
function keepForOffline() {
  navigator.serviceWorker?.register('sw.js').catch(() => {});
}

// The sweep runs in a worker, so that the page stays alive however long it
// takes; it tells its progress, and Cancel ends it.
const sweepProgress = document.getElementById('sweep-progress');
const sweepStatus = document.getElementById('sweep-status');
let sweepsAsked = 0;

function sweepBusy(busy) {
  document.getElementById('sweep-running').hidden = !busy;
  document.getElementById('run-sweep').disabled = busy;
}

// Stops the sweep running, if any, by ending its worker (an idle worker is
// kept, its module ready for the next sweep).
function stopSweep(message) {
  ++sweepsAsked;
  if (!document.getElementById('sweep-running').hidden) sweeps.stop();
  sweepBusy(false);
  sweepStatus.textContent = message;
}

async function runSweep(texts, range) {
  stopSweep('');
  const asked = sweepsAsked;
  sweepProgress.value = 0;
  sweepBusy(true);
  sweepStatus.textContent = 'Sweeping…';
  const answer = await sweeps.ask({ job: 'sweep', texts, sweep: range }, (done, count) => {
    sweepProgress.max = count;
    sweepProgress.value = done;
    sweepStatus.textContent = `Sweeping: ${done} of ${count} values…`;
  });
  if (asked !== sweepsAsked) return;  // cancelled, or another sweep asked
  sweepBusy(false);
  sweepStatus.textContent = '';
  if (answer.refusal !== undefined) {
    const controls = ['sweepInput', 'sweepFrom', 'sweepTo', 'sweepStep']
      .map((id) => document.getElementById(id));
    showFieldRefusal(answer.refusal, answer.design ? null : controls[answer.input],
                     document.getElementById('sweep-refusal'));
    return;
  }
  showSweep(answer);
}

// The sweep's files come as blobs made in the worker; the table is shown
// folded under the chart, and laid out only when unfolded.
function showSweep(answer) {
  forget(sweepUrls);
  const link = (blob) => {
    const url = URL.createObjectURL(blob);
    sweepUrls.push(url);
    return url;
  };
  document.getElementById('sweep-table').textContent = answer.shown;
  document.getElementById('download-sweep').href = link(answer.table);
  document.getElementById('download-sweep-csv').href = link(answer.csv);
  const chart = answer.chart;
  const chartLink = document.getElementById('download-chart');
  const chartPdfLink = document.getElementById('download-chart-pdf');
  const chartNote = document.getElementById('chart-refusal');
  if (chart.svg !== undefined) {
    const url = link(chart.svg);
    document.getElementById('chart').src = url;
    chartLink.href = url;
    if (chart.pdf !== undefined) chartPdfLink.href = link(chart.pdf);
  } else {
    chartNote.textContent = `No chart: ${chart.refusal}`;
  }
  document.getElementById('chart-figure').hidden = chart.svg === undefined;
  chartLink.hidden = chart.svg === undefined;
  chartPdfLink.hidden = chart.pdf === undefined;
  chartNote.hidden = chart.svg !== undefined;
  document.getElementById('sweep-results').hidden = false;
  sweepStatus.textContent = 'Swept.';
}

// The design as the address and the browser keep it: the form's eight
// inputs as typed and the drawing options that are set, by their ids
// ("displacement=124.9&rpm=9800&...&sheetThickness=1.2&cutOnly=1").
const storedDesign = 'tubrix-design';

function designParameters() {
  const parameters = new URLSearchParams();
  for (const input of fields()) parameters.set(input.id, input.value);
  for (const control of document.querySelectorAll('#drawing [data-option]')) {
    if (control.type === 'checkbox') {
      if (control.checked) parameters.set(control.id, '1');
    } else if (control.tagName === 'SELECT') {
      if (control.selectedIndex > 0) parameters.set(control.id, control.value);
    } else if (control.value !== '') {
      parameters.set(control.id, control.value);
    }
  }
  return parameters;
}

// Puts the texts of `parameters` into the controls they name; returns
// whether any named one. Names that are no control of the form or of the
// drawing options are left aside, as are choices a select does not offer.
function applyParameters(parameters) {
  let applied = false;
  for (const [name, text] of parameters) {
    const control = document.getElementById(name);
    if (!control || !control.closest('#design, #drawing') ||
        !['INPUT', 'SELECT'].includes(control.tagName)) continue;
    if (control.type === 'checkbox') {
      control.checked = text === '1';
    } else if (control.tagName === 'SELECT') {
      if (![...control.options].some((option) => option.value === text)) continue;
      control.value = text;
    } else {
      control.value = text;
    }
    if (control.dataset.section && text.trim() !== '') document.getElementById('bends').open = true;
    applied = true;
  }
  return applied;
}

function keepDesign() {
  try {
    localStorage.setItem(storedDesign, designParameters().toString());
  } catch {
    // Storage refused (private browsing, full): the design is not kept.
  }
}

// The design the address holds (as its fragment, or as a query), else the
// last one typed in this browser: whether there was one.
function restoreDesign() {
  for (const text of [location.hash.slice(1), location.search.slice(1)]) {
    if (text && applyParameters(new URLSearchParams(text))) return true;
  }
  try {
    const kept = localStorage.getItem(storedDesign);
    return kept !== null && applyParameters(new URLSearchParams(kept));
  } catch {
    return false;
  }
}

// The form and the drawing options as the page first shows them.
function resetDesign() {
  for (const control of document.querySelectorAll('#design input, #drawing input, #drawing select')) {
    if (control.type === 'checkbox') control.checked = control.defaultChecked;
    else if (control.tagName === 'SELECT') control.selectedIndex = 0;
    else control.value = control.defaultValue;
  }
  document.getElementById('bends').open = false;
  try {
    localStorage.removeItem(storedDesign);
  } catch {
    // nothing kept
  }
  history.replaceState(null, '', location.pathname);
}

// The profile full screen, to be read on a phone: zoomed in steps, scrolled
// with a finger.
function setUpProfileDialog() {
  const dialog = document.getElementById('profile-dialog');
  const image = document.getElementById('profile-zoomed');
  let zoom = 1;
  const show = () => {
    image.style.width = `${Math.round(zoom * 100)}%`;
  };
  document.getElementById('open-profile').addEventListener('click', () => {
    image.src = document.getElementById('profile').src;
    // Wide enough that the labels read at a phone's width.
    zoom = window.innerWidth < 600 ? 3 : 1;
    show();
    dialog.showModal();
  });
  document.getElementById('zoom-in').addEventListener('click', () => {
    zoom = Math.min(zoom * 1.5, 8);
    show();
  });
  document.getElementById('zoom-out').addEventListener('click', () => {
    zoom = Math.max(zoom / 1.5, 1);
    show();
  });
  document.getElementById('close-profile').addEventListener('click', () => dialog.close());
}

async function start() {
  let core;
  try {
    core = await loadCore();
  } catch (error) {
    status.textContent = `The calculator could not start: ${error}`;
    keepForOffline();
    return;
  }
  const inputs = fields();
  status.textContent = '';
  setUpProfileDialog();
  // A design from the address or kept from the last visit is computed at
  // once (a refusal then stands beside its input).
  if (restoreDesign() && computeForm()) status.textContent = 'Computed.';

  // Computes what the form holds; false, with the refusal shown, when it
  // cannot.
  // The results shown are the form's as typed: a design computed again from
  // the same texts is not shown again.
  function computeForm() {
    clearRefusal(inputs);
    clearRefusals(document.getElementById('drawing'));
    const texts = inputs.map((input) => input.value);
    const words = drawingWords('pieces');
    const same = !results.hidden && !results.classList.contains('stale') &&
                 JSON.stringify(texts) === JSON.stringify(core.texts) &&
                 JSON.stringify(words) === JSON.stringify(pieceWords);
    // The pieces are cut with the drawing options as typed, as tubrix-calc
    // cuts them with the same options.
    const refused = core.pieceOptions(words);
    if (refused.refusal) {
      showRefusal(refused.refusal, optionControl(refused.option, refused.refusal));
      return false;
    }
    pieceWords = words;
    const answer = core.compute(texts);
    if (answer.refusal) {
      showRefusal(answer.refusal, inputs[answer.input]);
      return false;
    }
    if (!same) showResults(core);
    return true;
  }

  for (const id of ['download-report', 'download-json']) {
    document.getElementById(id).addEventListener('click', () => offerFiles(core));
  }
  // Compute brings the results into view, their first figures at the top
  // of the screen, and moves the focus there for a screen reader; the
  // address then holds the design, to bookmark or send.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!computeForm()) return;
    status.textContent = 'Computed.';
    history.replaceState(null, '', `#${designParameters()}`);
    keepDesign();
    const title = document.getElementById('results-title');
    title.focus({ preventScroll: true });
    title.scrollIntoView({ block: 'start' });
  });
  // Figures of other inputs than those on the form are marked as old; what
  // is typed is kept in the browser for the next visit.
  form.addEventListener('input', () => {
    if (!results.hidden) results.classList.add('stale');
    status.textContent = '';
    keepDesign();
  });
  document.getElementById('drawing').addEventListener('input', keepDesign);
  document.getElementById('drawing').addEventListener('change', keepDesign);
  // The pieces shown are cut again when an option that shapes them changes,
  // and the files with them.
  document.getElementById('drawing').addEventListener('change', () => {
    const words = drawingWords('pieces');
    if (results.hidden || JSON.stringify(words) === JSON.stringify(pieceWords)) return;
    clearRefusals(document.getElementById('drawing'));
    const refused = core.pieceOptions(words);
    if (refused.refusal) {
      showRefusal(refused.refusal, optionControl(refused.option, refused.refusal));
      return;
    }
    pieceWords = words;
    const figures = core.figures();
    showPieces(figures.pieces, figures.piecesRefusal);
    forget(fileUrls);
    filesStale = true;
    setTimeout(() => offerFiles(core), 0);
  });
  document.getElementById('reset').addEventListener('click', () => {
    resetDesign();
    clearRefusal(inputs);
    results.hidden = true;
    results.classList.remove('stale');
    status.textContent = 'The defaults are back.';
  });

  const tuned = document.getElementById('tuned');
  const tunedResult = document.getElementById('tuned-result');
  tuned.addEventListener('submit', (event) => {
    event.preventDefault();
    clearRefusals(tuned);
    clearRefusal(inputs);
    tunedResult.textContent = '';
    // The speed is what is sought: the other inputs are read as typed, the
    // RPM field's text is left aside.
    const texts = inputs.map((input, i) => (input.id === 'rpm' ? core.inputs()[i].default : input.value));
    const computed = core.compute(texts);
    if (computed.refusal) {
      showRefusal(computed.refusal, inputs[computed.input]);
      return;
    }
    const field = document.getElementById('tunedLength');
    const answer = core.tunedLength(field.value);
    if (answer.refusal) {
      showFieldRefusal(answer.refusal, field);
      return;
    }
    document.getElementById('rpm').value = answer.typed;
    keepDesign();
    showResults(core);
    tunedResult.textContent = `${answer.line}. Engine RPM is set to it.`;
  });

  const drawing = document.getElementById('drawing');
  const drawingRefusal = document.getElementById('drawing-refusal');
  drawing.addEventListener('submit', (event) => event.preventDefault());
  for (const button of drawing.querySelectorAll('button[data-kind]')) {
    button.addEventListener('click', async () => {
      clearRefusals(drawing);
      if (!computeForm()) return;
      const kind = button.dataset.kind;
      const words = drawingWords(kind);
      const drawn = await drawings.ask({ job: 'draw', texts: core.texts, kind, words });
      if (drawn.refusal) {
        showFieldRefusal(drawn.refusal, refusedControl(drawn.refusal), drawingRefusal);
        return;
      }
      save(drawn.bytes, drawingTypes[kind], `tubrix-patterns.${kind}`);
    });
  }

  const sweep = document.getElementById('sweep');
  const sweepControls = ['sweepInput', 'sweepFrom', 'sweepTo', 'sweepStep']
    .map((id) => document.getElementById(id));
  sweep.addEventListener('submit', (event) => {
    event.preventDefault();
    clearRefusals(sweep);
    if (!computeForm()) return;
    // Refused at once, here; run in the worker.
    const range = sweepControls.map((control) => control.value);
    const checked = core.checkSweep(...range);
    if (checked.refusal !== undefined) {
      showFieldRefusal(checked.refusal, sweepControls[checked.input],
                       document.getElementById('sweep-refusal'));
      return;
    }
    runSweep(inputs.map((input) => input.value), range);
  });
  document.getElementById('cancel-sweep').addEventListener('click', () => {
    stopSweep('Sweep cancelled.');
  });
  document.documentElement.dataset.ready = 'true';
  // The drawings are loaded, and the files kept for offline use, while the
  // form is being filled in, once the page has nothing else to do: neither
  // slows the first result. (The page says on its root when the drawings
  // are there, for its tests.)
  const idle = window.requestIdleCallback ?? ((then) => setTimeout(then, 500));
  idle(() => {
    keepForOffline();
    drawings.ask({ job: 'hello' }).then(() => {
      document.documentElement.dataset.drawings = 'ready';
    });
  });
}

start();
