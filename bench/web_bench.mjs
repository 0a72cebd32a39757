// The page's speed, beside the native library's: bottom_up_revenue at 20,000
// in the page's worker, against each native variant and a plain loop written
// in JavaScript, in one run; and the time until a cold page answers the
// built-in rod, opened from file://. A measurement, not a test.
// Usage: node bench/web_bench.mjs PAGE REVENUE_BENCH   (build/web/web/index.html,
//        build/bench/bench/revenue_bench; web/'s npm packages installed)
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [pageFile, nativeBench] = process.argv.slice(2);
const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const n = 20000;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const page = await browser.newPage();
const opened = performance.now();
await page.goto(pathToFileURL(pageFile).href);
await page.locator('#answer[aria-busy="false"]').waitFor();
const cold = performance.now() - opened;
const sinceNavigation = await page.evaluate(() => performance.now());

// In the page's worker, on the prices the native benchmark uses: the best of
// several runs of each.
const worker = page.workers()[0];
const times = await worker.evaluate(async (length) => {
  while (!self.page) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  const { page: wasm } = self;
  const view = (address) => new Int32Array(wasm.memory.buffer, address, length + 1);
  const prices = view(wasm.prices());
  prices.forEach((_, i) => { prices[i] = (i * 7919) % 100000; });
  const plain = (p, r, f) => {
    r[0] = 0;
    for (let l = 1; l <= length; l += 1) {
      let best = -2147483648;
      let piece = 1;
      for (let i = 1; i <= l; i += 1) {
        const candidate = p[i] + r[l - i];
        if (best < candidate) {
          best = candidate;
          piece = i;
        }
      }
      r[l] = best;
      f[l] = piece;
    }
    return r[length];
  };
  const best = (run) => {
    let fastest = Infinity;
    for (let i = 0; i < 7; i += 1) {
      const start = performance.now();
      run();
      fastest = Math.min(fastest, performance.now() - start);
    }
    return fastest;
  };
  const revenue = new Int32Array(length + 1);
  const first = new Int32Array(length + 1);
  const wasmMs = best(() => wasm.bottom_up(length));
  const jsMs = best(() => plain(prices.slice(), revenue, first));
  return { wasmMs, jsMs, same: plain(prices.slice(), revenue, first) === view(wasm.revenue())[length] };
}, n);
await browser.close();

const native = JSON.parse(execFileSync(nativeBench, ['--benchmark_filter=bottom_up_variant/', '--benchmark_format=json'], { encoding: 'utf8' }));
const variants = Object.fromEntries(native.benchmarks.map((b) => [b.name.split('/')[1], b.real_time]));
const ms = (t) => `${t.toFixed(1)} ms`;
console.log(`bottom_up_revenue at ${n}, random prices; the same answer in both: ${times.same}`);
console.log(`  wasm, in the page's worker:   ${ms(times.wasmMs)}`);
for (const [name, t] of Object.entries(variants)) {
  console.log(`  native ${name.padEnd(9)}:          ${ms(t)}   wasm / it: ${(times.wasmMs / t).toFixed(2)}`);
}
console.log(`  plain loop in JavaScript:     ${ms(times.jsMs)}   it / wasm: ${(times.jsMs / times.wasmMs).toFixed(1)}`);
console.log(`cold page, file://, until the built-in rod's answer: ${ms(cold)} (${ms(sinceNavigation)} from navigation)`);
