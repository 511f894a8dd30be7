// hostsim run end to end: script errors of every kind with their line and exit
// status, the command's own errors, the reach of the end-to-end scripts over every
// registered method, and what a script's host gives back when it ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/host_internal.h"
#include "host/script.h"
#include "host/script_parser.h"
#include "plugin_under_host.h"
#include "table_facts.h"

namespace {

using testing_plugin::kClassExtensionRoute;
using testing_plugin::kModuleRoute;
using testing_plugin::PluginUnderHost;
using testing_plugin::Route;

// Holds one finished hostsim process as the tests compare it: both output streams in full, with
// the script's temporary path already turned back into SCRIPT, so that expected texts hold on
// every machine.
struct Outcome {
  std::string out;
  std::string err;
  // Stays at -1 when there is no exit status to report, so it never equals one of the statuses 0,
  // 2 or 3 that the tests expect.
  int status = -1;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error, so a
// caller that depends on the file has to check for emptiness itself.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs hostsim with the arguments (--timeout 60 added to run and inspect); SCRIPT
// in them is replaced by a file holding the script, and that file's path in what
// hostsim prints by SCRIPT again.
Outcome RunHostsim(const std::string& arguments, const std::string& script = "") {
  // The names are fixed within a process, so each call overwrites and then removes the files of
  // the one before. Two calls must not run at the same time in one process.
  std::string dir =
      testing::TempDir() + std::to_string(getpid()) + "_";  // one set of files per test process
  std::string scriptPath = dir + "hostsim_run_script.hs";
  std::string outPath = dir + "hostsim_run_out.txt";
  std::string errPath = dir + "hostsim_run_err.txt";
  // The stream is a temporary: it is closed, and the script flushed to disk, at the end of this
  // statement, before the command below reads the file.
  std::ofstream(scriptPath, std::ios::binary) << script;
  // Every SCRIPT is replaced, not just the first: the usage case with "SCRIPT SCRIPT" gets the
  // same path twice.
  std::string args = std::regex_replace(arguments, std::regex("SCRIPT"), scriptPath);
  // The anchor limits this to the command word, so "run" inside a path is left alone, and the $
  // alternative catches a bare "run". The option goes in before the caller's own: "run --timeout
  // -1 P S" becomes "run --timeout 60 --timeout -1 P S", and the later, bad value is still there
  // to be reported. A call such as "--version" or "frobnicate" gets no timeout.
  args = std::regex_replace(args, std::regex("^(run|inspect)( |$)"), "$1 --timeout 60$2");
  // The shell splits this line into words, so arguments and paths are written without quoting and
  // must hold no spaces or shell characters of their own.
  std::string command = std::string(HOSTSIM_PATH) + " " + args + " >" + outPath + " 2>" + errPath;
  int raw = std::system(command.c_str());
  // Reads one output file and puts SCRIPT back in place of each occurrence of the path, which
  // differs from process to process.
  auto shown = [&](const std::string& path) {
    std::string text = ReadFile(path);
    // After a replacement the search goes on from the same position. It cannot match there
    // forever, since the text put in is shorter than the path and so cannot contain it.
    for (size_t at = text.find(scriptPath); at != std::string::npos;
         at = text.find(scriptPath, at)) {
      text.replace(at, scriptPath.size(), "SCRIPT");
    }
    return text;
  };
  // The raw value of system() is a wait status, not an exit status: exit 2 arrives encoded and has
  // to go through WEXITSTATUS. Anything but a normal exit becomes -1.
  Outcome outcome{shown(outPath), shown(errPath), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  // Comes last because both output files are read while the outcome is built, and the script's
  // path is needed until then.
  for (const std::string& path : {scriptPath, outPath, errPath}) std::remove(path.c_str());
  return outcome;
}

// Leaves the word SCRIPT in the arguments for RunHostsim to fill in. Of the route, only the host
// version reaches the command line; that is what makes the same script run over one route or the
// other.
std::string RunArguments(const Route& route) {
  return "run --host-version " + std::to_string(route.hostVersion) + " " + PLUGIN_PATH + " SCRIPT";
}

// ---- Script errors: the line, the message, exit 2, and the output before it ----

struct ErrorCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  // Lines count from 1, and each statement ends with a newline, so the number in err can be
  // checked by counting the \n before the faulty statement.
  const char* script;
  const char* out;  // what was printed before the error
  const char* err;
};

// GoogleTest finds this overload through the namespace of ErrorCase, so the two must stay in the
// same one. PrintToString quotes the texts and escapes their newlines, which keeps a failing
// parameter on one line.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name << ": script " << testing::PrintToString(c.script) << ", out "
      << testing::PrintToString(c.out) << ", err " << testing::PrintToString(c.err);
}

const ErrorCase kErrorCases[] = {
    {"UnknownStatement", "window w\nprint w.IsResizableQVR\nfrobnicate w\nprint 1\n", "True\n",
     "hostsim: SCRIPT:3: unknown statement 'frobnicate'\n"},
    {"UnknownStatementStart", "print 1\n= 2\n", "1\n",
     "hostsim: SCRIPT:2: unknown statement starting with '='\n"},
    {"UnknownProperty", "window w\nw.NoSuchQVR = True\n", "",
     "hostsim: SCRIPT:2: unknown method or property 'NoSuchQVR'\n"},
    {"UnknownWindowMethod", "window w\nprint 1\nprint w.NoSuchQVR(1)\n", "1\n",
     "hostsim: SCRIPT:3: unknown method or property 'NoSuchQVR'\n"},
    {"UnknownGlobal", "NoSuchQVR(1)\n", "", "hostsim: SCRIPT:1: unknown method 'NoSuchQVR'\n"},
    {"UnknownName", "print nothing\n", "",
     "hostsim: SCRIPT:1: unknown method, variable or folder 'nothing'\n"},
    {"UnknownWindow", "print v.IsResizableQVR\n", "", "hostsim: SCRIPT:1: unknown window 'v'\n"},
    {"UnknownWindowInShow", "show v\n", "", "hostsim: SCRIPT:1: unknown window 'v'\n"},
    {"UnknownWindowInRaise", "raise styleMask on v\n", "",
     "hostsim: SCRIPT:1: unknown window 'v'\n"},
    {"UnknownWindowInLog", "log v all\n", "", "hostsim: SCRIPT:1: unknown window 'v'\n"},
    // The application has no toolbar or screen: with all, application is a window name.
    {"LogApplicationAll", "log application all\n", "",
     "hostsim: SCRIPT:1: unknown window 'application'\n"},
    {"TooFewArguments", "window w\nw.SmoothResizeQVR(1)\n", "",
     "hostsim: SCRIPT:2: SmoothResizeQVR takes 2 arguments, 1 given\n"},
    {"ArgumentsToAProperty", "window w\nprint w.IsResizableQVR(1)\n", "",
     "hostsim: SCRIPT:2: IsResizableQVR takes 0 arguments, 1 given\n"},
    {"GlobalWithoutItsArgument", "CollapseAllWindowsQVR\n", "",
     "hostsim: SCRIPT:1: CollapseAllWindowsQVR takes 1 argument, 0 given\n"},
    {"StringForInteger", "window w\nw.SmoothResizeQVR(1, \"2\")\n", "",
     "hostsim: SCRIPT:2: argument 2 of SmoothResizeQVR must be an integer, not a string\n"},
    {"DecimalForInteger", "window w\nw.SetTransparencyQVR(0.5)\n", "",
     "hostsim: SCRIPT:2: argument 1 of SetTransparencyQVR must be an integer, not a double\n"},
    {"IntegerForBoolean", "window w\nw.IsResizableQVR = 1\n", "",
     "hostsim: SCRIPT:2: IsResizableQVR takes a Boolean, not an integer\n"},
    {"NilForSingle", "window w\nw.TransparencyQVR = Nil\n", "",
     "hostsim: SCRIPT:2: TransparencyQVR takes a single, not a Nil\n"},
    {"BooleanForFolderItem", "window w\nw.WindowProxyIconFileQVR = True\n", "",
     "hostsim: SCRIPT:2: WindowProxyIconFileQVR takes a folderitem, not a Boolean\n"},
    {"IntegerOutOfRange", "window w\nw.SmoothResizeQVR(1, 3000000000)\n", "",
     "hostsim: SCRIPT:2: argument 2 of SmoothResizeQVR must be a 32-bit integer; 3000000000 is out "
     "of range\n"},
    {"BooleanOfAByteOutOfRange", "window w\nw.IsResizableQVR = Boolean(256)\n", "",
     "hostsim: SCRIPT:2: Boolean(N) takes a byte, an integer from -128 to 255, not 256\n"},
    {"BooleanBelowAByte", "print Boolean(-129)\n", "",
     "hostsim: SCRIPT:1: Boolean(N) takes a byte, an integer from -128 to 255, not -129\n"},
    {"BooleanOfABoolean", "print Boolean(True)\n", "",
     "hostsim: SCRIPT:1: Boolean(N) takes a byte, an integer from -128 to 255, not a Boolean\n"},
    {"ByteOfAnInteger", "print Byte(1)\n", "",
     "hostsim: SCRIPT:1: Byte(B) takes a Boolean, not an integer\n"},
    {"ConversionOfTwoValues", "print Byte(True, False)\n", "",
     "hostsim: SCRIPT:1: Byte(...) takes one value, 2 given\n"},
    {"ConversionOfNothing", "print boolean()\n", "",
     "hostsim: SCRIPT:1: Boolean(...) takes one value, 0 given\n"},
    {"ConversionAsAStatement", "Byte(True)\n", "",
     "hostsim: SCRIPT:1: Byte(...) is a value, not a statement\n"},
    {"ConversionIsNoByrefVariable", "window w\nprint w.GetWindowBoundsQVR(Byte(True), y, a, b)\n",
     "",
     "hostsim: SCRIPT:2: argument 1 of GetWindowBoundsQVR is byref: it takes a variable name\n"},
    {"ByrefNeedsAVariable", "window w\nprint w.GetWindowBoundsQVR(1, y, width, height)\n", "",
     "hostsim: SCRIPT:2: argument 1 of GetWindowBoundsQVR is byref: it takes a variable name\n"},
    {"ReadOnlyProperty", "window w\nw.CollapsableQVR = True\n", "",
     "hostsim: SCRIPT:2: CollapsableQVR cannot be assigned: it has no setter\n"},
    {"GlobalOnAWindow", "window w\nw.MenuBarHeightQVR\n", "",
     "hostsim: SCRIPT:2: MenuBarHeightQVR is a global method, not a method of a window\n"},
    {"WindowMethodAlone", "IsResizableQVR\n", "",
     "hostsim: SCRIPT:1: IsResizableQVR is a window method: call it as WINDOW.IsResizableQVR\n"},
    {"PrintOfNoValue", "window w\nprint w.ClearTransparencyQVR\n", "",
     "hostsim: SCRIPT:2: ClearTransparencyQVR gives no value to print\n"},
    {"UnclosedString", "print \"abc\n", "", "hostsim: SCRIPT:1: a string is not closed\n"},
    {"StrayCharacter", "print 1 $\n", "", "hostsim: SCRIPT:1: unexpected character '$'\n"},
    {"LongHex", "print &h123456789\n", "",
     "hostsim: SCRIPT:1: '&h123456789' is not a hex number of one to eight digits\n"},
    {"MissingComma", "print 1 2\n", "", "hostsim: SCRIPT:1: expected ',', found '2'\n"},
    {"UnknownWindowOption", "window w sparkly\n", "",
     "hostsim: SCRIPT:1: unknown window option 'sparkly'\n"},
    {"WindowTwice", "window w\nwindow W nohandle\n", "",
     "hostsim: SCRIPT:2: W is a window already\n"},
    {"RaiseOnNoNSWindow", "window n nohandle\nraise styleMask on n\n", "",
     "hostsim: SCRIPT:2: window n has no NSWindow to raise on\n"},
    {"CompanionMode", "companion maybe\n", "",
     "hostsim: SCRIPT:1: companion takes on, off or nil, not 'maybe'\n"},
    // A line is read whole before it runs: its form is checked before its names,
    // and a malformed line calls nothing (here the raising getter is never called).
    {"FormBeforeNames", "window w\nwindow w sparkly\n", "",
     "hostsim: SCRIPT:2: unknown window option 'sparkly'\n"},
    {"MalformedLineRunsNothing", "window w\nraise styleMask on w\nprint w.IsResizableQVR 2\n", "",
     "hostsim: SCRIPT:3: expected ',', found '2'\n"
     "hostsim: warning: SCRIPT:2: raise styleMask never fired by the end of the script\n"},
};

// The tuple is the shape that testing::Combine produces, the route first and the case second; the
// bindings in the test and the name function below rely on that order.
class ScriptErrorTest : public testing::TestWithParam<std::tuple<Route, ErrorCase>> {};

// The expected texts carry no mention of the route, so running a case on both shows that the two
// registrations give a script the same errors.
TEST_P(ScriptErrorTest, ExitsTwoNamingTheLine) {
  const auto& [route, errorCase] = GetParam();
  Outcome outcome = RunHostsim(RunArguments(route), errorCase.script);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, errorCase.out);
  EXPECT_EQ(outcome.err, errorCase.err);
}

