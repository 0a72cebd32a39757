// The page: your rod answered by rod_cutting_solve's own module in a worker,
// the two recursive solvers' calls drawn from what the library reports of
// them, the bottom-up table, and the solvers' cost measured here.
import { drawCost, drawCut } from './plots.js';
import { drawTrees } from './trees.js';
import { builtInPrices, startModule } from './wasm.js';

/* global MODULES, WORKER */ // base64 and source text, put in by web/build.mjs

const $ = (id) => document.getElementById(id);
const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
const program = 'rod_cutting_solve: ';

const modules = {};
let worker;
let pending = null; // the solve in flight: its resolve, or null
let measurer = null;

function startWorker() {
  const source = URL.createObjectURL(new Blob([WORKER], { type: 'text/javascript' }));
  const started = new Worker(source);
  URL.revokeObjectURL(source);
  started.postMessage({ modules: { solve: modules.solve, page: modules.page } });
  return started;
}

// Runs rod_cutting_solve in the worker; null where a later solve or Cancel ended it.
function solve(args, input) {
  if (pending) {
    cancel();
  }
  return new Promise((resolve) => {
    pending = resolve;
    worker.onmessage = ({ data }) => {
      pending = null;
      resolve(data);
    };
    worker.postMessage({ solve: { args, input } });
  });
}

function cancel() {
  worker.terminate();
  worker = startWorker();
  pending?.(null);
  pending = null;
}

// ---- Your rod ----

let current = 0; // the input being answered
let solvingTimer;

function solving(on, what = '') {
  clearTimeout(solvingTimer);
  $('status').textContent = what;
  const show = () => {
    $('solving').hidden = !on;
    $('cancel').hidden = !on;
  };
  if (on) {
    solvingTimer = setTimeout(show, 300);
  } else {
    show();
  }
}

// The answer, and then the table, each marked busy until it stands.
function busy(id, on) {
  if ($(id).getAttribute('aria-busy') !== String(on)) {
    $(id).setAttribute('aria-busy', String(on));
  }
}

async function answer() {
  const asked = ++current;
  const input = new TextEncoder().encode($('prices').value);
  const length = $('length').value;
  const args = length === '' ? [] : [length];
  // Shown whole where it is short; copied whole however long.
  const line = command();
  $('command').textContent = line.length > 240 ? `${line.slice(0, 200)} … ${line.slice(-30)}` : line;
  solving(true, length === '' ? 'Solving…' : `Solving a rod of ${length}…`);
  const result = await solve(args, input);
  if (asked !== current) {
    return;
  }
  if (!result) {
    solving(false, 'Cancelled.');
    return;
  }
  busy('answer', false);
  const refusal = result.status === 0 ? '' : result.stderr.replace(program, '');
  $('answer').textContent = result.status === 0 ? result.stdout : refusal;
  markLine(Number(/^line (\d+):/.exec(refusal)?.[1] ?? 0));
  showTable(null);
  drawCut($('cut'), [], null);
  if (result.status !== 0) {
    solving(false, '');
    busy('table', false);
    return;
  }
  const pieces = /^pieces(.*)$/m.exec(result.stdout)[1].split(' ').filter(Boolean).map(Number);
  solving(true, 'Filling the table…');
  const rows = await solve(['--table', ...args], input);
  if (asked !== current || !rows) {
    solving(false, rows ? '' : 'Cancelled.');
    return;
  }
  solving(false, '');
  const table = parseTable(rows.stdout);
  showTable(table);
  busy('table', false);
  drawCut($('cut'), pieces, table.revenue);
}

// --table's rows: each length's best revenue and first piece, from length 1.
function parseTable(text) {
  const lines = text.split('\n').slice(1, -1);
  const revenue = new Float64Array(lines.length + 1);
  const first = new Int32Array(lines.length + 1);
  lines.forEach((line, i) => {
    const [, value, piece] = line.split(' ');
    revenue[i + 1] = Number(value);
    first[i + 1] = Number(piece);
  });
  return { revenue, first };
}

