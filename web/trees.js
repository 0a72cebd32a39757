// The exhaustive and memoized solvers' calls, as the library itself reports
// them in the page's traced module, drawn as trees: each call one element,
// its length in data-length, a memo hit in data-hit, its children the calls
// it made; and the memoized run walked a call at a time, its memo filling.
import { element } from './plots.js';
import { table } from './wasm.js';

const eventSize = 5; // ends, solver, n, memo hit, result: web/page.cpp

// The calls of one run, as the module recorded them: the root's tree, and
// every call and return in order.
function calls(exports, run, n) {
  run(n);
  const count = exports.event_count();
  const events = table(exports, exports.events(), count * eventSize);
  const root = { children: [] };
  const stack = [root];
  const order = [];
  for (let i = 0; i < count; i += 1) {
    const [ends, , length, hit, result] = events.subarray(i * eventSize, (i + 1) * eventSize);
    if (ends) {
      const call = stack.pop();
      Object.assign(call, { hit: hit === 1, result });
      order.push({ returns: call });
    } else {
      const call = { length, children: [], leaves: 0 };
      stack.at(-1).children.push(call);
      stack.push(call);
      order.push({ begins: call });
    }
  }
  return { root: root.children[0], order };
}

const leaves = (call) => (call.leaves = call.children.length ? call.children.reduce((sum, child) => sum + leaves(child), 0) : 1);
const colour = (length, n) => `hsl(${(length * 300) / Math.max(n, 1)} 65% 55%)`;

// An icicle: each call a box as wide as its share of the leaves, a row a depth.
const unit = 22; // pixels a leaf: room for a label in the narrowest box
const rowHeight = 24;
function draw(figure, tree, n, name) {
  const picture = figure.querySelector('svg');
  picture.textContent = '';
  const width = leaves(tree.root);
  let depth = 0;
  const place = (call, from, level) => {
    depth = Math.max(depth, level + 1);
    const box = element('g', { 'data-length': call.length, ...(call.hit ? { 'data-hit': '' } : {}) });
    call.box = box;
    const at = { x: from * unit, y: level * rowHeight, width: call.leaves * unit - 1, height: rowHeight - 2 };
    box.append(
      element('rect', { ...at, fill: colour(call.length, n) }),
      element('title', {}, `${name}(${call.length}) = ${call.result}${call.hit ? ', from the memo' : ''}`),
      element('text', { x: at.x + at.width / 2, y: at.y + 16 }, call.hit ? `${call.length}✓` : call.length),
    );
    picture.append(box);
    let next = from;
    for (const child of call.children) {
      place(child, next, level + 1);
      next += child.leaves;
    }
  };
  place(tree.root, 0, 0);
  picture.setAttribute('width', width * unit);
  picture.setAttribute('height', depth * rowHeight);
}

// Draws both trees for a tree length n, and walks the memoized run on Step.
export function drawTrees(exports, prices, places) {
  const priced = table(exports, exports.prices(), prices.length + 1);
  priced.set([0, ...prices]);
  let memoized;
  let step = 0; // calls and returns walked: all of them, once drawn
  const count = (tree) => tree.order.filter((event) => event.begins).length;

  function showMemo() {
    const body = places.memo.tBodies[0];
    body.textContent = '';
    const filled = new Map();
    let current = null;
    for (const event of memoized.order.slice(0, step)) {
      if (event.returns && !event.returns.hit) {
        filled.set(event.returns.length, event.returns.result);
      }
      current = event.begins ?? current;
    }
    for (let k = 0; k <= memoized.n; k += 1) {
      const row = body.insertRow();
      row.insertCell().textContent = k;
      row.insertCell().textContent = filled.has(k) ? filled.get(k) : '';
    }
    for (const event of memoized.order) {
      event.begins?.box.classList.toggle('current', event.begins === current && step < memoized.order.length);
    }
    const calls = memoized.order.slice(0, step).filter((event) => event.begins).length;
    places.stepped.textContent = step < memoized.order.length
      ? `call ${calls} of ${count(memoized)}: memoized_revenue(${current?.length ?? ''})`
      : '';
  }

  places.step.addEventListener('click', () => {
    // To the next call, through the returns before it; after the last, from the start.
    step = step >= memoized.order.length ? 0 : step;
    do {
      step += 1;
    } while (step < memoized.order.length && !memoized.order[step - 1].begins);
    showMemo();
  });

  return {
    draw(n) {
      const exhaustive = calls(exports, exports.exhaustive, n);
      memoized = { ...calls(exports, exports.memoized, n), n };
      draw(places.exhaustive, exhaustive, n, 'brute_force_revenue');
      draw(places.memoized, memoized, n, 'memoized_revenue');
      places.exhaustive.querySelector('figcaption').textContent =
        `Exhaustive calls: ${count(exhaustive)}, 2^${n}, for a rod of ${n}`;
      places.memoized.querySelector('figcaption').textContent =
        `Memoized calls: ${count(memoized)}, 1 + ${n}·${n + 1}/2; ✓ a length the memo answered`;
      step = memoized.order.length;
      showMemo();
    },
  };
}
