// hostsim under bad input: every case ends by itself with its exit status and a
// one-line message that begins with "hostsim", names the user's file and the
// cause; nothing is ever left in the temporary folder, a run killed mid-script
// included. Plugins that crash, end the process or never return (the tiny
// plugins of tests/plugins/) are reported on one "crash:" or timeout line that
// names the entry that was running.
#include <gtest/gtest.h>

#include <elf.h>
#include <stddef.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// elf with the 16-bit field at offset set to value (little-endian, as i386's).
std::string WithHalfWord(std::string elf, size_t offset, uint16_t value) {
  elf[offset] = static_cast<char>(value & 0xFF);
  elf[offset + 1] = static_cast<char>(value >> 8);
  return elf;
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
    for (const char* name : {"CloseOutput", "Stop", "Term", "KillTerm", "Throw", "ThrowInt",
                             "ScribbleExit", "ScribbleCrash", "RaiseThenExit"})
      Write(std::string("methods_") + name + ".hs",
            std::string("print 1\n") + name + "QVR\nprint 2\n");
    // The built plugin with one field of its ELF header changed: the machine
    // (x86-64), the size of a program header entry (40 bytes).
    Write("x86_64.so", WithHalfWord(plugin, offsetof(Elf32_Ehdr, e_machine), EM_X86_64));
    Write("wide_headers.so", WithHalfWord(plugin, offsetof(Elf32_Ehdr, e_phentsize), 40));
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
  // fatal signal are off, so that the signal reaches hostsim's report. streams:
  // redirections after the test's own (standard input /dev/null, output and
  // errors to files), which they override.
  Outcome Run(const std::string& arguments, const char* streams = nullptr) {
    std::string out = dir_ + "/out.txt", err = dir_ + "/err.txt";
    std::string withTimeout =
        std::regex_replace(Expand(arguments), std::regex("^(run|inspect) "), "$1 --timeout 20 ");
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = std::string(asan != nullptr ? asan : "") +
                              ":handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigill=0:"
                              "handle_sigfpe=0";
    std::string command = "TMPDIR=" + tmp() + " ASAN_OPTIONS='" + asanOptions +
                          "' timeout -s KILL 60 " + HOSTSIM_PATH + " " + withTimeout +
                          " </dev/null >" + out + " 2>" + err + " " +
                          (streams != nullptr ? Expand(streams) : "");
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
  const char* streams = nullptr;   // redirections of the standard streams, as Run's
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
    {"TimeoutAtItsBound",
     "run --timeout 1000000000 PLUGIN DIR/ok.hs",
     2,
     {"'1000000000' is not a number of seconds above 0 and below 1000000000"}},
    // The ELF check before the loader: a file for another machine, program
    // header entries of a size other than i386's.
    {"PluginForAnotherMachine",
     "run DIR/x86_64.so DIR/ok.hs",
     2,
     {"cannot load DIR/x86_64.so: an ELF file for x86-64, not i386"}},
    {"InspectedPluginForAnotherMachine",
     "inspect DIR/x86_64.so",
     2,
     {"hostsim inspect: cannot load DIR/x86_64.so: an ELF file for x86-64, not i386"}},
    {"PluginWithWideProgramHeaders",
     "run DIR/wide_headers.so DIR/ok.hs",
     2,
     {"cannot load DIR/wide_headers.so: its program headers are 40 bytes each, not 32 bytes"}},
    // Outside text in a message: line ends escaped, a long argument cut.
    {"PluginPathWithALineEnd",
     "run \"$(printf 'DIR/a\\nb.so')\" DIR/ok.hs",
     2,
     {"cannot open DIR/a\\nb.so: No such file or directory"}},
    {"UnknownOptionWithALineEnd",
     "run \"$(printf -- '--a\\nb')\" PLUGIN DIR/ok.hs",
     2,
     {"unknown option '--a\\nb'"}},
    {"ExtraArgumentOf100000Bytes",
     "run PLUGIN DIR/ok.hs " + std::string(100000, 'z'),
     2,
     {"more than a plugin and a script given: 'zzzz", "...' (100000 bytes)"}},
    // "--" ends the options: what follows is a file, whatever it looks like.
    {"DashDashEndsTheOptions",
     "run -- PLUGIN --transcript",
     2,
     {"cannot read --transcript: No such file or directory"}},
    {"InspectDashDashEndsTheOptions",
     "inspect -- --json",
     2,
     {"hostsim inspect: cannot open --json: No such file or directory"}},
    {"NulInAScriptFromStandardInput",
     "run PLUGIN -",
     2,
     {"hostsim: standard input:2: ", "NUL byte"},
     "<DIR/nul.hs"},
    // --timeout covers the whole run: a script from a FIFO that no one writes.
    {"ScriptFromAFifoWithNoWriter",
     "run --timeout 1 PLUGIN DIR/fifo",
     124,
     {"hostsim run: timed out after 1 s while reading DIR/fifo"}},
    // A write error on standard output on the caller's side.
    {"OutputFull",
     "run PLUGIN DIR/ok.hs",
     2,
     {"hostsim run: cannot write standard output: No space left on device"},
     ">/dev/full"},
    {"OutputClosed",
     "run PLUGIN DIR/ok.hs",
     2,
     {"hostsim run: cannot write standard output: it was closed when hostsim started"},
     ">&-"},
    {"InspectOutputFull",
     "inspect PLUGIN",
     2,
     {"hostsim inspect: cannot write standard output: No space left on device"},
     ">/dev/full"},
    {"HelpOutputFull",
     "--help",
     2,
     {"hostsim: cannot write standard output: No space left on device"},
     ">/dev/full"},
    {"RunHelpOutputClosed",
     "run --help",
     2,
     {"hostsim: cannot write standard output: it is closed"},
     ">&-"},
    {"VersionWithAnArgument",
     "--version extra",
     2,
     {"hostsim: --version takes no argument, not 'extra' (see hostsim --help)\n"}},
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

class BadInputTest : public BadInputFixture, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, EndsWithItsStatusAndAMessageNamingFileAndCause) {
  const BadInputCase& c = GetParam();
  Outcome outcome = Run(c.arguments, c.streams);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.rfind("hostsim", 0), 0u) << outcome.err;
  EXPECT_LE(outcome.err.size(), 400u) << "too long to read: " << outcome.err.substr(0, 400);
  for (char c : outcome.err.substr(0, outcome.err.size() - 1))
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
        << "a control character in: " << outcome.err;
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
  std::string err;                // DIR expanded
  const char* streams = nullptr;  // redirections of the standard streams, as Run's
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
    // The plugin closes standard output: its crash, naming the entry.
    {"PluginClosesStandardOutput", "run ENDING/methods.so DIR/methods_CloseOutput.hs", 3, "1\n",
     "crash: the plugin closed standard output (the last entry run: CloseOutputQVR)\n"},
    // A stop of its own process, without end otherwise.
    {"PluginStopsItsProcess", "run ENDING/methods.so DIR/methods_Stop.hs", 3, "1\n",
     "crash: the plugin stopped its process in StopQVR\n"},
    // A signal the plugin raised, or sent to its own process, is its crash.
    {"PluginRaisesSigterm", "run ENDING/methods.so DIR/methods_Term.hs", 3, "1\n",
     "crash: SIGTERM in TermQVR\n"},
    {"PluginSendsSigtermToItsProcess", "run ENDING/methods.so DIR/methods_KillTerm.hs", 3, "1\n",
     "crash: SIGTERM in KillTermQVR\n"},
    // C++ exceptions out of plugin code.
    {"CppExceptionOutOfARegisteredMethod", "run ENDING/methods.so DIR/methods_Throw.hs", 3, "1\n",
     "crash: uncaught C++ exception (std::runtime_error: thrown by ThrowQVR) in ThrowQVR\n"},
    // A host exception's line, printed as it was raised, stays when the plugin ends
    // the process in the same call.
    {"HostExceptionThenExitInOneCall", "run ENDING/methods.so DIR/methods_RaiseThenExit.hs", 3,
     "1\nexception: NSInternalInconsistencyException: raised, then the end\n",
     "crash: the plugin ended the process in RaiseThenExitQVR with status 0\n"},
    {"CppExceptionOfNoStandardType", "run ENDING/methods.so DIR/methods_ThrowInt.hs", 3, "1\n",
     "crash: uncaught C++ exception (int) in ThrowIntQVR\n"},
    {"CppExceptionOutOfPluginMain", "run ENDING/throw.so DIR/ok.hs", 3, "",
     "crash: uncaught C++ exception (std::logic_error: thrown by REALPluginMain) in "
     "REALPluginMain\n"},
    // The shared page written over: never a clean end, and no entry read from it.
    {"PageWrittenOverThenExitZero", "run ENDING/methods.so DIR/methods_ScribbleExit.hs", 3, "1\n",
     "crash: the plugin ended the process in an unknown entry with status 0\n"},
    {"PageWrittenOverThenCrash", "run ENDING/methods.so DIR/methods_ScribbleCrash.hs", 3, "1\n",
     "crash: SIGSEGV in an unknown entry\n"},
    // After the script: the plugin's static destructors.
    {"CrashInAStaticDestructor", "run ENDING/crash_at_unload.so DIR/ok.hs", 3, "1\n",
     "crash: SIGSEGV in the plugin's unload\n"},
    {"ExitInAStaticDestructor", "run ENDING/exit_at_unload.so DIR/ok.hs", 3, "1\n",
     "crash: the plugin ended the process in the plugin's unload with status 7\n"},
    // A large .bss takes memory, not bytes of the file: the ELF check lets it load.
    {"PluginWithALargeBss", "run ENDING/big_bss.so DIR/ok.hs", 0, "1\n", ""},
    // Declarations no host reads, quoted escaped and cut.
    {"DeclarationsWithAnEscapeSequenceAndOf200000Bytes", "run ENDING/bad_declarations.so DIR/ok.hs",
     0, "1\n",
     "hostsim: warning: cannot read the declaration of OddQVR: parameter 1: '\\x1B' where a "
     "type should be\n"
     "hostsim: warning: cannot read the declaration of LongQVR: parameter 1: unknown type "
     "'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...' (200000 bytes)\n"},
    // With standard error closed or full, the status alone carries the verdict.
    {"CrashWithStandardErrorClosed", "run ENDING/methods.so DIR/methods_crash.hs", 3, "1\n", "",
     "2>&-"},
    {"CrashWithStandardErrorFull", "run ENDING/methods.so DIR/methods_crash.hs", 3, "1\n", "",
     "2>/dev/full"},
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class EndingTest : public BadInputFixture, public testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, SaysHowThePluginEndedAndInWhichEntry) {
  const EndingCase& c = GetParam();
  Outcome outcome = Run(c.arguments, c.streams);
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
    {"FractionalTimeout", "--timeout 20.5"},
    {"DashDashAfterTheOptions", "--timeout 20 --"},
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

// A plugin named without a folder is the file in the working folder, as a script
// is, also when "--" lets its name begin with '-'.
TEST_F(BadInputFixture, APluginNamedWithoutAFolderIsTheWorkingFoldersFile) {
  fs::copy_file(PLUGIN_PATH, dir_ + "/plain.so");
  fs::copy_file(PLUGIN_PATH, dir_ + "/-window.so");
  const struct {
    const char* arguments;
    const char* out;  // the start of standard output
  } cases[] = {
      {"run plain.so ok.hs", "1\n"},
      {"run -- -window.so ok.hs", "1\n"},
      {"inspect plain.so", "route: "},
  };
  for (const auto& c : cases) {
    std::string command = "cd " + dir_ + " && TMPDIR=" + tmp() + " timeout -s KILL 60 " +
                          HOSTSIM_PATH + " " + c.arguments + " </dev/null >out.txt 2>err.txt";
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << c.arguments << ": " << ReadFile(dir_ + "/err.txt");
    EXPECT_EQ(ReadFile(dir_ + "/out.txt").rfind(c.out, 0), 0u)
        << c.arguments << ": " << ReadFile(dir_ + "/out.txt").substr(0, 200);
  }
}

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

// hostsim started with the arguments, its standard output and error into pipes
// whose reading ends *out and *err are; answers its process id.
pid_t StartHostsim(const std::vector<std::string>& arguments, int* out, int* err) {
  int output[2], errors[2];
  if (pipe(output) != 0 || pipe(errors) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    for (int fd : {output[0], output[1], errors[0], errors[1]}) close(fd);
    std::vector<char*> argv{const_cast<char*>("hostsim")};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(HOSTSIM_PATH, argv.data());
    _exit(127);
  }
  close(output[1]);
  close(errors[1]);
  *out = output[0];
  *err = errors[0];
  return child;
}

// What is left to read from fd, to its end; fd is closed.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(fd);
  return text;
}

