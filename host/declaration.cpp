// The reader of host-language declarations: a small tokenizer and a descent over
// "Name(params) as type".
#include "host/declaration.h"

#include <cctype>
#include <set>

#include "host/excerpt.h"
#include "host/host_internal.h"

namespace hostsim {

// Turns the text of one host-language declaration into a Declaration, or into a one-line message
// saying why it can't be read. ParseDeclaration clears the result and runs a Reader, which pulls
// words and punctuation from Tokens strictly left to right and fills the Declaration as it goes.
// Reader's methods report failure as a non-empty string, and each caller passes it up, some adding
// context such as the parameter number. Keywords, type names and duplicate parameter names are
// compared through Lower, while stored names keep their original spelling.
std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

namespace {

struct TypeEntry {
  const char* name;
  ValueType type;
};

// Serves both directions: type() looks words up here, and TypeName returns these spellings.
// ValueType::None has no entry, so no declaration can name it and TypeName falls through to
// "none".
const TypeEntry kTypes[] = {
    {"Boolean", ValueType::Boolean}, {"integer", ValueType::Integer},
    {"double", ValueType::Double},   {"single", ValueType::Single},
    {"string", ValueType::String},   {"folderitem", ValueType::FolderItem},
    {"window", ValueType::Window},
};

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Words and the punctuation "(", ")" and ","; an empty token at the end.
class Tokens {
 public:
  explicit Tokens(const std::string& text) : text_(text) {}

  // The next token without taking it; "" at the end, "?" for a character that
  // starts no token (bad() then tells which).
  std::string peek() {
    size_t save = position_;
    std::string token = next();
    // Only the position is rewound; bad_ keeps what next() set, so bad() is also valid after a
    // peek that gave "?".
    position_ = save;
    return token;
  }
  std::string next() {
    while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) {
      ++position_;
    }
    if (position_ >= text_.size()) return "";
    char c = text_[position_];
    if (c == '(' || c == ')' || c == ',') {
      ++position_;
      return std::string(1, c);
    }
    if (!IsWordStart(c)) {
      // The position stays on the offending character, so further calls give "?" again rather than
      // skipping it. A digit ends up here when it starts a token, but not inside one: "a1" is one
      // word, "1a" is not.
      bad_ = c;
      return "?";
    }
    size_t start = position_;
    while (position_ < text_.size() && IsWordChar(text_[position_])) ++position_;
    return text_.substr(start, position_ - start);
  }
  char bad() const { return bad_; }

 private:
  // Held by reference, so the text must outlive the tokenizer.
  const std::string& text_;
  size_t position_ = 0;
  char bad_ = 0;
};

class Reader {
 public:
  Reader(const std::string& text, Declaration* declaration)
      : tokens_(text), declaration_(declaration) {}

  // "" when the declaration was read, otherwise why not.
  std::string read() {
    std::string name = tokens_.next();
    // The name is stored only after this test, so an empty declaration_->name tells
    // ParseDeclaration that not even a name was read.
    if (!IsWordStart(name.empty() ? ' ' : name[0])) return "no method name";
    declaration_->name = name;
    if (tokens_.peek() == "(") {
      tokens_.next();
      declaration_->hasParameterList = true;
      std::string problem = parameterList();
      if (!problem.empty()) return problem;
    }
    std::string token = tokens_.next();
    if (Lower(token) == "as") {
      std::string problem = type(&declaration_->result);
      if (!problem.empty()) return "result: " + problem;
      token = tokens_.next();
    }
    if (!token.empty()) return unexpected(token, "the end of the declaration");
    if (declaration_->isSetter() && declaration_->result != ValueType::None) {
      return "a setter (assigns) has no result";
    }
    return "";
  }

 private:
  std::string unexpected(const std::string& token, const char* wanted) {
    if (token.empty()) return std::string("the declaration ends where ") + wanted + " should be";
    std::string shown = token == "?" ? std::string(1, tokens_.bad()) : token;
    return Excerpt(shown) + " where " + wanted + " should be";
  }

