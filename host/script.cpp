// Host scripts: the method table built from a registration, the reader of one
// statement a line, and the interpreter that makes host objects and calls the
// plugin's functions through libffi.
#include "host/script.h"

#include <charconv>
#include <cctype>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>

#include <unistd.h>

#include "host/host_internal.h"
#include "host/message_log.h"
#include "host/snapshot.h"
#include "platform/platform.h"
#include "platform/control.h"

namespace hostsim {

namespace {

// Names are stored and looked up in this form, which makes them case-insensitive. The cast to
// unsigned char is needed because std::tolower is undefined for most negative values, such as a
// byte of a UTF-8 letter where char is signed.
std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Formats with the fewest digits that read back as the same T: a float 0.1 prints as 0.1, where
// the same value widened to double would print as 0.10000000149011612. The shortest form of a
// float or double fits easily in 64 bytes, so the result is used without a test.
template <typename T>
std::string Shortest(T value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Why the interpreter stops: a script error (exit 2) or an exception that reached
// the host's top frame (exit 3).
struct ScriptError {
  std::string message;
};
// Kept apart from ScriptError so that run can tell the two exit statuses apart. Neither type
// derives from std::exception, so the handler for std::runtime_error does not take them.
struct ScriptCrash {
  std::string message;
};

// Because this never returns, callers need no branch after a failed check: entryNamed dereferences
// its pointer right after one, and companionStatement leaves its variable unset on the failing
// path.
[[noreturn]] void Fail(const std::string& message) { throw ScriptError{message}; }

}  // namespace

// ---- The method table ----

void MethodTable::add(const RegisteredMethod& method, bool classWindow,
                      std::vector<std::string>* warnings) {
  Declaration declaration;
  std::string error;
  // Parsing may fail after the name was read. The error is then kept in the entry, and invoke and
  // assign show it to a script that asks for a getter or setter the entry lacks. Without a name
  // there is nothing to file it under.
  if (!ParseDeclaration(method.declaration, &declaration, &error)) {
    warnings->push_back(error);
    if (declaration.name.empty()) return;
    HostEntry& entry = entries_[Lower(declaration.name)];
    if (entry.name.empty()) entry.name = declaration.name;
    entry.unreadable = error;
    return;
  }
  bool onWindow = classWindow || declaration.extendsWindow();
  HostEntry& entry = entries_[Lower(declaration.name)];
  if (entry.name.empty()) {
    entry.name = declaration.name;
    // This settles for the name whether it is called on a window or globally. A later declaration
    // of the other sort is dropped whole, because evaluate and evaluateCall choose the permitted
    // calling form from this one flag.
    entry.onWindow = onWindow;
  } else if (entry.onWindow != onWindow) {
    warnings->push_back(declaration.name + " is registered both as a window method and as a "
                        "global method; the first is used");
    return;
  }

  HostCallable callable;
  callable.declaration = method.declaration;
  callable.function = method.function;
  callable.signature = SignatureOf(declaration, classWindow);
  // parameters lists what a script writes, signature what the C function receives. For a method
  // that extends a window and takes one integer, the script gives one argument and the function
  // gets two; invoke adds the window.
  for (const DeclaredParameter& parameter : declaration.parameters) {
    if (!parameter.extends) callable.parameters.push_back(parameter);
  }
  // A getter and a setter declared separately under one name meet in one entry here; a slot that
  // is already filled is not replaced.
  std::optional<HostCallable>& slot = declaration.isSetter() ? entry.setter : entry.getter;
  if (slot) {
    warnings->push_back(declaration.name + " is registered twice; the first is used");
    return;
  }
  slot = callable;

  // A row with a setter (class extension) is a property: the setter takes the
  // property's value after the getter's arguments.
  if (method.setter != nullptr) {
    // The getter stored just above stays in place even when the row's setter is refused.
    if (entry.setter) {
      warnings->push_back(declaration.name + " has two setters; the first is used");
      return;
    }
    // For a property with a String result and no arguments, the getter's signature (window)
    // becomes (window, String) with no result. The value must be last in both parameters and
    // signature, since invoke fills the call in that order.
    HostCallable setter = callable;
    setter.function = method.setter;
    setter.signature.result = ValueType::None;
    DeclaredParameter value;
    value.name = "value";
    value.type = declaration.result;
    value.assigns = true;
    setter.parameters.push_back(value);
    setter.signature.arguments.push_back(CallType{declaration.result, false});
    entry.setter = setter;
  }
}

MethodTable MethodTable::FromRegistration(const Registration& registration,
                                          std::vector<std::string>* warnings) {
  MethodTable table;
  std::vector<std::string> ignored;
  // add pushes to warnings unconditionally, so a null from the caller is replaced by a list that
  // is thrown away on return.
  if (warnings == nullptr) warnings = &ignored;
  // Classes are read first, then modules, then global methods. As add keeps the first of two
  // declarations, this order decides which one a script gets.
  for (const RegisteredDefinition& definition : registration.classes) {
    if (Lower(definition.name) != "window") {
      warnings->push_back("class extension of '" + definition.name +
                          "' left out: this host extends only window");
      continue;
    }
    for (const RegisteredMethod& method : definition.methods) table.add(method, true, warnings);
  }
  for (const RegisteredDefinition& definition : registration.modules) {
    for (const RegisteredMethod& method : definition.methods) table.add(method, false, warnings);
  }
  for (const RegisteredMethod& method : registration.methods) table.add(method, false, warnings);
  return table;
}

// The answer points into the map and is valid only as long as the table lives. Map nodes do not
// move when others are added.
const HostEntry* MethodTable::find(const std::string& name) const {
  auto found = entries_.find(Lower(name));
  return found != entries_.end() ? &found->second : nullptr;
}

// ---- Reading a line ----

namespace {

// One unit of a line. kind says which of the other fields counts; text keeps the spelling of
// numbers too, so that messages can quote them. True, False and Nil are plain words at this level.
struct Token {
  enum class Kind { End, Word, Integer, Decimal, String, Punct };
  Kind kind = Kind::End;
  std::string text;  // the word, the punctuation or the string's content
  int64_t integer = 0;
  double decimal = 0;
};

std::string Shown(const Token& token) {
  switch (token.kind) {
    case Token::Kind::End: return "the end of the line";
    case Token::Kind::String: return "\"" + token.text + "\"";
    default: return "'" + token.text + "'";
  }
}

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The colon counts inside a word, so a selector such as setFrame:display: reaches raiseStatement
// as one token. A word cannot start with a colon.
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Cuts one line into tokens. It holds a reference to the line, which must outlive it; the tokens
// own their text and may outlive both.
class Lexer {
 public:
  explicit Lexer(const std::string& line) : line_(line) {}