// Makes the product of routes and cases, so a row added to kErrorCases is tested twice without
// further changes.
INSTANTIATE_TEST_SUITE_P(Errors, ScriptErrorTest,
                         testing::Combine(testing::Values(kClassExtensionRoute, kModuleRoute),
                                          testing::ValuesIn(kErrorCases)),
                         [](const testing::TestParamInfo<std::tuple<Route, ErrorCase>>& info) {
                           // Joins the names of route and case, as in ROUTE_UnknownStatement.
                           // Without the route in front, the two runs of a case would have the
                           // same name, which GoogleTest refuses.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// ---- The language's forms, alike on both routes ----

class ScriptFormsTest : public testing::TestWithParam<Route> {};

// The bounds line also fixes the order of evaluation: the call fills X, y, wd and h, and the names
// after it in the same print already show the new values, so the expressions of a print run from
// left to right.
TEST_P(ScriptFormsTest, CaseLiteralsAndCallsWithoutParentheses) {
  Outcome outcome =
      RunHostsim(RunArguments(GetParam()),
                 "WINDOW W mask &hF   # keywords and names in any case\n"
                 "W.isresizableqvr = FALSE\n"
                 "Print w.IsResizableQVR, menubarheightqvr, MenuBarHeightQVR(), &hFF, &hFFFFFFFF\n"
                 "print -0.5, 1e300, 0.1, \"a \"\"q\"\"\", Nil, True\n"
                 "print w.GetWindowBoundsQVR(X, y, wd, h), x, Y, wd, H\n"
                 "\n"
                 "print w\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // &hFF is 255, while &hFFFFFFFF fills all 32 bits and reads as the signed integer -1. A doubled
  // quote inside a string gives one quote. Printing the window gives W, the spelling of its
  // declaration and not the w used in the print.
  EXPECT_EQ(outcome.out,
            "False 0 0 255 -1\n"
            "-0.5 1e+300 0.1 a \"q\" Nil True\n"
            "0 100 100 400 300\n"
            "W\n");
  EXPECT_EQ(outcome.err, "");
}

// Boolean(N) sends the byte N; Byte(B) shows the byte of a Boolean. Boolean and
// Byte stay names where no '(' follows.
TEST_P(ScriptFormsTest, BooleanBytesAndTheNamesBooleanAndByte) {
  // The second half uses boolean as a window's name and byte as a byref variable. Both words act
  // as conversions only in front of a parenthesis, which is why "boolean." and "byte," can be read
  // as names.
  Outcome outcome =
      RunHostsim(RunArguments(GetParam()),
                 "print Byte(True), Byte(False), BYTE(boolean(2)), Byte(Boolean(255)), "
                 "Byte(Boolean(&h80)), Byte(Boolean(-128)), Byte(Boolean(0))\n"
                 "print Boolean(2), Boolean(-1), Boolean(0)\n"
                 "window boolean\n"
                 "boolean.IgnoreClicksQVR = Boolean(2)\n"
                 "print Byte(boolean.IgnoreClicksQVR), boolean.GetWindowBoundsQVR(byte, y, w, h), "
                 "byte\n"
                 "log boolean\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // A byte prints as signed, so 255 comes back as -1 and &h80, which is 128, as -128. As a Boolean
  // any byte but 0 prints True. The log shows the 2 that was sent to the window, although the
  // getter then answers 1. The 100 is the x coordinate that the bounds call stored in the variable
  // byte.
  EXPECT_EQ(outcome.out,
            "1 0 2 -1 -128 -128 0\n"
            "True True False\n"
            "1 0 100\n"
            "boolean: setIgnoresMouseEvents: 2\n"
            "boolean: ignoresMouseEvents\n"
            "boolean: frame\n");
  EXPECT_EQ(outcome.err, "");
}

// Each raise fires once: the first IsResizableQVR meets the injected exception and gives False,
// the third expression calls the same getter again and gives True. A raise without a name and
// reason of its own uses NSInternalInconsistencyException and "injected".
TEST_P(ScriptFormsTest, ExceptionsPrintBeforeTheStatementsOutput) {
  Outcome outcome =
      RunHostsim(RunArguments(GetParam()),
                 "window w\n"
                 "raise styleMask on w nsexception \"NSRangeException\" \"out of range\"\n"
                 "raise isZoomed on w\n"
                 "print w.IsResizableQVR, w.IsZoomedQVR, w.IsResizableQVR\n");
  EXPECT_EQ(outcome.status, 0);
  // The print's values are held back until all three are known, so both exception lines stand
  // above the line of results. Status 0 shows that such exceptions do not end the script.
  EXPECT_EQ(outcome.out,
            "exception: NSRangeException: out of range\n"
            "exception: NSInternalInconsistencyException: injected\n"
            "False False True\n");
  EXPECT_EQ(outcome.err,
            "A NSRangeException: out of range, Info: (null)\n"
            "A NSInternalInconsistencyException: injected, Info: (null)\n");
}

// A raise at the bridge's log step (the stand-in's log sends description to each
// object it prints) is dropped there: no line, the host exception still follows,
// the call ends normally and the script goes on.
TEST_P(ScriptFormsTest, ARaiseAtTheLogStepWritesNoLineAndTheScriptGoesOn) {
  // Two raises are armed, and the first getter call uses up both: styleMask raises, then
  // description raises while that exception is being logged. The empty standard error also shows
  // that both fired, as one left over would bring a "never fired" warning. The second print gives
  // True because nothing is armed any more.
  Outcome outcome =
      RunHostsim(RunArguments(GetParam()),
                 "window w\n"
                 "raise styleMask on w nsexception \"NSRangeException\" \"out of range\"\n"
                 "raise description\n"
                 "print w.IsResizableQVR\n"
                 "print w.IsResizableQVR\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "exception: NSRangeException: out of range\nFalse\nTrue\n");
  EXPECT_EQ(outcome.err, "");
}

// Unlike an injected NSException, which the script outlives, a foreign object ends the run: the 2
// is never printed. The 1 must still reach standard output, so earlier output is not lost in the
// crash.
TEST_P(ScriptFormsTest, ForeignObjectAtTheTopFrameIsACrashWithExitThree) {
  Outcome outcome = RunHostsim(RunArguments(GetParam()),
                               "window w toolbar shown\nprint 1\nraise setVisible: foreign\n"
                               "w.ShowHideToolbarQVR(True, False)\nprint 2\n");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.out, "1\n");
  // The crash's line alone: a foreign object is not logged.
  EXPECT_EQ(outcome.err, "crash: uncaught foreign exception in ShowHideToolbarQVR\n");
}

// The same end as for a foreign object, this time from a getter inside a print: the statement
// prints no value at all, and the crash line names the method that was being called.
TEST_P(ScriptFormsTest, RaisedNilAtTheTopFrameIsACrashWithExitThree) {
  Outcome outcome = RunHostsim(RunArguments(GetParam()),
                               "window w\nprint 1\nraise styleMask on w nil\n"
                               "print w.IsResizableQVR\nprint 2\n");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.out, "1\n");
  // The crash's line alone: nil is not logged.
  EXPECT_EQ(outcome.err, "crash: uncaught nil exception in IsResizableQVR\n");
}

// The whole group of language tests runs once for each route against one set of expected texts, so
// a difference between the routes in any of them shows up as a failure.
INSTANTIATE_TEST_SUITE_P(Routes, ScriptFormsTest,
                         testing::Values(kClassExtensionRoute, kModuleRoute),
                         testing_plugin::RouteName);

// ---- The command's own errors ----

struct UsageCase {
  // Written as for RunHostsim, with SCRIPT standing for the script's path. Rows put PLUGIN_PATH
  // between string literals without an operator, so that macro has to expand to a string literal
  // itself.
  const char* arguments;
  const char* err;
};

// Shows the arguments as the table has them, before the path and the added timeout go in.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << "hostsim " << c.arguments << " -> " << testing::PrintToString(c.err);
}

// Every usage error ends with the hint to the help of the command it is about; an
// error of what the command works on (a file) has none.
const UsageCase kUsageCases[] = {
    {"", "hostsim: no command given (see hostsim --help)\n"},
    {"frobnicate", "hostsim: unknown command 'frobnicate' (see hostsim --help)\n"},
    {"--frobnicate", "hostsim: unknown option '--frobnicate' (see hostsim --help)\n"},
    {"run", "hostsim run: needs PLUGIN and SCRIPT (see hostsim run --help)\n"},
    {"run " PLUGIN_PATH, "hostsim run: needs PLUGIN and SCRIPT (see hostsim run --help)\n"},
    {"run --host-version",
     "hostsim run: option --host-version needs a value (see hostsim run --help)\n"},
    {"run " PLUGIN_PATH " SCRIPT --withhold",
     "hostsim run: option --withhold needs a value (see hostsim run --help)\n"},
    {"run " PLUGIN_PATH " SCRIPT --timeout",
     "hostsim run: option --timeout needs a value (see hostsim run --help)\n"},
    {"inspect --timeout",
     "hostsim inspect: option --timeout needs a value (see hostsim inspect --help)\n"},
    {"run --host-version 20x3 " PLUGIN_PATH " SCRIPT",
     "hostsim run: not a host version: '20x3' is not a number (write a decimal such as 2012.5, "
     "or none or nan) (see hostsim run --help)\n"},
    {"run --host-version 1e38 " PLUGIN_PATH " SCRIPT",
     "hostsim run: not a host version: '1e38' is a number, but not written as a plain decimal "
     "(digits with an optional '-' and fraction, such as 2012.5) (see hostsim run --help)\n"},
    {"run --host-version 1e400 " PLUGIN_PATH " SCRIPT",
     "hostsim run: not a host version: no double holds '1e400' (it is out of the range of a "
     "double) (see hostsim run --help)\n"},
    {"run --timeout -1 " PLUGIN_PATH " SCRIPT",
     "hostsim run: --timeout: '-1' is not a number of seconds above 0 and below 1000000000 "
     "(see hostsim run --help)\n"},
    {"run --frobnicate " PLUGIN_PATH " SCRIPT",
     "hostsim run: unknown option '--frobnicate' (see hostsim run --help)\n"},
    {"run --frobnicate-"
     "0123456789012345678901234567890123456789012345678901234567890 " PLUGIN_PATH " SCRIPT",
     "hostsim run: unknown option '--frobnicate-012345678901234567890123456...' (74 bytes) "
     "(see hostsim run --help)\n"},
    {"run " PLUGIN_PATH " SCRIPT SCRIPT",
     "hostsim run: more than a plugin and a script given: 'SCRIPT' (see hostsim run --help)\n"},
    {"inspect", "hostsim inspect: no plugin given (see hostsim inspect --help)\n"},
    {"inspect " PLUGIN_PATH " " PLUGIN_PATH,
     "hostsim inspect: more than one plugin given: '" PLUGIN_PATH
     "' (see hostsim inspect --help)\n"},
    {"inspect --json --frobnicate " PLUGIN_PATH,
     "hostsim inspect: unknown option '--frobnicate' (see hostsim inspect --help)\n"},
    {"run " PLUGIN_PATH " /nonexistent/script.hs",
     "hostsim run: cannot read /nonexistent/script.hs: No such file or directory\n"},
    {"run /nonexistent/plugin.so SCRIPT",
     "hostsim run: cannot open /nonexistent/plugin.so: No such file or directory\n"},
};

class UsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ExitsTwoWithOneLine) {
  // A valid script is supplied for every case, so a failure comes from the arguments. Had it been
  // run all the same, its 1 would show up in the output, which is expected to be empty.
  Outcome outcome = RunHostsim(GetParam().arguments, "print 1\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Hostsim, UsageTest, testing::ValuesIn(kUsageCases));

// Every --help gives the exit statuses, each on a line of its own.
class HelpTest : public testing::TestWithParam<const char*> {};

// Help is a success, so it goes to standard output with status 0 and leaves standard error empty,
// unlike the usage errors.
TEST_P(HelpTest, ListsEveryExitStatus) {
  Outcome help = RunHostsim(GetParam());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // The first letter is left off so that both "Exit status" and "exit status" match.
  EXPECT_NE(help.out.find("xit status"), std::string::npos) << help.out;
  // The newline and two spaces in front and the space behind pin each number to the start of an
  // indented line. A bare search for "0" or "2" would be met by almost any digit in the text.
  for (const char* status : {"\n  0 ", "\n  2 ", "\n  3 ", "\n  124 "}) {
    EXPECT_NE(help.out.find(status), std::string::npos)
        << "no exit status" << status << "in: " << help.out;
  }
}

// RunHostsim turns "run --help" into "run --timeout 60 --help", so these cases also show that help
// is given after another option.
INSTANTIATE_TEST_SUITE_P(Hostsim, HelpTest,
                         testing::Values("--help", "run --help", "inspect --help"));

// The help of each command that takes --withhold lists the names it takes: every
// entry point of the host, and nothing else.
class WithholdHelpTest : public testing::TestWithParam<const char*> {};

TEST_P(WithholdHelpTest, ListsEveryEntryPointTheHostHas) {
  std::string help = RunHostsim(GetParam()).out;
  size_t start = help.find("--withhold NAME ");
  ASSERT_NE(start, std::string::npos) << help;
  // The option's paragraph ends where the next option starts.
  std::smatch next;
  std::string rest = help.substr(start + 1);
  std::string paragraph =
      std::regex_search(rest, next, std::regex("\n *--")) ? rest.substr(0, next.position()) : rest;
  size_t list = paragraph.find("entry points:");
  ASSERT_NE(list, std::string::npos) << "no list of entry points in: " << paragraph;
  std::vector<std::string> listed;
  std::string names = paragraph.substr(list + std::string("entry points:").size());
  const std::regex kName("[A-Za-z]+");
  for (std::sregex_iterator it(names.begin(), names.end(), kName), end; it != end; ++it)
    listed.push_back(it->str());
  EXPECT_EQ(listed, hostsim::EntryPointNames()) << "the --withhold names of " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Hostsim, WithholdHelpTest,
                         testing::Values("run --help", "inspect --help"));

// The version is the project's, as CMakeLists.txt sets it.
TEST(HostsimVersion, PrintsTheProjectsVersion) {
  Outcome version = RunHostsim("--version");
  EXPECT_EQ(version.status, 0);
  // The literal is wrapped in std::string because two string literals cannot be added with +. The
  // comparison is for the whole output, so no further text may follow the version.
  EXPECT_EQ(version.out, std::string("hostsim ") + PROJECT_VERSION_TEXT + "\n");
  EXPECT_EQ(version.err, "");
}

// The second half runs without --host-version, so the command's own default applies, and arms a
// raise that names no window.
TEST(HostsimRun, HelpAndWithholding) {
  Outcome help = RunHostsim("run --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: hostsim run"), std::string::npos);
  // Without "RuntimeRaiseException" the exception is only logged.
  Outcome withheld =
      RunHostsim(std::string("run --withhold RuntimeRaiseException ") + PLUGIN_PATH + " SCRIPT",
                 "window w\nraise styleMask\nprint w.HasCloseBoxQVR\n");
  EXPECT_EQ(withheld.status, 0);
  // There is no "exception:" line here, in contrast to ExceptionsPrintBeforeTheStatementsOutput:
  // with the function withheld, the host never hears of the exception. The getter still ends
  // normally and gives False.
  EXPECT_EQ(withheld.out, "False\n");
  EXPECT_EQ(withheld.err, "A NSInternalInconsistencyException: injected, Info: (null)\n");
}

// ---- The language page (docs/script-language.md, also run --help) has every word ----

// The statements of hostsim run --help: the lines after "Statements:" up to the
// next blank line.
std::string HelpStatements() {
  std::string help = RunHostsim("run --help").out;
  // The match begins at the newline in front of the heading, so the word has to stand at the start
  // of a line, with a blank line after it.
  size_t start = help.find("\nStatements:\n\n");
  // An empty result stands for "heading not found"; the test that calls this asserts that it is
  // not empty before looking for words.
  if (start == std::string::npos) return "";
  // Searching from start + 1 steps over the newline in front of the heading and finds the blank
  // line after it; the 2 steps over that blank line to the first statement.
  start = help.find("\n\n", start + 1) + 2;
  // When no blank line follows, find gives npos, and the huge count that results makes substr take
  // everything to the end of the text.
  return help.substr(start, help.find("\n\n", start) - start);
}

TEST(HostsimRun, EveryStatementWordIsOnTheLanguagePage) {
  std::string statements = HelpStatements();
  ASSERT_FALSE(statements.empty());
  // The list comes from the parser, not from a copy in the test, so a statement added to the
  // language fails here until its help text is written.
  std::vector<std::string> words = hostsim::script::StatementWords();
  ASSERT_FALSE(words.empty());
  for (const std::string& word : words) {
    // A word must open a line indented by two spaces. The ^ alternative serves the first line,
    // which has no newline in front of it, and \b keeps a word from being satisfied by a longer
    // one that starts with it. The words go into the pattern unescaped, so they must hold no regex
    // characters.
    EXPECT_TRUE(std::regex_search(statements, std::regex("(^|\n)  " + word + "\\b")))
        << word << " starts no line of the statements of docs/script-language.md "
        << "(hostsim run --help):\n"
        << statements;
  }
}

// Boolean( and Byte( are in the expressions of the page and have its section.
TEST(HostsimRun, EveryConversionIsOnTheLanguagePage) {
  std::string help = RunHostsim("run --help").out;
  // Taken from the parser as well: a new conversion needs its entry in the help before this
  // passes.
  std::vector<std::string> words = hostsim::script::ConversionWords();
  ASSERT_FALSE(words.empty());
  for (const std::string& word : words) {
    // The bar in front ties the match to an alternative in the list of expressions, so a mention
    // of the conversion in running text is not enough.
    EXPECT_NE(help.find("| " + word + "(EXPR)"), std::string::npos)
        << word << "(EXPR) is not in the expressions of docs/script-language.md";
    EXPECT_NE(help.find(word + "("), std::string::npos) << word << "( is not in --help";
  }
}

// ---- Every registered method is called from the end-to-end scripts ----

std::string ScriptsText() {
  // Joins all the scripts into one text that is only searched, never run. The directory is walked
  // in no fixed order, so nothing may depend on which script comes first.
  std::string text;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SOURCE_DIR) + "/tests/scripts")) {
    if (entry.path().extension() != ".hs") continue;
    std::istringstream lines(ReadFile(entry.path()));
    // Comments are cut away so that a method named only in a comment does not count as called. On
    // a line without # the find gives npos and substr keeps the line whole. The newline is put
    // back to keep the words of neighbouring lines apart.
    for (std::string line; std::getline(lines, line);)
      text += line.substr(0, line.find('#')) + "\n";
  }
  return text;
}

