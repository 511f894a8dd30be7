// The transcript of hostsim run (see transcript.h).
#include "host/transcript.h"

namespace hostsim {

namespace {

// The line without its leading and trailing blanks.
std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

void Transcript::line(const std::string& text) {
  std::string statement = Trimmed(text);
  if (statement.empty()) {
    comment_.clear();
    return;
  }
  if (statement[0] == '#') {
    comment_.push_back(statement);
    return;
  }
  if (!comment_.empty()) {
    if (wrote_) std::fputc('\n', out_);
    for (const std::string& comment : comment_) std::fprintf(out_, "%s\n", comment.c_str());
    comment_.clear();
  }
  std::fprintf(out_, "> %s\n", statement.c_str());
  std::fflush(out_);
  wrote_ = true;
}

}  // namespace hostsim
