// hostsim under bad input: every case ends by itself with its exit status and a
// one-line message that begins with "hostsim", names the user's file and the
// cause; nothing is ever left in the temporary folder, a run killed mid-script
// included. Plugins that crash, end the process or never return (the tiny
// plugins of tests/plugins/) are reported on one "crash:" or timeout line that
// names the entry that was running.
#include <gtest/gtest.h>

#include <elf.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder, separated by blanks; "" for an empty folder.
std::string FolderEntries(const std::string& path) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(path))
    names += entry.path().filename().string() + " ";
  return names;
}

// The bytes of a 32-bit ELF file that its loadable segments take, from its start:
// a file cut shorter is cut inside a segment (the debug information after them
// is never mapped).
size_t LoadedBytes(const std::string& elf) {
  Elf32_Ehdr header;
  std::memcpy(&header, elf.data(), sizeof header);
  size_t end = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf32_Phdr segment;
    std::memcpy(&segment, elf.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type == PT_LOAD) end = std::max<size_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

// A private folder per test with the files the cases name, and a private
// temporary folder (TMPDIR) for hostsim.
class BadInputFixture : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = testing::TempDir() + "hostsim_bad_input_" + std::to_string(getpid()) + "_" + name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/tmp");
    fs::create_directories(dir_ + "/dir");
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    Write("ok.hs", "print 1\n");
    Write("empty.so", "");
    Write("text.so", "not a library\n");
    Write("junk.so", std::string("\x01\0junk", 6));
    Write("nul.hs", std::string("print 1\nprint 2\0 and more\n", 25));
    Write("nul_cr.hs", std::string("print 1\rprint 2\r\nprint 3\0\n", 26));
    // The built plugin cut short: inside its segments, inside its program headers,
    // inside its ELF header.
    std::string plugin = ReadFile(PLUGIN_PATH);
    Write("truncated.so", plugin.substr(0, LoadedBytes(plugin) / 2));
    Write("cut_in_headers.so", plugin.substr(0, 100));
    Write("cut_in_elf_header.so", plugin.substr(0, 30));
    Write("methods_crash.hs", "print 1\nFineQVR\nCrashQVR\nprint 2\n");
    Write("methods_exit.hs", "print 1\nExitQVR()\nprint 2\n");
    Write("methods_loop.hs", "print 1\nFineQVR\nLoopQVR\nprint 2\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string Expand(const std::string& text) const {
    std::string out = std::regex_replace(text, std::regex("DIR"), dir_);
    out = std::regex_replace(out, std::regex("ENDING/"), ENDING_PLUGIN_DIR "/");
    return std::regex_replace(out, std::regex("PLUGIN"), PLUGIN_PATH);
  }
  std::string tmp() const { return dir_ + "/tmp"; }

  struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
  };
  // hostsim with the arguments, and --timeout 20 on the commands that load a
  // plugin (a later --timeout of the arguments wins); ended by force after 60 s,
  // should hostsim itself hang (status 137). The sanitizers' own reports of a
  // fatal signal are off, so that the signal reaches hostsim's report.
  Outcome Run(const std::string& arguments) {
    std::string out = dir_ + "/out.txt", err = dir_ + "/err.txt";
    std::string withTimeout =
        std::regex_replace(Expand(arguments), std::regex("^(run|inspect) "), "$1 --timeout 20 ");
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = std::string(asan != nullptr ? asan : "") +
                              ":handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigill=0:"
                              "handle_sigfpe=0";
    std::string command = "TMPDIR=" + tmp() + " ASAN_OPTIONS='" + asanOptions +
                          "' timeout -s KILL 60 " + HOSTSIM_PATH + " " + withTimeout +
                          " </dev/null >" + out + " 2>" + err;
    int raw = std::system(command.c_str());
    return {ReadFile(out), ReadFile(err), WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw)};
  }

  std::string dir_;
};

struct BadInputCase {
  const char* name;
  std::string arguments;  // DIR: the test's folder; PLUGIN: the built plugin
  int status;
  std::vector<const char*> words;  // each in the message, DIR and PLUGIN expanded
};

