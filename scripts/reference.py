#!/usr/bin/env python3
"""Writes the reference for host programmers from what the built plugin does,
and runs the examples it holds.

    reference.py HOSTSIM PLUGIN DESCRIPTIONS OUTPUT
    reference.py --check HOSTSIM PLUGIN REFERENCE SECTION
    reference.py --sections REFERENCE

Everything the plugin is the source of comes from hostsim's command-line output:
the declarations, flags and routes from `hostsim inspect --json`, one per host
version; the answers and messages from `hostsim run --transcript` of the very
lines each entry's example shows. The sentences, example values and window
setups come from DESCRIPTIONS. The output depends on nothing else, so two runs
write the same file.

An example is a fenced block marked `hostsim`: one statement a line, and after a
statement that prints, `# → ` and its output lines joined by ` | `. --check runs
the block of SECTION (an entry's name, or the title of a section with a block)
and fails, naming it, when an answer differs; --sections lists the sections
that hold an example, one a line.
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
RAISED = ("NSGenericException", "AppKit failed")
LOG_LINE = "A %s: %s, Info: (null)" % RAISED  # what the system log gets for each raise
ANSWER = "  # → "
NOHANDLE = "empty"  # the Window without an NSWindow in the examples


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

    def run(self, lines, transcript=False):
        """Runs a script; answers (stdout, stderr, exit status)."""
        self.count += 1
        path = os.path.join(self.workdir, "run%d.hs" % self.count)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        done = subprocess.run([self.hostsim, "run"] + (["--transcript"] if transcript else []) +
                              ["--host-version", MODULE_HOST, self.plugin, path],
                              capture_output=True, text=True)
        return done.stdout, done.stderr, done.returncode

    def answers(self, lines):
        """Runs the statements; answers ([output lines of each statement], stderr).
        A script that fails is refused."""
        out, err, status = self.run(lines, transcript=True)
        if status != 0:
            raise Failure("hostsim run failed (%d) on:\n%s\n%s%s" % (status, "\n".join(lines), out, err))
        outputs = []
        for line in out.splitlines():
            if line.startswith("> "):
                outputs.append([])
            elif outputs and line and not line.startswith("#"):
                outputs[-1].append(line)
        if len(outputs) != len(lines):
            raise Failure("%d statements echoed for %d lines:\n%s" % (len(outputs), len(lines), out))
        return outputs, err


def block(lines, outputs):
    """The example block: each statement with its answers. An answer that holds
    the separators would not read back as it was printed, and is refused."""
    text = ["```hostsim"]
    for line, printed in zip(lines, outputs):
        if any(" | " in p or ANSWER.strip() in p for p in printed) or ANSWER.strip() in line:
            raise Failure("%r prints %r, which holds ' | ' or '# →': the example could not be checked" %
                          (line, printed))
        text.append(line + (ANSWER + " | ".join(printed) if printed else ""))
    return text + ["```"]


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


def load_registrations(sim):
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
    return entries, sorted({module["name"] for module in mod["modules"]})


def flag_word(flags):
    """A flag word, a JSON number in hostsim's report, as the reference writes it."""
    return "0x%08X" % flags


def module_flags(name, row_flags, flags):
    """The flag word of a module method: the row's flag word with 0x10 added."""
    if flags != row_flags | 0x10:
        raise Failure("%s: module flags %s are not the row's %s with 0x10 added" %
                      (name, flag_word(flags), flag_word(row_flags)))
    return flags


def derived_module_declarations(entry):
    """The module declarations the rule of the Routes section gives."""
    declaration = entry["class"]["declaration"]
    if not entry["window"]:
        return [declaration]
    name, params, result = parse_declaration(declaration)
    inner = re.fullmatch(r"\w+\s*(?:\((.*)\))?.*", declaration).group(1)
    extends = "extends ref as window" + (", " + inner if inner else "")
    if entry["class"]["hasSetter"]:
        return ["%s(extends ref as window, assigns value as %s)" % (name, result),
                "%s(extends ref as window) as %s" % (name, result)]
    return ["%s(%s)%s" % (name, extends, " as " + result if result else "")]