// The line a refusal names, marked behind the text as it lies; 0 marks none.
function markLine(line) {
  const backdrop = $('backdrop');
  backdrop.textContent = '';
  $('prices').setAttribute('aria-invalid', String(line > 0));
  if (line === 0) {
    return;
  }
  const lines = $('prices').value.split('\n');
  const before = lines.slice(0, line - 1).join('\n');
  const mark = document.createElement('mark');
  mark.dataset.line = line;
  mark.textContent = lines[line - 1] || ' ';
  backdrop.append(before + (line > 1 ? '\n' : ''), mark);
  syncScroll();
}

function syncScroll() {
  $('backdrop').scrollTop = $('prices').scrollTop;
}

// A shell's words for what the page solves: the same bytes, the same LENGTH.
const quoted = (text) => `'${text.replaceAll("'", "'\\''")}'`;
function command() {
  const length = $('length').value;
  return `printf '%s' ${quoted($('prices').value)} | rod_cutting_solve${length === '' ? '' : ` ${quoted(length)}`}`;
}

async function copyCommand() {
  await navigator.clipboard.writeText(command());
  $('status').textContent = 'Copied the command.';
}

// ---- The table, bottom-up ----

const pageRows = 100;
let shown = null;
let firstRow = 1;

function showTable(table, from = 1) {
  shown = table;
  firstRow = from;
  const body = $('table').tBodies[0];
  body.textContent = '';
  const n = table ? table.first.length - 1 : 0;
  $('rows').textContent = n ? `lengths ${from} to ${Math.min(from + pageRows - 1, n)} of ${n}` : '';
  $('earlier').disabled = !table || from === 1;
  $('later').disabled = !table || from + pageRows > n;
  $('walk').textContent = '';
  if (!table) {
    return;
  }
  // cut_pieces' walk: from n down the first pieces, to 0.
  const walk = new Set();
  const steps = [];
  for (let left = n; left > 0; left -= table.first[left]) {
    walk.add(left);
    steps.push(`${left} − ${table.first[left]}`);
  }
  $('walk').textContent = n ? `${steps.slice(0, 12).join(' → ')}${steps.length > 12 ? ' → …' : ''} → 0` : '';
  for (let k = from; k <= Math.min(from + pageRows - 1, n); k += 1) {
    const row = body.insertRow();
    row.classList.toggle('walk', walk.has(k));
    for (const value of [k, table.revenue[k], table.first[k]]) {
      row.insertCell().textContent = value;
    }
  }
}

// ---- Two ways to the same answer, and how the cost grows ----

let trees;

function redrawTrees() {
  const n = Math.min(8, Math.max(1, Number($('tree-length').value) || 1));
  trees.draw(n);
}

function measure() {
  $('measure').disabled = true;
  const points = [];
  measurer?.terminate();
  measurer = startWorker();
  measurer.onmessage = ({ data }) => {
    if (data.point) {
      points.push(data.point);
      drawCost($('cost'), points);
    } else if (data.measured) {
      $('measure').disabled = false;
    }
  };
  measurer.postMessage({ measure: true });
}

// ---- Start ----

async function start() {
  for (const [name, base64] of Object.entries(MODULES)) {
    modules[name] = await WebAssembly.compile(bytesOf(base64));
  }
  worker = startWorker();
  trees = drawTrees(await startModule(modules.trace), builtInPrices, {
    exhaustive: $('exhaustive'),
    memoized: $('memoized'),
    memo: $('memo'),
    step: $('step'),
    stepped: $('stepped'),
  });
  let typing;
  const later = () => {
    busy('answer', true);
    busy('table', true);
    clearTimeout(typing);
    typing = setTimeout(answer, 250);
  };
  $('prices').value = `${builtInPrices.join(' ')}\n`;
  $('built-in').textContent = builtInPrices.join(' ');
  $('prices').addEventListener('input', later);
  $('prices').addEventListener('scroll', syncScroll);
  $('length').addEventListener('input', later);
  $('cancel').addEventListener('click', () => {
    ++current;
    cancel();
    solving(false, 'Cancelled.');
    busy('answer', false);
    busy('table', false);
  });
  $('copy').addEventListener('click', copyCommand);
  $('earlier').addEventListener('click', () => showTable(shown, Math.max(1, firstRow - pageRows)));
  $('later').addEventListener('click', () => showTable(shown, firstRow + pageRows));
  $('tree-length').addEventListener('input', redrawTrees);
  $('measure').addEventListener('click', measure);
  redrawTrees();
  await answer();
}

start();
