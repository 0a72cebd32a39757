// WebAssembly as the page runs it: rod_cutting_solve's module as a command,
// its arguments and standard input given, its streams kept; and the page's
// own modules, which call no system but through WASI's imports.
import { ConsoleStdout, File, OpenFile, WASI } from '@bjorn3/browser_wasi_shim';

// Runs a command module once: its exit status and the text of its streams.
export async function runCommand(module, args, input) {
  const out = [];
  const err = [];
  const wasi = new WASI(['rod_cutting_solve', ...args], [], [
    new OpenFile(new File(input, { readonly: true })),
    new ConsoleStdout((bytes) => out.push(bytes)),
    new ConsoleStdout((bytes) => err.push(bytes)),
  ], { debug: false });
  const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasi.wasiImport,
  });
  const status = wasi.start(instance);
  const text = (chunks) => new TextDecoder().decode(concat(chunks));
  return { status, stdout: text(out), stderr: text(err) };
}

function concat(chunks) {
  const all = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

// A reactor module of the page's, started: its exports, and its memory.
export async function startModule(module) {
  const wasi = new WASI([], [], [], { debug: false });
  const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasi.wasiImport,
  });
  wasi.initialize(instance);
  return instance.exports;
}

// The module's table at `address`, of `entries` 32-bit entries, as it stands.
export const table = (exports, address, entries) =>
  new Int32Array(exports.memory.buffer, address, entries);

// The built-in prices of rod_cutting, for lengths 1 to 10.
export const builtInPrices = [1, 5, 8, 9, 10, 17, 17, 20, 24, 30];
