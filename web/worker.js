// The page's worker: rod_cutting_solve's module on a price list, and the
// solvers' times, off the page's thread, which stays free for input. The page
// ends a solve it no longer needs by ending the worker.
import { runCommand, startModule, table } from './wasm.js';

let modules;
let started; // the page's module, once started

// Runs `step` for about `least` seconds at least, once at the least: seconds a run.
function timeOf(step, least) {
  let runs = 0;
  const start = performance.now();
  let elapsed = 0;
  do {
    step();
    runs += 1;
    elapsed = (performance.now() - start) / 1000;
  } while (elapsed < least);
  return elapsed / runs;
}

// Each solver's time against n, point by point: the exhaustive one until a
// run takes about a second, the others over lengths that double, the memoized
// one to 4,096, where its recursion still fits the engine's stack, and the
// bottom-up one to 16,384.
async function measure() {
  const page = await started;
  const prices = table(page, page.prices(), 16385);
  // Prices that grow with length, every best positive: the memoized solver's
  // count of calls holds.
  prices.forEach((_, i) => { prices[i] = 3 * i + (i % 7); });
  const point = (solver, n, seconds) => postMessage({ point: { solver, n, seconds } });
  for (let n = 1, seconds = 0; seconds < 1; n += 1) {
    seconds = timeOf(() => page.exhaustive(n), 0.05);
    point('exhaustive', n, seconds);
  }
  for (let n = 1; n <= 4096; n *= 2) {
    point('memoized', n, timeOf(() => page.memoized(n), 0.05));
  }
  for (let n = 1; n <= 16384; n *= 2) {
    point('bottom-up', n, timeOf(() => page.bottom_up(n), 0.05));
  }
  postMessage({ measured: true });
}

onmessage = async ({ data }) => {
  if (data.modules) {
    modules = data.modules;
    // The page's module, for the times; bench/web_bench.mjs finds it here too.
    started = startModule(modules.page).then((page) => (self.page = page));
  } else if (data.solve) {
    const { id, input, args } = data.solve;
    postMessage({ id, ...(await runCommand(modules.solve, args, input)) });
  } else if (data.measure) {
    await measure();
  }
};