def declaration_text(name, entry):
    """The declaration line of an entry: the class route's, and the module route's
    where they differ from what the rule gives."""
    row_flags = entry["class"]["flags"]
    modules = [(module, m) for module, m in entry["module"]]
    expected_module = MODULE_EXTENSION if entry["window"] else MODULE_GLOBALS
    for module, m in modules:
        module_flags(name, row_flags, m["flags"])
    actual = sorted(m["declaration"] for _, m in modules)
    text = "`%s`, flags %s" % (entry["class"]["declaration"], flag_word(row_flags))
    if actual != sorted(derived_module_declarations(entry)) or any(mo != expected_module for mo, _ in modules):
        text += "; on the module route " + ", ".join("`%s` in `%s`" % (m["declaration"], mo) for mo, m in modules)
    return text


# ---- Host language and script text ----

SPELLED = {"folderitem": "FolderItem"}  # types whose host spelling is not just capitalised


def capitalised(type_name):
    if type_name.lower() in SPELLED:
        return SPELLED[type_name.lower()]
    return type_name[:1].upper() + type_name[1:] if type_name else type_name


def callables(name, entry, spec):
    """The calls of an entry: [(kind, statement for a receiver and a value, host-language line)]."""
    _, params, result = parse_declaration(entry["class"]["declaration"])
    described = spec["entry"][name]
    host_receiver = spec["example_window"] + "." if entry["window"] else ""

    def receiver(window):
        return window + "." if entry["window"] else ""

    if entry["class"]["hasSetter"]:
        value = described.get("value")
        host_value = described.get("host_value", value)
        return [("get", lambda w, v: "print %s%s" % (receiver(w), name),
                 "Dim value As %s = %s%s" % (capitalised(result), host_receiver, name)),
                ("set", lambda w, v: "%s%s = %s" % (receiver(w), name, v or value),
                 "%s%s = %s" % (host_receiver, name, host_value))]
    args = described.get("args", [])
    host_args = described.get("host_args", args)
    if len(args) != len(params):
        raise Failure("%s takes %d arguments; the descriptions give %d" % (name, len(params), len(args)))
    host_call = host_receiver + name + ("(%s)" % ", ".join(host_args) if host_args else "")
    byrefs = [a for a, (byref, _, _) in zip(args, params) if byref]

    def statement(w, v):
        call = receiver(w) + name + ("(%s)" % ", ".join(args) if args else "")
        return "print " + ", ".join([call] + byrefs) if result else call
    host = "Dim result As %s = %s" % (capitalised(result), host_call) if result else host_call
    return [("call", statement, host)]


def window_of(index, setup_name, spec):
    return spec["example_window"] if index == 0 else setup_name.capitalize()


def setup_lines(setup, window, for_window):
    lines = []
    if for_window and "window" in setup:
        lines.append("window %s %s" % (window, setup["window"]))
    if "menubar" in setup:
        lines.append("menubar " + setup["menubar"])
    lines.extend(setup.get("statements", []))
    return lines


def parse_log(text, window):
    """[(receiver, message)] from log lines; receivers "window", "toolbar", ..."""
    labels = {window: "window", window + " toolbar": "toolbar", window + " screen": "screen",
              "application": "application", "application menu": "main menu"}
    messages = []
    for line in text.splitlines():
        label, _, message = line.partition(": ")
        if label in labels and message and message != "no messages":
            messages.append((labels[label], message))
    return messages


APPLICATION = ("application", "main menu")  # the receivers `log application` lists


