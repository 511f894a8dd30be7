// hostsim run --transcript: which comment lines go with a statement, and where
// the empty lines between sections fall.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/transcript.h"

namespace {

// Feeds a whole script to a Transcript line by line and returns what it wrote. Newlines are
// stripped, and a last line without one still counts. For "print 1\n" the newline is at 7, start
// becomes 8, which is the size, so no extra empty line is passed.
std::string Echoed(const std::string& script) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  {
    hostsim::Transcript transcript(out);
    size_t start = 0;
    while (start < script.size()) {
      size_t end = script.find('\n', start);
      if (end == std::string::npos) end = script.size();
      transcript.line(script.substr(start, end - start));
      start = end + 1;
    }
  }
  // Close before reading: open_memstream brings buffer and size up to date only on a flush or
  // close. The buffer is then the caller's, so it is copied and freed.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

struct Case {
  const char* name;
  const char* script;
  const char* transcript;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ": script " << testing::PrintToString(c.script) << ", transcript "
      << testing::PrintToString(c.transcript);
}

// In EachLaterCommentStartsASection the script has no empty line; the one expected before "# next"
// is the transcript's own.
const Case kCases[] = {
    {"StatementAlone", "print 1\n", "> print 1\n"},
    {"CommentRightAboveGoesWithIt", "# one\n# two\nprint 1\n", "# one\n# two\n> print 1\n"},
    {"HeaderEndedByABlankLineIsNotEchoed", "# header\n\nprint 1\n", "> print 1\n"},
    {"EachLaterCommentStartsASection", "print 1\n# next\nprint 2\nprint 3\n",
     "> print 1\n\n# next\n> print 2\n> print 3\n"},
    {"IndentedAndCarriageReturnTrimmed", "  # c\r\n\tprint 1 \r\n", "# c\n> print 1\n"},
    {"TrailingCommentIsDropped", "print 1\n# at the end\n", "> print 1\n"},
};

class TranscriptTest : public testing::TestWithParam<Case> {};

TEST_P(TranscriptTest, EchoesStatementsWithTheirComments) {
  EXPECT_EQ(Echoed(GetParam().script), GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(Lines, TranscriptTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