class CoverageTest : public testing::TestWithParam<Route> {};

TEST_P(CoverageTest, EveryGetterIsReadAndEverySetterAssigned) {
  // Loads the plugin into the test process instead of starting hostsim, because the test has to
  // compare the function pointers that were registered.
  PluginUnderHost plugin(testing_plugin::OptionsFor(GetParam()));
  ASSERT_TRUE(plugin.loaded());
  std::vector<std::string> warnings;
  hostsim::MethodTable table =
      hostsim::MethodTable::FromRegistration(plugin.host().registration(), &warnings);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  // The table reaches every function the host was given, and nothing else.
  std::multiset<void*> registered, reached;
  const hostsim::Registration& r = plugin.host().registration();
  // A row can carry two functions, its own and a setter. Both are counted, the setter only where
  // there is one.
  auto note = [&](const hostsim::RegisteredMethod& m) {
    registered.insert(m.function);
    if (m.setter != nullptr) registered.insert(m.setter);
  };
  // Classes, modules and free methods are all walked, so the same code counts the functions
  // whichever of the three lists the route fills.
  for (const auto& d : r.classes)
    for (const auto& m : d.methods) note(m);
  for (const auto& d : r.modules)
    for (const auto& m : d.methods) note(m);
  for (const auto& m : r.methods) note(m);
  // Each route hands over every function and setter once (module route) or as rows
  // (class-extension route): the same functions.
  EXPECT_EQ(registered.size(),
            table_facts::ExtensionModuleMethods() + table_facts::GlobalModuleMethods());

  std::string scripts = ScriptsText();
  for (const auto& [key, entry] : table.entries()) {
    // An entry can have a getter, a setter or both, and plain methods count as getters here, so
    // each half is looked up and recorded on its own.
    if (entry.getter) {
      reached.insert(entry.getter->function);
      // The lookahead rejects a name followed by an equals sign: "print w.IsResizableQVR" is a
      // read, "w.IsResizableQVR = False" is not. Case is ignored because the language ignores it
      // too.
      std::regex read("\\b" + entry.name + "\\b(?!\\s*=)", std::regex::icase);
      EXPECT_TRUE(std::regex_search(scripts, read)) << entry.name << " is never read or called";
    }
    if (entry.setter) {
      reached.insert(entry.setter->function);
      // The dot in front means that only an assignment through a window counts, as in
      // "w.IsResizableQVR = False".
      std::regex assign("\\." + entry.name + "\\s*=", std::regex::icase);
      EXPECT_TRUE(std::regex_search(scripts, assign)) << entry.name << " is never assigned";
    }
  }
  // Multisets compare how often a function occurs as well as which ones do. A function that was
  // registered but cannot be reached by a name is missing on the left, and one used for two rows
  // has to turn up twice on both sides.
  EXPECT_EQ(reached, registered);
}