const std::vector<const char*> kEveryEntryPoint = {
    "FolderItemFromFSSpec",    "PluginRegisterClassExtension",
    "PluginRegisterMethod",    "PluginRegisterModule",
    "REALFSRefFromFolderItem", "REALFolderItemFromParentFSRef",
    "REALGetPropValueInt",     "REALGetRBVersion",
    "REALUnlockObject",        "RegisterPluginVersion",
    "RuntimeRaiseException"};

std::vector<const char*> With(std::vector<const char*> words,
                              const std::vector<const char*>& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

const BadInputCase kBadInputCases[] = {
    {"PluginIsDevZero",
     "run /dev/zero DIR/ok.hs",
     2,
     {"/dev/zero", "character device", "not a regular file"}},
    {"PluginIsFifo", "run DIR/fifo DIR/ok.hs", 2, {"DIR/fifo", "FIFO", "not a regular file"}},
    {"PluginIsDirectory", "run DIR/dir DIR/ok.hs", 2, {"DIR/dir", "directory"}},
    {"PluginIsEmpty", "run DIR/empty.so DIR/ok.hs", 2, {"DIR/empty.so is empty"}},
    {"PluginIsNoLibrary", "run DIR/junk.so DIR/ok.hs", 2, {"cannot load DIR/junk.so", "too short"}},
    // A plugin file cut short is refused before the loader maps it (which would
    // fault reading past the file's end).
    {"PluginIsTruncated",
     "run DIR/truncated.so DIR/ok.hs",
     2,
     {"cannot load DIR/truncated.so", "segment", "past the end of the file"}},
    {"PluginCutInItsProgramHeaders",
     "run DIR/cut_in_headers.so DIR/ok.hs",
     2,
     {"cannot load DIR/cut_in_headers.so", "program headers end at byte",
      "past the end of the file (100 bytes)"}},
    {"PluginCutInItsElfHeader",
     "run DIR/cut_in_elf_header.so DIR/ok.hs",
     2,
     {"cannot load DIR/cut_in_elf_header.so", "shorter than its ELF header"}},
    {"InspectedPluginIsTruncated",
     "inspect DIR/truncated.so",
     2,
     {"hostsim inspect: cannot load DIR/truncated.so", "past the end of the file"}},
    // The plugin and the script the other way round.
    {"ArgumentsSwapped",
     "run DIR/ok.hs PLUGIN",
     2,
     {"PLUGIN is an ELF file, not a script", "the plugin comes before the script"}},
    {"PluginIsText",
     "run DIR/text.so DIR/ok.hs",
     2,
     {"DIR/text.so is a text file, not a plugin", "the plugin comes before the script"}},
    {"SwappedWithOptions",
     "run --host-version 2012.5 --transcript DIR/ok.hs PLUGIN",
     2,
     {"PLUGIN is an ELF file", "the plugin comes before the script"}},
    {"InspectedPluginIsFifo", "inspect DIR/fifo", 2, {"hostsim inspect", "DIR/fifo", "FIFO"}},
    {"InspectedPluginIsDevZero", "inspect /dev/zero", 2, {"/dev/zero", "character device"}},
    {"ScriptIsDirectory", "run PLUGIN DIR/dir", 2, {"DIR/dir", "directory"}},
    // A NUL byte is a script error at its line, in the form of every script error.
    {"ScriptHoldsNul", "run PLUGIN DIR/nul.hs", 2, {"hostsim: DIR/nul.hs:2: ", "NUL byte"}},
    {"ScriptHoldsNulAfterCrLineEnds",
     "run PLUGIN DIR/nul_cr.hs",
     2,
     {"hostsim: DIR/nul_cr.hs:3: ", "NUL byte"}},
    {"ScriptIsDevZero", "run PLUGIN /dev/zero", 2, {"hostsim: /dev/zero:1: ", "NUL byte"}},
    {"WithholdUnknownName", "run --withhold REALGetRBVersio PLUGIN DIR/ok.hs", 2,
     With({"'REALGetRBVersio'", "not an entry point"}, kEveryEntryPoint)},
    {"InspectWithholdUnknownName", "inspect --withhold Nothing PLUGIN", 2,
     With({"hostsim inspect", "'Nothing'", "not an entry point"}, kEveryEntryPoint)},
    {"VersionInHex",
     "run --host-version 0x7de PLUGIN DIR/ok.hs",
     2,
     {"'0x7de'", "not a host version"}},
    {"VersionWithBlank",
     "run --host-version ' 2013' PLUGIN DIR/ok.hs",
     2,
     {"' 2013'", "not a host version"}},
    {"VersionWithTrailingBlank",
     "run --host-version '2013 ' PLUGIN DIR/ok.hs",
     2,
     {"'2013 '", "not a host version"}},
    {"VersionWithExponent",
     "run --host-version 1e9 PLUGIN DIR/ok.hs",
     2,
     {"'1e9'", "not a host version"}},
    // A number a double holds, in a form a version is not written in, is said to
    // be a number.
    {"VersionWithExponentThatADoubleHolds",
     "run --host-version 1e38 PLUGIN DIR/ok.hs",
     2,
     {"not a host version: '1e38' is a number, but not written as a plain decimal"}},
    {"VersionNotANumber",
     "run --host-version 20x3 PLUGIN DIR/ok.hs",
     2,
     {"not a host version: '20x3' is not a number"}},
    {"VersionInfinite",
     "run --host-version inf PLUGIN DIR/ok.hs",
     2,
     {"'inf'", "not a host version"}},
    {"VersionWithPlus",
     "run --host-version +2013 PLUGIN DIR/ok.hs",
     2,
     {"'+2013'", "not a host version"}},
    {"VersionWithBareFraction",
     "run --host-version .5 PLUGIN DIR/ok.hs",
     2,
     {"'.5'", "not a host version"}},
    {"VersionWithBarePoint",
     "run --host-version 2013. PLUGIN DIR/ok.hs",
     2,
     {"'2013.'", "not a host version"}},
    {"VersionEmpty", "run --host-version '' PLUGIN DIR/ok.hs", 2, {"''", "not a host version"}},
    {"VersionNoDoubleHolds",
     "run --host-version "
     "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000"
     "0000000000000000000000000000000000000000 PLUGIN DIR/ok.hs",
     2,
     {"no double holds '1000000000", "...' (329 bytes)", "out of the range of a double"}},
    {"VersionBelowEveryDouble",
     "run --host-version 0." + std::string(399, '0') + "1 PLUGIN DIR/ok.hs",
     2,
     {"out of the range of a double"}},
    {"InspectVersionWithExponent",
     "inspect --host-version 2e3 PLUGIN",
     2,
     {"hostsim inspect", "'2e3'"}},
    {"RunWithThreeFiles",
     "run PLUGIN DIR/ok.hs DIR/extra.hs",
     2,
     {"more than a plugin and a script", "'DIR/extra.hs'", "(see hostsim run --help)"}},
    {"TimeoutNotANumber",
     "run --timeout soon PLUGIN DIR/ok.hs",
     2,
     {"--timeout: 'soon' is not a number of seconds", "(see hostsim run --help)"}},
    {"TimeoutZero",
     "inspect --timeout 0 PLUGIN",
     2,
     {"hostsim inspect: --timeout: '0'", "(see hostsim inspect --help)"}},
    {"VersionWithAnArgument",
     "--version extra",
     2,
     {"hostsim: --version takes no argument, not 'extra' (see hostsim --help)\n"}},
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

class BadInputTest : public BadInputFixture, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, EndsWithItsStatusAndAMessageNamingFileAndCause) {
  const BadInputCase& c = GetParam();
  Outcome outcome = Run(c.arguments);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.rfind("hostsim", 0), 0u) << outcome.err;
  EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "not one line: " << outcome.err;
  for (const char* word : c.words) {
    EXPECT_NE(outcome.err.find(Expand(word)), std::string::npos)
        << "no '" << Expand(word) << "' in " << outcome.err;
  }
  for (const char* internal : {"/proc/self/fd", "memfd", "hostsim-plugin"}) {
    EXPECT_EQ(outcome.err.find(internal), std::string::npos)
        << "names an internal copy: " << outcome.err;
  }
  EXPECT_EQ(FolderEntries(tmp()), "");
}