  // The list ends in exactly one End token, even for an empty line. Cursor relies on that last
  // token.
  std::vector<Token> tokens() {
    std::vector<Token> tokens;
    for (;;) {
      Token token = next();
      tokens.push_back(token);
      if (token.kind == Token::Kind::End) return tokens;
    }
  }

 private:
  // Answers NUL past the end, so the scanners can look one or two characters ahead without testing
  // the length.
  char at(size_t i) const { return i < line_.size() ? line_[i] : '\0'; }

  Token next() {
    while (std::isspace(static_cast<unsigned char>(at(p_)))) ++p_;
    char c = at(p_);
    if (c == '\0' || c == '#') return Token{};
    if (c == '"') return string();
    // A minus belongs to a number only when a digit follows. There are no operators, so a lone
    // minus falls through to the failure at the end.
    if (IsDigit(c) || (c == '-' && IsDigit(at(p_ + 1)))) return number();
    if (c == '&' && (at(p_ + 1) == 'h' || at(p_ + 1) == 'H')) return hex();
    if (IsWordStart(c)) {
      size_t start = p_;
      while (IsWordChar(at(p_))) ++p_;
      return Token{Token::Kind::Word, line_.substr(start, p_ - start)};
    }
    if (c == '.' || c == ',' || c == '(' || c == ')' || c == '=') {
      ++p_;
      return Token{Token::Kind::Punct, std::string(1, c)};
    }
    Fail(std::string("unexpected character '") + c + "'");
  }

  // Starts on the opening quote and ends past the closing one. For "a""b" the loop meets two
  // quotes in a row, skips one and appends the other, giving a"b.
  Token string() {
    Token token{Token::Kind::String, ""};
    for (++p_;; ++p_) {
      char c = at(p_);
      // The position is tested as well because at answers NUL both for the end of the line and for
      // a NUL byte inside it.
      if (c == '\0' && p_ >= line_.size()) Fail("a string is not closed");
      if (c == '"') {
        if (at(p_ + 1) != '"') break;
        ++p_;  // "" stands for one quote
      }
      token.text += c;
    }
    ++p_;
    return token;
  }

  // Reads an optional minus, digits, and an optional fraction and exponent. A point counts only
  // when a digit follows, so 1.x stops after the 1. A fraction or exponent makes the token a
  // Decimal: 1e3 is the decimal 1000, which an Integer parameter will not take.
  Token number() {
    size_t start = p_;
    if (at(p_) == '-') ++p_;
    while (IsDigit(at(p_))) ++p_;
    bool decimal = false;
    if (at(p_) == '.' && IsDigit(at(p_ + 1))) {
      decimal = true;
      ++p_;
      while (IsDigit(at(p_))) ++p_;
    }
    if ((at(p_) == 'e' || at(p_) == 'E') &&
        (IsDigit(at(p_ + 1)) || ((at(p_ + 1) == '-' || at(p_ + 1) == '+') && IsDigit(at(p_ + 2))))) {
      decimal = true;
      // Steps over the e and the character after it, either a sign or the first digit. In 1e-5 the
      // loop then reads the 5; in 1e5 nothing is left for it.
      p_ += 2;
      while (IsDigit(at(p_))) ++p_;
    }
    // Without this, 12abc would fall apart into a number and a word. The message quotes up to the
    // first wrong character, here 12a.
    if (IsWordChar(at(p_))) Fail("'" + line_.substr(start, p_ + 1 - start) + "' is not a number");
    Token token{decimal ? Token::Kind::Decimal : Token::Kind::Integer, line_.substr(start, p_ - start)};
    const char* first = line_.data() + start;
    const char* last = line_.data() + p_;
    // The scan above has already checked the form, so only the range can fail, for instance an
    // integer that does not fit in 64 bits.
    auto result = decimal ? std::from_chars(first, last, token.decimal)
                          : std::from_chars(first, last, token.integer);
    if (result.ec != std::errc()) Fail("the number " + token.text + " is out of range");
    return token;
  }

  // &h followed by one to eight hex digits: a 32-bit word, as a signed integer.
  Token hex() {
    size_t start = p_;
    p_ += 2;
    size_t digits = p_;
    while (std::isxdigit(static_cast<unsigned char>(at(p_)))) ++p_;
    std::string text = line_.substr(start, p_ - start);
    // More than eight digits are refused before the conversion, so the word cannot overflow. A
    // word character after the digits is refused too, as in &h0G.
    if (p_ == digits || p_ - digits > 8 || IsWordChar(at(p_))) {
      Fail("'" + text + "' is not a hex number of one to eight digits");
    }
    uint32_t word = 0;
    std::from_chars(line_.data() + digits, line_.data() + p_, word, 16);
    Token token{Token::Kind::Integer, text};
    // The cast to a signed word comes before the widening to 64 bits: &h000F gives 15, and
    // &hFFFFFFFF gives -1 rather than 4294967295.
    token.integer = static_cast<int32_t>(word);
    return token;
  }

