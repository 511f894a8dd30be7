// The parser of host scripts: a cursor over a line's tokens, a descent over
// expressions, and one function per statement word, found through a table.
#include "host/script_parser.h"

#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "host/excerpt.h"
#include "host/host_internal.h"
#include "host/nearest_name.h"
#include "host/script_error.h"

namespace hostsim::script {

namespace {

// Whether text is word in any case; word is in lower case.
bool EqualsLower(const std::string& text, const char* word) {
  size_t i = 0;
  for (; i < text.size() && word[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  // Both must end together, or "win" would match "window".
  return i == text.size() && word[i] == '\0';
}

// Relies on Tokenize ending the list with an End token: the list is never empty, and the position
// never passes End. Parsers can therefore look ahead or take at the end of a line without a check.
class Cursor {
 public:
  explicit Cursor(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
  const Token& peek(size_t ahead = 0) const {
    size_t i = position_ + ahead;
    // Looking past the end gives End again, the last token.
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  // The token, valid as long as the cursor.
  const Token& take() {
    const Token& token = peek();
    // Stays on End, so taking it repeatedly is harmless.
    if (position_ + 1 < tokens_.size()) ++position_;
    return token;
  }
  bool at(const char* punct) const {
    return peek().kind == Token::Kind::Punct && peek().text == punct;
  }
  bool atEnd() const { return peek().kind == Token::Kind::End; }
  bool atWord(const char* word) const {  // word in lower case
    return peek().kind == Token::Kind::Word && EqualsLower(peek().text, word);
  }
  void expect(const char* punct) {
    if (!at(punct)) Fail(std::string("expected '") + punct + "', found " + Shown(peek()));
    take();
  }
  // Statements call this last; without it, extra words on a line would be silently ignored.
  void expectEnd() {
    if (!atEnd()) Fail("unexpected " + Shown(peek()));
  }
  std::string word(const char* what) {
    if (peek().kind != Token::Kind::Word)
      Fail(std::string("expected ") + what + ", found " + Shown(peek()));
    return take().text;
  }
  double number(const char* what) {
    if (peek().kind != Token::Kind::Integer && peek().kind != Token::Kind::Decimal) {
      Fail(std::string("expected ") + what + " (a number), found " + Shown(peek()));
    }
    const Token& token = take();
    // The lexer fills only the field that matches the token's kind, so the kind decides which one
    // to read.
    return token.kind == Token::Kind::Integer ? static_cast<double>(token.integer) : token.decimal;
  }
  std::string string(const char* what) {
    if (peek().kind != Token::Kind::String)
      Fail(std::string("expected ") + what + " (a \"string\"), found " + Shown(peek()));
    return take().text;
  }

 private:
  std::vector<Token> tokens_;
  size_t position_ = 0;
};

// The descent over expressions is the only recursion of the front end: the
// interpreter's evaluation, an Expr's copy and its destruction each go as deep as
// the calls nest. Bounding the nesting here bounds them all.
constexpr int kMaxCallNesting = 64;

// Declared ahead because it and ParseArguments call each other. Statements start at depth 0.
Expr ParseExpr(Cursor& cursor, int depth = 0);

void ParseArguments(Cursor& cursor, Expr* expr, int depth) {
  // Set even for empty parentheses, so that ParseMember can tell w.f() from w.f.
  expr->hasArguments = true;
  cursor.expect("(");
  if (cursor.at(")")) {
    cursor.take();
    return;
  }
  // Tested after the empty list, which goes no deeper. Depths 0 to 63 may hold arguments; a call
  // at depth 64 is accepted only with empty parentheses.
  if (depth >= kMaxCallNesting) {
    Fail("calls nest deeper than " + std::to_string(kMaxCallNesting) +
         " (a call as the argument of a call)");
  }
  for (;;) {
    expr->arguments.push_back(ParseExpr(cursor, depth + 1));
    if (cursor.at(")")) {
      cursor.take();
      return;
    }
    // After a ',' the loop asks for another value, so f(1,) fails at the ')'.
    cursor.expect(",");
  }
}

// The words of the conversions, as Expr::name holds them.
const char* const kConversionWords[] = {"Boolean", "Byte"};

// The conversion the word followed by '(' starts, or null.
const char* ConversionAt(const Cursor& cursor) {
  // The '(' is required: Boolean or Byte without it is an ordinary name.
  if (cursor.peek().kind != Token::Kind::Word || cursor.peek(1).kind != Token::Kind::Punct ||
      cursor.peek(1).text != "(") {
    return nullptr;
  }
  for (const char* word : kConversionWords) {
    // Returns the table's spelling, not the script's, which lets later stages compare the name
    // exactly.
    if (Lower(cursor.peek().text) == Lower(word)) return word;
  }
  return nullptr;
}

// Boolean(EXPR) or Byte(EXPR): one argument, whatever the names of the plugin.
Expr ParseConversion(Cursor& cursor, const char* word, int depth) {
  Expr expr;
  expr.kind = Expr::Kind::Conversion;
  expr.name = word;
  // Takes the word only; ConversionAt has already seen the '(' that ParseArguments expects next.
  cursor.take();
  ParseArguments(cursor, &expr, depth);
  // Catches Byte() as well as Byte(a, b). Evaluation relies on there being exactly one argument.
  if (expr.arguments.size() != 1) {
    Fail(expr.name + "(...) takes one value, " + std::to_string(expr.arguments.size()) + " given");
  }
  return expr;
}

Expr ParseExpr(Cursor& cursor, int depth) {
  Expr expr;
  // Stays valid after take(), which moves the position and leaves the tokens in place.
  const Token& first = cursor.peek();
  if (first.kind == Token::Kind::Integer || first.kind == Token::Kind::Decimal ||
      first.kind == Token::Kind::String) {
    expr.literal = cursor.take();
    return expr;
  }
  if (first.kind != Token::Kind::Word) Fail("expected a value, found " + Shown(first));
  // Tested before names, so in an expression these three words are always literals.
  if (EqualsLower(first.text, "true") || EqualsLower(first.text, "false") ||
      EqualsLower(first.text, "nil")) {
    expr.literal = cursor.take();
    return expr;
  }
  if (const char* conversion = ConversionAt(cursor))
    return ParseConversion(cursor, conversion, depth);
  expr.name = cursor.take().text;
  // One '.' at most: in a.b.c the rest, .c, is left for the caller to refuse.
  if (cursor.at(".")) {
    cursor.take();
    expr.kind = Expr::Kind::Member;
    expr.member = cursor.word("a method or property name after '.'");
    if (cursor.at("(")) ParseArguments(cursor, &expr, depth);
  } else if (cursor.at("(")) {
    expr.kind = Expr::Kind::Call;
    ParseArguments(cursor, &expr, depth);
  } else {
    // Whether the word is a variable, a folder, a window or a method is settled only when it is
    // evaluated.
    expr.kind = Expr::Kind::Name;
  }
  return expr;
}

// Four numbers with blanks between them and no commas. Each is read in a statement of its own,
// which fixes the order.
PlatformRect ParseRect(Cursor& cursor) {
  PlatformRect r;
  r.x = static_cast<float>(cursor.number("x"));
  r.y = static_cast<float>(cursor.number("y"));
  r.width = static_cast<float>(cursor.number("the width"));
  r.height = static_cast<float>(cursor.number("the height"));
  return r;
}

// ---- Statements that start with a word ----

Statement ParseWindow(Cursor& cursor) {
  WindowStatement window;
  window.name = cursor.word("a window name");
  if (cursor.atWord("nohandle")) {
    cursor.take();
    // Refused here, since the options describe a window that nohandle leaves out.
    if (!cursor.atEnd()) {
      Fail("nohandle stands alone: window NAME nohandle, with no option after it, not " +
           Shown(cursor.peek()));
    }
    window.noHandle = true;
    return window;
  }
  platform_control::WindowConfig& config = window.config;
  // Options come in any order. A repeated one replaces the earlier value, except screen, which
  // adds to the list.
  while (!cursor.atEnd()) {
    std::string option = Lower(cursor.word("a window option"));
    if (option == "frame") {
      config.frame = ParseRect(cursor);
    } else if (option == "mask") {
      double mask = cursor.number("the style mask");
      // The range runs from the lowest signed to the highest unsigned 32-bit value, because hex
      // masks with the top bit set arrive negative: &hFFFFFFFF is -1. It is tested before the
      // cast, which is undefined for a double out of int64_t's range. The last test refuses
      // fractions such as 3.5.
      if (mask < std::numeric_limits<int32_t>::min() ||
          mask > std::numeric_limits<uint32_t>::max() ||
          mask != static_cast<double>(static_cast<int64_t>(mask))) {
        Fail("the style mask must be a 32-bit integer");
      }
      // Goes through int64_t because converting a negative double straight to an unsigned type is
      // undefined.
      config.styleMask = static_cast<PlatformUInteger>(static_cast<int64_t>(mask));
    } else if (option == "screen") {
      window.screens.push_back(ParseRect(cursor));
    } else if (option == "scale") {
      config.backingScaleFactor = static_cast<float>(cursor.number("the scale factor"));
    } else if (option == "noscale") {
      // Leaves the window with no scale factor at all, which is not the same as leaving the option
      // out.
      config.backingScaleFactor = std::nullopt;
    } else if (option == "toolbar") {
      std::string state = Lower(cursor.word("shown or hidden"));
      if (state != "shown" && state != "hidden")
        Fail("toolbar takes shown or hidden, not " + Excerpt(state));
      config.toolbar = state == "shown" ? platform_control::ToolbarState::Shown
                                        : platform_control::ToolbarState::Hidden;
    } else if (option == "zoomed") {
      config.zoomed = true;
    } else if (option == "miniaturized") {
      config.miniaturized = true;
    } else if (option == "nohandle") {
      // Reached when nohandle follows another option; as the first word it was handled above.
      Fail("nohandle stands alone: window NAME nohandle");
    } else {
      static const std::vector<std::string> kOptions = {
          "frame", "mask", "screen", "scale", "noscale", "toolbar", "zoomed", "miniaturized"};
      Fail("unknown window option " + Excerpt(option) + NearestKnown(option, kOptions));
    }
  }
  return window;
}

Statement ParseMenuBar(Cursor& cursor) {
  MenuBarStatement menuBar;
  // With none, the height keeps the default of MenuBarStatement.
  if (cursor.atWord("none")) {
    cursor.take();
  } else {
    menuBar.height = static_cast<float>(cursor.number("the menu bar height"));
  }
  cursor.expectEnd();
  return menuBar;
}

Statement ParseCompanion(Cursor& cursor) {
  std::string mode = Lower(cursor.word("on, off or nil"));
  // The end is checked before the mode, so a line wrong in both is reported for the extra word.
  cursor.expectEnd();
  const struct {
    const char* word;
    HostOptions::Companion mode;
  } kModes[] = {{"on", HostOptions::Companion::On},
                {"off", HostOptions::Companion::Off},
                {"nil", HostOptions::Companion::Nil}};
  for (const auto& each : kModes) {
    if (mode == each.word) return CompanionStatement{each.mode};
  }
  Fail("companion takes on, off or nil, not " + Excerpt(mode));
}

Statement ParseFolder(Cursor& cursor) {
  FolderStatement folder;
  folder.name = cursor.word("a folder name");
  folder.path = cursor.string("the path");
  cursor.expectEnd();
  return folder;
}

Statement ParseRaise(Cursor& cursor) {
  RaiseStatement raise;
  raise.selector = cursor.word("a selector");
  // The window is optional; without on, raise.window keeps its default.
  if (cursor.atWord("on")) {
    cursor.take();
    raise.window = cursor.word("a window name");
  }
  // At most one kind word follows. With none, the spec keeps its defaults and the line must end
  // here.
  platform_control::RaiseSpec& spec = raise.spec;
  if (cursor.atWord("nsexception")) {
    cursor.take();
    // nsexception needs both strings and leaves spec.kind at its default.
    spec.name = cursor.string("the exception name");
    spec.reason = cursor.string("the reason");
  } else if (cursor.atWord("subclass")) {
    cursor.take();
    spec.kind = platform_control::RaiseKind::Subclass;
    // The two strings are optional here, but a name must come with a reason.
    if (!cursor.atEnd()) {
      spec.name = cursor.string("the exception name");
      spec.reason = cursor.string("the reason");
    }
  } else if (cursor.atWord("foreign")) {
    cursor.take();
    spec.kind = platform_control::RaiseKind::Foreign;
  } else if (cursor.atWord("nil")) {
    cursor.take();
    spec.kind = platform_control::RaiseKind::NilObject;
  }
  cursor.expectEnd();
  return raise;
}

// print alone prints an empty line; a ',' is followed by a value.
Statement ParsePrint(Cursor& cursor) {
  PrintStatement print;
  // Leaves the list of values empty, which stands for the empty line.
  if (cursor.atEnd()) return print;
  for (;;) {
    print.values.push_back(ParseExpr(cursor));
    if (cursor.atEnd()) return print;
    cursor.expect(",");
    // Caught here so that the message can show the form of print, rather than the general one from
    // ParseExpr.
    if (cursor.atEnd()) Fail("a value must follow each ',': print VALUE, VALUE...");
  }
}

Statement ParseShow(Cursor& cursor) {
  ShowStatement show{cursor.word("a window name")};
  if (!cursor.atEnd())
    Fail("show takes one window name: show WINDOW, with nothing after it, not " +
         Shown(cursor.peek()));
  return show;
}

Statement ParseLog(Cursor& cursor) {
  LogStatement log;
  log.window = cursor.word("a window name");
  if (cursor.atWord("all")) {
    cursor.take();
    log.all = true;
  }
  // Also catches a misspelt all, since a word other than all is left untaken.
  if (!cursor.atEnd()) {
    Fail(std::string("log takes a window name and all or nothing after it: log WINDOW [all], ") +
         "not " + Shown(cursor.peek()));
  }
  return log;
}

Statement ParseSnapshot(Cursor& cursor) {
  SnapshotStatement snapshot;
  snapshot.file = cursor.string("the image file");
  cursor.expectEnd();
  return snapshot;
}

// Each parser starts right after its word and must account for the rest of the line.
struct StatementWord {
  const char* word;
  Statement (*parse)(Cursor& cursor);  // the tokens after the word
};

// The one list of statement words: ParseStatement searches it and StatementWords copies it, so a
// new statement needs only its parser and a row here.
const StatementWord kStatementWords[] = {
    {"window", ParseWindow}, {"menubar", ParseMenuBar}, {"companion", ParseCompanion},
    {"folder", ParseFolder}, {"raise", ParseRaise},     {"print", ParsePrint},
    {"show", ParseShow},     {"log", ParseLog},         {"snapshot", ParseSnapshot},
};

// ---- Statements that start with a name ----

Statement ParseMember(Cursor& cursor) {
  Expr target = ParseExpr(cursor);
  // Only a target without parentheses can be assigned to. For w.f(1) = 2 the '=' is left, and
  // expectEnd refuses it.
  if (cursor.at("=") && !target.hasArguments) {
    cursor.take();
    // Braces evaluate from left to right: the target is moved first, then the value is parsed from
    // the tokens after the '='.
    AssignStatement assign{std::move(target), ParseExpr(cursor)};
    cursor.expectEnd();
    return assign;
  }
  cursor.expectEnd();
  return MemberStatement{std::move(target)};
}

}  // namespace

// Chooses by the first one or two tokens: empty line, NAME. form, statement word, call, and last
// the unknown statement left to the interpreter.
Statement ParseStatement(const std::string& line) {
  Cursor cursor(Tokenize(line));
  if (cursor.atEnd()) return EmptyStatement{};
  const Token& first = cursor.peek();
  if (first.kind != Token::Kind::Word) Fail("unknown statement starting with " + Shown(first));
  // Comes before the table, so a window named like a statement word can still be used: show.f is a
  // member call, not a show statement.
  if (cursor.peek(1).kind == Token::Kind::Punct && cursor.peek(1).text == ".")
    return ParseMember(cursor);
  for (const StatementWord& each : kStatementWords) {
    if (EqualsLower(first.text, each.word)) {
      cursor.take();
      return each.parse(cursor);
    }
  }
  // A word alone on its line counts as a call without arguments.
  bool call = cursor.peek(1).kind == Token::Kind::End ||
              (cursor.peek(1).kind == Token::Kind::Punct && cursor.peek(1).text == "(");
  if (!call) {
    // What the word is (a method called without parentheses, or no name at all)
    // is for the interpreter, which knows the plugin's names.
    std::vector<Token> rest;
    // The first take() drops the word itself, and the loop stops before End. first remains valid,
    // as the tokens stay in the cursor.
    for (cursor.take(); !cursor.atEnd();) rest.push_back(cursor.take());
    return UnknownStatement{first.text, Written(rest)};
  }
  CallStatement statement{ParseExpr(cursor)};
  // The parser accepts Byte(1) as an expression, but on a line of its own its value would go
  // nowhere.
  if (statement.call.kind == Expr::Kind::Conversion)
    Fail(statement.call.name + "(...) is a value, not a statement");
  cursor.expectEnd();
  return statement;
}

// Gives out a copy, in the spelling of the table.
std::vector<std::string> ConversionWords() {
  return std::vector<std::string>(std::begin(kConversionWords), std::end(kConversionWords));
}

std::vector<std::string> StatementWords() {
  std::vector<std::string> words;
  for (const StatementWord& each : kStatementWords) words.push_back(each.word);
  return words;
}

}  // namespace hostsim::script