INSTANTIATE_TEST_SUITE_P(Hostsim, BadInputTest, testing::ValuesIn(kBadInputCases),
                         [](const testing::TestParamInfo<BadInputCase>& info) {
                           return info.param.name;
                         });

// Plugin code that ends the process: one line on standard error that names the
// entry running, and the status of its kind; what the script printed before stays.
struct EndingCase {
  const char* name;
  std::string arguments;  // ENDING/: the folder of the tiny plugins; DIR, PLUGIN as above
  int status;
  std::string out;
  std::string err;  // DIR expanded
};

const EndingCase kEndingCases[] = {
    {"CrashInPluginMain", "run ENDING/crash.so DIR/ok.hs", 3, "",
     "crash: SIGSEGV in REALPluginMain\n"},
    {"CrashWhileTheLibraryLoads", "run ENDING/crash_at_load.so DIR/ok.hs", 3, "",
     "crash: SIGSEGV in the plugin's load\n"},
    {"StackOverflowInPluginMain", "run ENDING/overflow.so DIR/ok.hs", 3, "",
     "crash: SIGSEGV in REALPluginMain\n"},
    {"AbortInPluginMain", "run ENDING/abort.so DIR/ok.hs", 3, "",
     "crash: SIGABRT in REALPluginMain\n"},
    {"ExitZeroInPluginMain", "run ENDING/exit.so DIR/ok.hs", 3, "",
     "crash: the plugin ended the process in REALPluginMain with status 0\n"},
    {"UnderscoreExitInPluginMain", "run ENDING/underscore_exit.so DIR/ok.hs", 3, "",
     "crash: the plugin ended the process in REALPluginMain with status 5\n"},
    {"LoopInPluginMain", "run --timeout 1 ENDING/loop.so DIR/ok.hs", 124, "",
     "hostsim run: timed out after 1 s in REALPluginMain\n"},
    {"InspectedPluginCrashes", "inspect ENDING/crash.so", 3, "",
     "crash: SIGSEGV in REALPluginMain\n"},
    {"InspectedPluginExits", "inspect ENDING/exit.so", 3, "",
     "crash: the plugin ended the process in REALPluginMain with status 0\n"},
    {"InspectedPluginLoops", "inspect --timeout 0.5 ENDING/loop.so", 124, "",
     "hostsim inspect: timed out after 0.5 s in REALPluginMain\n"},
    // In a registered method, called by the script: the output before it stays.
    {"CrashInARegisteredMethod", "run ENDING/methods.so DIR/methods_crash.hs", 3, "1\n",
     "crash: SIGSEGV in CrashQVR\n"},
    {"ExitInARegisteredMethod", "run ENDING/methods.so DIR/methods_exit.hs", 3, "1\n",
     "crash: the plugin ended the process in ExitQVR with status 7\n"},
    {"LoopInARegisteredMethod", "run --timeout 1 ENDING/methods.so DIR/methods_loop.hs", 124, "1\n",
     "hostsim: DIR/methods_loop.hs:3: timed out after 1 s in LoopQVR\n"},
    // The transcript's echo of the statement that crashed is out before the crash.
    {"CrashInATranscript", "run --transcript ENDING/methods.so DIR/methods_crash.hs", 3,
     "> print 1\n1\n> FineQVR\n> CrashQVR\n", "crash: SIGSEGV in CrashQVR\n"},
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class EndingTest : public BadInputFixture, public testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, SaysHowThePluginEndedAndInWhichEntry) {
  const EndingCase& c = GetParam();
  Outcome outcome = Run(c.arguments);
  EXPECT_EQ(outcome.err, Expand(c.err));
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(FolderEntries(tmp()), "");
}

