// hostsim run with scripts that a parser or an interpreter gets wrong easily: calls
// nested far deeper than any program writes them, raises that never fire or can
// never fire, the bytes and line ends editors write, and input too long to quote
// whole. Each
// case ends by itself with its status; what it prints on standard error begins
// with "hostsim", names the script file and says why, in lines short enough to
// read. Host objects a script leaves alive are a warning, which none of these may
// give.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  std::string err;
  int status = -1;  // -1: ended by a signal
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `hostsim run` on the script, written to a file of its own.
Outcome RunScript(const std::string& script, std::string* scriptPath) {
  std::string dir = testing::TempDir() + std::to_string(getpid()) + "_";
  *scriptPath = dir + "bad_input.hs";
  std::string errPath = dir + "bad_input_err.txt";
  std::ofstream(*scriptPath, std::ios::binary) << script;
  std::string command = std::string(HOSTSIM_PATH) + " run --timeout 60 " + PLUGIN_PATH + " " +
                        *scriptPath + " >/dev/null 2>" + errPath;
  int raw = std::system(command.c_str());
  Outcome outcome{ReadFile(errPath), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  std::remove(scriptPath->c_str());
  std::remove(errPath.c_str());
  return outcome;
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// N calls, each the argument of the one before: F(F(...F(1)...)).
std::string Nested(const std::string& name, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += name + "(";
  text += "1";
  text.append(static_cast<size_t>(depth), ')');
  return text;
}

struct BadInputCase {
  const char* name;
  std::string script;
  int status;
  std::vector<std::string> words;   // in standard error, in this order; SCRIPT is the file
  std::vector<std::string> absent;  // not in standard error
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
  // The script's start only: some are a megabyte long.
  *os << c.name << ": script " << testing::PrintToString(c.script.substr(0, 80)) << ", exit "
      << c.status << ", words " << testing::PrintToString(c.words) << ", absent "
      << testing::PrintToString(c.absent);
}

const std::vector<BadInputCase>& Cases() {
  static const std::vector<BadInputCase> cases = {
      // Deep nesting is refused while the line is read, wherever the expression stands.
      {"DeepCallStatement",
       Nested("NoSuchQVR", 20000) + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "nest deeper than 64"},
       {}},
      {"DeepPrint",
       "print 1\nprint " + Nested("NoSuchQVR", 20000) + "\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "nest deeper than 64"},
       {}},
      {"DeepAssignedValue",
       "window w\nw.IsResizableQVR = " + Nested("w.NoSuchQVR", 20000) + "\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "nest deeper than 64"},
       {}},
      {"DeepWindowArgument",
       "window w\nw.SmoothResizeQVR(1, " + Nested("NoSuchQVR", 20000) + ")\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "nest deeper than 64"},
       {}},
      {"DeepButUnclosed",
       "print " + std::string(20000, '(') + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:"},
       {}},
      {"DeepUnclosedCalls",
       "print " + Nested("NoSuchQVR", 20000).substr(0, 20000 * 10) + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "nest deeper than 64"},
       {}},
      // 64 calls in a chain read, and the interpreter finds the unknown name.
      {"NestingAtTheLimit",
       Nested("NoSuchQVR", 64) + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "unknown method 'NoSuchQVR'"},
       {"nest"}},
      {"NestingOverTheLimit",
       Nested("NoSuchQVR", 65) + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "nest deeper than 64"},
       {}},

      // A raise that never fires is a warning that names its line; the status stays.
      {"RaiseOnWindowNeverSent",
       "window w\nraise setStyleMask: on w\nprint 1\n",
       0,
       {"hostsim: warning: ", "SCRIPT:2:", "raise setStyleMask: never fired"},
       {}},
      {"RaiseOnAnyReceiverNeverSent",
       "raise zoom:\n",
       0,
       {"hostsim: warning: ", "SCRIPT:1:", "raise zoom: never fired"},
       {}},
      // A raise that can never fire, its selector sent by nothing, is an error at
      // its line that names the nearest selector sent; nothing after it runs.
      {"RaiseOfASelectorNeverSent",
       "window w\nraise STYLEMASK on w\nprint w.IsResizableQVR\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "raise 'STYLEMASK'", "is ever sent",
        "the nearest sent is 'styleMask'"},
       {"never fired", "warning"}},
      {"RaiseOfAMisspeltSelector",
       "raise setStyleMsk:\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "raise 'setStyleMsk:'", "the nearest sent is 'setStyleMask:'"},
       {"never fired"}},

      // Scripts as editors save them: a byte-order mark before the first line, and
      // lines ended by CR, CRLF or a mix; the error's line number counts them so.
      {"ByteOrderMark",
       "\xEF\xBB\xBFprint 1\nfrobnicate 1\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "unknown statement 'frobnicate'"},
       {"unexpected", "SCRIPT:1:"}},
      {"CarriageReturnLineEnds",
       "window w\rprint w.IsResizableQVR\rfrobnicate 1\r",
       2,
       {"hostsim: ", "SCRIPT:3:", "unknown statement 'frobnicate'"},
       {"window option"}},
      {"CarriageReturnLineFeedLineEnds",
       "window w\r\nprint w.IsResizableQVR\r\n\r\nfrobnicate 1\r\n",
       2,
       {"hostsim: ", "SCRIPT:4:", "unknown statement 'frobnicate'"},
       {}},
      {"MixedLineEnds",
       "print 1\nprint 2\r\nprint 3\rfrobnicate 1\n",
       2,
       {"hostsim: ", "SCRIPT:4:", "unknown statement 'frobnicate'"},
       {}},
      // A byte that starts no token is named by its value, not written out raw.
      {"ByteOrderMarkInsideTheScript",
       "print 1\n\xEF\xBB\xBFprint 2\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "unexpected byte 0xEF"},
       {}},

      // Input too long to quote whole is cut, with an ellipsis and its full length.
      {"NumberOfAMillionDigits",
       "print 1" + std::string(1000000, '0') + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "'1000000000", "...' (1000001 bytes)", "out of range"},
       {}},
      {"LongUnknownStatement",
       std::string(100000, 'x') + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "unknown method 'xxxx", "...' (100000 bytes)"},
       {}},
      {"LongMalformedNumber",
       "print 1" + std::string(100000, '0') + "x\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "...' (100002 bytes) is not a number"},
       {}},
      {"LongUnknownWindow",
       "show " + std::string(5000, 'w') + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "unknown window 'www", "...' (5000 bytes)"},
       {}},
      {"RaiseThatFires",
       "window w\nraise styleMask on w\nprint w.IsResizableQVR\n",
       0,
       {},
       {"hostsim"}},
      // Of two alike, the first fires: the warning is for the second.
      {"SecondOfTwoNeverFires",
       "window w\nraise styleMask on w\nraise styleMask on w\nprint w.IsResizableQVR\n",
       0,
       {"hostsim: warning: ", "SCRIPT:3:", "raise styleMask never fired"},
       {"SCRIPT:2:"}},
      // Sends to another window do not fire it.
      {"RaiseOnOtherWindow",
       "window v\nwindow w\nraise styleMask on w\nprint v.IsResizableQVR\n",
       0,
       {"hostsim: warning: ", "SCRIPT:3:", "raise styleMask never fired"},
       {}},
      // Raises still armed are told apart by their window: the later one, on w,
      // fired; the earlier one, on v, did not.
      {"RaiseOnOtherWindowArmedFirst",
       "window v\nwindow w\nraise styleMask on v\nraise styleMask on w\nprint w.IsResizableQVR\n",
       0,
       {"hostsim: warning: ", "SCRIPT:3:", "raise styleMask never fired"},
       {"SCRIPT:4:"}},
      // A script that stops at an error still says which raise never fired.
      {"RaiseThenError",
       "raise styleMask\nfrobnicate 1\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "unknown statement",
        "hostsim: warning: ", "SCRIPT:1:", "never fired"},
       {}},

      // Errors that say what was meant and how to write it. A method called
      // without its parentheses is shown its call form.
      {"GlobalWithoutParentheses",
       "CollapseAllWindowsQVR True\n",
       2,
       {"SCRIPT:1: CollapseAllWindowsQVR is a method: call it with its arguments in "
        "parentheses: 'CollapseAllWindowsQVR(True)'\n"},
       {}},
      {"WindowMethodWithoutParentheses",
       "window w\nSmoothResizeQVR 1, \"a\"\"b\"\n",
       2,
       {"SCRIPT:2: SmoothResizeQVR is a window method: call it on a window, with its arguments "
        "in parentheses: 'WINDOW.SmoothResizeQVR(1, \"a\"\"b\")'\n"},
       {}},
      // What a name starts with, and what a statement takes after its words.
      {"WindowNameStartingWithADigit",
       "window 1w\n",
       2,
       {"SCRIPT:1: '1w' is not a number; a window or other name starts with a letter or '_'\n"},
       {}},
      {"OptionAfterNohandle",
       "window w nohandle frame 1 2 3 4\n",
       2,
       {"SCRIPT:1: nohandle stands alone: window NAME nohandle, with no option after it, not "
        "'frame'\n"},
       {}},
      {"LogTakesOnlyAll",
       "window w\nlog w everything\n",
       2,
       {"SCRIPT:2: log takes a window name and all or nothing after it: log WINDOW [all], not "
        "'everything'\n"},
       {}},
      {"ShowTakesOneWindow",
       "window w\nshow w all\n",
       2,
       {"SCRIPT:2: show takes one window name: show WINDOW, with nothing after it, not 'all'\n"},
       {}},
      {"TrailingCommaInPrint",
       "print 1,\n",
       2,
       {"SCRIPT:1: a value must follow each ',': print VALUE, VALUE...\n"},
       {}},
      // A name of another kind where a window is meant.
      {"ShowOfAFolderItem",
       "folder f \"/\"\nshow f\n",
       2,
       {"SCRIPT:2: 'f' is a folder item, not a window\n"},
       {}},
      {"ShowOfAVariable",
       "window w\nw.GetWindowBoundsQVR(x, y, ww, h)\nshow x\n",
       2,
       {"SCRIPT:3: 'x' is a variable, not a window\n"},
       {}},
      // An unknown name with a known one near it is offered it; one far from every
      // known name is offered none.
      {"UnknownPropertyNearAKnownOne",
       "window w\nprint w.IsResizable\n",
       2,
       {"SCRIPT:2: unknown method or property 'IsResizable' (the nearest known is "
        "'IsResizableQVR')\n"},
       {}},
      {"UnknownWindowNearAKnownOne",
       "window main\nshow mian\n",
       2,
       {"SCRIPT:2: unknown window 'mian' (the nearest known is 'main')\n"},
       {}},
      {"UnknownWindowOptionNearAKnownOne",
       "window w frme 1 2 3 4\n",
       2,
       {"SCRIPT:1: unknown window option 'frme' (the nearest known is 'frame')\n"},
       {}},
      {"UnknownStatementNearAKnownWord",
       "windw w\n",
       2,
       {"SCRIPT:1: unknown statement 'windw' (the nearest known is 'window')\n"},
       {}},
      {"UnknownGlobalFarFromEveryName",
       "print nothing\n",
       2,
       {"SCRIPT:1: unknown method, variable or folder 'nothing'\n"},
       {"nearest"}},
      // A name longer than the part of it compared is judged near by that part.
      {"LongUnknownPropertyFarFromEveryName",
       "window w\nprint w." + std::string(300, 'z') + "\n",
       2,
       {"SCRIPT:2: unknown method or property 'zzzz", "...' (300 bytes)\n"},
       {"nearest"}},
      // A window, folder or variable would hide a global of its name.
      {"WindowNamedLikeAGlobal",
       "window MenuBarHeightQVR\n",
       2,
       {"SCRIPT:1: MenuBarHeightQVR is a method of the plugin: a window needs a name of its "
        "own\n"},
       {}},
      {"FolderNamedLikeAGlobal",
       "folder menubarheightqvr \"/\"\n",
       2,
       {"SCRIPT:1: MenuBarHeightQVR is a method of the plugin: a folder needs a name of its "
        "own\n"},
       {}},
      {"VariableNamedLikeAGlobal",
       "window w\nw.GetWindowBoundsQVR(MenuBarHeightQVR, y, ww, h)\n",
       2,
       {"SCRIPT:2: argument 1 of GetWindowBoundsQVR is byref: MenuBarHeightQVR is a method of "
        "the plugin, and a variable needs a name of its own\n"},
       {}},

      // A host string made for an argument goes back when a later argument fails.
      {"StringThenUnknownName",
       "window w\nw.SetWindowProxyIconQVR(\"TEXT\", nosuch)\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "unknown method, variable or folder 'nosuch'"},
       {"left alive"}},
      {"StringThenWrongType",
       "window w\nw.SetWindowProxyIconQVR(\"TEXT\", 1)\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "argument 2 of SetWindowProxyIconQVR must be"},
       {"left alive"}},
      // The cut's boundary: an input of the whole length is quoted whole, one byte
      // more is cut; a cut never splits a UTF-8 sequence; a control character is
      // an escape.
      {"InputOfTheWholeLengthQuotedWhole",
       "print 1 " + std::string(60, 'a') + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "found '" + std::string(60, 'a') + "'"},
       {"bytes)"}},
      {"InputOfOneByteMoreCut",
       "print 1 " + std::string(61, 'a') + "\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "found '" + std::string(40, 'a') + "...' (61 bytes)"},
       {}},
      {"CutNeverSplitsAUtf8Sequence",
       "print 1 \"a" + Repeated("\u00e9", 40) + "\"\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "found \"a" + Repeated("\u00e9", 19) + "...\" (81 bytes)"},
       {}},
      {"ControlCharacterEscaped",
       "print 1 \"a\x1b[31m\"\n",
       2,
       {"hostsim: ", "SCRIPT:1:", "found \"a\\x1B[31m\""},
       {"\x1b"}},
      {"StringThenFailingNestedCall",
       "window w\nw.SetWindowProxyIconQVR(\"TEXT\", w.NoSuchQVR)\n",
       2,
       {"hostsim: ", "SCRIPT:2:", "unknown method or property 'NoSuchQVR'"},
       {"left alive"}},
  };
  return cases;
}

class BadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, EndsWithItsStatusAndSaysWhy) {
  const BadInputCase& c = GetParam();
  std::string path;
  Outcome outcome = RunScript(c.script, &path);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  size_t at = 0;
  for (std::string word : c.words) {
    if (word.rfind("SCRIPT", 0) == 0) word = path + word.substr(6);
    size_t found = outcome.err.find(word, at);
    ASSERT_NE(found, std::string::npos)
        << "'" << word << "' not in order in: " << outcome.err.substr(0, 400);
    at = found + word.size();
  }
  for (std::string word : c.absent) {
    if (word.rfind("SCRIPT", 0) == 0) word = path + word.substr(6);
    EXPECT_EQ(outcome.err.find(word), std::string::npos)
        << "'" << word << "' in: " << outcome.err.substr(0, 400);
  }
  std::istringstream lines(outcome.err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size() - std::min(line.size(), path.size()), 160u)
        << "a line too long to read: " << line.substr(0, 200) << "...";
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, BadInputTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadInputCase>& info) {
                           return info.param.name;
                         });

}  // namespace
