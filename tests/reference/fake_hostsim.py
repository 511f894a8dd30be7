#!/usr/bin/env python3
"""A stand-in for hostsim, for checking scripts/reference.py on its own.

    fake_hostsim.py inspect --host-version V --json PLUGIN
    fake_hostsim.py run [--transcript] --host-version V PLUGIN SCRIPT

It answers as hostsim does, in the same formats, for a small made-up plugin
(ENTRIES below) that takes the branches today's plugin never takes: a window
entry whose call without an NSWindow raises a host exception, one whose messages
go to the window and its screen in turn, a global that sends nothing. PLUGIN is
not read. A script may use only what reference.py writes: `window NAME ...`,
`menubar`, `folder`, `companion`, `raise`, `print`, `log NAME [all]`,
`log application` and the calls of the entries.

FAKE_HOSTSIM_FAULT, when set, makes the fake answer what the generator must refuse:
`module-flags` gives FlagProbeQVR's getter on the module route the row's flag word
with 0x20 added in place of 0x10; `window-and-application` makes FrameProbeQVR ask
the application for its main menu before it sends to the window;
`short-system-log` leaves out of the system log the line of a run's first raise.
"""

import json
import os
import re
import sys

FAULT = os.environ.get("FAKE_HOSTSIM_FAULT", "")
if FAULT not in ("", "module-flags", "window-and-application", "short-system-log"):
    sys.exit("fake hostsim: no fault %r" % FAULT)

# name: (declaration on the class-extension route, flags, window entry, property)
ENTRIES = [
    ("FrameProbeQVR", "FrameProbeQVR as integer", 0x00100000, True, False),
    ("FlagProbeQVR", "FlagProbeQVR as Boolean", 0x4, True, True),
    ("MenuProbeQVR", "MenuProbeQVR as integer", 0x00100000, False, False),
    ("NothingQVR", "NothingQVR", 0x00100000, False, False),
]