  const std::string& line_;
  size_t p_ = 0;
};

// ---- Expressions ----

struct Expr {
  enum class Kind { Literal, Name, Member, Call };
  Kind kind = Kind::Literal;
  Token literal;        // Literal
  std::string name;     // Name; Member: the window; Call: the method
  std::string member;   // Member: the method or property
  // Tells w.Move() from w.Move, which the empty argument list alone cannot. memberStatement
  // accepts an assignment only when no list was written.
  bool hasArguments = false;
  std::vector<Expr> arguments;
};

// Walks over a token list from left to right. The list must not be empty and must end in End; take
// never moves past that token, so a parser may go on asking at the end of the line.
class Cursor {
 public:
  explicit Cursor(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
  // The reference points into tokens_, which does not change after construction, so it stays valid
  // across a later take.
  const Token& peek(size_t ahead = 0) const {
    size_t i = position_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  Token take() {
    Token token = peek();
    if (position_ + 1 < tokens_.size()) ++position_;
    return token;
  }
  bool at(const char* punct) const {
    return peek().kind == Token::Kind::Punct && peek().text == punct;
  }
  bool atEnd() const { return peek().kind == Token::Kind::End; }
  // The word to compare with must be given in lower case, since only the token is folded.
  bool atWord(const char* word) const {
    return peek().kind == Token::Kind::Word && Lower(peek().text) == word;
  }
  void expect(const char* punct) {
    if (!at(punct)) Fail(std::string("expected '") + punct + "', found " + Shown(peek()));
    take();
  }
  void expectEnd() {
    if (!atEnd()) Fail("unexpected " + Shown(peek()));
  }
  std::string word(const char* what) {
    if (peek().kind != Token::Kind::Word) Fail(std::string("expected ") + what + ", found " + Shown(peek()));
    return take().text;
  }
  // An integer is widened to double here. A caller that needs a whole number has to test for it,
  // as the mask option does.
  double number(const char* what) {
    if (peek().kind != Token::Kind::Integer && peek().kind != Token::Kind::Decimal) {
      Fail(std::string("expected ") + what + " (a number), found " + Shown(peek()));
    }
    Token token = take();
    return token.kind == Token::Kind::Integer ? static_cast<double>(token.integer) : token.decimal;
  }
  std::string string(const char* what) {
    if (peek().kind != Token::Kind::String) Fail(std::string("expected ") + what + " (a \"string\"), found " + Shown(peek()));
    return take().text;
  }

 private:
  std::vector<Token> tokens_;
  size_t position_ = 0;
};

Expr ParseExpr(Cursor& cursor);

// Starts on the opening parenthesis and ends past the closing one. It and ParseExpr call each
// other, so an argument may itself be a call. An empty list is accepted only directly after the
// opening parenthesis: in (a,) ParseExpr fails on the closing one.
void ParseArguments(Cursor& cursor, Expr* expr) {
  expr->hasArguments = true;
  cursor.expect("(");
  if (cursor.at(")")) {
    cursor.take();
    return;
  }
  for (;;) {
    expr->arguments.push_back(ParseExpr(cursor));
    if (cursor.at(")")) {
      cursor.take();
      return;
    }
    cursor.expect(",");
  }
}

Expr ParseExpr(Cursor& cursor) {
  Expr expr;
  const Token& first = cursor.peek();
  if (first.kind == Token::Kind::Integer || first.kind == Token::Kind::Decimal ||
      first.kind == Token::Kind::String) {
    expr.literal = cursor.take();
    return expr;
  }
  if (first.kind != Token::Kind::Word) Fail("expected a value, found " + Shown(first));
  std::string lower = Lower(first.text);
  // These words are stored as literals and told apart later by LiteralValue. The test comes before
  // the one for names, so a thing called True, False or Nil cannot be reached by name here.
  if (lower == "true" || lower == "false" || lower == "nil") {
    expr.literal = cursor.take();
    return expr;
  }
  // Names are not looked up while parsing; kind records only the form that was written.
  // evaluateName decides later what a bare name stands for.
  expr.name = cursor.take().text;
  if (cursor.at(".")) {
    cursor.take();
    expr.kind = Expr::Kind::Member;
    expr.member = cursor.word("a method or property name after '.'");
    if (cursor.at("(")) ParseArguments(cursor, &expr);
  } else if (cursor.at("(")) {
    expr.kind = Expr::Kind::Call;
    ParseArguments(cursor, &expr);
  } else {
    expr.kind = Expr::Kind::Name;
  }
  return expr;
}

// ---- Values ----

struct Value {
  // Nothing is the outcome of a method without a result, Nil that of a null object. Single is kept
  // apart from Double so that it prints with the digits of a float and reaches a Single parameter
  // unchanged.
  enum class Kind { Nothing, Nil, Boolean, Integer, Double, Single, String, FolderItem, Window };
  Kind kind = Kind::Nothing;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  float single = 0;
  std::string text;       // String
  // The value does not own the object. It may leave the object table while the value exists, so
  // format looks the handle up again.
  void* handle = nullptr;  // FolderItem, Window
};

const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Nothing: return "no value";
    case Value::Kind::Nil: return "Nil";
    case Value::Kind::Boolean: return "Boolean";
    case Value::Kind::Integer: return "integer";
    case Value::Kind::Double: return "double";
    case Value::Kind::Single: return "single";
    case Value::Kind::String: return "string";
    case Value::Kind::FolderItem: return "folderitem";
    case Value::Kind::Window: return "window";
  }
  return "?";
}

Value LiteralValue(const Token& token) {
  Value value;
  switch (token.kind) {
    case Token::Kind::Integer:
      value.kind = Value::Kind::Integer;
      value.integer = token.integer;
      break;
    case Token::Kind::Decimal:
      value.kind = Value::Kind::Double;
      value.real = token.decimal;
      break;
    case Token::Kind::String:
      value.kind = Value::Kind::String;
      value.text = token.text;
      break;
    // ParseExpr lets only the words true, false and nil get here, so whatever is neither nil nor
    // true is False.
    default: {
      std::string lower = Lower(token.text);
      value.kind = lower == "nil" ? Value::Kind::Nil : Value::Kind::Boolean;
      value.boolean = lower == "true";
    }
  }
  return value;
}

// Goes by a lower-case first letter: integer gives "an integer", double gives "a double".
std::string Article(const char* noun) {
  return std::string(std::string("aeiou").find(noun[0]) != std::string::npos ? "an " : "a ") + noun;
}

// Pairs the host's Window object with the NSWindow behind it. The interpreter gives both back in
// its destructor.
struct ScriptWindow {
  HostWindow* host = nullptr;
  NSWindowRef ns = nullptr;  // null for a window made with nohandle
};

// The script whose call is running, for the uncaught-exception handler.
const char* gMethodInCall = nullptr;
// Where CrashWithoutFrame writes, or stdout while this is null. InstallCrashHandler sets it first,
// and a call into the plugin then points it at the interpreter's output.
FILE* gCrashOut = nullptr;

}  // namespace

// ---- The interpreter ----

class ScriptRunner::Interpreter {
 public:
  // host and methods are kept by reference and must outlive the interpreter. The listener is
  // registered with this as its context, so the object must stay at one address until the
  // destructor removes it.
  Interpreter(Host& host, const MethodTable& methods, FILE* out, FILE* err, std::string base)
      : host_(host), methods_(methods), out_(out), err_(err), base_(std::move(base)) {
    host_.setRaiseListener(&Interpreter::Raised, this);
  }