// The processes whose parent is pid.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::istringstream in(
      ReadFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  std::vector<pid_t> children;
  for (pid_t child; in >> child;) children.push_back(child);
  return children;
}

// A process that is gone, or a zombie (whose parent has not yet reaped it).
bool Gone(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  size_t state = stat.rfind(')');
  return stat.empty() || (state != std::string::npos && stat.compare(state, 3, ") Z") == 0);
}

// Output into a pipe that its reader closes: hostsim ends by SIGPIPE, as a program
// in a pipeline does, and reports no crash; so too when the plugin ignores
// SIGPIPE, where the write fails with EPIPE.
struct ClosedPipeCase {
  const char* name;
  const char* plugin;
  const char* first;  // the script's first line, before 200 000 prints
};

const ClosedPipeCase kClosedPipeCases[] = {
    {"SignalDelivered", PLUGIN_PATH, "window w"},
    {"SignalIgnoredByThePlugin", ENDING_PLUGIN_DIR "/methods.so", "IgnorePipeQVR"},
};

void PrintTo(const ClosedPipeCase& c, std::ostream* out) { *out << c.name; }

class ClosedPipeTest : public BadInputFixture,
                       public testing::WithParamInterface<ClosedPipeCase> {};

TEST_P(ClosedPipeTest, EndsTheRunSilentlyBySigpipe) {
  std::string script = std::string(GetParam().first) + "\n";
  for (int i = 0; i < 200000; ++i) script += "print 1\n";
  Write("long.hs", script);
  int out = -1, err = -1;
  pid_t child =
      StartHostsim({"run", "--timeout", "60", GetParam().plugin, dir_ + "/long.hs"}, &out, &err);
  ASSERT_GT(child, 0);
  char first[2] = {};
  EXPECT_EQ(read(out, first, 1), 1);
  close(out);
  std::string errors = ReadToEnd(err);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE)
      << "ended otherwise: status " << status;
  EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(Hostsim, ClosedPipeTest, testing::ValuesIn(kClosedPipeCases),
                         [](const testing::TestParamInfo<ClosedPipeCase>& info) {
                           return info.param.name;
                         });