def inspect(version):
    number = 0.0 if version == "none" else float(version)
    module_route = not (number < 2013.0 or number >= 3000.0)
    record = 13 if number >= 2013.0 else 10

    def row(declaration, flags, setter):
        return {"declaration": declaration, "flags": flags, "hasSetter": setter}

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
        self.windows = {}   # name -> {"handle": bool, "screen": bool, "mask": int}
        self.menu = False
        self.companion = "on"
        self.logs = {}      # receiver -> [(sequence, message)]
        self.sequence = 0
        self.armed = []     # [(selector, window or None, kind, name, reason)]
        self.status = 0

    # ---- Sends, as the backends record them ----

    def send(self, receiver, message, window=None):
        """Records the message; answers False when an armed exception raises there."""
        self.sequence += 1
        self.logs.setdefault(receiver, []).append((self.sequence, message))
        selector = message.split()[0]
        for i, (armed, on, kind, name, reason) in enumerate(self.armed):
            if armed == selector and (on is None or on == window and receiver == window):
                del self.armed[i]
                if kind == "foreign":
                    raise Foreign()
                if self.companion == "on":
                    self.out.append("exception: %s: %s" % (name, reason))
                if FAULT != "short-system-log" or self.err:
                    self.err.append("A %s: %s, Info: (null)" % (name, reason))
                return False
        return True

    def log(self, labels):
        lines = sorted((seq, label, m) for label in labels for seq, m in self.logs.pop(label, []))
        self.out.extend("%s: %s" % (label, m) for _, label, m in lines)
        if not lines:
            self.out.append("%s: no messages" % labels[0])

    # ---- The entries ----

    def frame_probe(self, w):
        window = self.windows[w]
        if not window["handle"]:
            self.out.append("exception: NilObjectException: the Window has no NSWindow")
            return "0"
        if FAULT == "window-and-application" and not self.send("application", "mainMenu"):
            return "0"
        if not self.send(w, "screen", w) or not window["screen"]:
            return "0"
        if not self.send(w + " screen", "visibleFrame", w) or not self.send(w, "frame", w):
            return "0"
        return "7"

    def flag_probe(self, w):
        window = self.windows[w]
        if not window["handle"] or not self.send(w, "styleMask", w):
            return "False"
        return "True" if window["mask"] & 4 else "False"

    def set_flag_probe(self, w, value):
        window = self.windows[w]
        if window["handle"] and self.send(w, "styleMask", w):
            mask = window["mask"] | 4 if value == "True" else window["mask"] & ~4
            if self.send(w, "setStyleMask: 0x%X" % mask, w):
                window["mask"] = mask

    def menu_probe(self):
        if not self.send("application", "mainMenu") or not self.menu:
            return "0"
        return "22" if self.send("application menu", "menuBarHeight") else "0"

    # ---- Statements ----

    def statement(self, line):
        line = line.split("#")[0].strip()
        if not line:
            return True
        if m := re.fullmatch(r"window (\w+) (.*)", line):
            words = m.group(2).split()
            mask = int(words[words.index("mask") + 1].replace("&h", ""), 16) if "mask" in words else 15
            self.windows[m.group(1)] = {"handle": "nohandle" not in words, "screen": "screen" in words,
                                        "mask": mask}
        elif m := re.fullmatch(r"menubar (.*)", line):
            self.menu = m.group(1) != "none"
        elif m := re.fullmatch(r"companion (on|off|nil)", line):
            self.companion = m.group(1)
        elif line.startswith("folder "):
            pass
        elif m := re.fullmatch(r'raise (\S+)(?: on (\w+))?(?: (nsexception) "([^"]*)" "([^"]*)"| (subclass)| (foreign))?',
                               line):
            kind = m.group(3) or m.group(6) or m.group(7) or "nsexception"
            self.armed.append((m.group(1), m.group(2), kind, m.group(4) or "NSInternalInconsistencyException",
                               m.group(5) or "injected"))
        elif m := re.fullmatch(r'print "([^"]*)"', line):
            self.out.append(m.group(1))
        elif m := re.fullmatch(r"log (\w+) all", line):
            w = m.group(1)
            self.log([w, w + " toolbar", w + " screen"])
        elif m := re.fullmatch(r"log (\w+)", line):
            if m.group(1) == "application":
                self.log(["application", "application menu"])
            elif self.windows[m.group(1)]["handle"]:
                self.log([m.group(1)])
            else:
                self.out.append("%s: no NSWindow" % m.group(1))
        elif m := re.fullmatch(r"print (\w+)\.FrameProbeQVR", line):
            self.call("FrameProbeQVR", lambda: self.out.append(self.frame_probe(m.group(1))))
        elif m := re.fullmatch(r"print (\w+)\.FlagProbeQVR", line):
            self.call("FlagProbeQVR", lambda: self.out.append(self.flag_probe(m.group(1))))
        elif m := re.fullmatch(r"(\w+)\.FlagProbeQVR = (True|False)", line):
            self.call("FlagProbeQVR", lambda: self.set_flag_probe(m.group(1), m.group(2)))
        elif line == "print MenuProbeQVR":
            self.call("MenuProbeQVR", lambda: self.out.append(self.menu_probe()))
        elif line == "NothingQVR":
            pass
        else:
            return False
        return True

    def call(self, name, body):
        try:
            body()
        except Foreign:
            self.out.append("crash: uncaught foreign exception in %s" % name)
            self.status = 3


class Foreign(Exception):
    pass


def main(argv):
    args = argv[1:]
    if len(args) == 5 and args[0] == "inspect" and args[1] == "--host-version" and args[3] == "--json":
        print(json.dumps(inspect(args[2])))
        return 0
    transcript = len(args) > 1 and args[0] == "run" and args[1] == "--transcript"
    if transcript:
        args = args[:1] + args[2:]
    if len(args) == 5 and args[0] == "run" and args[1] == "--host-version":
        run = Run()
        with open(args[4]) as f:
            for number, line in enumerate(f.read().splitlines(), 1):
                if transcript and line.strip():
                    run.out.append("> " + line)
                if not run.statement(line):
                    sys.stdout.write("".join(l + "\n" for l in run.out))
                    sys.stderr.write("hostsim: SCRIPT:%d: the fake does not know %r\n" % (number, line))
                    return 2
                if run.status:
                    break
        sys.stdout.write("".join(l + "\n" for l in run.out))
        sys.stderr.write("".join(l + "\n" for l in run.err))
        return run.status
    sys.stderr.write("fake hostsim: unexpected arguments %r\n" % argv[1:])
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