// Needed once per route, since the pointers and lists being compared come from what that route
// registered.
INSTANTIATE_TEST_SUITE_P(Routes, CoverageTest, testing::Values(kClassExtensionRoute, kModuleRoute),
                         testing_plugin::RouteName);

// ---- Every backed Boolean gets the bytes that are not 1 ----

// The names of the B rows of plugin/window_entries.def: the properties backed by a
// setting.
std::vector<std::string> BackedProperties() {
  const char* const declarations[] = {
#define B(declaration, ...) declaration,
#include "plugin/window_entries.def"
  };
  std::vector<std::string> names;
  for (const std::string declaration : declarations) {
    names.push_back(declaration.substr(0, declaration.find_first_of(" (")));
  }
  return names;
}

// tests/scripts/booleans.hs assigns each backed property the bytes 2, -1 and &h80
// and reads the byte its getter answers, so that its transcript shows what the
// setting was sent and what it kept (GNUstep keeps only the low bit of some).
TEST(BooleanBytes, BooleansScriptSetsEveryBackedPropertyToEachByte) {
  std::string script;
  {
    std::istringstream lines(ReadFile(std::string(SOURCE_DIR) + "/tests/scripts/booleans.hs"));
    for (std::string line; std::getline(lines, line);)
      script += line.substr(0, line.find('#')) + "\n";
  }
  ASSERT_FALSE(script.empty()) << "tests/scripts/booleans.hs not read";
  const std::vector<std::string> backed = BackedProperties();
  ASSERT_FALSE(backed.empty()) << "no B rows in plugin/window_entries.def";
  for (const std::string& name : backed) {
    for (const char* byte : {"2", "-1", "&h80"}) {
      const std::regex assign("\\." + name + "\\s*=\\s*Boolean\\(" + byte + "\\)");
      EXPECT_TRUE(std::regex_search(script, assign))
          << "tests/scripts/booleans.hs does not assign " << name << " = Boolean(" << byte << ")";
    }
    EXPECT_TRUE(std::regex_search(script, std::regex("Byte\\(\\w+\\." + name + "\\)")))
        << "tests/scripts/booleans.hs does not print Byte(w." << name << ")";
  }
}

