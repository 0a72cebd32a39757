// The call trees are the library's calls: for n from 1 to 8, 2^n calls of the
// exhaustive solver and 1 + n(n+1)/2 of the memoized one, each of the right
// length, the memo's hits marked; Step walks the memoized run, its memo filling.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { missing, usePage } from './page.mjs';

const session = usePage();

const calls = (name) => session.page.getByRole('figure', { name }).locator('[data-length]');
const lengths = (found) => found.evaluateAll((all) => all.map((call) => [Number(call.dataset.length), 'hit' in call.dataset]));
const counted = (pairs) => pairs.map(([length, hit]) => `${length}${hit ? ' hit' : ''}`).sort();

test('each tree holds the calls its solver makes, for n from 1 to 8', { skip: missing }, async () => {
  for (let n = 1; n <= 8; n += 1) {
    await session.page.getByRole('spinbutton', { name: 'Tree length' }).fill(String(n));
    // The exhaustive solver calls every shorter length from each: 2^(n-k-1) calls of k < n.
    const exhaustive = [[n, false]];
    for (let k = 0; k < n; k += 1) {
      exhaustive.push(...Array(2 ** (n - k - 1)).fill([k, false]));
    }
    assert.deepEqual(counted(await lengths(calls('Exhaustive calls'))), counted(exhaustive), `n=${n}`);
    // The memoized one computes each length once, and finds in the memo what
    // a length's first call has filled: from k, the lengths below k - 1.
    const memoized = [];
    for (let k = 0; k <= n; k += 1) {
      memoized.push([k, false]);
      for (let hit = 0; hit < k - 1; hit += 1) {
        memoized.push([hit, true]);
      }
    }
    assert.equal(memoized.length, 1 + (n * (n + 1)) / 2);
    assert.deepEqual(counted(await lengths(calls('Memoized calls'))), counted(memoized), `n=${n}`);
    for (const [name, count] of [['Exhaustive calls', 2 ** n], ['Memoized calls', memoized.length]]) {
      assert.match(await session.page.getByRole('figure', { name }).locator('figcaption').textContent(), new RegExp(`: ${count}\\b`));
    }
  }
});

test('Step walks the memoized run a call at a time, the memo filling as calls return', { skip: missing }, async () => {
  await session.page.getByRole('spinbutton', { name: 'Tree length' }).fill('4');
  const memo = () => session.page.getByRole('table', { name: 'Memo' }).locator('tbody tr').evaluateAll((rows) => rows.map((row) => row.cells[1].textContent));
  const step = session.page.getByRole('button', { name: 'Step' });
  await step.click();
  assert.match(await session.page.locator('#stepped').textContent(), /call 1 of 11: memoized_revenue\(4\)/);
  assert.deepEqual(await memo(), ['', '', '', '', '']);
  // Down to length 0, which returns first, then 1, which has called it.
  for (let calls = 2; calls <= 7; calls += 1) {
    await step.click();
  }
  assert.match(await session.page.locator('#stepped').textContent(), /call 7 of 11/);
  assert.deepEqual(await memo(), ['0', '1', '5', '', '']);
  for (let calls = 8; calls <= 12; calls += 1) {
    await step.click();
  }
  assert.deepEqual(await memo(), ['0', '1', '5', '8', '10']);
  assert.deepEqual(session.errors, []);
});