INSTANTIATE_TEST_SUITE_P(Hostsim, EndingTest, testing::ValuesIn(kEndingCases),
                         [](const testing::TestParamInfo<EndingCase>& info) {
                           return info.param.name;
                         });

// What the checks must still let through: every version form and real entry name.
struct GoodInputCase {
  const char* name;
  std::string options;
};

const GoodInputCase kGoodInputCases[] = {
    {"WholeVersion", "--host-version 2013"},
    {"FractionVersion", "--host-version 2012.5"},
    {"NegativeVersion", "--host-version -1.25"},
    {"ZeroVersion", "--host-version 0"},
    {"SubnormalVersion", "--host-version 0." + std::string(309, '0') + "1"},
    {"NoVersion", "--host-version none"},
    {"NaNVersion", "--host-version nan"},
    {"NoVersionInCapitals", "--host-version NONE"},
    {"NaNVersionInMixedCase", "--host-version NaN"},
    {"FractionalTimeout", "--timeout 0.5"},
    {"WithholdEntryPoint", "--withhold REALGetPropValueInt --withhold RuntimeRaiseException"},
};

void PrintTo(const GoodInputCase& c, std::ostream* out) { *out << c.name; }

class GoodInputTest : public BadInputFixture, public testing::WithParamInterface<GoodInputCase> {};

