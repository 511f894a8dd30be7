// The lexer of host scripts: words, numbers (decimal, with a fraction or an
// exponent, or &h hex), strings in double quotes and the punctuation . , ( ) =.
#include "host/script_lexer.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "host/excerpt.h"
#include "host/script_error.h"

namespace hostsim::script {

std::string Shown(const Token& token) {
  switch (token.kind) {
    case Token::Kind::End:
      return "the end of the line";
    case Token::Kind::String:
      return Excerpt(token.text, '"');
    default:
      return Excerpt(token.text);
  }
}

// Decides the blank before each token from that token and the one before it. The tokens of f(1,2)
// give "f(1, 2)": the 2 follows a ',', which joins nothing after it. An '=' gets a blank on both
// sides.
std::string Written(const std::vector<Token>& tokens) {
  std::string text;
  const Token* before = nullptr;
  for (const Token& token : tokens) {
    bool punct = token.kind == Token::Kind::Punct;
    bool joined =
        before == nullptr || (punct && token.text != "=") ||
        (before->kind == Token::Kind::Punct && (before->text == "." || before->text == "("));
    if (!joined) text += ' ';
    if (token.kind == Token::Kind::String) {
      text += '"';
      // Doubles each quote inside the string, the reverse of what Lexer::string does.
      for (char c : token.text) text += c == '"' ? std::string("\"\"") : std::string(1, c);
      text += '"';
    } else {
      text += token.text;
    }
    before = &token;
  }
  return text;
}

namespace {

// The casts here and below are needed because the <cctype> functions are undefined for a negative
// char, which bytes above 0x7F can be.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A ':' may continue a word but not start one, so a selector such as setFrame:display: is one
// token.
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Holds a reference to the line and a position that only moves forward. next() picks the kind of
// token from its first character or two, and the method for that kind moves the position past it.
class Lexer {
 public:
  explicit Lexer(const std::string& line) : line_(line) {}

  std::vector<Token> tokens() {
    std::vector<Token> tokens;
    tokens.reserve(16);  // a statement's usual length: one allocation
    for (;;) {
      tokens.push_back(next());
      if (tokens.back().kind == Token::Kind::End) return tokens;
    }
  }

 private:
  // Answers '\0' past the end, so the look-ahead needs no bounds checks.
  char at(size_t i) const { return i < line_.size() ? line_[i] : '\0'; }

  Token next() {
    while (std::isspace(static_cast<unsigned char>(at(p_)))) ++p_;
    char c = at(p_);
    // Outside a string, a NUL byte in the line ends it just as a '#' does.
    if (c == '\0' || c == '#') return Token{};
    if (c == '"') return string();
    // A '-' is accepted only right before a digit, as the sign of a number.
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
    if (std::isprint(static_cast<unsigned char>(c)) == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(c));
      Fail(std::string("unexpected byte ") + byte);
    }
    Fail(std::string("unexpected character '") + c + "'");
  }

  Token string() {
    Token token{Token::Kind::String, ""};
    for (++p_;; ++p_) {
      char c = at(p_);
      // The position tells the end of the line from a NUL byte inside the string, which is kept as
      // content.
      if (c == '\0' && p_ >= line_.size()) Fail("a string is not closed");
      if (c == '"') {
        // In "a""b" the first inner quote is followed by another, so the content is a"b; a quote
        // followed by anything else closes the string.
        if (at(p_ + 1) != '"') break;
        ++p_;  // "" stands for one quote
      }
      token.text += c;
    }
    ++p_;
    return token;
  }

  Token number() {
    size_t start = p_;
    if (at(p_) == '-') ++p_;
    while (IsDigit(at(p_))) ++p_;
    bool decimal = false;
    // The '.' belongs to the number only if a digit follows; otherwise it is left as punctuation.
    if (at(p_) == '.' && IsDigit(at(p_ + 1))) {
      decimal = true;
      ++p_;
      while (IsDigit(at(p_))) ++p_;
    }
    // Checked before anything is consumed. The two characters skipped are the 'e' and its sign or
    // first digit: in 1e-5 the loop then reads the 5, in 1e5 it has nothing left to read.
    if ((at(p_) == 'e' || at(p_) == 'E') &&
        (IsDigit(at(p_ + 1)) ||
         ((at(p_ + 1) == '-' || at(p_ + 1) == '+') && IsDigit(at(p_ + 2))))) {
      decimal = true;
      p_ += 2;
      while (IsDigit(at(p_))) ++p_;
    }
    if (IsWordChar(at(p_))) {
      // Digits and then letters: a name that starts with a digit, as likely as a
      // number mistyped.
      bool name = !decimal && at(start) != '-';
      // Reads on to the end of the word, so that the message shows 2nd and not just 2.
      size_t end = p_;
      while (IsWordChar(at(end))) ++end;
      Fail(Excerpt(line_.substr(start, end - start)) + " is not a number" +
           (name ? "; a window or other name starts with a letter or '_'" : ""));
    }
    Token token{decimal ? Token::Kind::Decimal : Token::Kind::Integer,
                line_.substr(start, p_ - start)};
    const char* first = line_.data() + start;
    const char* last = line_.data() + p_;
    auto result = decimal ? std::from_chars(first, last, token.decimal)
                          : std::from_chars(first, last, token.integer);
    // For example 9223372036854775808, one more than an int64_t holds.
    if (result.ec != std::errc()) Fail("the number " + Excerpt(token.text) + " is out of range");
    return token;
  }

  // &h followed by one to eight hex digits: a 32-bit word, as a signed integer.
  Token hex() {
    size_t start = p_;
    p_ += 2;
    size_t digits = p_;
    while (std::isxdigit(static_cast<unsigned char>(at(p_)))) ++p_;
    std::string text = line_.substr(start, p_ - start);
    // Refuses no digits, more than eight, and digits that run on into other word characters.
    if (p_ == digits || p_ - digits > 8 || IsWordChar(at(p_))) {
      Fail(Excerpt(text) + " is not a hex number of one to eight digits");
    }
    uint32_t word = 0;
    // Cannot overflow: at most eight hex digits are left, which fit 32 bits.
    std::from_chars(line_.data() + digits, line_.data() + p_, word, 16);
    Token token{Token::Kind::Integer, text};
    // &h7FFFFFFF gives 2147483647 and &hFFFFFFFF gives -1.
    token.integer = static_cast<int32_t>(word);
    return token;
  }

  const std::string& line_;
  size_t p_ = 0;
};

}  // namespace

// The lexer refers to line only during this call; the tokens carry their own copies of the text.
std::vector<Token> Tokenize(const std::string& line) { return Lexer(line).tokens(); }

}  // namespace hostsim::script
