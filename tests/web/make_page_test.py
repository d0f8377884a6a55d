#!/usr/bin/python3
"""What make-page does to the program's WebAssembly before packing it: its
initial memory written as one data segment gives the module the very memory it
had, and a module whose segments it cannot merge safely is left as it is.
Each module is instantiated by node, which compares memories.

  make_page_test.py

Exits 77 (skipped) when node is missing.
"""

import importlib.machinery
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_PAGE = os.path.join(HERE, "..", "..", "vcl", "web", "make-page")


def load_make_page():
    loader = importlib.machinery.SourceFileLoader("make_page", MAKE_PAGE)
    spec = importlib.util.spec_from_loader("make_page", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


make_page = load_make_page()


def section(kind, body):
    return bytes([kind]) + make_page._uleb_bytes(len(body)) + body


def module(segments, extra=b""):
    """A module with one exported page of memory and the given data segments:
    (address, bytes) each, or raw segment bytes."""
    memory = section(5, b"\x01\x00\x01")
    export = section(7, b"\x01\x06memory\x02\x00")
    body = make_page._uleb_bytes(len(segments))
    for segment in segments:
        if isinstance(segment, bytes):
            body += segment
        else:
            address, content = segment
            body += (b"\x00\x41" + make_page._sleb_bytes(address) + b"\x0b" +
                     make_page._uleb_bytes(len(content)) + content)
    return b"\x00asm\x01\x00\x00\x00" + memory + export + extra + section(11, body)


NODE_MEMORY = """
const bytes = Buffer.from(process.argv[1], 'hex');
WebAssembly.instantiate(bytes).then(({instance}) => {
  process.stdout.write(JSON.stringify(Array.from(new Uint8Array(instance.exports.memory.buffer, 0, 1024))));
});
"""


def memory_of(wasm):
    """The first KiB of the module's memory once instantiated."""
    run = subprocess.run(["node", "-e", NODE_MEMORY, wasm.hex()], capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def segment_count(wasm):
    at = 8
    while at < len(wasm):
        kind = wasm[at]
        size, at = make_page._uleb(wasm, at + 1)
        if kind == 11:
            return make_page._uleb(wasm, at)[0]
        at += size
    return 0


class OneDataSegment(unittest.TestCase):
    def test_merged_segments_give_the_same_memory(self):
        cases = {
            "out of order, with gaps": [(100, b"xyz\x00q"), (16, b"abc"), (40, b"mid")],
            "touching, at addresses of more than one byte": [(200, b"\x01" * 70), (270, b"\x02" * 3), (600, b"end")],
            "one zero byte long": [(8, b"\x00"), (9, b"a")],
        }
        for name, segments in cases.items():
            with self.subTest(name):
                original = module(segments)
                merged = make_page.one_data_segment(original)
                self.assertEqual(segment_count(merged), 1)
                self.assertEqual(memory_of(merged), memory_of(original))

    def test_modules_it_cannot_merge_safely_stay_as_they_are(self):
        passive = b"\x01" + make_page._uleb_bytes(2) + b"hi"
        cases = {
            "one segment already": module([(16, b"abc")]),
            "a passive segment": module([(16, b"abc"), passive]),
            "a data count section": module([(16, b"abc"), (40, b"def")], extra=section(12, b"\x02")),
        }
        for name, wasm in cases.items():
            with self.subTest(name):
                self.assertEqual(make_page.one_data_segment(wasm), wasm)


if __name__ == "__main__":
    if not shutil.which("node"):
        print("node is missing: skipped")
        sys.exit(77)
    unittest.main()
