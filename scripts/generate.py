#!/usr/bin/env python3
"""Writes the generated files that are not C or C++, from the rows of
platform/seam_messages.h (the seam's messages) and plugin/global_entries.def,
plugin/window_entries.def (the entries):

  fuzz/fuzz_script.dict                   below its marker line: the selectors a
                                          raise names and every entry's name (the
                                          words and literals above it are written
                                          by hand)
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
"""
import difflib
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DICTIONARY = "fuzz/fuzz_script.dict"
MARKER = "# ---- below: written by scripts/generate.py from the seam's and the tables' rows"
MAC = "cmake/macos/include"
FRAMEWORKS = {  # the framework of each receiver class, and its hand-written header
    "Foundation": ("Foundation/Foundation.h", ["NSObject", "NSException", "NSURL"]),
    "AppKit": ("AppKit/AppKit.h", ["NSWindow", "NSToolbar", "NSScreen", "NSApplication", "NSMenu"]),
}
# A seam type as the Mac declarations write it.
MAC_TYPES = {
    "void": "void", "void*": "void*", "PlatformBOOL": "BOOL", "PlatformUInteger": "NSUInteger",
    "float": "CGFloat", "PlatformRect": "NSRect", "SELRef": "SEL", "NSObjectRef": "id",
    "NSClassRef": "Class", "NSWindowRef": "NSWindow*", "NSScreenRef": "NSScreen*",
    "NSToolbarRef": "NSToolbar*", "NSMenuRef": "NSMenu*", "NSApplicationRef": "NSApplication*",
    "NSExceptionRef": "NSException*", "NSStringRef": "NSString*", "NSURLRef": "NSURL*",
}


def read(relative):
    with open(os.path.join(ROOT, relative), encoding="utf-8") as f:
        return f.read()


def joined(text):
    """The text with its continuation lines joined and its comments blanked."""
    text = re.sub(r"\\\n", " ", text)
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def seam_rows():
    """(operation, selector, receiver class, receiver kind, result, [argument types])"""
    rows = []
    pattern = r'\bX\((\w+),\s*"([^"]+)",\s*(\w+),\s*(\w+),\s*([\w\s\*]+?)\s*\(([^()]*)\)\s*\)'
    for op, selector, cls, kind, result, arguments in re.findall(pattern,
                                                                 joined(read("platform/seam_messages.h"))):
        types = [" ".join(a.split()).replace(" *", "*") for a in arguments.split(",") if a.strip()]
        rows.append((op, selector, cls, kind, " ".join(result.split()).replace(" *", "*"),
                     [] if types == ["void"] else types))
    return rows


# ---- the fuzz dictionary ------------------------------------------------------------

def selectors(rows):
    """A raise names the selector it fires at: every message the seam sends, but
    the exception's own (sent by the bridge to the exception it has caught)."""
    found = []
    for _, selector, cls, kind, _, _ in rows:
        if cls == "NSException" and kind != "kAddedClassMethod":
            continue
        if selector not in found:
            found.append(selector)
    return found


def entry_names():
    """The name each row's declaration gives its entry, on either route."""
    rows = joined(read("plugin/global_entries.def") + read("plugin/window_entries.def"))
    names = re.findall(r'(?:^|\s)[MPBSF]\((?:\w+,\s*)?"(\w+)', rows)
    return sorted(set(names))


def dictionary(rows):
    current = read(DICTIONARY)
    if MARKER not in current:
        raise SystemExit("generate: %s has no line %r" % (DICTIONARY, MARKER))
    lines = [MARKER] + ['"%s"' % s for s in selectors(rows)] + ['"%s"' % n for n in entry_names()]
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


def mac_type(seam_type, op):
    if seam_type not in MAC_TYPES:
        raise SystemExit("generate: %s: no Mac type for %s (MAC_TYPES in scripts/generate.py)" %
                         (op, seam_type))
    return MAC_TYPES[seam_type]


def mac_declaration(op, selector, kind, result, types):
    arguments = types[1:] if kind == "kInstance" else types  # an instance message's receiver
    keywords = selector.split(":")[:-1] if selector.endswith(":") else [selector]
    if len(keywords) != max(len(arguments), 1) or (arguments and not selector.endswith(":")):
        raise SystemExit("generate: %s: %d arguments for the selector %s" % (op, len(arguments), selector))
    sign = "-" if kind == "kInstance" else "+"
    if not arguments:
        return "%s (%s)%s;" % (sign, mac_type(result, op), selector)
    names = ["value"] if len(arguments) == 1 else ["argument%d" % (i + 1) for i in range(len(arguments))]
    parts = ["%s:(%s)%s" % (k, mac_type(t, op), n) for k, t, n in zip(keywords, arguments, names)]
    return "%s (%s)%s;" % (sign, mac_type(result, op), " ".join(parts))


def mac_header(rows, framework):
    header, classes = FRAMEWORKS[framework]
    by_hand = declared_by_hand(read(os.path.join(MAC, header)))
    relative = os.path.join(MAC, framework, "SeamMessages.h")
    lines = ["// Written by scripts/generate.py from the rows of platform/seam_messages.h: the",
             "// Mac declaration of every message the seam sends to the classes of %s" % header.split("/")[1],
             "// that it does not declare by hand, as the row's signature fixes it. Do not",
             "// edit; run the script.",
             "#pragma once", "", "// clang-format off", ""]
    for cls in classes:
        methods = [mac_declaration(op, selector, kind, result, types)
                   for op, selector, c, kind, result, types in rows
                   if c == cls and kind != "kAddedClassMethod" and
                   ("-" if kind == "kInstance" else "+", selector) not in by_hand.get(cls, set())]
        if methods:
            lines += ["MACOS_CATEGORY(%s)" % cls] + methods + ["@end", ""]
    return relative, "\n".join(lines) + "\n"


def outputs():
    rows = seam_rows()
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
