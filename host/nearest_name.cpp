/*
 * Suggests a replacement for an unknown word: NearestKnown gets the closest name from NearestName,
 * which scores candidates with EditDistance, and drops one too far off to help.
 */
#include "host/nearest_name.h"

#include <algorithm>
#include <cctype>

#include "host/excerpt.h"

namespace hostsim {

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // One row is overwritten in place, so diagonal keeps the previous row's value at j - 1.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                  std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The exact check minds case but the distance does not: "Print" against "print" is not found, yet
// is 0 edits away.
std::string NearestName(const std::string& word, const std::vector<std::string>& names,
                        size_t* edits) {
  // A known word costs a comparison per name, not an edit distance.
  if (std::find(names.begin(), names.end(), word) != names.end()) return "";
  std::string nearest;
  size_t best = 0;
  for (const std::string& name : names) {
    size_t distance = EditDistance(word.substr(0, 2 * kExcerptWhole), name);
    // The starting best of 0 is no real distance; the empty test lets the first name in.
    if (nearest.empty() || distance < best) {
      nearest = name;
      best = distance;
    }
  }
  if (edits != nullptr) *edits = best;
  return nearest;
}

std::string NearestKnown(const std::string& word, const std::vector<std::string>& names) {
  size_t edits = 0;
  std::string nearest = NearestName(word, names, &edits);
  // Only the part of a long word that NearestName compares counts towards the limit.
  size_t compared = std::min(word.size(), 2 * kExcerptWhole);
  // A 3-byte word allows 2 edits, a 10-byte one 5.
  if (nearest.empty() || edits > std::max<size_t>(2, compared / 2)) return "";
  return " (the nearest known is " + Excerpt(nearest) + ")";
}

}  // namespace hostsim
