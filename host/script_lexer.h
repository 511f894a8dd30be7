// Host scripts, first stage: one line of text to its tokens. The words, numbers
// and strings a token can be are described in
// docs/script-language.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim::script {

struct Token {
  enum class Kind { End, Word, Integer, Decimal, String, Punct };
  Kind kind = Kind::End;
  std::string text;  // the word, the punctuation, the number as written or the string's content
  int64_t integer = 0;
  double decimal = 0;
};

// The tokens of a line, the last one End; a '#' ends the line. A character that
// starts no token, a string not closed or a malformed number is a ScriptError.
std::vector<Token> Tokenize(const std::string& line);

// The byte-order mark some editors begin a UTF-8 file with; a script may start with it.
inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Where the line that starts at start ends in text, and where the next one starts
// (*next, past text's end after the last line): LF, CR and CRLF end a line.
inline size_t LineEnd(const std::string& text, size_t start, size_t* next) {
  size_t end = text.find_first_of("\r\n", start);
  if (end == std::string::npos) {
    *next = text.size() + 1;
    return text.size();
  }
  *next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  return end;
}

// A token as an error message names it: 'word', "string" or the end of the line.
std::string Shown(const Token& token);

// Tokens as a script writes them: strings in quotes, a blank between two tokens
// but none around '.', after '(' or before ')' and ','.
std::string Written(const std::vector<Token>& tokens);

}  // namespace hostsim::script
