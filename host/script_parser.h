// Host scripts, second stage: the parser, from a line's tokens to one statement.
// This header is the reference of the language; `hostsim run --help` prints a
// summary of it.
//
// A script holds one statement a line; an empty line is none. '#' starts a comment
// that runs to the end of the line. Words are case-insensitive: the statement
// words and options below as well as the names of windows, folders, variables and
// methods. A name is a letter or '_' followed by letters, digits, '_' and ':'.
//
// Statements that start with a statement word:
//
//   window NAME [OPTION]...           a host Window over a new NSWindow, with these
//                                     options in any order (a later one wins):
//       frame X Y W H                   the frame, origin at the lower left
//                                       (default 100 100 400 300)
//       mask M                          the style mask, a 32-bit integer (default &h000F:
//                                       titled, closable, miniaturisable, resizable)
//       screen X Y W H                  a new screen with that frame and visible frame,
//                                       which the window lies on (default: on none)
//       scale S | noscale               the backing scale factor (default 1), or a
//                                       window that does not answer it
//       toolbar shown|hidden            a toolbar, shown or hidden (default: none)
//       zoomed                          the window is zoomed
//       miniaturized                    the window is miniaturised
//   window NAME nohandle              a host Window with no NSWindow (Handle 0)
//   menubar H | menubar none          the application's main menu, with a menu bar H
//                                     points high, or no main menu
//   companion on|off|nil              the companion plugin part from here on: there,
//                                     absent, or there and answering nil
//   folder NAME "PATH"                a host FolderItem; a relative PATH starts at the
//                                     script's folder
//   raise SELECTOR [on WINDOW] [nsexception "NAME" "REASON" | subclass ["NAME" "REASON"] | foreign
//   | nil]
//                                     the next send of SELECTOR (to WINDOW's NSWindow,
//                                     or to any receiver) raises an NSException (the
//                                     default: NSInternalInconsistencyException,
//                                     "injected"), an instance of a subclass of
//                                     NSException, an object that is no NSException,
//                                     or nil
//   print EXPR, ...                   the values on one line, separated by blanks
//   show WINDOW                       the NSWindow's whole state on one line
//   log WINDOW [all]                  the messages the NSWindow got since the last log;
//                                     all: its toolbar's ("WINDOW toolbar: ...") and its
//                                     screen's ("WINDOW screen: ...") too, all in one
//                                     list in the order they were sent
//   log application                   the messages NSApp and its main menu ("application
//                                     menu: ...") got, in the order they were sent; a
//                                     window named application is logged as a window
//   snapshot "FILE.png"               a screenshot of the display, FILE relative to the
//                                     working directory (the Cocoa backend's hostsim only)
//
// Statements that start with a name (a statement word followed by '.' is a name):
//
//   WINDOW.Property = EXPR            calls the property's setter
//   WINDOW.Method(ARGS) | WINDOW.Method
//                                     calls a window method or a property's getter
//   Global(ARGS) | Global             calls a global method
//
// Expressions:
//
//   EXPR := LITERAL | NAME | WINDOW.Method(ARGS) | WINDOW.Property | Global(ARGS)
//         | Boolean(EXPR) | Byte(EXPR)
//   ARGS := nothing | EXPR {, EXPR}
//
//   LITERAL is True, False or Nil; an integer (42, -7, or &h and one to eight hex
//   digits for a 32-bit word: &hFFFFFFFF is -1); a decimal (-10.75, 1e300); or a
//   string in double quotes, in which "" stands for one quote.
//   NAME is a variable, a folder, a window or a global method that takes no
//   arguments. A byref argument is a variable name; the variable is made (an
//   integer, 0) on first use.
//
//   A host Boolean is one byte. True sends 1 and False 0; Boolean(N) is the
//   Boolean whose byte is N, an integer from -128 to 255 (Boolean(-1),
//   Boolean(255) and Boolean(&hFF) are the same byte), and sends that byte
//   unchanged. A Boolean keeps the byte a method answered: print shows any
//   nonzero byte as True, Byte(B) is the byte of the Boolean B as an integer
//   from -128 to 127 (print Byte(w.IsResizableQVR)). Boolean and Byte followed
//   by '(' are these two forms, never a global method's call; either one is a
//   value, not a statement.
//
// The parser checks the form of a statement only; whether its names are known is
// for the interpreter (host/script_interpreter.cpp) to find.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/host.h"
#include "host/script_lexer.h"
#include "platform/control.h"
#include "platform/platform.h"

namespace hostsim::script {

struct Expr {
  enum class Kind { Literal, Name, Member, Call, Conversion };
  Kind kind = Kind::Literal;
  Token literal;       // Literal
  std::string name;    // Name; Member: the window; Call: the method; Conversion: Boolean or Byte
  std::string member;  // Member: the method or property
  bool hasArguments = false;
  std::vector<Expr> arguments;
};

struct EmptyStatement {};  // an empty line or a comment

struct WindowStatement {
  std::string name;
  bool noHandle = false;
  platform_control::WindowConfig config;  // without its screen
  std::vector<PlatformRect> screens;      // made in this order; the window lies on the last
};

struct MenuBarStatement {
  std::optional<float> height;  // none: no main menu
};

struct CompanionStatement {
  HostOptions::Companion mode;
};

struct FolderStatement {
  std::string name;
  std::string path;  // as written
};

struct RaiseStatement {
  std::string selector;
  std::optional<std::string> window;  // none: any receiver
  platform_control::RaiseSpec spec;
};

struct PrintStatement {
  std::vector<Expr> values;
};

struct ShowStatement {
  std::string window;
};

struct LogStatement {
  std::string window;  // or "application" (any case) for NSApp, unless a window is so named
  bool all = false;    // the window's toolbar and screen too
};

struct SnapshotStatement {
  std::string file;
};

struct AssignStatement {  // WINDOW.Property = EXPR
  Expr target;            // a Member without arguments
  Expr value;
};

struct MemberStatement {  // WINDOW.Method(ARGS) | WINDOW.Method
  Expr member;
};

struct CallStatement {  // Global(ARGS) | Global
  Expr call;
};

using Statement =
    std::variant<EmptyStatement, WindowStatement, MenuBarStatement, CompanionStatement,
                 FolderStatement, RaiseStatement, PrintStatement, ShowStatement, LogStatement,
                 SnapshotStatement, AssignStatement, MemberStatement, CallStatement>;

// The statement on a line; a ScriptError when the line is not one.
Statement ParseStatement(const std::string& line);

// The words that start a statement, in the order of the parser's table.
std::vector<std::string> StatementWords();

// The words of the conversions Boolean(EXPR) and Byte(EXPR).
std::vector<std::string> ConversionWords();

}  // namespace hostsim::script