def record_messages(sim, setup, window, for_window, statement):
    """The call's messages in the order sent, over every receiver, as `log WINDOW
    all` (the window, its toolbar and its screen) and `log application` (NSApp and
    its main menu) list them. The two logs are two lists, so a call that sends to
    both a window and the application cannot be put in order."""
    logs = (["log %s all" % window] if for_window else []) + ["log application"]
    lines = setup_lines(setup, window, for_window) + logs + [statement] + logs
    outputs, _ = sim.answers(lines)
    messages = parse_log("\n".join(l for o in outputs[-len(logs):] for l in o), window)
    if len({r in APPLICATION for r, _ in messages}) > 1:
        raise Failure("%r sends to a window and to the application: their order is not logged" % statement)
    return messages


def raise_line(window, message):
    receiver, text = message
    target = " on %s" % window if receiver == "window" else ""
    return 'raise %s%s nsexception "%s" "%s"' % (text.split()[0], target, RAISED[0], RAISED[1])


def check_log(name, outputs, err):
    """Every raise made by the example writes the one log line, and nothing else
    is written."""
    raised = sum(1 for o in outputs for line in o if line == "exception: %s: %s" % RAISED)
    lines = err.splitlines()
    if lines != [LOG_LINE] * len(lines) or len(lines) != raised:
        raise Failure("%s: the system log holds %r for %d host exceptions; the reference says each "
                      "writes %r" % (name, lines, raised, LOG_LINE))


def write_entry(out, sim, spec, name, entry):
    described = spec["entry"][name]
    kind = "Property" if entry["class"]["hasSetter"] else ("Method" if entry["window"] else "Global method")
    if not entry["window"] and entry["class"]["hasSetter"]:
        kind = "Global property"
    setups = described.get("setups", ["plain"] if entry["window"] else ["menu"])
    calls = callables(name, entry, spec)
    for_window = entry["window"]
    lines = []
    first = None
    for index, setup_name in enumerate(setups):
        setup = spec["setups"][setup_name]
        window = window_of(index, setup_name, spec)
        lines += setup_lines(setup, window, for_window)
        for ckind, statement, _ in calls:
            text = statement(window, setup.get("value"))
            messages = record_messages(sim, setup, window, for_window, text)
            if index == 0:
                first = first or []
                first.append((statement, messages))
            lines += [text, "log %s all" % window if for_window else "log application"]
        if described.get("read_back"):
            lines.append(calls[0][1](window, None))
    if for_window:
        lines.append("window %s nohandle" % NOHANDLE)
        lines += [statement(NOHANDLE, None) for _, statement, _ in calls]
    window = window_of(0, setups[0], spec)
    if not for_window and len(setups) > 1 and any(messages for _, messages in first):
        lines += setup_lines(spec["setups"][setups[0]], window, False)
    for statement, messages in first:
        if messages:
            lines += [raise_line(window, messages[0]), statement(window, None)]
    outputs, err = sim.answers(lines)
    check_log(name, outputs, err)
    out.append("### %s" % name)
    out.append("%s %s. %s" % (kind, declaration_text(name, entry), described["text"]))
    if "gnustep" in described:
        out.append("On GNUstep: " + described["gnustep"])
    example = described.get("example_setup", []) + [c[2] for c in calls]
    out.append("In a host program: %s; in hostsim, with the answers:" % "; ".join("`%s`" % l for l in example))
    out += block(lines, outputs)
    sends = any(messages for _, messages in first)
    for picture in described.get("pictures", []):
        if not os.path.isfile(os.path.join(spec["docs"], picture["file"])):
            raise Failure("%s: the picture %s is not in %s" % (name, picture["file"], spec["docs"]))
        # The text shows under the picture; the alt text, short, stands for it.
        out += ["![%s](%s)" % (picture["alt"], picture["file"]), "", "*%s*" % picture["text"], ""]
    out.append("")
    return entry["class"]["hasSetter"] and sends