// A helper process the plugin started, holding standard output open, ends with
// the run: the reader of the output sees its end when hostsim ends, not when the
// helper would (60 s later).
TEST_F(BadInputFixture, APluginsHelperProcessEndsWithTheRun) {
  Write("fork.hs", "print 1\nForkQVR\nprint 2\n");
  int out = -1, err = -1;
  auto start = std::chrono::steady_clock::now();
  pid_t child =
      StartHostsim({"run", ENDING_PLUGIN_DIR "/methods.so", dir_ + "/fork.hs"}, &out, &err);
  ASSERT_GT(child, 0);
  EXPECT_EQ(ReadToEnd(out), "1\n2\n");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(ReadToEnd(err), "");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_LT(seconds, 30) << "the output stayed open after hostsim ended";
}

// A signal hostsim itself receives ends it by the same signal, silently; one to a
// killed hostsim, which cannot pass it on, still ends the plugin's process.
struct OwnSignalCase {
  const char* name;
  int signal;
};

const OwnSignalCase kOwnSignalCases[] = {{"Terminated", SIGTERM}, {"Killed", SIGKILL}};

void PrintTo(const OwnSignalCase& c, std::ostream* out) { *out << c.name; }

class OwnSignalTest : public BadInputFixture, public testing::WithParamInterface<OwnSignalCase> {};

