// hostsim run --transcript: each statement of the script, and the comment right
// above it where there is one, echoed before what the statement prints.
//
//   # Style-mask attributes are Boolean properties, one bit each.
//   > print main.IsResizableQVR, main.HasCloseBoxQVR
//   True True
//
// A comment block belongs to the statement that follows it with no blank line
// between; a block that a blank line ends (a file's header) is not echoed. Each
// block starts after an empty line, so that the transcript reads in sections.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace hostsim {

class Transcript {
 public:
  explicit Transcript(FILE* out) : out_(out) {}
  // One line of the script, before it runs.
  void line(const std::string& text);

 private:
  FILE* out_;
  std::vector<std::string> comment_;
  bool wrote_ = false;
};

}  // namespace hostsim