  std::string type(ValueType* type) {
    std::string token = tokens_.next();
    if (token.empty() || token == "?" || !IsWordStart(token[0])) return unexpected(token, "a type");
    for (const TypeEntry& entry : kTypes) {
      // Both sides are lowered because the table itself holds mixed case, as in "Boolean".
      if (Lower(token) == Lower(entry.name)) {
        *type = entry.type;
        return "";
      }
    }
    return "unknown type " + Excerpt(token);
  }

  std::string parameterList() {
    // Only an immediately closed list may be empty. After a comma a parameter is required, so "(a
    // as integer,)" fails as parameter 2.
    if (tokens_.peek() == ")") {
      tokens_.next();
      return "";
    }
    for (;;) {
      std::string problem = parameter();
      // A parameter is appended only once it has been read in full, so size() + 1 is the number of
      // the one that failed.
      if (!problem.empty())
        return "parameter " + std::to_string(declaration_->parameters.size() + 1) + ": " + problem;
      std::string token = tokens_.next();
      if (token == ")") return checkParameters();
      if (token != ",") return unexpected(token, "',' or ')'");
    }
  }

  std::string parameter() {
    DeclaredParameter parameter;
    std::string token = tokens_.next();
    std::string keyword = Lower(token);
    if (keyword == "byref") parameter.byRef = true;
    if (keyword == "extends") parameter.extends = true;
    if (keyword == "assigns") parameter.assigns = true;
    // At most one keyword is taken. In "byref extends x as integer", "extends" becomes the name
    // and "x" then fails where 'as' is expected. "byval" is accepted but sets no flag.
    if (keyword == "byref" || keyword == "byval" || keyword == "extends" || keyword == "assigns") {
      token = tokens_.next();
    }
    if (token.empty() || token == "?" || !IsWordStart(token[0]) || Lower(token) == "as") {
      return unexpected(token, "a parameter name");
    }
    parameter.name = token;
    token = tokens_.next();
    if (Lower(token) != "as") return unexpected(token, "'as'");
    std::string problem = type(&parameter.type);
    if (!problem.empty()) return problem;
    if (parameter.byRef && parameter.type != ValueType::Integer) {
      return std::string("byref ") + TypeName(parameter.type) + " is not a type of this host";
    }
    if (parameter.extends && parameter.type != ValueType::Window) {
      return std::string("only a window can be extended, not ") + TypeName(parameter.type);
    }
    if (parameter.type == ValueType::Window && !parameter.extends) {
      return "a window is passed only as the extended object";
    }
    declaration_->parameters.push_back(parameter);
    return "";
  }

  // Runs after the closing parenthesis, since whether an "assigns" parameter is last depends on
  // the final count.
  std::string checkParameters() {
    const std::vector<DeclaredParameter>& parameters = declaration_->parameters;
    std::set<std::string> names;
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (parameters[i].extends && i != 0)
        return "'extends' is allowed on the first parameter only";
      if (parameters[i].assigns && i + 1 != parameters.size()) {
        return "'assigns' is allowed on the last parameter only";
      }
      // "a as integer, A as string" is rejected, because both names lower to "a".
      if (!names.insert(Lower(parameters[i].name)).second) {
        return "parameter name " + Excerpt(parameters[i].name) + " is used twice";
      }
    }
    return "";
  }

  Tokens tokens_;
  Declaration* declaration_;
};

}  // namespace

const char* TypeName(ValueType type) {
  for (const TypeEntry& entry : kTypes) {
    if (entry.type == type) return entry.name;
  }
  return "none";
}

// On failure the declaration keeps whatever was read before the problem: "Foo(a as integer, b as
// color)" leaves the name Foo and one parameter. The error pointer may be null when no message is
// wanted.
bool ParseDeclaration(const std::string& text, Declaration* declaration, std::string* error) {
  *declaration = Declaration{};
  Reader reader(text, declaration);
  std::string problem = reader.read();
  if (problem.empty()) return true;
  if (error != nullptr) {
    *error =
        declaration->name.empty()
            ? "cannot read the declaration " + Excerpt(text, '"') + ": " + problem
            : "cannot read the declaration of " + Excerpt(declaration->name, '\0') + ": " + problem;
  }
  return false;
}

}  // namespace hostsim