TEST_P(OwnSignalTest, EndsHostsimAndThePluginsProcess) {
  int out = -1, err = -1;
  pid_t child =
      StartHostsim({"run", ENDING_PLUGIN_DIR "/methods.so", dir_ + "/methods_loop.hs"}, &out, &err);
  ASSERT_GT(child, 0);
  char first[2] = {};
  ASSERT_EQ(read(out, first, 2), 2) << "the script did not start";
  std::vector<pid_t> plugin = ChildrenOf(child);
  ASSERT_EQ(plugin.size(), 1u) << "no plugin process";
  kill(child, GetParam().signal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << "status " << status;
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = Gone(plugin[0]);
    if (!gone) usleep(50000);
  }
  EXPECT_TRUE(gone) << "the plugin's process " << plugin[0] << " outlived hostsim";
  if (!gone) kill(plugin[0], SIGKILL);  // it holds the pipes open
  EXPECT_EQ(ReadToEnd(err), "");
  close(out);
}

INSTANTIATE_TEST_SUITE_P(Hostsim, OwnSignalTest, testing::ValuesIn(kOwnSignalCases),
                         [](const testing::TestParamInfo<OwnSignalCase>& info) {
                           return info.param.name;
                         });

// A fractional --timeout lasts its fraction: a loop given 0.5 s ends no sooner.
TEST_F(BadInputFixture, AFractionalTimeoutLastsItsFraction) {
  auto start = std::chrono::steady_clock::now();
  Outcome outcome = Run("inspect --timeout 0.5 ENDING/loop.so");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(outcome.status, 124) << outcome.err;
  EXPECT_EQ(outcome.err, "hostsim inspect: timed out after 0.5 s in REALPluginMain\n");
  EXPECT_GE(seconds, 0.5);
}

}  // namespace
