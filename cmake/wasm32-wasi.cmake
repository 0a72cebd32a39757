# Builds for WebAssembly, wasm32-wasi, with Debian's clang 14, wasi-libc and
# libc++ for wasm32, and runs what it builds under Node's WASI. CMake 3.25
# knows no WASI platform: to it this is a generic system on a wasm32 processor,
# static, whose programs are wasm modules without a suffix.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# wasm32's libc++abi cannot throw; every engine the page is for has SIMD128,
# and a module cannot hold code some engine would refuse beside code it runs.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -msimd128")
# wasm-ld's stack is 64 KiB, with no guard page below it to stop an overflow.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,stack-size=1048576")

# A program runs in Node, its arguments and standard streams its own. (No
# semicolons: this is a CMake list.)
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings --input-type=module -e [[
import { readFileSync } from 'node:fs'
import { WASI } from 'node:wasi'
const [file, ...args] = process.argv.slice(1)
const wasi = new WASI({ version: 'preview1', args: [file, ...args], env: process.env, returnOnExit: true })
const { instance } = await WebAssembly.instantiate(readFileSync(file), wasi.getImportObject())
process.exitCode = wasi.start(instance)
]] --)

# Libraries and headers come from the target's own folders; programs from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
