// The one UTF-8/UTF-16 conversion of the platform side, which the host's folder
// items use too: well-formed text in both directions, and what malformed input
// becomes (U+FFFD for each byte of a sequence that is cut short or not valid).
#include <gtest/gtest.h>

#include <string>

#include "platform/control.h"

namespace {

// Both texts are string objects, not pointers, so that a case can hold a NUL in the middle.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string units;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name << ": " << testing::PrintToString(c.utf8) << " -> "
      << testing::PrintToString(c.units);
}

// Some literals are split because a hex escape takes every hex digit after it: "\x80b" would be
// one escape. The pair for U+1F600 comes from 0x1F600 - 0x10000 = 0xF600: the upper ten bits,
// 0x3D, give D83D, and the lower ten, 0x200, give DE00. A cut sequence costs one U+FFFD per byte,
// so E2 82 before "A" gives two and the "A" is kept.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "file.txt", u"file.txt"},
    {"two_bytes", "caf\xC3\xA9", u"caf\u00E9"},
    {"three_bytes", "\xE2\x82\xAC", u"\u20AC"},
    {"four_bytes_become_a_pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"empty", "", u""},
    {"stray_continuation",
     "a\x80"
     "b",
     u"a\uFFFDb"},
    {"cut_sequence_before_ascii",
     "\xE2\x82"
     "A",
     u"\uFFFD\uFFFDA"},
    {"cut_sequence_at_end", "x\xF0\x9F\x98", u"x\uFFFD\uFFFD\uFFFD"},
    {"overlong", "\xC0\x80", u"\uFFFD\uFFFD"},
    {"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"beyond_the_last_code_point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"five_byte_lead",
     "\xF8"
     "a",
     u"\uFFFDa"},
    {"never_valid_byte", "\xFF", u"\uFFFD"},
    {"nul_kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"cut_sequence_before_a_whole_one", "\xE2\x82\xE2\x82\xAC", u"\uFFFD\uFFFD\u20AC"},
    {"two_cut_sequences", "\xF0\x9F\xE2\x82", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"lone_lead_at_end", "ok\xF0", u"ok\uFFFD"},
    {"last_before_the_surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"last_code_point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
};

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, GivesTheCodeUnits) {
  EXPECT_EQ(platform_control::utf16(GetParam().utf8), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToUtf16, testing::ValuesIn(kUtf8Cases),
                         [](const testing::TestParamInfo<Utf8Case>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and hold only letters, digits and underscores.
                           return info.param.name;
                         });

struct Utf16Case {
  const char* name;
  std::u16string units;
  std::string utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
  *os << c.name << ": " << testing::PrintToString(c.units) << " -> "
      << testing::PrintToString(c.utf8);
}

// Each surrogate without its partner becomes one U+FFFD, which is EF BF BD in UTF-8; a reversed
// pair is two such units and so gives six bytes. The literal before u"A" is split because A is a
// hex digit. The NUL cases pass a length of 3, without which the text would end after "a".
const Utf16Case kUtf16Cases[] = {
    {"bmp", u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
    {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"nul_kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    {"lone_high_before_ascii",
     u"\xD83D"
     u"A",
     "\xEF\xBF\xBD"
     "A"},
    {"lone_high_at_end", u"x\xD83D", "x\xEF\xBF\xBD"},
    {"lone_low", u"\xDE00", "\xEF\xBF\xBD"},
    {"reversed_pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
};

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, GivesTheBytes) {
  EXPECT_EQ(platform_control::utf8(GetParam().units), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16ToUtf8, testing::ValuesIn(kUtf16Cases),
                         [](const testing::TestParamInfo<Utf16Case>& info) {
                           return info.param.name;
                         });

}  // namespace