  // Gives back what the script made or was given. The listener goes first, so that no later
  // exception reports to an object that is being destroyed.
  ~Interpreter() {
    host_.setRaiseListener(nullptr, nullptr);
    host_.releaseRaisedExceptions();
    for (auto& [name, window] : windows_) {
      host_.objects().unlock(window.host);
      if (window.ns != nullptr) platform_control::destroyWindow(window.ns);
    }
    for (auto& [name, folder] : folders_) host_.objects().unlock(folder);
    for (void* owned : owned_) {
      // An object the plugin answered may have left the table already; unlocking it again would be
      // counted as an over-release.
      if (host_.objects().find(owned) != nullptr) host_.objects().unlock(owned);
    }
    // Undoes the script's companion statements by putting back the state that the host's options
    // ask for.
    if (companionChanged_) {
      RemoveCompanion();
      InstallCompanion(host_.options().companion);
    }
  }

  // Answers 0 at the end of the script, 2 after a script error and 3 after a crash. The first
  // failure ends the run, and what earlier lines did stays done.
  int run(const std::string& script, const ScriptRunner::LineHook& hook) {
    size_t start = 0;
    // start may equal the size, because a script that ends in a newline has an empty last line.
    // For the three bytes a, newline, b the lines start at 0 and 2; the second finds no newline,
    // ends at 3 and sets start to 4, which ends the loop.
    for (int line = 1; start <= script.size(); ++line) {
      size_t end = script.find('\n', start);
      if (end == std::string::npos) end = script.size();
      std::string text = script.substr(start, end - start);
      // Drops the CR of a CRLF line end, which the hook would otherwise be given as part of the
      // statement.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      start = end + 1;
      // The hook runs before the statement, so an echoed line stands ahead of what the statement
      // prints.
      if (hook) hook(text);
      try {
        statement(text);
        host_.releaseRaisedExceptions();
      } catch (const ScriptError& error) {
        // The script's output is flushed before the message is written, so the two appear in order
        // when both streams go to one place.
        std::fflush(out_);
        std::fprintf(err_, "hostsim: %d: %s\n", line, error.message.c_str());
        std::fflush(err_);
        return 2;
      } catch (const std::runtime_error& error) {  // what a platform cannot do here
        std::fflush(out_);
        std::fprintf(err_, "hostsim: %d: %s\n", line, error.what());
        std::fflush(err_);
        return 2;
      } catch (const ScriptCrash& crash) {
        // A crash line goes to the script's output, unlike the messages for script errors, which
        // go to err_.
        std::fprintf(out_, "%s\n", crash.message.c_str());
        std::fflush(out_);
        return 3;
      }
      std::fflush(out_);
    }
    return 0;
  }

 private:
  // Static, with the interpreter handed over as context, to fit the listener's function type. It
  // writes at once, so for a print statement the exception line comes before the line of values.
  static void Raised(const HostException& exception, void* context) {
    auto* self = static_cast<Interpreter*>(context);
    std::fprintf(self->out_, "exception: %s: %s\n", exception.name.c_str(), exception.reason.c_str());
  }

  // ---- Statements ----

  void statement(const std::string& text) {
    Cursor cursor(Lexer(text).tokens());
    if (cursor.atEnd()) return;
    const Token& first = cursor.peek();
    if (first.kind != Token::Kind::Word) Fail("unknown statement starting with " + Shown(first));
    // A word followed by a point is taken as a window name even if it is a keyword, so a window
    // called log can still be used as log.Title.
    bool member = cursor.peek(1).kind == Token::Kind::Punct && cursor.peek(1).text == ".";
    std::string keyword = Lower(first.text);
    if (member) return memberStatement(cursor);
    struct Keyword {
      const char* name;
      void (Interpreter::*handler)(Cursor&);
    };
    // Keywords are matched before methods. A global method with one of these names can therefore
    // be called only inside an expression, as in print show(1).
    static const Keyword kKeywords[] = {
        {"window", &Interpreter::windowStatement},   {"menubar", &Interpreter::menubarStatement},
        {"companion", &Interpreter::companionStatement}, {"folder", &Interpreter::folderStatement},
        {"raise", &Interpreter::raiseStatement},     {"print", &Interpreter::printStatement},
        {"show", &Interpreter::showStatement},       {"log", &Interpreter::logStatement},
        {"snapshot", &Interpreter::snapshotStatement},
    };
    for (const Keyword& each : kKeywords) {
      if (keyword == each.name) {
        cursor.take();
        (this->*each.handler)(cursor);
        return;
      }
    }
    // A call is either a name alone or a name with a parenthesis after it. Testing this first
    // makes two words in a row an unknown statement, not an unknown method.
    bool call = cursor.peek(1).kind == Token::Kind::End ||
                (cursor.peek(1).kind == Token::Kind::Punct && cursor.peek(1).text == "(");
    if (!call) Fail("unknown statement '" + first.text + "'");
    Expr expr = ParseExpr(cursor);
    cursor.expectEnd();
    // The result is dropped. Going straight to evaluateCall means that a variable or window name
    // standing alone is reported as an unknown method.
    evaluateCall(expr);
  }

