// The page as a whole: it opens from file:// (as every test opens it), axe-core
// finds nothing in light or dark, nothing but the boxes scrolls sideways at
// 360 px, the cost is measured and drawn, and the console shows no error. The
// last draws $screenshot.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { missing, open, require } from './page.mjs';

const axe = () => readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

for (const colorScheme of ['light', 'dark']) {
  test(`axe-core finds no violation, ${colorScheme}`, { skip: missing }, async () => {
    const { browser, page, errors } = await open({ colorScheme });
    await page.getByRole('button', { name: 'Step' }).click();
    await page.addScriptTag({ content: axe() });
    const found = await page.evaluate(async () => (await window.axe.run()).violations);
    await browser.close();
    assert.deepEqual(found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`), []);
    assert.deepEqual(errors, []);
  });
}

test('at 360 px nothing scrolls sideways but its own boxes', { skip: missing }, async () => {
  const { browser, page, errors } = await open({ width: 360 });
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  await browser.close();
  assert.ok(wide <= 360, `the page is ${wide} px wide`);
  assert.deepEqual(errors, []);
});

test('Measure times the three solvers in a worker and draws them', { skip: missing }, async () => {
  const { browser, page, errors } = await open();
  await page.getByRole('button', { name: 'Measure' }).click();
  await page.locator('#measure:enabled').waitFor({ timeout: 90000 });
  await page.screenshot({ path: process.env.screenshot, fullPage: true }); // README's, in the build tree
  const drawn = await page.getByRole('figure', { name: 'Cost by length' }).locator('polyline.measured')
    .evaluateAll((lines) => lines.map((line) => [line.dataset.solver, line.getAttribute('points').split(' ').length]));
  await browser.close();
  assert.deepEqual(drawn.map(([solver]) => solver), ['exhaustive', 'memoized', 'bottom-up']);
  for (const [solver, points] of drawn) {
    assert.ok(points >= 10, `${solver}: ${points} points`);
  }
  assert.deepEqual(errors, []);
});
