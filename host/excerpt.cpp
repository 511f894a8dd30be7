// Outside text in a message (see excerpt.h).
#include "host/excerpt.h"

#include <cstdio>

namespace hostsim {

namespace {

// The length of the UTF-8 sequence at text[at] (2 to 4 bytes, no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 where none starts.
size_t SequenceAt(const std::string& text, size_t at) {
  auto byte = [&](size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  unsigned lead = byte(0);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return 0;
  unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string Hex(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", c);
  return text;
}

}  // namespace

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += text[i++];
    } else if (size_t length = c >= 0x80 ? SequenceAt(text, i) : 0; length != 0) {
      // U+0080 to U+009F, the second set of control characters, are escaped too.
      bool control = c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
      for (size_t k = 0; k < length; ++k)
        out += control ? Hex(static_cast<unsigned char>(text[i + k])) : std::string(1, text[i + k]);
      i += length;
    } else {
      out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : Hex(c);
      ++i;
    }
  }
  return out;
}

std::string Excerpt(const std::string& text, char quote, size_t whole, size_t kept) {
  const std::string marks = quote != '\0' ? std::string(1, quote) : "";
  if (text.size() <= whole) return marks + Escaped(text) + marks;
  size_t cut = kept;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return marks + Escaped(text.substr(0, cut)) + "..." + marks + " (" + std::to_string(text.size()) +
         " bytes)";
}

}  // namespace hostsim