  // Both forms are read to the end of the line before assign or evaluate runs, so a syntax error
  // in either calls nothing in the plugin.
  void memberStatement(Cursor& cursor) {
    Expr target = ParseExpr(cursor);
    if (cursor.at("=") && !target.hasArguments) {
      cursor.take();
      Expr valueExpr = ParseExpr(cursor);
      cursor.expectEnd();
      assign(target, valueExpr);
      return;
    }
    cursor.expectEnd();
    evaluate(target);
  }

  void windowStatement(Cursor& cursor) {
    std::string name = cursor.word("a window name");
    checkNewName(name);
    if (cursor.atWord("nohandle")) {
      cursor.take();
      cursor.expectEnd();
      windows_[Lower(name)] = ScriptWindow{host_.makeWindow(name, 0), nullptr};
      return;
    }
    platform_control::WindowConfig config;
    // The loop only fills config, and the window is made after it. A later option therefore
    // overrides an earlier one, and a bad option leaves no window behind.
    while (!cursor.atEnd()) {
      std::string option = Lower(cursor.word("a window option"));
      if (option == "frame") {
        config.frame = rect(cursor);
      } else if (option == "mask") {
        double mask = cursor.number("the style mask");
        // The range covers signed and unsigned words, so both -1 and 4294967295 pass. It is tested
        // before the cast, which is undefined for a double too large for int64_t. The cast then
        // finds fractions: 15.5 becomes 15 and no longer compares equal.
        if (mask < std::numeric_limits<int32_t>::min() || mask > std::numeric_limits<uint32_t>::max() ||
            mask != static_cast<double>(static_cast<int64_t>(mask))) {
          Fail("the style mask must be a 32-bit integer");
        }
        config.styleMask = static_cast<PlatformUInteger>(static_cast<int64_t>(mask));
      } else if (option == "screen") {
        PlatformRect visible = rect(cursor);
        config.screen = platform_control::makeScreen(platform_control::ScreenConfig{visible, visible});
      } else if (option == "scale") {
        config.backingScaleFactor = static_cast<float>(cursor.number("the scale factor"));
      } else if (option == "noscale") {
        config.backingScaleFactor = std::nullopt;
      } else if (option == "toolbar") {
        std::string state = Lower(cursor.word("shown or hidden"));
        if (state != "shown" && state != "hidden") Fail("toolbar takes shown or hidden, not '" + state + "'");
        config.toolbar = state == "shown" ? platform_control::ToolbarState::Shown : platform_control::ToolbarState::Hidden;
      } else if (option == "zoomed") {
        config.zoomed = true;
      } else if (option == "miniaturized") {
        config.miniaturized = true;
      } else if (option == "nohandle") {
        // Reached when nohandle comes after another option; directly after the name it is handled
        // before the loop.
        Fail("nohandle stands alone: window NAME nohandle");
      } else {
        Fail("unknown window option '" + option + "'");
      }
    }
    NSWindowRef ns = platform_control::makeWindow(config);
    int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(ns));
    windows_[Lower(name)] = ScriptWindow{host_.makeWindow(name, handle), ns};
  }

  // Each line takes the next number, so the order of the statements is the order in the script:
  // 100 200 500 400 gives x 100, y 200, width 500 and height 400.
  PlatformRect rect(Cursor& cursor) {
    PlatformRect r;
    r.x = static_cast<float>(cursor.number("x"));
    r.y = static_cast<float>(cursor.number("y"));
    r.width = static_cast<float>(cursor.number("the width"));
    r.height = static_cast<float>(cursor.number("the height"));
    return r;
  }

  void menubarStatement(Cursor& cursor) {
    if (cursor.atWord("none")) {
      cursor.take();
      platform_control::setMainMenu(std::nullopt);
    } else {
      platform_control::setMainMenu(static_cast<float>(cursor.number("the menu bar height")));
    }
    cursor.expectEnd();
  }

  void companionStatement(Cursor& cursor) {
    std::string mode = Lower(cursor.word("on, off or nil"));
    cursor.expectEnd();
    HostOptions::Companion companion;
    if (mode == "on") {
      companion = HostOptions::Companion::On;
    } else if (mode == "off") {
      companion = HostOptions::Companion::Off;
    } else if (mode == "nil") {
      companion = HostOptions::Companion::Nil;
    } else {
      Fail("companion takes on, off or nil, not '" + mode + "'");
    }
    // The present companion is removed before another is installed, and only once the mode is
    // known to be valid, so a misspelt mode changes nothing.
    RemoveCompanion();
    InstallCompanion(companion);
    companionChanged_ = true;
  }

  void folderStatement(Cursor& cursor) {
    std::string name = cursor.word("a folder name");
    checkNewName(name);
    std::string path = cursor.string("the path");
    cursor.expectEnd();
    // With base_ as /tmp, docs/a becomes /tmp/docs/a, while a path that starts with a slash is
    // kept as it is. The test for an empty path comes first, so path[0] is read only when there is
    // a character.
    if (path.empty() || path[0] != '/') path = base_ + "/" + path;
    folders_[Lower(name)] = host_.makeFolderItem(path);
  }

  void raiseStatement(Cursor& cursor) {
    std::string selector = cursor.word("a selector");
    // Stays null when no window is named, which stands for any receiver.
    NSObjectRef target = nullptr;
    if (cursor.atWord("on")) {
      cursor.take();
      const ScriptWindow& window = windowNamed(cursor.word("a window name"));
      if (window.ns == nullptr) Fail("window " + window.host->name + " has no NSWindow to raise on");
      target = window.ns;
    }
    // Without a kind, the defaults of RaiseSpec hold. A word that is no kind is left for expectEnd
    // to refuse, so nothing is armed for a misspelt one.
    platform_control::RaiseSpec injection;
    if (cursor.atWord("nsexception")) {
      cursor.take();
      injection.name = cursor.string("the exception name");
      injection.reason = cursor.string("the reason");
    } else if (cursor.atWord("subclass")) {
      cursor.take();
      injection.kind = platform_control::RaiseKind::Subclass;
      if (!cursor.atEnd()) {
        injection.name = cursor.string("the exception name");
        injection.reason = cursor.string("the reason");
      }
    } else if (cursor.atWord("foreign")) {
      cursor.take();
      injection.kind = platform_control::RaiseKind::Foreign;
    }
    cursor.expectEnd();
    platform_control::raiseOnSend(target, selector, injection);
  }