// ---- What a script holds is given back when it ends ----

FILE* Discard() { return std::fopen("/dev/null", "w"); }

TEST(ScriptRunner, GivesBackEveryHostObject) {
  PluginUnderHost plugin(testing_plugin::OptionsFor(kModuleRoute));
  ASSERT_TRUE(plugin.loaded());
  hostsim::Host& host = plugin.host();
  FILE* out = Discard();
  {
    // The runner lives in a block of its own because the objects held for the script are given
    // back when it is destroyed; the counts after the block depend on that.
    hostsim::ScriptRunner runner(host, out, out, "/");
    EXPECT_EQ(runner.run("window w\nwindow n nohandle\nfolder tmp \"/tmp\"\n"
                         "w.WindowProxyIconFileQVR = tmp\nprint w.WindowProxyIconFileQVR, "
                         "w.WindowProxyIconFileQVR\n"
                         "w.SetWindowProxyIconQVR(\"TEXT\", \"ttxt\")\n"
                         "raise styleMask\nprint w.IsResizableQVR\n"),
              0);
    EXPECT_TRUE(host.raisedExceptions().empty());  // given back after the statement
    // Two windows, the folder, the two folder items read; strings and exceptions are gone.
    EXPECT_EQ(host.objects().liveCount(), 5u);
  }
  // Zero live objects alone could hide an object released once too often, so the count of excess
  // releases is checked beside it.
  EXPECT_EQ(host.objects().liveCount(), 0u);
  EXPECT_EQ(host.objects().overReleases(), 0u);
  std::fclose(out);
}

