#!/usr/bin/env python3
"""Writes the generated files that are not C or C++, from the rows' facts as the
built tool rows_json prints them (tools/rows_json.cpp: the rows of
platform/seam_messages.h, platform/seam_types.def, plugin/global_entries.def and
plugin/window_entries.def, as the compiler expands them):

  fuzz/fuzz_script.dict                   below its marker line: the selectors a
                                          raise may name and every entry's name
                                          (the words and literals above it are
                                          written by hand)
  cmake/macos/include/Foundation/SeamMessages.h,
  cmake/macos/include/AppKit/SeamMessages.h
                                          the Mac declaration of each message the
                                          class's own header (Foundation.h,
                                          AppKit.h) does not declare by hand, as
                                          its row's signature fixes it

    scripts/generate.py           rewrite them
    scripts/generate.py --check   change nothing; fail with the difference when a
                                  file is not what this writes (CTest:
                                  generated.current)

ROWS_JSON names the built rows_json (default: tools/rows_json of $BUILD_DIR, or
of build/); build first, so that it holds the rows as they are now.
"""
import difflib
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DICTIONARY = "fuzz/fuzz_script.dict"
MARKER = "# ---- below: written by scripts/generate.py from the seam's and the tables' rows"
MAC = "cmake/macos/include"
FRAMEWORKS = {  # the framework of each receiver class, and its hand-written header
    "Foundation": ("Foundation/Foundation.h", ["NSObject", "NSException", "NSURL"]),
    "AppKit": ("AppKit/AppKit.h", ["NSWindow", "NSToolbar", "NSScreen", "NSApplication", "NSMenu"]),
}
def read(relative):
    with open(os.path.join(ROOT, relative), encoding="utf-8") as f:
        return f.read()


def joined(text):
    """The text with its continuation lines joined and its comments blanked."""
    text = re.sub(r"\\\n", " ", text)
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def rows_json():
    """The rows' facts, as the built rows_json prints them."""
    tool = os.environ.get("ROWS_JSON") or os.path.join(
        os.environ.get("BUILD_DIR") or os.path.join(ROOT, "build"), "tools", "rows_json")
    if not os.path.exists(tool):
        raise SystemExit("generate: no %s; build first (scripts/build.sh), or name it in ROWS_JSON" % tool)
    return json.loads(subprocess.run([tool], check=True, stdout=subprocess.PIPE, text=True).stdout)


# ---- the fuzz dictionary ------------------------------------------------------------

def selectors(rows):
    """The selectors a raise may name (raiseMayName, from PlatformRaiseMayName in
    platform/seam_messages.h), each once, in the rows' order."""
    found = []
    for message in rows["messages"]:
        if message["raiseMayName"] and message["selector"] not in found:
            found.append(message["selector"])
    return found


def entry_names(rows):
    """The name each row's declaration gives its entry, on either route."""
    return sorted(set(entry["name"] for entry in rows["entries"]))


def dictionary(rows):
    current = read(DICTIONARY)
    if MARKER not in current:
        raise SystemExit("generate: %s has no line %r" % (DICTIONARY, MARKER))
    lines = [MARKER] + ['"%s"' % s for s in selectors(rows)] + ['"%s"' % n for n in entry_names(rows)]
    return current[:current.index(MARKER)] + "\n".join(lines) + "\n"


# ---- the Mac declarations -----------------------------------------------------------

def declared_by_hand(header):
    """{class: {("-" or "+", selector)}} of the MACOS_CLASS blocks of a header, each
    class with what its superclasses there declare."""
    declared, superclass = {}, {}
    text = re.sub(r"^[ \t]*#[^\n]*", "", joined(header), flags=re.M)  # no preprocessor lines
    for cls, parent, body in re.findall(r"MACOS_CLASS(?:_ROOT)?\((\w+)(?:,\s*(\w+))?\)([\s\S]*?)@end",
                                        text):
        superclass[cls] = parent
        methods = declared.setdefault(cls, set())
        for sign, declaration in re.findall(r"([-+])\s*\([^)]*\)\s*([^;]*);", body):
            keywords = re.findall(r"(\w+)\s*:", declaration)
            selector = "".join(k + ":" for k in keywords) if keywords else declaration.split()[0]
            methods.add((sign, selector))
    inherited = {}
    for cls in declared:
        methods, c = set(), cls
        while c:
            methods |= declared.get(c, set())
            c = superclass.get(c, "")
        inherited[cls] = methods
    return inherited


def mac_declaration(message, mac_types):
    op, selector, kind = message["operation"], message["selector"], message["receiver"]
    types = message["arguments"]
    arguments = types[1:] if kind == "kInstance" else types  # an instance message's receiver
    keywords = selector.split(":")[:-1] if selector.endswith(":") else [selector]
    if len(keywords) != max(len(arguments), 1) or (arguments and not selector.endswith(":")):
        raise SystemExit("generate: %s: %d arguments for the selector %s" % (op, len(arguments), selector))
    sign = "-" if kind == "kInstance" else "+"
    result = mac_types[message["result"]]
    if not arguments:
        return "%s (%s)%s;" % (sign, result, selector)
    names = ["value"] if len(arguments) == 1 else ["argument%d" % (i + 1) for i in range(len(arguments))]
    parts = ["%s:(%s)%s" % (k, mac_types[t], n) for k, t, n in zip(keywords, arguments, names)]
    return "%s (%s)%s;" % (sign, result, " ".join(parts))


def mac_header(rows, framework):
    header, classes = FRAMEWORKS[framework]
    by_hand = declared_by_hand(read(os.path.join(MAC, header)))
    relative = os.path.join(MAC, framework, "SeamMessages.h")
    lines = ["// Written by scripts/generate.py from the rows of platform/seam_messages.h: the",
             "// Mac declaration of every message the seam sends to the classes of %s" % header.split("/")[1],
             "// that it does not declare by hand, as the row's signature fixes it. Do not",
             "// edit; run the script.",
             "#pragma once", "", "// clang-format off", ""]
    mac_types = {t["type"]: t["mac"] for t in rows["types"]}
    for cls in classes:
        methods = [mac_declaration(m, mac_types) for m in rows["messages"]
                   if m["receiverClass"] == cls and m["receiver"] != "kAddedClassMethod" and
                   ("-" if m["receiver"] == "kInstance" else "+", m["selector"])
                   not in by_hand.get(cls, set())]
        if methods:
            lines += ["MACOS_CATEGORY(%s)" % cls] + methods + ["@end", ""]
    return relative, "\n".join(lines) + "\n"


def outputs():
    rows = rows_json()
    files = {DICTIONARY: dictionary(rows)}
    for framework in FRAMEWORKS:
        relative, text = mac_header(rows, framework)
        files[relative] = text
    return files


def main(argv):
    if argv[1:] not in ([], ["--check"]):
        sys.stderr.write("usage: scripts/generate.py [--check]\n")
        return 2
    stale = 0
    for relative, wanted in outputs().items():
        path = os.path.join(ROOT, relative)
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        if current == wanted:
            continue
        if argv[1:] == ["--check"]:
            sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), wanted.splitlines(True),
                                                       relative, "written by scripts/generate.py"))
            print("generate: %s is stale; run python3 scripts/generate.py" % relative)
            stale += 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(wanted)
            print("generate: wrote %s" % relative)
    if argv[1:] == ["--check"] and stale == 0:
        print("generate: every generated file is current")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