  void printStatement(Cursor& cursor) {
    // The texts are collected first and written as one line, so an expression that fails leaves no
    // half-printed line. With no expression at all the line is empty.
    std::vector<std::string> texts;
    while (!cursor.atEnd()) {
      Expr expr = ParseExpr(cursor);
      texts.push_back(format(evaluate(expr), expr));
      if (!cursor.atEnd()) cursor.expect(",");
    }
    std::string line;
    for (size_t i = 0; i < texts.size(); ++i) line += (i == 0 ? "" : " ") + texts[i];
    std::fprintf(out_, "%s\n", line.c_str());
  }

  void showStatement(Cursor& cursor) {
    const ScriptWindow& window = windowNamed(cursor.word("a window name"));
    cursor.expectEnd();
    std::string state = window.ns != nullptr ? platform_control::describeWindow(window.ns) : "no NSWindow";
    std::fprintf(out_, "%s: %s\n", window.host->name.c_str(), state.c_str());
  }

  // snapshot "FILE.png": a screenshot of the display (relative to the working directory).
  void snapshotStatement(Cursor& cursor) {
    std::string file = cursor.string("the image file");
    cursor.expectEnd();
    std::string error;
    if (!TakeSnapshot(file, &error)) Fail(error);
  }

  void logStatement(Cursor& cursor) {
    std::string name = cursor.word("a window name");
    bool all = cursor.atWord("all");
    if (all) cursor.take();
    cursor.expectEnd();
    // The name application means the application only when no window is called that and all was
    // not given; otherwise it is looked up like any other window.
    if (Lower(name) == "application" && windows_.count("application") == 0 && !all) {
      return LogApplicationMessages(out_);
    }
    const ScriptWindow& window = windowNamed(name);
    if (window.ns == nullptr) {
      std::fprintf(out_, "%s: no NSWindow\n", window.host->name.c_str());
      return;
    }
    LogWindowMessages(out_, window.host->name, window.ns, all);
  }

  // ---- Names ----

  void checkNewName(const std::string& name) {
    // Windows, folders and variables share one set of lower-case names, and evaluateName counts on
    // a key being in at most one of the three maps. argument keeps the same rule when it makes a
    // variable.
    std::string key = Lower(name);
    if (windows_.count(key) != 0) Fail(name + " is a window already");
    if (folders_.count(key) != 0) Fail(name + " is a folder already");
    if (variables_.count(key) != 0) Fail(name + " is a variable already");
  }

  // The reference leads into windows_, from which no statement erases, so it stays valid for the
  // rest of the statement.
  const ScriptWindow& windowNamed(const std::string& name) {
    auto found = windows_.find(Lower(name));
    if (found == windows_.end()) Fail("unknown window '" + name + "'");
    return found->second;
  }

  const HostEntry& entryNamed(const std::string& name, const char* what) {
    const HostEntry* entry = methods_.find(name);
    if (entry == nullptr) Fail(std::string("unknown ") + what + " '" + name + "'");
    return *entry;
  }

  // ---- Evaluation ----

  Value evaluate(const Expr& expr) {
    switch (expr.kind) {
      case Expr::Kind::Literal: return LiteralValue(expr.literal);
      case Expr::Kind::Name: return evaluateName(expr);
      case Expr::Kind::Member: {
        const ScriptWindow& window = windowNamed(expr.name);
        const HostEntry& entry = entryNamed(expr.member, "method or property");
        if (!entry.onWindow) Fail(entry.name + " is a global method, not a method of a window");
        // The getter slot holds plain methods as well as property getters. The window travels
        // separately from the script's arguments, which are checked on their own.
        return invoke(entry, entry.getter, window.host, expr.arguments);
      }
      case Expr::Kind::Call: return evaluateCall(expr);
    }
    return Value{};
  }

  Value evaluateName(const Expr& expr) {
    std::string key = Lower(expr.name);
    Value value;
    // Variables are tried first and methods last, so a variable made by a byref argument hides a
    // global method of the same name. Writing NAME() still reaches the method.
    if (auto variable = variables_.find(key); variable != variables_.end()) {
      value.kind = Value::Kind::Integer;
      value.integer = variable->second;
    } else if (auto folder = folders_.find(key); folder != folders_.end()) {
      value.kind = Value::Kind::FolderItem;
      value.handle = AsHandle(folder->second);
    } else if (auto window = windows_.find(key); window != windows_.end()) {
      value.kind = Value::Kind::Window;
      value.handle = AsHandle(window->second.host);
    } else if (methods_.find(expr.name) != nullptr) {
      return evaluateCall(expr);
    } else {
      Fail("unknown method, variable or folder '" + expr.name + "'");
    }
    return value;
  }

  Value evaluateCall(const Expr& expr) {
    const HostEntry& entry = entryNamed(expr.name, "method");
    if (entry.onWindow) Fail(entry.name + " is a window method: call it as WINDOW." + entry.name);
    return invoke(entry, entry.getter, nullptr, expr.arguments);
  }

  void assign(const Expr& target, const Expr& valueExpr) {
    const ScriptWindow& window = windowNamed(target.name);
    const HostEntry& entry = entryNamed(target.member, "method or property");
    if (!entry.onWindow) Fail(entry.name + " is a global method, not a property of a window");
    if (!entry.setter) {
      // If a declaration of this name could not be read, its error tells more than the general
      // message, so it is shown instead.
      if (!entry.unreadable.empty()) Fail(entry.unreadable);
      Fail(entry.name + " cannot be assigned: it has no setter");
    }
    // The value passes through invoke as the only argument and so gets the same count and type
    // checks as the arguments of a method.
    invoke(entry, entry.setter, window.host, {valueExpr});
  }

  // ---- Calls ----