// The call hook sees each registered function a statement calls, in order, and none
// whose call could not be made (an argument of the wrong type).
TEST(ScriptRunner, CallHookSeesEachCallMade) {
  PluginUnderHost plugin(testing_plugin::OptionsFor(kModuleRoute));
  ASSERT_TRUE(plugin.loaded());
  FILE* out = Discard();
  // Declared outside the block, since the hook keeps a reference to it and it is read after the
  // runner is gone.
  std::vector<std::string> called;
  {
    hostsim::ScriptRunner runner(plugin.host(), out, out, "/");
    // Set before run, so that the first call is seen too. The declaration is recorded and not the
    // name, because a getter and a setter share one name.
    runner.setCallHook(
        [&](const hostsim::HostCallable& callable) { called.push_back(callable.declaration); });
    // The last statement passes a string for an integer, which gives status 2 before
    // SmoothResizeQVR is called, so it must be absent from the list.
    EXPECT_EQ(runner.run("window w\nprint w.IsResizableQVR\nw.IsResizableQVR = False\n"
                         "print MenuBarHeightQVR\nw.SmoothResizeQVR(1, \"2\")\n"),
              2);
  }
  EXPECT_EQ(called, (std::vector<std::string>{
                        "IsResizableQVR(extends ref as window) as Boolean",
                        "IsResizableQVR(extends ref as window, assigns value as Boolean)",
                        "MenuBarHeightQVR as integer"}));
  std::fclose(out);
}