def write_fixed_table(out, sim, spec, group, entries):
    """The fixed attributes: one table, one example. Each is checked to read False
    whatever was set, with and without an NSWindow, and to send nothing."""
    window = spec["example_window"]
    names = group["entries"]
    for name in names:
        entry = entries[name]
        if not (entry["window"] and entry["class"]["hasSetter"]):
            raise Failure("%s is in the table of fixed attributes but is no window property" % name)
    chunks = [names[i:i + 4] for i in range(0, len(names), 4)]
    lines = ["window %s %s" % (window, spec["setups"]["plain"]["window"])]
    lines += ["%s.%s = True" % (window, n) for n in names]
    lines += ["print " + ", ".join("%s.%s" % (window, n) for n in chunk) for chunk in chunks]
    lines += ["log %s all" % window, "window %s nohandle" % NOHANDLE]
    lines += ["print " + ", ".join("%s.%s" % (NOHANDLE, n) for n in chunk) for chunk in chunks]
    outputs, err = sim.answers(lines)
    check_log(group["title"], outputs, err)
    read = [v for line, o in zip(lines, outputs) if line.startswith("print ") for v in " ".join(o).split()]
    sent = outputs[1 + len(names) + len(chunks)]
    wrong = sorted({n for n, v in zip(names + names, read) if v != "False"})
    if wrong or len(read) != 2 * len(names) or sent != ["%s: no messages" % window]:
        raise Failure("fixed attributes that read other than False: %s; their messages: %s" %
                      (", ".join(wrong) or "none", " | ".join(sent)))
    out += ["| Property | Declaration, flags | What it is |", "|---|---|---|"]
    for name in names:
        entry = entries[name]
        out.append("| %s | %s | %s |" % (name, declaration_text(name, entry), spec["entry"][name]["text"]))
    out.append("")
    out.append("In a host program: `%s.WindowDoesNotCycleQVR = True`; in hostsim, with the answers:" % window)
    out += block(lines, outputs)
    out.append("")
    return False


NUMBER_WORDS = ["No", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
                "Eleven", "Twelve"]


def group_text(group, sending):
    """The group's text with "{sending properties are}" written as the number of its
    properties that send messages ("Four properties are", "One property is")."""
    count = sum(1 for name in group["entries"] if sending.get(name))
    said = "%s %s" % (NUMBER_WORDS[count] if count < len(NUMBER_WORDS) else count,
                      "property is" if count == 1 else "properties are")
    return group["text"].replace("{sending properties are}", said)


# ---- Routes ----

def below(boundary):
    return "%.3f" % (float(boundary) - 0.001)


def route_of(data):
    definitions = data["classes"] + data["modules"]
    legacy = any(d.get("legacyLayout") for d in definitions)
    return data["route"], "%d%s" % (data["recordVersion"], " (legacy layout)" if legacy else "")


def write_routes(out, sim, spec):
    """The host versions as ranges; each range is asked at its two ends."""
    bounds = spec["routes"]["boundaries"]
    rows = [("below %s" % bounds[0], ["-1", below(bounds[0])])]
    rows += [("%s up to %s" % (a, b), [a, below(b)]) for a, b in zip(bounds, bounds[1:])]
    rows += [("%s and above" % bounds[-1], [bounds[-1], "9999"])]
    # A host without a version reads as one of version 0: the two are asked alike.
    rows += [("`none`: %s" % spec["routes"]["none"], ["none", "0"]), ("`nan`: %s" % spec["routes"]["nan"], ["nan"])]
    out += ["| Host version | Route | Record version |", "|---|---|---|"]
    for text, versions in rows:
        answers = {route_of(sim.inspect(v)) for v in versions}
        if len(answers) != 1:
            raise Failure("the host versions %s of the range %r take different routes: %s" % (versions, text, answers))
        route, record = answers.pop()
        out.append("| %s | %s | %s |" % (text, route, record))
    out.append("")


# ---- The companion part ----

