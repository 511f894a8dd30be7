// Outside text quoted in a message (script input, option values, arguments,
// paths, declarations, what a plugin hands over), made one short line of valid
// text whatever the user or the plugin gave (a number of a million digits, a line
// of a megabyte, a line end, an escape sequence, bytes that are no UTF-8).
#pragma once

#include <cstddef>
#include <string>

namespace hostsim {

// The longest input a message quotes whole, in bytes; a longer one is cut to its
// first kExcerptKept bytes (never inside a UTF-8 sequence), an ellipsis and its
// full length.
constexpr size_t kExcerptWhole = 60;
constexpr size_t kExcerptKept = 40;
// The same for a path, which a message gives whole as long as it reads.
constexpr size_t kPathWhole = 240;
constexpr size_t kPathKept = 160;

// text with each control character (line ends included: \n, \r, \t, else \xNN) and
// each byte that is not part of a UTF-8 sequence (\xNN) written as an escape.
std::string Escaped(const std::string& text);

// text for a message: escaped, between quote marks ('\0': none), whole when it is
// at most whole bytes long, else 'first kept bytes...' (N bytes).
std::string Excerpt(const std::string& text, char quote = '\'', size_t whole = kExcerptWhole,
                    size_t kept = kExcerptKept);

// A path for a message, without quote marks: Excerpt with the path's lengths.
inline std::string PathText(const std::string& path) {
  return Excerpt(path, '\0', kPathWhole, kPathKept);
}

}  // namespace hostsim