// ---- Boolean bytes through the call, both ways ----

extern "C" char EchoBoolean(char value) { return value; }
// Keeps the low eight bits: 2 stays 2, 255 becomes the byte -1, 128 becomes -128 and 256 becomes
// 0. A script can thus make a method answer any byte it likes as a Boolean.
extern "C" char BooleanOfInteger(int32_t value) { return static_cast<char>(value); }

// A script's output and status on a host whose registration is only these methods.
std::pair<int, std::string> RunOnOwnMethods(
    const std::vector<std::pair<const char*, void*>>& methods, const std::string& script) {
  platform_control::reset();
  hostsim::Host host;
  // The functions stand in the registration as a plugin's would, as free methods without a setter.
  // The pointer has lost its type, so the declaration has to describe the real parameters and
  // result.
  for (const auto& [declaration, function] : methods)
    host.mutableRegistration().methods.push_back({declaration, 0, function, nullptr});
  char* outText = nullptr;
  size_t outSize = 0;
  // Collects the output in memory. The pointer and the size are filled in when the stream is
  // flushed or closed, so neither may be read before the fclose below.
  FILE* out = open_memstream(&outText, &outSize);
  int status;
  {
    // Standard error goes to that of the test process: a warning is visible in the test's log but
    // is not part of the result.
    hostsim::ScriptRunner runner(host, out, stderr, "/");
    status = runner.run(script);
  }
  std::fclose(out);
  // Copies by size and not up to a zero byte, then releases the buffer, which open_memstream
  // allocated and leaves to its caller to free.
  std::string text(outText, outSize);
  std::free(outText);
  return {status, text};
}

// The byte written reaches the method, and the byte answered reaches the script,
// neither made 0 or 1 on the way.
TEST(ScriptRunner, BooleanBytesCrossTheCallUnchanged) {
  auto [status, out] = RunOnOwnMethods(
      {{"EchoQVR(value as Boolean) as Boolean", reinterpret_cast<void*>(EchoBoolean)},
       {"AnswerQVR(value as integer) as Boolean", reinterpret_cast<void*>(BooleanOfInteger)}},
      "print Byte(EchoQVR(Boolean(2))), Byte(EchoQVR(Boolean(-1))), Byte(EchoQVR(Boolean(&h80))), "
      "Byte(EchoQVR(True)), Byte(EchoQVR(False))\n"
      "print Byte(AnswerQVR(2)), Byte(AnswerQVR(255)), Byte(AnswerQVR(128)), Byte(AnswerQVR(1))\n"
      "print AnswerQVR(2), AnswerQVR(128), AnswerQVR(256)\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "2 -1 -128 1 0\n"
            "2 -1 -128 1\n"
            "True True False\n");
}

// ---- What the host warns of ----

extern "C" int32_t Thrice(int32_t value) { return 3 * value; }
// Differs from Thrice so that the printed number tells which of two registered functions was
// called: for 2 it is 4 here and 6 there.
extern "C" int32_t Twice(int32_t value) { return 2 * value; }
// Serves as a setter in the registration; the scripts below only read the property, so it is there
// for its address.
extern "C" void SetNothing(int32_t) {}

// A script's status, output and standard error on a host with this registration.
struct OwnRun {
  // What ScriptRunner::run returned. No process is involved, so a wait status never comes into it.
  int status;
  std::string out;
  std::string err;
};

// Takes a whole registration, so window classes can be tried as well as free methods, and collects
// standard error for comparison. The name goes into the messages: with "kept.hs" they carry it,
// with the empty default a script error reads "hostsim: 1: ...".
OwnRun RunOnRegistration(const hostsim::Registration& registration, const std::string& script,
                         const std::string& name = "") {
  platform_control::reset();
  hostsim::Host host;
  // Works on a copy in a fresh host, so the registration in a test's parameter stays as it was.
  host.mutableRegistration() = registration;
  char* outText = nullptr;
  size_t outSize = 0;
  FILE* out = open_memstream(&outText, &outSize);
  char* errText = nullptr;
  size_t errSize = 0;
  FILE* err = open_memstream(&errText, &errSize);
  int status;
  {
    // The block ends the runner before the two streams it was given are closed.
    hostsim::ScriptRunner runner(host, out, err, "/");
    status = runner.run(script, name);
  }
  std::fclose(out);
  std::fclose(err);
  // Reads both buffers after their streams are closed, which is when pointer and size are final,
  // and copies them before they are freed.
  OwnRun run{status, std::string(outText, outSize), std::string(errText, errSize)};
  std::free(outText);
  std::free(errText);
  return run;
}

// The overloads let a table row name a function of either signature and still hold a void*. A
// function with another signature needs an overload of its own. From here on the declaration in
// the row is all that tells the host how to call it.
void* Fn(int32_t (*function)(int32_t)) { return reinterpret_cast<void*>(function); }
void* Fn(void (*function)(int32_t)) { return reinterpret_cast<void*>(function); }

// A copied table row registers a name again: the host warns, once per row, and
// uses what was registered first.
struct RegisteredTwiceCase {
  const char* name;
  hostsim::Registration registration;
  const char* script;
  int status;
  const char* out;
  const char* warning;
};

// The name is enough to identify a case; printing the registration would only show addresses that
// change from run to run.
void PrintTo(const RegisteredTwiceCase& c, std::ostream* os) { *os << c.name; }

// The definition's name, "Window", is what turns the methods in it into window methods, called as
// WINDOW.Name.
hostsim::RegisteredDefinition WindowClass(std::vector<hostsim::RegisteredMethod> methods) {
  hostsim::RegisteredDefinition window;
  window.name = "Window";
  window.methods = std::move(methods);
  return window;
}