def write_companion(out, sim, spec, entries):
    """A window entry's failure in a host program's Try ... Catch, and in hostsim
    with the companion part there, absent and answering nil, and with an
    NSException subclass; a foreign object alone."""
    window = spec["example_window"]
    name = spec["companion"]["example"]
    _, make_statement, host_call = callables(name, entries[name], spec)[0]
    statement = make_statement(window, None)
    made = "window %s %s" % (window, spec["setups"]["plain"]["window"])
    first = record_messages(sim, spec["setups"]["plain"], window, True, statement)[0]
    lines = [made]
    for mode in ["on", "off", "nil"]:
        lines += ["companion " + mode, raise_line(window, first), statement]
    lines += ["companion on", raise_line(window, first).split(" nsexception")[0] + " subclass", statement]
    outputs, err = sim.answers(lines)
    neutral = " ".join(outputs[lines.index("companion off") + 2])  # what the call answers without it
    out += ["In a host program:", "", "```"]
    out += (spec["companion"]["host"] % {"call": host_call, "neutral": neutral}).strip("\n").splitlines()
    out += ["```", "", "In hostsim, the call failing with the companion part there, absent and answering "
            "nil, and with an `NSException` subclass, with the answers (`exception: NAME: REASON` is "
            "where the program's `Catch` runs):"]
    out += block(lines, outputs)
    out.append("")
    out.append("Its system log, hostsim's standard error, holds one line for each of the four raises, "
               "the companion part there or not:")
    out += ["", "```"] + err.splitlines() + ["```", ""]
    crashes = set()
    for mode in ["on", "off", "nil"]:
        o, e, status = sim.run([made, "companion " + mode,
                                raise_line(window, first).split(" nsexception")[0] + " foreign", statement])
        crashes.add((status, " ".join((o + e).split())))
    if len(crashes) != 1:
        raise Failure("a foreign object raised differs with the companion part: %r" % crashes)
    status, text = crashes.pop()
    out += paragraphs(spec["companion"]["foreign"] % {"status": status, "text": text})
    out.append("")


# ---- Markdown ----

def paragraphs(text):
    """Text as Markdown lines: each paragraph on one line."""
    out = []
    for paragraph in text.strip().split("\n\n"):
        out += [" ".join(paragraph.split("\n")), ""]
    return out[:-1]


def anchor(title):
    return re.sub(r"[^a-z0-9 -]", "", title.lower()).replace(" ", "-")


def generate(hostsim, plugin, descriptions):
    with open(descriptions, "rb") as f:
        spec = tomllib.load(f)
    spec["docs"] = os.path.dirname(os.path.dirname(os.path.abspath(descriptions)))  # pictures are beside
    with tempfile.TemporaryDirectory(prefix="reference-") as workdir:
        sim = Hostsim(hostsim, plugin, workdir)
        entries, modules = load_registrations(sim)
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
            for group in spec["group"]:
                for name in ([group["title"]] if group.get("table") else group["entries"]):
                    part = []
                    worker = Hostsim(hostsim, plugin, tempfile.mkdtemp(dir=workdir))
                    if group.get("table"):
                        job = pool.submit(write_fixed_table, part, worker, spec, group, entries)
                    else:
                        job = pool.submit(write_entry, part, worker, spec, name, entries[name])
                    jobs[name] = (job, part)
            sending = {}  # the entries that are properties sending messages
            for name, (job, part) in jobs.items():
                sending[name] = job.result()
                sections[name] = part
        intro = spec["intro"]
        out = ["# Reference for host programmers", ""] + paragraphs(intro["text"]) + [""]
        out += ["## Routes", ""] + paragraphs(spec["routes"]["text"] % {
            "extension": "`%s`" % MODULE_EXTENSION, "globals": "`%s`" % MODULE_GLOBALS}) + [""]
        if [m for m in modules] != sorted([MODULE_EXTENSION, MODULE_GLOBALS]):
            raise Failure("the module route registers %s" % modules)
        write_routes(out, sim, spec)
        out += ["## Examples and setups", ""] + paragraphs(intro["examples"] % {
            "name": RAISED[0], "reason": RAISED[1], "log": LOG_LINE, "empty": NOHANDLE,
            "window": spec["example_window"]}) + [""]
        out += ["| Setup | `window` line or statement | Window or application |", "|---|---|---|"]
        for n, s in spec["setups"].items():
            made = "`%s`" % "`, `".join(setup_lines(s, "NAME", True))
            out.append("| *%s* | %s | %s |" % (n, made, s["text"]))
        out += ["", "## The companion part", ""] + paragraphs(spec["companion"]["text"]) + [""]
        write_companion(out, sim, spec, entries)
        out += ["## Contents", ""]
        for group in spec["group"]:
            out.append("- [%s](#%s): %s" % (group["title"], anchor(group["title"]),
                                           ", ".join("[%s](#%s)" % (n, n.lower()) for n in group["entries"])))
        out.append("")
        for group in spec["group"]:
            out += ["## %s" % group["title"], ""] + paragraphs(group_text(group, sending)) + [""]
            if "gnustep" in group:
                out += ["On GNUstep: " + group["gnustep"], ""]
            for name in ([group["title"]] if group.get("table") else group["entries"]):
                out += sections[name]
    return "\n".join(out).rstrip("\n") + "\n"


