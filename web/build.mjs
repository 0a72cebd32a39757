// Builds the page: one index.html that opens from file:// with nothing beside
// it, its style, its script, the worker's source and the three modules inlined.
// Usage: node web/build.mjs OUTPUT SOLVE_WASM PAGE_WASM TRACE_WASM
import { readFile, writeFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const here = (name) => fileURLToPath(new URL(name, import.meta.url));
const [output, ...wasm] = process.argv.slice(2);
const bundle = async (entry, define = {}) => {
  const built = await build({
    entryPoints: [here(entry)],
    bundle: true,
    write: false,
    format: 'iife',
    target: 'es2022',
    minify: true,
    define,
  });
  return built.outputFiles[0].text;
};

// A module without its debugging sections, which the page has no use for.
function withoutDebugging(module) {
  const kept = [module.subarray(0, 8)];
  for (let at = 8; at < module.length; ) {
    const start = at;
    let size = 0;
    for (let shift = 0, byte = 0x80; byte & 0x80; shift += 7) {
      byte = module[++at];
      size |= (byte & 0x7f) << shift;
    }
    const end = at + 1 + size;
    const nameLength = module[at + 1];
    const name = module.subarray(at + 2, at + 2 + nameLength).toString();
    if (module[start] !== 0 || !name.startsWith('.debug')) {
      kept.push(module.subarray(start, end));
    }
    at = end;
  }
  return Buffer.concat(kept);
}

const modules = {};
for (const [name, file] of [['solve', wasm[0]], ['page', wasm[1]], ['trace', wasm[2]]]) {
  modules[name] = withoutDebugging(await readFile(file)).toString('base64');
}
const worker = await bundle('worker.js');
const main = await bundle('main.js', {
  MODULES: JSON.stringify(modules),
  WORKER: JSON.stringify(worker),
});
// A script's text ends at the first "</script" in it, wherever it stands.
const inline = (text) => text.replaceAll('</script', '<\\/script');
const css = await readFile(here('page.css'), 'utf8');
const page = (await readFile(here('index.html'), 'utf8'))
  .replace('/* page.css */', () => css)
  .replace('/* main.js */', () => inline(main));
await writeFile(output, page);