// The registrations hold vectors that are filled step by step, so the cases come from a function
// and not from a constant array like the others.
std::vector<RegisteredTwiceCase> RegisteredTwiceCases() {
  std::vector<RegisteredTwiceCase> cases;
  hostsim::Registration twice;
  // The first row wins: ScaleQVR(2) prints 4 from Twice, where Thrice would give 6.
  twice.methods = {{"ScaleQVR(value as integer) as integer", 0, Fn(Twice), nullptr},
                   {"ScaleQVR(value as integer) as integer", 0, Fn(Thrice), nullptr}};
  cases.push_back({"MethodRegisteredTwice", twice, "print ScaleQVR(2)\n", 0, "4\n",
                   "hostsim: warning: ScaleQVR is registered twice; the first is used\n"});
  // The setter first (a setter declaration), then a row with a getter and a setter.
  hostsim::Registration setters;
  // For a declaration with "assigns" the function itself is the setter, so the second row brings a
  // getter and a second setter. Only that setter is dropped: the getter beside it still works, and
  // SizeQVR(5) prints 10.
  setters.methods = {{"SizeQVR(assigns value as integer)", 0, Fn(SetNothing), nullptr},
                     {"SizeQVR(value as integer) as integer", 0, Fn(Twice), Fn(SetNothing)}};
  cases.push_back({"TwoSettersForOneProperty", setters, "print SizeQVR(5)\n", 0, "10\n",
                   "hostsim: warning: SizeQVR has two setters; the first is used\n"});
  hostsim::Registration both;
  // If the global method were still callable, the script would print 3. Since the name belongs to
  // the window method, the call fails with status 2 after the warning.
  both.classes = {WindowClass({{"BothQVR as integer", 0, Fn(Twice), nullptr}})};
  both.methods = {{"BothQVR(value as integer) as integer", 0, Fn(Thrice), nullptr}};
  // The window method is the first: the global one is no name a script can call.
  cases.push_back({"WindowEntryAndGlobal", both, "print BothQVR(1)\n", 2, "",
                   "hostsim: warning: BothQVR is registered both as a window method and as a "
                   "global method; the first is used\n"
                   "hostsim: 1: BothQVR is a window method: call it as WINDOW.BothQVR\n"});
  return cases;
}

class RegisteredTwiceTest : public testing::TestWithParam<RegisteredTwiceCase> {};

TEST_P(RegisteredTwiceTest, WarnsAndUsesTheFirst) {
  const RegisteredTwiceCase& c = GetParam();
  OwnRun run = RunOnRegistration(c.registration, c.script);
  // Compares all of standard error, so a warning written twice for one row would fail here.
  EXPECT_EQ(run.err, c.warning);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
}

// Uses the case names as test names; the generic parameter of the lambda saves spelling out the
// type.
INSTANTIATE_TEST_SUITE_P(Registrations, RegisteredTwiceTest,
                         testing::ValuesIn(RegisteredTwiceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A host object that the plugin made and never gave back is still alive when the
// script ends: the host warns, with the count.
extern "C" void KeepAFolderItem(int32_t count) {
  // The new item is dropped without being released, so each round leaves one object alive. A count
  // of 0 makes none.
  for (int32_t i = 0; i < count; ++i) hostsim::Host::current()->makeFolderItem("/tmp");
}

struct LeftAliveCase {
  const char* script;
  // A name that is not empty is put into the warning in front of the count, as "kept.hs: 2 host
  // objects".
  const char* name;  // the script's name, or ""
  const char* warning;
};

void PrintTo(const LeftAliveCase& c, std::ostream* os) { *os << testing::PrintToString(c.script); }

// The first case sets the base line of no warning. One object and two have their own wording,
// "object" and "objects", and the two come from separate calls, so the count covers the whole
// script.
const LeftAliveCase kLeftAliveCases[] = {
    {"KeepQVR(0)\n", "", ""},
    {"KeepQVR(1)\n", "", "hostsim: warning: 1 host object left alive when the script ended\n"},
    {"KeepQVR(1)\nKeepQVR(1)\n", "kept.hs",
     "hostsim: warning: kept.hs: 2 host objects left alive when the script ended\n"},
    // What the script itself holds (a folder) is given back: no warning.
    {"folder f \"/tmp\"\nKeepQVR(0)\n", "", ""},
};

class LeftAliveTest : public testing::TestWithParam<LeftAliveCase> {};

TEST_P(LeftAliveTest, WarnsOfHostObjectsLeftAlive) {
  hostsim::Registration keep;
  keep.methods = {{"KeepQVR(count as integer)", 0, Fn(KeepAFolderItem), nullptr}};
  OwnRun run = RunOnRegistration(keep, GetParam().script, GetParam().name);
  // Objects left alive bring a warning only; the script's status stays 0.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, GetParam().warning);
}

// These cases have no names of their own, so the tests are numbered by their place in the table.
INSTANTIATE_TEST_SUITE_P(Scripts, LeftAliveTest, testing::ValuesIn(kLeftAliveCases));

// ---- Declarations the host cannot read ----

TEST(ScriptRunner, AnUnreadableDeclarationIsAnErrorNamingTheMethod) {
  platform_control::reset();
  hostsim::Host host;
  hostsim::Registration& r = host.mutableRegistration();
  // A method that can be read stands beside the broken one, to show that a bad declaration does
  // not take the rest of the registration with it.
  r.methods.push_back(
      {"TwiceQVR(value as integer) as integer", 0, reinterpret_cast<void*>(Twice), nullptr});
  // No type is called currency, so the host cannot tell how to pass the argument, and the function
  // behind the row is never called.
  r.methods.push_back({"BrokenQVR(value as currency)", 0, reinterpret_cast<void*>(Twice), nullptr});
  char* errText = nullptr;
  size_t errSize = 0;
  FILE* err = open_memstream(&errText, &errSize);
  char* outText = nullptr;
  size_t outSize = 0;
  FILE* out = open_memstream(&outText, &outSize);
  int status;
  {
    hostsim::ScriptRunner runner(host, out, err, "/");
    status = runner.run("print TwiceQVR(21)\nBrokenQVR(1)\n");
  }
  std::fclose(out);
  std::fclose(err);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(std::string(outText, outSize), "42\n");
  EXPECT_EQ(std::string(errText, errSize),
            "hostsim: warning: cannot read the declaration of BrokenQVR: parameter 1: unknown type "
            "'currency'\n"
            "hostsim: 2: cannot read the declaration of BrokenQVR: parameter 1: unknown type "
            "'currency'\n");
  // The buffers are compared in place and freed only now. The checks above are EXPECT and not
  // ASSERT, so a failure does not return early and skip this.
  std::free(outText);
  std::free(errText);
}

}  // namespace