  Value invoke(const HostEntry& entry, const std::optional<HostCallable>& callable,
               HostWindow* window, const std::vector<Expr>& arguments) {
    if (!callable) {
      if (!entry.unreadable.empty()) Fail(entry.unreadable);
      Fail(entry.name + " cannot be read: it has a setter only");
    }
    const std::vector<DeclaredParameter>& parameters = callable->parameters;
    // The count leaves out the window, so the numbers in the message match what the script has
    // written.
    if (arguments.size() != parameters.size()) {
      Fail(entry.name + " takes " + std::to_string(parameters.size()) + " argument" +
           (parameters.size() == 1 ? "" : "s") + ", " + std::to_string(arguments.size()) + " given");
    }
    std::vector<CallValue> values;
    // The window goes in front to match the C-level signature. evaluateCall passes null for a
    // global method, which then gets no such value.
    if (window != nullptr) values.push_back(CallValue{.pointer = AsHandle(window)});
    std::vector<HostString*> strings;
    // Arguments are evaluated from left to right. A call nested in one of them has finished before
    // the outer function is entered.
    for (size_t i = 0; i < parameters.size(); ++i) {
      values.push_back(argument(entry, parameters[i], i, arguments[i], &strings));
    }
    CallValue result;
    call(entry, *callable, values, &result);
    // Gives back the strings that argument made for this call. One that the plugin locked keeps
    // its other references and lives on; one without any is gone before resultValue looks the
    // answer up.
    for (HostString* string : strings) host_.objects().unlock(string);
    return resultValue(callable->signature.result, result);
  }

  CallValue argument(const HostEntry& entry, const DeclaredParameter& parameter, size_t index,
                     const Expr& expr, std::vector<HostString*>* strings) {
    // Begins the message for a value of the wrong type: "argument 2 of NAME must be an integer,
    // not a string" for an argument, "NAME takes an integer, not a string" for an assigned value.
    std::string which = parameter.assigns ? entry.name + " takes"
                                          : "argument " + std::to_string(index + 1) + " of " +
                                                entry.name + " must be";
    if (parameter.byRef) {
      std::string key = Lower(expr.name);
      if (expr.kind != Expr::Kind::Name || windows_.count(key) != 0 || folders_.count(key) != 0) {
        Fail("argument " + std::to_string(index + 1) + " of " + entry.name +
             " is byref: it takes a variable name");
      }
      // The function gets the address of the variable itself, so what it writes there is what the
      // script reads afterwards. A new variable starts at 0. Map nodes do not move, so addresses
      // taken for earlier arguments stay valid when a later one adds a variable.
      return CallValue{.pointer = &variables_[key]};
    }
    Value value = evaluate(expr);
    CallValue call;
    bool nil = value.kind == Value::Kind::Nil;
    bool number = value.kind == Value::Kind::Integer || value.kind == Value::Kind::Double ||
                  value.kind == Value::Kind::Single;
    double real = value.kind == Value::Kind::Integer  ? static_cast<double>(value.integer)
                  : value.kind == Value::Kind::Single ? value.single
                                                      : value.real;
    // Each case below says whether the script's value may stand for the declared type and fills
    // the matching field. An integer passes for a Double or a Single, but a decimal does not pass
    // for an Integer, nor a number for a Boolean.
    bool fits = false;
    switch (parameter.type) {
      case ValueType::Boolean:
        fits = value.kind == Value::Kind::Boolean;
        call.boolean = value.boolean ? 1 : 0;
        break;
      case ValueType::Integer:
        fits = value.kind == Value::Kind::Integer;
        // Script integers have 64 bits, the C argument 32. 4294967295 is refused here rather than
        // cut down to -1; a script that wants those bits writes &hFFFFFFFF, which the lexer reads
        // as -1.
        if (fits && (value.integer < std::numeric_limits<int32_t>::min() ||
                     value.integer > std::numeric_limits<int32_t>::max())) {
          Fail(which + " a 32-bit integer; " + std::to_string(value.integer) + " is out of range");
        }
        call.integer = static_cast<int32_t>(value.integer);
        break;
      case ValueType::Double:
        fits = number;
        call.real = real;
        break;
      case ValueType::Single:
        fits = number;
        call.single = value.kind == Value::Kind::Single ? value.single : static_cast<float>(real);
        break;
      case ValueType::String:
        fits = value.kind == Value::Kind::String || nil;
        if (value.kind == Value::Kind::String) {
          // The string is made for this one call and noted in strings, so that invoke can give it
          // back. Nil fits too, but makes no string.
          HostString* string = host_.objects().make<HostString>();
          string->text = value.text;
          strings->push_back(string);
          call.pointer = AsHandle(string);
        }
        break;
      case ValueType::FolderItem:
        fits = value.kind == Value::Kind::FolderItem || nil;
        call.pointer = value.handle;
        break;
      // A parameter of another type leaves fits false, so the check below refuses whatever value
      // was given.
      default: break;
    }
    if (!fits) {
      Fail(which + " " + Article(TypeName(parameter.type)) + ", not " + Article(KindName(value.kind)));
    }
    return call;
  }

  // PlatformExceptionTry hands its function a single pointer, so this carries everything
  // CallFunction needs and brings ok and error back.
  struct CallContext {
    void* function;
    const CallSignature* signature;
    const std::vector<CallValue>* values;
    CallValue* result;
    bool ok;
    std::string error;
  };

  static void CallBody(void* context) {
    auto* c = static_cast<CallContext*>(context);
    c->ok = CallFunction(c->function, *c->signature, *c->values, c->result, &c->error);
  }

  // The host's top frame: an object raised through it would take a real host down.
  void call(const HostEntry& entry, const HostCallable& callable, const std::vector<CallValue>& values,
            CallValue* result) {
    CallContext context{callable.function, &callable.signature, &values, result, false, ""};
    // Names the method for CrashWithoutFrame while plugin code runs. The pointer leads into the
    // entry's name, which lives in the method table, and is cleared after the call.
    gMethodInCall = entry.name.c_str();
    gCrashOut = out_;
    NSObjectRef raised = PlatformExceptionTry(&Interpreter::CallBody, &context);
    gMethodInCall = nullptr;
    // Tested before ok: when an exception cuts the call short, ok is still false and error still
    // empty, and the crash would be reported as a script error without a reason.
    if (raised != nullptr) throw ScriptCrash{CrashText(raised, entry.name.c_str())};
    if (!context.ok) Fail(entry.name + ": " + context.error);
  }

