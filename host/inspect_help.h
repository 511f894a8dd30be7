// Written by scripts/help_text.py from docs/inspect.md; do not edit.
#pragma once

inline constexpr char kInspectHelp[] =
    R"help(  usage: hostsim inspect [--host-version V|none|nan] [--withhold NAME]... [--json]
                         [--timeout SECONDS] [--] PLUGIN

Loads PLUGIN as a host does and prints what it registered, as the host
received it: the registration route, the record version and every class
extension, module and method. This page is also the text of
hostsim inspect --help.

Options:

  --host-version V   the version the host reports (default 2013.04), a decimal
                     number such as 2012.5 or -1; 'none' for a host without a
                     version, 'nan' for one that is not a number
  --withhold NAME    the host answers no entry point for NAME (repeatable); NAME
                     is one of the host's entry points: FolderItemFromFSSpec,
                     PluginRegisterClassExtension, PluginRegisterMethod,
                     PluginRegisterModule, REALFSRefFromFolderItem,
                     REALFolderItemFromParentFSRef, REALGetPropValueInt,
                     REALGetRBVersion, REALUnlockObject, RegisterPluginVersion,
                     RuntimeRaiseException
  --json             one JSON object instead of text (below)
  --timeout SECONDS  end the run when it has taken SECONDS (above 0, below
                     1000000000; default: no limit)
  --                 ends the options: a PLUGIN may begin with '-'
  --help             this text

The text:

The first lines say the route and the record version, each in words, then what
a flag word is and how this route makes its methods from the plugin's entries.
Each class extension and module follows: a line with its name, its version and
how many methods it has, then a heading and a line for each method, its
declaration first and its flag word after it.

A flag word is the 32-bit word the host receives with each method, beside its
declaration. The plugin gives it no meaning of its own: it hands over the word
of the method's table row, unchanged on the class-extension route and with 0x10
added on the module route.

On the class-extension route a property is one method: its getter and its
setter under one declaration, marked [getter and setter]. A module holds plain
methods only, so on the module route each property becomes two methods, its
setter (taking 'assigns value') and then its getter, and each window method
takes the window as its first parameter ('extends ref as window'). That is why
the module route registers more methods than the class-extension route, from
the same entries.

The JSON:

With --json, one object on one line, its fields in this order:

  route          string    "class-extension", "module" or "none"
  recordVersion  number    the record version the plugin announced, or null when
                           it announced none (the host reads the legacy layout)
  classes        array     the class extensions, in the order registered
  modules        array     the modules, in the order registered
  methods        array     the methods registered one by one, in that order

Each class extension and each module is an object:

  name           string    the class it extends, or the module's name
  version        number    the version field of its record
  legacyLayout   boolean   true when the host read it in the legacy layout
  methods        array     its methods, in the record's order

Each method is an object:

  declaration    string    the declaration in the host language; bytes that are
                           not UTF-8 become U+FFFD
  flags          number    the flag word, an unsigned 32-bit integer (4, not
                           "0x00000004")
  hasSetter      boolean   true for a property: a getter and a setter under one
                           declaration

Exit status:

Every message is one line on standard error; with standard error closed or
full, the status alone says how the run ended.

  0    the registration was printed
  2    a usage error ('hostsim inspect: message (see hostsim inspect --help)'),
       a plugin that cannot be loaded ('hostsim inspect: message'; one for
       another machine: 'cannot load PLUGIN: an ELF file for MACHINE, not
       i386'), or standard output that cannot take the output ('hostsim
       inspect: cannot write standard output: CAUSE')
  3    a crash: a fatal signal in plugin code, one it raised included ('crash:
       SIGNAL in ENTRY'); plugin code ended the process ('crash: the plugin
       ended the process in ENTRY with status N'), or stopped it ('crash: the
       plugin stopped its process in ENTRY'); a C++ exception out of plugin
       code ('crash: uncaught C++ exception (TYPE: WHAT) in ENTRY'); the
       plugin closed standard output
  124  the time given with --timeout ran out (the message names the entry that
       was running)

A signal sent to hostsim itself ends it by the same signal, silently, as does
output into a pipe whose reader has gone. The plugin's processes run in a
process group of their own, ended with the run.
)help";
