#!/usr/bin/env python3
"""A stand-in for hostsim, for checking scripts/reference.py on its own.

    fake_hostsim.py inspect --host-version V --json PLUGIN
    fake_hostsim.py run --host-version V PLUGIN SCRIPT

It answers as hostsim does, in the same formats, for a small made-up plugin
(ENTRIES below) that takes the branches today's plugin never takes: a window
entry whose call without an NSWindow raises a host exception, one whose messages
go to the window and its screen in turn, a global that sends nothing. PLUGIN is
not read. A script may use only what reference.py writes: `window w ...`,
`menubar`, `folder`, `raise`, `print`, `log w [all]`, `log application` and the
calls of the entries.

FAKE_HOSTSIM_FAULT, when set, makes the fake answer what the generator must refuse:
`module-flags` gives FlagProbeQVR's getter on the module route the row's flag word
with 0x20 added in place of 0x10; `window-and-application` makes FrameProbeQVR ask
the application for its main menu before it sends to the window.
"""

import json
import os
import re
import sys

FAULT = os.environ.get("FAKE_HOSTSIM_FAULT", "")
if FAULT not in ("", "module-flags", "window-and-application"):
    sys.exit("fake hostsim: no fault %r" % FAULT)

# name: (declaration on the class-extension route, flags, window entry, property)
ENTRIES = [
    ("FrameProbeQVR", "FrameProbeQVR as integer", 0x00100000, True, False),
    ("FlagProbeQVR", "FlagProbeQVR as Boolean", 0x4, True, True),
    ("MenuProbeQVR", "MenuProbeQVR as integer", 0x00100000, False, False),
    ("NothingQVR", "NothingQVR", 0x00100000, False, False),
]


def inspect(version):
    module_route = version not in ("none", "nan") and 2013.0 <= float(version) < 3000.0
    record = 13 if module_route else 10

    def row(declaration, flags, setter):
        return {"declaration": declaration, "flags": "0x%08X" % flags, "hasSetter": setter}

    def definition(name, methods):
        return {"name": name, "version": record, "legacyLayout": False, "methods": methods}

    if not module_route:
        return {"route": "class-extension", "recordVersion": record,
                "classes": [definition("window", [row(d, f, p) for _, d, f, w, p in ENTRIES if w])],
                "modules": [], "methods": [row(d, f, False) for _, d, f, w, _ in ENTRIES if not w]}
    extension = []
    for name, declaration, flags, window, prop in ENTRIES:
        if not window:
            continue
        result = declaration.split(" as ")[1]
        if prop:
            extension.append(row("%s(extends ref as window, assigns value as %s)" % (name, result), flags | 0x10, False))
        added = 0x20 if FAULT == "module-flags" and name == "FlagProbeQVR" else 0x10
        extension.append(row("%s(extends ref as window) as %s" % (name, result), flags | added, False))
    globals_ = [row(d, f | 0x10, False) for _, d, f, w, _ in ENTRIES if not w]
    return {"route": "module", "recordVersion": record, "classes": [],
            "modules": [definition("windowWindowExtensionQVR", extension), definition("WindowGlobalsQVR", globals_)],
            "methods": []}