  Value resultValue(ValueType type, const CallValue& result) {
    Value value;
    switch (type) {
      // The kind stays Nothing, which format refuses to print; as a statement, the call is fine.
      case ValueType::None: break;
      case ValueType::Boolean:
        value.kind = Value::Kind::Boolean;
        value.boolean = result.boolean != 0;
        break;
      case ValueType::Integer:
        value.kind = Value::Kind::Integer;
        value.integer = result.integer;
        break;
      case ValueType::Double:
        value.kind = Value::Kind::Double;
        value.real = result.real;
        break;
      case ValueType::Single:
        value.kind = Value::Kind::Single;
        value.single = result.single;
        break;
      case ValueType::String:
      case ValueType::FolderItem:
      case ValueType::Window:
        value = objectValue(result.pointer);
        break;
    }
    return value;
  }

  // Objects the plugin answers belong to the script from here on.
  Value objectValue(void* handle) {
    Value value;
    value.handle = handle;
    HostObject* object = host_.objects().find(handle);
    // Null is tested before the outcome of the lookup, so that it counts as Nil and not as an
    // unknown object.
    if (handle == nullptr) {
      value.kind = Value::Kind::Nil;
    } else if (object == nullptr) {
      Fail("the plugin answered an object the host does not know");
    } else if (object->kind == HostObject::Kind::FolderItem) {
      value.kind = Value::Kind::FolderItem;
      // Noted once for each answer, so an object answered twice is unlocked twice in the
      // destructor.
      owned_.push_back(handle);
    } else if (object->kind == HostObject::Kind::String) {
      value.kind = Value::Kind::String;
      // The text is copied, so the value stays usable whatever happens to the string object.
      value.text = static_cast<HostString*>(object)->text;
      owned_.push_back(handle);
    } else {
      // Windows are not added to owned_; the destructor gives back those the script made through
      // windows_.
      value.kind = Value::Kind::Window;
    }
    return value;
  }

  std::string format(const Value& value, const Expr& expr) {
    switch (value.kind) {
      case Value::Kind::Nothing:
        Fail((expr.kind == Expr::Kind::Member ? expr.member : expr.name) + " gives no value to print");
      case Value::Kind::Nil: return "Nil";
      case Value::Kind::Boolean: return value.boolean ? "True" : "False";
      case Value::Kind::Integer: return std::to_string(value.integer);
      case Value::Kind::Double: return Shortest(value.real);
      case Value::Kind::Single: return Shortest(value.single);
      case Value::Kind::String: return value.text;
      case Value::Kind::FolderItem: {
        // The object may have been given back since the handle was taken, so the handle is
        // followed only if the table still knows it.
        HostObject* object = host_.objects().find(value.handle);
        return object != nullptr ? static_cast<HostFolderItem*>(object)->path
                                 : "(a folder item given back)";
      }
      case Value::Kind::Window: {
        HostObject* object = host_.objects().find(value.handle);
        return object != nullptr ? static_cast<HostWindow*>(object)->name : "(a window given back)";
      }
    }
    return "";
  }

 public:
  // Public because ScriptRunner::CrashText passes it on. The foreign case comes first, as such an
  // object is no NSException and is not asked for a name and a reason.
  static std::string CrashText(NSObjectRef raised, const char* method) {
    if (platform_control::isForeignObject(raised)) {
      return std::string("crash: uncaught foreign exception in ") + method;
    }
    return "crash: uncaught exception " + platform_control::exceptionName(raised) + ": " +
           platform_control::exceptionReason(raised) + " in " + method;
  }

 private:
  Host& host_;
  const MethodTable& methods_;
  FILE* out_;
  FILE* err_;
  std::string base_;
  // All three maps are keyed by the lower-case name; a window or folder object keeps what it was
  // made with.
  std::map<std::string, ScriptWindow> windows_;
  std::map<std::string, HostFolderItem*> folders_;
  std::map<std::string, int32_t> variables_;  // made by byref arguments
  std::vector<void*> owned_;
  bool companionChanged_ = false;
};

namespace {

// Takes an object that was raised outside the frame set up in call. _exit runs no destructors and
// does not flush stdio, so both streams are flushed by hand. With no method in call, the message
// names the host.
void CrashWithoutFrame(NSObjectRef raised) {
  FILE* out = gCrashOut != nullptr ? gCrashOut : stdout;
  std::string text = ScriptRunner::CrashText(raised, gMethodInCall != nullptr ? gMethodInCall : "the host");
  std::fprintf(out, "%s\n", text.c_str());
  std::fflush(out);
  std::fflush(stderr);
  _exit(3);
}

}  // namespace

// out serves until the first call into the plugin, which replaces it with the interpreter's own
// output.
void InstallCrashHandler(FILE* out) {
  gCrashOut = out;
  platform_control::setUncaughtHandler(CrashWithoutFrame);
}

std::string ScriptRunner::CrashText(NSObjectRef raised, const char* method) {
  return Interpreter::CrashText(raised, method);
}

ScriptRunner::ScriptRunner(Host& host, FILE* out, FILE* err, std::string baseDirectory) {
  std::vector<std::string> warnings;
  // Filled before the interpreter is made, which keeps a reference to it. Problems in the
  // registration are only warned about, so the remaining names can still be used.
  methods_ = MethodTable::FromRegistration(host.registration(), &warnings);
  for (const std::string& warning : warnings) std::fprintf(err, "hostsim: warning: %s\n", warning.c_str());
  interpreter_ = std::make_unique<Interpreter>(host, methods_, out, err, std::move(baseDirectory));
}

// Defined here because Interpreter is a complete type at this point, as deleting it through the
// owning pointer requires.
ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::run(const std::string& script, const LineHook& hook) {
  return interpreter_->run(script, hook);
}

}  // namespace hostsim
