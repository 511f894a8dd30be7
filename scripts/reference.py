#!/usr/bin/env python3
"""Writes the reference for host programmers from what the built plugin does.

    reference.py HOSTSIM PLUGIN DESCRIPTIONS OUTPUT

Everything the plugin is the source of comes from hostsim's command-line output:
the declarations, flags and routes from `hostsim inspect --json`, one per host
version; the messages, the result without an NSWindow and the result when AppKit
raises from `hostsim run` scripts (`log`, `print`, `raise`, `window ... nohandle`).
The sentences, example values and window setups come from DESCRIPTIONS. The
output depends on nothing else, so two runs write the same file.
"""

import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import tomllib

MODULE_EXTENSION = "windowWindowExtensionQVR"
MODULE_GLOBALS = "WindowGlobalsQVR"
CLASS_HOST = "2012.5"   # a host of the class-extension route
MODULE_HOST = "2013.04"  # a host of the module route
MARK = "reference-mark"  # printed between the parts of a run's output
RAISED = ("NSGenericException", "AppKit failed")


class Failure(Exception):
    pass


# ---- hostsim ----

class Hostsim:
    def __init__(self, hostsim, plugin, workdir):
        self.hostsim, self.plugin, self.workdir = hostsim, plugin, workdir
        self.count = 0

    def inspect(self, version):
        out = subprocess.run([self.hostsim, "inspect", "--host-version", version, "--json", self.plugin],
                             check=True, capture_output=True, text=True).stdout
        return json.loads(out)

    def run(self, lines):
        """Runs a script; answers (stdout, stderr)."""
        self.count += 1
        path = os.path.join(self.workdir, "run%d.hs" % self.count)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        done = subprocess.run([self.hostsim, "run", "--host-version", MODULE_HOST, self.plugin, path],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("hostsim run failed (%d) on:\n%s\n%s%s" %
                          (done.returncode, "\n".join(lines), done.stdout, done.stderr))
        return done.stdout, done.stderr


# ---- Declarations ----

def entry_name(declaration):
    return re.match(r"[A-Za-z0-9_]+", declaration).group(0)


def parse_declaration(declaration):
    """Name, parameters [(byref, name, type)] and result type of a declaration."""
    m = re.fullmatch(r"(\w+)\s*(?:\((.*)\))?(?:\s+as\s+(\w+))?", declaration.strip(), re.IGNORECASE)
    if not m:
        raise Failure("cannot read the declaration %r" % declaration)
    params = []
    for part in filter(None, (p.strip() for p in (m.group(2) or "").split(","))):
        words = part.split()
        byref = words[0].lower() == "byref"
        if byref:
            words = words[1:]
        params.append((byref, words[0], words[2] if len(words) > 2 else ""))
    return m.group(1), params, m.group(3)


def load_registrations(sim, versions):
    routes = []
    for version in versions:
        data = sim.inspect(version)
        routes.append((version, data["route"], data["recordVersion"]))
    cls = sim.inspect(CLASS_HOST)
    mod = sim.inspect(MODULE_HOST)
    entries = {}
    for m in cls["classes"][0]["methods"]:
        entries[entry_name(m["declaration"])] = {"window": True, "class": m, "module": []}
    for m in cls["methods"]:
        entries[entry_name(m["declaration"])] = {"window": False, "class": m, "module": []}
    for module in mod["modules"]:
        for m in module["methods"]:
            name = entry_name(m["declaration"])
            if name not in entries:
                raise Failure("%s is in module %s but not on the class-extension route" % (name, module["name"]))
            entries[name]["module"].append((module["name"], m))
    return routes, entries, sorted({module["name"] for module in mod["modules"]})


# ---- Host language and script text ----

SPELLED = {"folderitem": "FolderItem"}  # types whose host spelling is not just capitalised


def capitalised(type_name):
    if type_name.lower() in SPELLED:
        return SPELLED[type_name.lower()]
    return type_name[:1].upper() + type_name[1:] if type_name else type_name


def callables(name, entry, spec):
    """The functions of an entry: (label, kind, hostsim statement, host-language line)."""
    _, params, result = parse_declaration(entry["class"]["declaration"])
    receiver_sim = "w." if entry["window"] else ""
    receiver_host = spec["example_window"] + "." if entry["window"] else ""
    if entry["class"]["hasSetter"]:
        value = spec["entry"][name].get("value")
        host_value = spec["entry"][name].get("host_value", value)
        return [("get", "get", "print %s%s" % (receiver_sim, name),
                 "Dim value As %s = %s%s" % (capitalised(result), receiver_host, name)),
                ("set", "set", "%s%s = %s" % (receiver_sim, name, value),
                 "%s%s = %s" % (receiver_host, name, host_value))]
    args = spec["entry"][name].get("args", [])
    host_args = spec["entry"][name].get("host_args", args)
    if len(args) != len(params):
        raise Failure("%s takes %d arguments; the descriptions give %d" % (name, len(params), len(args)))
    call_sim = receiver_sim + name + ("(%s)" % ", ".join(args) if args else "")
    call_host = receiver_host + name + ("(%s)" % ", ".join(host_args) if host_args else "")
    byrefs = [a for a, (byref, _, _) in zip(args, params) if byref]
    if result:
        sim = "print " + ", ".join([call_sim] + byrefs)
        host = "Dim result As %s = %s" % (capitalised(result), call_host)
    else:
        sim, host = call_sim, call_host
    return [("call", "call", sim, host)]


def setup_lines(setup, window):
    lines = []
    if window and "window" in setup:
        lines.append("window w " + setup["window"])
    if "menubar" in setup:
        lines.append("menubar " + setup["menubar"])
    lines.extend(setup.get("statements", []))
    return lines


LOGS = ["log w all", "log application"]
APPLICATION = ("application", "main menu")  # the receivers `log application` lists


def parse_log(text):
    """[(receiver, message)] from log lines; receivers "window", "toolbar", ..."""
    messages = []
    for line in text.splitlines():
        m = re.fullmatch(r"(w|w toolbar|w screen|application|application menu): (.*)", line)
        if not m or m.group(2) == "no messages":
            continue
        receiver = {"w": "window", "w toolbar": "toolbar", "w screen": "screen",
                    "application": "application", "application menu": "main menu"}[m.group(1)]
        messages.append((receiver, m.group(2)))
    return messages


def record_messages(sim, setup, window, statement):
    """The call's messages in the order sent, over every receiver, as `log w all`
    (the window, its toolbar and its screen) and `log application` (NSApp and its
    main menu) list them. The two logs are two lists, so a call that sends to
    both a window and the application cannot be put in order."""
    base = setup_lines(setup, window)
    logs = LOGS if window else LOGS[1:]
    out, _ = sim.run(base + logs + ['print "%s"' % MARK, statement, 'print "%s"' % MARK] + logs)
    parts = out.split(MARK + "\n")
    messages = parse_log(parts[2])
    if len({r in APPLICATION for r, _ in messages}) > 1:
        raise Failure("%r sends to a window and to the application: their order is not logged" % statement)
    return messages, parts[1]


def record_nohandle(sim, setup, statement):
    out, err = sim.run(["window w nohandle"] + setup.get("statements", []) + ['print "%s"' % MARK, statement, 'print "%s"' % MARK, "log w"])
    return out.split(MARK + "\n")[1], err


def record_raise(sim, setup, window, statement, message):
    receiver, text = message
    target = " on w" if receiver == "window" else ""
    out, err = sim.run(setup_lines(setup, window) + [
        'raise %s%s nsexception "%s" "%s"' % (text.split()[0], target, RAISED[0], RAISED[1]),
        'print "%s"' % MARK, statement])
    return out.split(MARK + "\n")[1], err


# ---- Markdown ----

def code(text):
    return "`%s`" % text


def shown_output(text, kind):
    lines = [line for line in text.splitlines() if not line.startswith("exception: ")]
    if lines:
        return code(" ".join(lines))
    return "—"


def anchor(title):
    return re.sub(r"[^a-z0-9 -]", "", title.lower()).replace(" ", "-")


def routes_text(routes, route):
    return ", ".join(v for v, r, _ in routes if r == route)


def module_flags(name, row_flags, flags):
    """The Flags cell of a module method: the row's flag word with 0x10 added."""
    if int(flags, 16) != int(row_flags, 16) | 0x10:
        raise Failure("%s: module flags %s are not the row's %s with 0x10 added" % (name, flags, row_flags))
    return "%s: the row's %s with 0x10 added" % (flags, row_flags)


def write_entry(out, sim, spec, routes, name, entry):
    text = spec["entry"][name]["text"]
    kind = "property" if entry["class"]["hasSetter"] else ("method" if entry["window"] else "global method")
    out.append("### %s\n" % name)
    out.append("%s. %s\n" % (kind.capitalize(), text))
    out.append("| Route | Declaration | Flags |\n|---|---|---|")
    owner = "`Window` class extension" if entry["window"] else "global method"
    row_flags = entry["class"]["flags"]
    out.append("| %s (hosts %s) | %s | %s: the row's flag word |" % (
        owner, routes_text(routes, "class-extension"), code(entry["class"]["declaration"]), row_flags))
    module_hosts = routes_text(routes, "module")
    for module, m in entry["module"]:
        role = ""
        if entry["class"]["hasSetter"]:
            role = ", setter" if "assigns value" in m["declaration"] else ", getter"
        out.append("| module `%s`%s (hosts %s) | %s | %s |" % (module, role, module_hosts,
                                                              code(m["declaration"]), module_flags(name, row_flags, m["flags"])))
    out.append("")
    names = spec["entry"][name].get("setups", ["plain"] if entry["window"] else ["menu"])
    calls = callables(name, entry, spec)
    example = spec["entry"][name].get("example_setup", []) + [c[3] for c in calls]
    out.append("Example:\n\n```\n%s\n```\n" % "\n".join(example))
    out.append("| | %s |\n|---|%s" % (" | ".join(
        {"get": "Reading", "set": "Setting to %s" % code(c[3].split(" = ")[-1]), "call": "Calling"}[c[1]]
        for c in calls), "---|" * len(calls)))
    rows = {"nohandle": [], "raise": [], "log": [], "exception": []}
    branches = []
    sends = False
    for _, ckind, statement, _ in calls:
        first_setup = spec["setups"][names[0]]
        first_messages, _ = record_messages(sim, first_setup, entry["window"], statement)
        if entry["window"]:
            nh_out, _ = record_nohandle(sim, first_setup, statement)
            raised = [code(l[len("exception: "):]) for l in nh_out.splitlines() if l.startswith("exception: ")]
            rows["nohandle"].append(shown_output(nh_out, ckind) +
                                    ("; host exception " + ", ".join(raised) if raised else ""))
        if first_messages:
            sends = True
            r_out, r_err = record_raise(sim, first_setup, entry["window"], statement, first_messages[0])
            exceptions = [l[len("exception: "):] for l in r_out.splitlines() if l.startswith("exception: ")]
            rows["raise"].append("at %s: %s" % (code(first_messages[0][1].split()[0]), shown_output(r_out, ckind)))
            rows["exception"].append(", ".join(code(e) for e in exceptions) or "none")
            rows["log"].append(", ".join(code(l) for l in r_err.splitlines()) or "none")
        else:
            rows["raise"].append("sends no message: cannot fail")
            rows["exception"].append("none")
            rows["log"].append("none")
        for setup_name in names:
            messages, printed = record_messages(sim, spec["setups"][setup_name], entry["window"], statement)
            branches.append((ckind, statement, setup_name, messages, printed))
    if entry["window"]:
        out.append("| No `NSWindow` behind the `Window` | %s |" % " | ".join(rows["nohandle"]))
    out.append("| AppKit raises at the first message | %s |" % " | ".join(rows["raise"]))
    out.append("| Host exception | %s |" % " | ".join(rows["exception"]))
    out.append("| System log | %s |" % " | ".join(rows["log"]))
    out.append("")
    out.append("Messages sent, in order:\n")
    for ckind, statement, setup_name, messages, printed in branches:
        what = {"get": "reading", "set": "setting", "call": "calling"}[ckind]
        sent = ", ".join("%s%s" % ("" if r == "window" else r + " ", code(m)) for r, m in messages) \
            or "none"
        answer = " → %s" % code(" ".join(printed.split())) if printed.strip() else ""
        out.append("- %s, *%s*: %s%s" % (what, setup_name, sent, answer))
    out.append("")
    return entry["class"]["hasSetter"] and sends


NUMBER_WORDS = ["No", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
                "Eleven", "Twelve"]


def group_text(group, sending):
    """The group's text with "{sending properties are}" written as the number of its
    properties that send messages ("Four properties are", "One property is")."""
    count = sum(1 for name in group["entries"] if sending[name])
    said = "%s %s" % (NUMBER_WORDS[count] if count < len(NUMBER_WORDS) else count,
                      "property is" if count == 1 else "properties are")
    return group["text"].replace("{sending properties are}", said)


def generate(hostsim, plugin, descriptions):
    with open(descriptions, "rb") as f:
        spec = tomllib.load(f)
    with tempfile.TemporaryDirectory(prefix="reference-") as workdir:
        sim = Hostsim(hostsim, plugin, workdir)
        routes, entries, modules = load_registrations(sim, spec["versions"])
        grouped = [n for g in spec["group"] for n in g["entries"]]
        missing = sorted(set(entries) - set(grouped))
        unknown = sorted(set(grouped) - set(entries))
        described = sorted(set(entries) - set(spec["entry"]))
        if missing or unknown or described or len(grouped) != len(set(grouped)):
            raise Failure("descriptions and registration differ: in no group %s, not registered %s, "
                          "without a description %s" % (missing, unknown, described))
        sections = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            jobs = {}
            for name in grouped:
                part = []
                jobs[name] = (pool.submit(write_entry, part, Hostsim(hostsim, plugin, tempfile.mkdtemp(dir=workdir)),
                                          spec, routes, name, entries[name]), part)
            sending = {}  # the entries that are properties sending messages
            for name, (job, part) in jobs.items():
                sending[name] = job.result()
                sections[name] = part
    out = ["# Reference for host programmers", "",
           "Every entry the plugin adds to the host language: how a host program declares and calls it on "
           "each registration route, what it answers when the `Window` has no `NSWindow` behind it or AppKit "
           "raises, and the AppKit messages it sends. Generated by `bash scripts/reference.sh` from the built "
           "plugin and `docs/reference/descriptions.toml`; do not edit by hand.", "",
           "## Routes", "",
           "A host registers the entries by one of two routes, chosen by the version it reports. On the "
           "class-extension route the window entries are members of `Window` and the globals single methods; "
           "on the module route they are methods of the modules %s (each with the window as its "
           "`extends` parameter, a property as a getter and a setter) and %s." %
           (", ".join(code(m) for m in modules if m != MODULE_GLOBALS), code(MODULE_GLOBALS)), "",
           "| Host version | Route | Record version |", "|---|---|---|"]
    flags_text = ["", "The Flags column gives each registered flag word and where it comes from. The plugin gives "
                  "the flag values no meaning of its own: each is the flag word of the entry's row in the plugin's "
                  "table, handed to the host as it is on the class-extension route and with 0x10 added on the "
                  "module route."]
    out += ["| %s | %s | %s |" % (v, r, rv) for v, r, rv in routes]
    out += flags_text
    out += ["", "A host exception reaches the program as an exception it can catch; each one is also "
            "written to the system log. In the tables below the failure is made by AppKit raising "
            "`%s` with the reason \"%s\" at the entry's first message. A value in code is what the "
            "call answers (a method with byref parameters: its result, then the variables); — stands "
            "for a call that answers nothing." % RAISED, "",
            "The message lists name the setup of the window or the application in italics:", "",
            "| Setup | Window or application |", "|---|---|"]
    out += ["| *%s* | %s |" % (n, s["text"]) for n, s in spec["setups"].items()]
    out += ["", "Messages go to the window unless another receiver is named before them.", "",
            "## Contents", ""]
    for group in spec["group"]:
        out.append("- [%s](#%s): %s" % (group["title"], anchor(group["title"]),
                                       ", ".join("[%s](#%s)" % (n, n.lower()) for n in group["entries"])))
    out.append("")
    for group in spec["group"]:
        out += ["## %s" % group["title"], "", group_text(group, sending), ""]
        for name in group["entries"]:
            out += sections[name]
    return "\n".join(out).rstrip("\n") + "\n"


def main(argv):
    if len(argv) != 5:
        sys.stderr.write("usage: reference.py HOSTSIM PLUGIN DESCRIPTIONS OUTPUT\n")
        return 2
    try:
        text = generate(argv[1], argv[2], argv[3])
    except (Failure, subprocess.CalledProcessError, KeyError) as error:
        sys.stderr.write("reference: %s\n" % error)
        return 1
    with open(argv[4], "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