TEST_P(GoodInputTest, RunsAndLeavesNothingBehind) {
  Outcome outcome = Run(std::string("run ") + GetParam().options + " PLUGIN DIR/ok.hs");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "1\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(FolderEntries(tmp()), "");
}

INSTANTIATE_TEST_SUITE_P(Hostsim, GoodInputTest, testing::ValuesIn(kGoodInputCases),
                         [](const testing::TestParamInfo<GoodInputCase>& info) {
                           return info.param.name;
                         });

// A run killed while its script runs: the plugin's copy was never in the
// temporary folder, so the kill leaves nothing there.
TEST_F(BadInputFixture, RunKilledMidScriptLeavesNothingInTheTemporaryFolder) {
  std::string script = "window w\n";
  for (int i = 0; i < 200000; ++i) script += "print w.IsResizableQVR\n";
  Write("long.hs", script);
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  std::string scriptPath = dir_ + "/long.hs", tmpDir = tmp();
  pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    setenv("TMPDIR", tmpDir.c_str(), 1);
    execl(HOSTSIM_PATH, "hostsim", "run", PLUGIN_PATH, scriptPath.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  // Output arrives once the plugin is loaded and the script runs; the pipe, never
  // drained past this, then holds hostsim in the middle of the script.
  char first[5] = {};
  EXPECT_EQ(read(output[0], first, 4), 4);
  EXPECT_STREQ(first, "True");
  EXPECT_EQ(FolderEntries(tmpDir), "") << "in the temporary folder while the script runs";
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(output[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "hostsim ended before the kill";
  EXPECT_EQ(FolderEntries(tmpDir), "") << "left behind by the killed run";
}

// Output into a pipe that its reader closes: hostsim ends by SIGPIPE, as a program
// in a pipeline does, and reports no crash.
TEST_F(BadInputFixture, AClosedOutputPipeEndsTheRunSilently) {
  std::string script = "window w\n";
  for (int i = 0; i < 200000; ++i) script += "print w.IsResizableQVR\n";
  Write("long.hs", script);
  int output[2], errors[2];
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(errors), 0);
  std::string scriptPath = dir_ + "/long.hs";
  pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    for (int fd : {output[0], output[1], errors[0], errors[1]}) close(fd);
    execl(HOSTSIM_PATH, "hostsim", "run", "--timeout", "60", PLUGIN_PATH, scriptPath.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  close(errors[1]);
  char first[5] = {};
  EXPECT_EQ(read(output[0], first, 4), 4);
  close(output[0]);
  std::string err;
  char buffer[256];
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;) err.append(buffer, got);
  close(errors[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE)
      << "ended otherwise: status " << status;
  EXPECT_EQ(err, "");
}

}  // namespace
