// Input quoted in a message, cut to a readable length: a message stays one short
// line whatever the user gave (a number of a million digits, a line of a
// megabyte).
#pragma once

#include <string>

namespace hostsim {

// The longest input a message quotes whole, in bytes; a longer one is cut to its
// first kExcerptKept bytes (never inside a UTF-8 sequence), an ellipsis and its
// full length.
constexpr size_t kExcerptWhole = 60;
constexpr size_t kExcerptKept = 40;

// text between quote marks: 'text', or 'first bytes...' (N bytes).
inline std::string Excerpt(const std::string& text, char quote = '\'') {
  if (text.size() <= kExcerptWhole) return quote + text + quote;
  size_t cut = kExcerptKept;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return quote + text.substr(0, cut) + "..." + quote + " (" + std::to_string(text.size()) +
         " bytes)";
}

}  // namespace hostsim
