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

// A token as an error message names it: 'word', "string" or the end of the line.
std::string Shown(const Token& token);

}  // namespace hostsim::script