class Run:
    def __init__(self):
        self.out, self.err = [], []
        self.window = None  # {"handle": bool, "screen": bool, "mask": int}
        self.menu = False
        self.logs = {}      # receiver -> [(sequence, message)]
        self.sequence = 0
        self.armed = []     # [(selector, on window only, name, reason)]

    # ---- Sends, as the backends record them ----

    def send(self, receiver, message):
        """Records the message; answers False when an armed exception raises there."""
        self.sequence += 1
        self.logs.setdefault(receiver, []).append((self.sequence, message))
        selector = message.split()[0]
        for i, (armed, on_window, name, reason) in enumerate(self.armed):
            if armed == selector and (not on_window or receiver == "w"):
                del self.armed[i]
                self.out.append("exception: %s: %s" % (name, reason))
                self.err.append("A %s: %s, Info: (null)" % (name, reason))
                return False
        return True

    def log(self, labels):
        lines = sorted((seq, label, m) for label in labels for seq, m in self.logs.pop(label, []))
        self.out.extend("%s: %s" % (label, m) for _, label, m in lines)
        if not lines:
            self.out.append("%s: no messages" % labels[0])

    # ---- The entries ----

    def frame_probe(self):
        if not self.window["handle"]:
            self.out.append("exception: NilObjectException: the Window has no NSWindow")
            return "0"
        if FAULT == "window-and-application" and not self.send("application", "mainMenu"):
            return "0"
        if not self.send("w", "screen") or not self.window["screen"]:
            return "0"
        if not self.send("w screen", "visibleFrame") or not self.send("w", "frame"):
            return "0"
        return "7"

    def flag_probe(self):
        if not self.window["handle"] or not self.send("w", "styleMask"):
            return "False"
        return "True" if self.window["mask"] & 4 else "False"

    def set_flag_probe(self, value):
        if self.window["handle"] and self.send("w", "styleMask"):
            mask = self.window["mask"] | 4 if value == "True" else self.window["mask"] & ~4
            if self.send("w", "setStyleMask: %d" % mask):
                self.window["mask"] = mask

    def menu_probe(self):
        if not self.send("application", "mainMenu") or not self.menu:
            return "0"
        return "22" if self.send("application menu", "menuBarHeight") else "0"

    # ---- Statements ----

    def statement(self, line):
        if m := re.fullmatch(r"window w (.*)", line):
            words = m.group(1).split()
            mask = int(words[words.index("mask") + 1].replace("&h", ""), 16) if "mask" in words else 15
            self.window = {"handle": "nohandle" not in words, "screen": "screen" in words, "mask": mask}
        elif m := re.fullmatch(r"menubar (.*)", line):
            self.menu = m.group(1) != "none"
        elif line.startswith("folder "):
            pass
        elif m := re.fullmatch(r'raise (\S+)( on w)?(?: nsexception "([^"]*)" "([^"]*)")?', line):
            self.armed.append((m.group(1), bool(m.group(2)), m.group(3) or "NSInternalInconsistencyException",
                               m.group(4) or "injected"))
        elif m := re.fullmatch(r'print "([^"]*)"', line):
            self.out.append(m.group(1))
        elif line == "log w all":
            self.log(["w", "w toolbar", "w screen"])
        elif line == "log w":
            if self.window["handle"]:
                self.log(["w"])
            else:
                self.out.append("w: no NSWindow")
        elif line == "log application":
            self.log(["application", "application menu"])
        elif line == "print w.FrameProbeQVR":
            self.out.append(self.frame_probe())
        elif line == "print w.FlagProbeQVR":
            self.out.append(self.flag_probe())
        elif m := re.fullmatch(r"w\.FlagProbeQVR = (True|False)", line):
            self.set_flag_probe(m.group(1))
        elif line == "print MenuProbeQVR":
            self.out.append(self.menu_probe())
        elif line == "NothingQVR":
            pass
        else:
            return False
        return True


def main(argv):
    if len(argv) == 6 and argv[1] == "inspect" and argv[2] == "--host-version" and argv[4] == "--json":
        print(json.dumps(inspect(argv[3])))
        return 0
    if len(argv) == 6 and argv[1] == "run" and argv[2] == "--host-version":
        run = Run()
        with open(argv[5]) as f:
            for number, line in enumerate(f.read().splitlines(), 1):
                if line.strip() and not run.statement(line.strip()):
                    sys.stdout.write("".join(l + "\n" for l in run.out))
                    sys.stderr.write("hostsim: SCRIPT:%d: the fake does not know %r\n" % (number, line))
                    return 2
        sys.stdout.write("".join(l + "\n" for l in run.out))
        sys.stderr.write("".join(l + "\n" for l in run.err))
        return 0
    sys.stderr.write("fake hostsim: unexpected arguments %r\n" % argv[1:])
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