# ---- Running the examples ----

def example_of(reference, section):
    """The lines of the first hostsim block under the heading SECTION, with the
    answers written after each."""
    with open(reference) as f:
        text = f.read().splitlines()
    heading = None
    for number, line in enumerate(text):
        if re.fullmatch(r"#{2,3} " + re.escape(section), line):
            heading = number
            break
    if heading is None:
        raise Failure("%s: no such section in %s" % (section, reference))
    start = None
    for number in range(heading + 1, len(text)):
        if text[number] == "```hostsim":
            start = number + 1
            break
        if re.match(r"#{2,3} ", text[number]):
            break
    if start is None:
        raise Failure("%s: the section has no hostsim example" % section)
    end = text.index("```", start)
    return text[start:end]


def sections_with_examples(reference):
    """The headings whose sections hold a hostsim example, in order."""
    names, current = [], None
    with open(reference) as f:
        for line in f.read().splitlines():
            if m := re.fullmatch(r"#{2,3} (.*)", line):
                current = m.group(1)
            elif line == "```hostsim" and current is not None and current not in names:
                names.append(current)
    return names


def check(hostsim, plugin, reference, section):
    documented = example_of(reference, section)
    lines = [line.split(ANSWER)[0] for line in documented]
    expected = [line.split(ANSWER, 1)[1].split(" | ") if ANSWER in line else [] for line in documented]
    with tempfile.TemporaryDirectory(prefix="reference-check-") as workdir:
        outputs, _ = Hostsim(hostsim, plugin, workdir).answers(lines)
    wrong = ["  %s\n    documented: %s\n    answered:   %s" % (line, " | ".join(e) or "(nothing)",
                                                               " | ".join(o) or "(nothing)")
             for line, e, o in zip(lines, expected, outputs) if e != o]
    if wrong:
        raise Failure("the example of %s answers otherwise than docs/reference.md says:\n%s" %
                      (section, "\n".join(wrong)))


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "--sections":
            print("\n".join(sections_with_examples(argv[2])))
            return 0
        if len(argv) == 6 and argv[1] == "--check":
            check(argv[2], argv[3], argv[4], argv[5])
            print("reference: the example of %s answers as documented" % argv[5])
            return 0
        if len(argv) != 5:
            sys.stderr.write("usage: reference.py HOSTSIM PLUGIN DESCRIPTIONS OUTPUT\n"
                             "       reference.py --check HOSTSIM PLUGIN REFERENCE SECTION\n"
                             "       reference.py --sections REFERENCE\n")
            return 2
        text = generate(argv[1], argv[2], argv[3])
    except (Failure, subprocess.CalledProcessError, KeyError, OSError) as error:
        sys.stderr.write("reference: %s\n" % error)
        return 1
    with open(argv[4], "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
