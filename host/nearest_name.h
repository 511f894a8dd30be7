// The nearest of known names, for a word a script gave that is not one of them:
// what a message offers in its place.
#pragma once

#include <string>
#include <vector>

namespace hostsim {

// Edits (insertions, deletions, substitutions) from a to b, letters compared
// without case.
size_t EditDistance(const std::string& a, const std::string& b);

// "" when word is one of the names; else the name fewest edits away (the first of
// those as near; *edits, when given, their number), or "" when there are no names.
// A long word is compared by its first bytes: no name is nearly as long, and a
// long word would cost its length times each name's.
std::string NearestName(const std::string& word, const std::vector<std::string>& names,
                        size_t* edits = nullptr);

// What a message about an unknown word adds: " (the nearest known is 'NAME')"; ""
// when no name is within half the word's length of edits (two for a short word),
// where a name so far from it would mislead.
std::string NearestKnown(const std::string& word, const std::vector<std::string>& names);

}  // namespace hostsim
