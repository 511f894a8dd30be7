// Written by scripts/help_text.py from docs/script-language.md; do not edit.
#pragma once

inline constexpr char kRunHelp[] =
    R"help(  usage: hostsim run [--host-version V|none|nan] [--withhold NAME]... [--transcript]
                     [--timeout SECONDS] [--] PLUGIN SCRIPT

Loads PLUGIN as a host does and runs SCRIPT ('-' for standard input), one
statement a line. Each line is read whole before any of it runs: a line that is
not a statement runs nothing. This page is also the text of
hostsim run --help.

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
  --transcript       echo each statement ('> STATEMENT'), with the comment right
                     above it, before what it prints
  --timeout SECONDS  end the run when it has taken SECONDS, reading the script
                     included (above 0, below 1000000000; default: no limit)
  --                 ends the options: a PLUGIN or SCRIPT may begin with '-'
  --help             this text

Lines, names and comments:

An empty line is no statement. '#' starts a comment that runs to the end of the
line. Words are case-insensitive: the statement words and options below as well
as the names of windows, folders, variables and methods. A name is a letter or
'_' followed by letters, digits, '_' and ':'. A statement word followed by '.'
is a name. A window, folder or variable cannot take the name of one of the
plugin's global methods, which it would hide.

Statements:

  window NAME [OPTION]...    a host Window over a new NSWindow, with these
                             options in any order (a later one wins):
      frame X Y W H            the frame, origin at the lower left
                               (default 100 100 400 300)
      mask M                   the style mask, a 32-bit integer (default &h000F:
                               titled, closable, miniaturisable, resizable)
      screen X Y W H           a new screen with that frame and visible frame,
                               which the window lies on (default: on none)
      scale S | noscale        the backing scale factor (default 1), or a
                               window that does not answer it
      toolbar shown|hidden     a toolbar, shown or hidden (default: none)
      zoomed                   the window is zoomed
      miniaturized             the window is miniaturised
  window NAME nohandle       a host Window with no NSWindow (Handle 0)
  menubar H | menubar none   the application's main menu, with a menu bar H
                             points high, or no main menu; without a menubar
                             line there is none: MenuBarHeightQVR reads 0 and
                             sends only mainMenu, as log application shows
  companion on|off|nil       the companion plugin part from here on: there (the
                             default), absent, or there and answering nil
  folder NAME "PATH"         a host FolderItem; a relative PATH starts at the
                             script's folder
  raise SELECTOR [on WINDOW] [KIND]
                             the next send of SELECTOR (to WINDOW's NSWindow, or
                             to any receiver) raises; without KIND, an
                             NSException named NSInternalInconsistencyException
                             with the reason "injected"; KIND is one of
      nsexception "NAME" "REASON"  an NSException with that name and reason:
                                   both strings are needed
      subclass ["NAME" "REASON"]   an instance of a subclass of NSException,
                                   with both strings or neither (then named
                                   as without KIND)
      foreign                      an object that is no NSException
      nil                          nil itself, as @throw nil raises it
  print EXPR, ...            the values on one line, separated by blanks
  show WINDOW                the NSWindow's whole state on one line
  log WINDOW [all]           the messages the NSWindow got since the last log;
                             all: its toolbar's ("WINDOW toolbar: ...") and its
                             screen's ("WINDOW screen: ...") too, all in one list
                             in the order they were sent
  log application            the messages NSApp and its main menu ("application
                             menu: ...") got, in the order they were sent; a
                             window named application is logged as a window
                             Every log takes all the messages sent since the last
                             log of any form, and its receiver only chooses which
                             of them it shows: after log w, log w all shows none
                             of the screen's or toolbar's earlier messages
  snapshot "FILE.png"        a screenshot of the display, FILE relative to the
                             working directory (the Cocoa backend's hostsim only)
  WINDOW.Property = EXPR     calls the property's setter
  WINDOW.Method(ARGS) | WINDOW.Method
                             calls a window method or a property's getter
  Global(ARGS) | Global      calls a global method

Expressions:

  EXPR := LITERAL | NAME | WINDOW.Method(ARGS) | WINDOW.Property | Global(ARGS)
        | Boolean(EXPR) | Byte(EXPR)
  ARGS := nothing | EXPR {, EXPR}

A LITERAL is True, False or Nil; an integer (42, -7, or &h and one to eight hex
digits for a 32-bit word: &hFFFFFFFF is -1); a decimal (-10.75, 1e300); or a
string in double quotes, in which "" stands for one quote. A NAME is a
variable, a folder, a window or a global method that takes no arguments. A
byref argument is a variable name; the variable is made (an integer, 0) on
first use.

Boolean(N) and Byte(B):

A host Boolean is one byte. True sends 1 and False 0; Boolean(N) is the Boolean
whose byte is N, an integer from -128 to 255 (Boolean(-1), Boolean(255) and
Boolean(&hFF) are the same byte), and sends that byte unchanged. A Boolean keeps
the byte a method answered: print shows any nonzero byte as True, and Byte(B)
is the byte of the Boolean B as an integer from -128 to 127
(print Byte(w.IsResizableQVR)). Boolean and Byte followed by '(' are these two
forms, never a global method's call; either one is a value, not a statement.

What a run prints, and its exit status:

A host exception prints 'exception: NAME: REASON' when it is raised; the
plugin's system log goes to standard error. A raise that never fired by the
end of the script is a warning on standard error; a raise of a selector that
is never sent is a script error. A script error says what was meant where it
can: the call form of a method written without its parentheses, what a
statement takes, and the nearest known name to an unknown one when one is near.
Every message below is one line on standard error; outside text in it (a path,
an argument, script input, a declaration) has its control characters escaped
('\n', '\x1B') and, when long, is cut ('first bytes...' (N bytes)). With
standard error closed or full, the status alone says how the run ended. A
script may start with a byte-order mark; LF, CR and CRLF end a line.
A style mask is written in hex wherever a run prints it, in show ('mask=0x107')
and in the logs ('setStyleMask: 0x107').

  0    the script ran to its end
  2    a script error, 'hostsim: SCRIPT:LINE: message'; a bad option or
       argument, 'hostsim run: message (see hostsim run --help)'; a plugin that
       cannot be loaded (one for another machine: 'cannot load PLUGIN: an ELF
       file for MACHINE, not i386') or a script that cannot be read, 'hostsim
       run: message'; standard output that cannot take the output (a full
       disk, a descriptor closed when hostsim started), 'hostsim run: cannot
       write standard output: CAUSE'
  3    a crash: an exception reached the host's top frame, where a real host
       would crash, 'crash: uncaught foreign exception in METHOD' (a raised
       nil: 'crash: uncaught nil exception in METHOD'); a fatal signal in
       plugin code, one the plugin raised or sent to its own process too,
       'crash: SIGSEGV in ENTRY'; plugin code ended the process, 'crash: the
       plugin ended the process in ENTRY with status N'; it stopped its
       process, 'crash: the plugin stopped its process in ENTRY'; a C++
       exception out of plugin code, 'crash: uncaught C++ exception (TYPE:
       WHAT) in ENTRY'; the plugin closed standard output, 'crash: the plugin
       closed standard output ...' (ENTRY: the registered name,
       REALPluginMain, the plugin's load, or the plugin's unload, its exit
       handlers and static destructors after the script; 'an unknown entry'
       where the plugin wrote over what hostsim noted)
  124  the time given with --timeout ran out; the message names the entry
       that was running, or that the script was being read

A signal sent to hostsim itself (a terminal's interrupt, a kill) ends it by
the same signal without a message, as does output into a pipe whose reader has
gone, even where the plugin ignores SIGPIPE; a terminal's suspend suspends the
plugin's processes with hostsim. The plugin's processes run in a process group
of their own, ended with the run: no helper it started outlives hostsim or
holds its output open.

Example:

  window main frame 100 200 500 400 mask &h000F screen 0 40 1440 838 toolbar shown
  print main.IsResizableQVR, main.HasCloseBoxQVR
  main.IgnoreClicksQVR = Boolean(2)   # the byte 2, sent unchanged
  print Byte(main.IgnoreClicksQVR)    # the byte the getter answered
  print main.GetWindowBoundsQVR(x, y, w, h), x, y, w, h   # x, y, w, h are byref
  main.ConstrainWindowToScreenQVR(False)
  log main all
  raise styleMask on main nsexception "NSInternalInconsistencyException" "closing"
  print main.IsResizableQVR   # the exception reaches the program; False

examples/tour.hs shows the statements at work; docs/reference.md has a
runnable example for each entry of the plugin.
)help";
