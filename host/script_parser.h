// Host scripts, second stage: the parser, from a line's tokens to one statement.
// The language is described for people in docs/script-language.md, which is also
// the text of `hostsim run --help`; a test checks that it names every statement
// word and conversion of the tables here.
//
// The parser checks the form of a statement only; whether its names are known is
// for the interpreter (host/script_interpreter.h) to find.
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

// A line that starts with a word no statement starts with, followed by more than a
// call: always an error, whose message says what the word is.
struct UnknownStatement {
  std::string word;
  std::string rest;  // the tokens after it, as Written() gives them
};

using Statement = std::variant<EmptyStatement, WindowStatement, MenuBarStatement,
                               CompanionStatement, FolderStatement, RaiseStatement, PrintStatement,
                               ShowStatement, LogStatement, SnapshotStatement, AssignStatement,
                               MemberStatement, CallStatement, UnknownStatement>;

// The statement on a line; a ScriptError when the line is not one.
Statement ParseStatement(const std::string& line);

// The words that start a statement, in the order of the parser's table.
std::vector<std::string> StatementWords();

// The words of the conversions Boolean(EXPR) and Byte(EXPR).
std::vector<std::string> ConversionWords();

}  // namespace hostsim::script
