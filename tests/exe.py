#!/usr/bin/env python3
"""What the Windows exe carries besides its code: a console subsystem, ASLR,
DEP and the large address space in its header; version information in
Italian whose numbers are the project's; a manifest asking for no elevation
and naming the systems it supports.

    exe.py VERSION OBJDUMP WRESTOOL EXE
"""
import re
import struct
import subprocess
import sys

SUPPORTED_OS = {
    "e2011457-1546-43c5-a5fe-008deee3d3f0": "Vista",
    "35138b9a-5d96-4fbd-8e2d-a2440225f93a": "7",
    "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38": "8",
    "1f676c76-80e1-4239-95bb-83d0f6d0da78": "8.1",
    "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a": "10 and 11",
}
ITALIAN = 0x0410
UNICODE = 1200

problems = []


def expect(what, ok):
    if not ok:
        problems.append(what)


def output(*cmd):
    return subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout


def header(objdump, exe):
    text = output(objdump, "-p", exe).decode()
    expect("a console program", re.search(r"^Subsystem\s+0+3\b", text, re.M))
    for flag in ("large address aware", "DYNAMIC_BASE", "NX_COMPAT"):
        expect(f"the header flag {flag}", flag in text)


def resources(wrestool, exe):
    """The resources as wrestool lists them, checked."""
    listed = output(wrestool, "-l", exe).decode()
    expect("version information in Italian",
           re.search(rf"--type=16 --name=1 --language={ITALIAN}\b", listed))
    expect("a manifest as resource 1", "--type=24 --name=1 " in listed)
    return listed


def version_info(wrestool, exe, version):
    blob = output(wrestool, "-x", "--raw", "-t", "16", exe)
    at = blob.find(struct.pack("<I", 0xFEEF04BD))
    expect("a fixed file information block", at >= 0)
    if at < 0:
        return
    _, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", blob, at)
    numbers = tuple(int(n) for n in version.split(".")) + (0,)
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        got = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        expect(f"{what} version {numbers}, not {got}", got == numbers)

    text = blob.decode("utf-16-le", errors="replace")
    def value(key):
        m = re.search(key + "\0+([^\0]*)\0", text)
        return m.group(1) if m else None
    for key, want in (("FileVersion", version), ("ProductVersion", version),
                      ("ProductName", "contiene"), ("OriginalFilename", "contiene.exe")):
        got = value(key)
        expect(f"{key} {want!r}, not {got!r}", got == want)
    expect("a description", value("FileDescription"))
    copyright = value("LegalCopyright") or ""
    expect(f"the licence's copyright, not {copyright!r}",
           copyright.startswith("Copyright (c) 2026 gli sviluppatori di contiene"))
    expect("strings in Italian, Unicode", f"{ITALIAN:04x}{UNICODE:04x}" in text.lower())
    expect("the translation Italian, Unicode",
           struct.pack("<HH", ITALIAN, UNICODE) in blob[blob.find("Translation".encode("utf-16-le")):])


def manifest(wrestool, exe, version):
    text = output(wrestool, "-x", "--raw", "-t", "24", exe).decode()
    expect("asInvoker", re.search(r'requestedExecutionLevel\s+level="asInvoker"', text))
    expect(f"the assembly version {version}.0", f'version="{version}.0"' in text)
    for guid, name in SUPPORTED_OS.items():
        expect(f"Windows {name} among the supported systems", "{" + guid + "}" in text)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    version, objdump, wrestool, exe = argv
    header(objdump, exe)
    listed = resources(wrestool, exe)
    version_info(wrestool, exe, version)
    manifest(wrestool, exe, version)
    if problems:
        sys.exit("contiene.exe lacks: " + "; ".join(problems))
    print(listed, end="")


if __name__ == "__main__":
    main(sys.argv[1:])
