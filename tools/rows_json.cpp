// Prints the facts of the rows as JSON, from the same expansions the code makes of
// them, so that a script that needs a row's facts asks the compiler and reads no
// source text:
//   entries     the rows of plugin/global_entries.def and plugin/window_entries.def,
//               global methods first
//   messages    the rows of platform/seam_messages.h, with each one's types as the
//               rows of platform/seam_types.def name them
//   operations  the rows of platform/seam_operations.h (the operations that send
//               no message)
//   types       the rows of platform/seam_types.def
//
//   rows_json   print them (scripts/generate.py and scripts/cocoa-seam-symbols.sh
//               run it; ROWS_JSON names it for them)
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "plugin/tables.h"

namespace {

// Wraps the text in quotes and escapes only the quote and the backslash, so a"b comes out as
// "a\"b". The text must be non-null and free of control characters such as newlines, which would
// be copied raw into the JSON.
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"' || *c == '\\') out += '\\';
    out += *c;
  }
  return out + "\"";
}

// One JSON object, its fields in the order added.
struct Object {
  std::string text;
  // The json argument goes in as it stands, so it must already be a complete JSON value; string,
  // number and flag prepare theirs before they come here. Returning the object lets calls be
  // chained.
  Object& field(const char* name, const std::string& json) {
    // Empty text means no field has been added yet, so the first one opens the brace and later
    // ones bring a comma. Adding a as "x" and then b as true builds {"a": "x", "b": true without
    // the closing brace.
    text += (text.empty() ? "{" : ", ") + Quoted(name) + ": " + json;
    return *this;
  }
  Object& string(const char* name, const char* value) { return field(name, Quoted(value)); }
  Object& number(const char* name, uint32_t value) { return field(name, std::to_string(value)); }
  Object& flag(const char* name, bool value) { return field(name, value ? "true" : "false"); }
  // The opening brace comes from the first field, so at least one must have been added. The stored
  // text is left unclosed.
  std::string done() const { return text + "}"; }
};

// Expects items that are already JSON text and prints one to a line. JSON allows no trailing
// comma, hence the check on the final item and the last flag for the list itself. An empty list
// still prints a valid pair of brackets.
void PrintList(const char* name, const std::vector<std::string>& items, bool last) {
  std::printf("  %s: [\n", Quoted(name).c_str());
  for (size_t i = 0; i < items.size(); ++i) {
    std::printf("    %s%s\n", items[i].c_str(), i + 1 < items.size() ? "," : "");
  }
  std::printf("  ]%s\n", last ? "" : ",");
}

// A row's declaration and the name it gives its entry.
Object Entry(const char* list, const char* kind, const char* declaration) {
  // The name is whatever precedes the first space or opening parenthesis, so "Foo(a" gives "Foo";
  // with neither present it is the whole declaration.
  const std::string name(declaration, std::strcspn(declaration, " ("));
  // The chain yields a reference to a temporary, which the return by value copies before the
  // temporary ends. The caller can then add the fields of its own row kind.
  return Object{}
      .string("list", list)
      .string("kind", kind)
      .string("declaration", declaration)
      .string("name", name.c_str());
}

const char* SenseName(PluginSense sense) {
  return sense == PluginSense::kDirect ? "kDirect" : "kInverted";
}

// ---- The entry rows: the two entry lists' expansion, kept in this one place ----
#define ROWS_M(flags, declaration, function, signature) \
  rows.push_back(Entry(list, "M", declaration)          \
                     .number("flags", flags)            \
                     .string("function", #function)     \
                     .string("signature", #signature)   \
                     .done());
// The # operator turns getter, setter and type into the text the row spells, without expanding or
// evaluating them, while flags is evaluated and printed in decimal. The names rows and list are
// not parameters: they must exist where the macro expands.
#define ROWS_P(flags, declaration, getter, setter, type) \
  rows.push_back(Entry(list, "P", declaration)           \
                     .number("flags", flags)             \
                     .string("getter", #getter)          \
                     .string("setter", #setter)          \
                     .string("type", #type)              \
                     .done());
// The sense is used as a real PluginSense enumerator, so a misspelt one in a row stops the build,
// whereas the other names are only copied as text.
#define ROWS_B(declaration, getter, setter, get, set, sense)         \
  rows.push_back(Entry(list, "B", declaration)                       \
                     .string("getter", #getter)                      \
                     .string("setter", #setter)                      \
                     .string("get", #get)                            \
                     .string("set", #set)                            \
                     .string("sense", SenseName(PluginSense::sense)) \
                     .done());
// The bit is evaluated, so a row that wrote 1 << 3 would print 8.
#define ROWS_S(declaration, getter, setter, bit, sense)              \
  rows.push_back(Entry(list, "S", declaration)                       \
                     .string("getter", #getter)                      \
                     .string("setter", #setter)                      \
                     .number("bit", bit)                             \
                     .string("sense", SenseName(PluginSense::sense)) \
                     .done());
#define ROWS_F(declaration, getter, setter) \
  rows.push_back(                           \
      Entry(list, "F", declaration).string("getter", #getter).string("setter", #setter).done());

std::vector<std::string> Entries() {
  std::vector<std::string> rows;
  {
    // The entry macros pick this variable up by its name, and the separate blocks let each list
    // have its own value for it.
    const char* list = "global";
#define M ROWS_M
#include "plugin/global_entries.def"
  }
  {
    const char* list = "window";
// All five kinds are defined before the include. Other files include the same list with only one
// of them defined and still build, so a kind forgotten here need not cause an error.
#define M ROWS_M
#define P ROWS_P
#define B ROWS_B
#define S ROWS_S
#define F ROWS_F
#include "plugin/window_entries.def"
  }
  return rows;
}
#undef ROWS_M
#undef ROWS_P
#undef ROWS_B
#undef ROWS_S
#undef ROWS_F
// ---- end of the entry rows' expansion ---------------------------------------------

// A message's types, as their rows in platform/seam_types.def name them.
template <typename Signature>
struct TypesOf;
// Matching a function type splits it into its result R and its arguments A, so the signature
// written in a message row is enough to look up each type's name.
template <typename R, typename... A>
struct TypesOf<R(A...)> {
  static std::string result() { return Quoted(PlatformSeamTypeRow<R>::name); }
  static std::string arguments() {
    // The fold runs left to right, which keeps the arguments in signature order. A size above 1
    // means something already follows the bracket and a comma is due; a signature without
    // arguments gives [].
    std::string text = "[";
    ((text += (text.size() > 1 ? ", " : "") + Quoted(PlatformSeamTypeRow<A>::name)), ...);
    return text + "]";
  }
};

std::vector<std::string> Messages() {
  std::vector<std::string> rows;
  // Counts in step with the macro's expansions: the first row reads kPlatformSeamMessages[0], the
  // next one [1]. The array must therefore keep the order of the PLATFORM_SEAM_MESSAGES rows, or
  // raiseMayName would describe another message.
  size_t index = 0;
#define ROWS_MESSAGE(operation, selector, cls, kind, signature)                                  \
  rows.push_back(Object{}                                                                        \
                     .string("operation", #operation)                                            \
                     .string("selector", selector)                                               \
                     .string("receiverClass", #cls)                                              \
                     .string("receiver", #kind)                                                  \
                     .field("result", TypesOf<signature>::result())                              \
                     .field("arguments", TypesOf<signature>::arguments())                        \
                     .flag("raiseMayName", PlatformRaiseMayName(kPlatformSeamMessages[index++])) \
                     .done());
  PLATFORM_SEAM_MESSAGES(ROWS_MESSAGE)
#undef ROWS_MESSAGE
  return rows;
}

std::vector<std::string> Operations() {
  std::vector<std::string> rows;
  // These rows are read from a table at run time, not expanded by a macro. Each two-way choice
  // below gives its second name to any value other than the first, so a new enumerator needs its
  // own branch here.
  for (const PlatformSeamOperation& op : kPlatformSeamOperations) {
    rows.push_back(
        Object{}
            .string("operation", op.operation)
            .string("provider", op.provider == PlatformProvider::kBackend ? "kBackend" : "kSystem")
            .string("ending", op.ending == PlatformEnding::kReturns ? "kReturns" : "kNoReturn")
            .string("signature", op.signature)
            .done());
  }
  return rows;
}

const char* FormatName(PlatformLogFormat format) {
  switch (format) {
    case PlatformLogFormat::kBoolean:
      return "kBoolean";
    case PlatformLogFormat::kMask:
      return "kMask";
    case PlatformLogFormat::kFloat:
      return "kFloat";
    case PlatformLogFormat::kRect:
      return "kRect";
    case PlatformLogFormat::kObject:
      return "kObject";
    case PlatformLogFormat::kSelector:
      return "kSelector";
  }
  // Reached only by a value that no case covers. The switch has no default, so a compiler that
  // checks enum switches can warn when an enumerator is added without a name here.
  return "";
}

std::vector<std::string> Types() {
  std::vector<std::string> rows;
// A row that is only a result type is marked argument false and has no format field, so a reader
// should test argument before asking for format. Both macros take injection but leave it out of
// the output.
#define PLATFORM_SEAM_RESULT_TYPE(type, mac, injection) \
  rows.push_back(Object{}.string("type", #type).string("mac", mac).flag("argument", false).done());
#define PLATFORM_SEAM_TYPE(type, mac, injection, format)                      \
  rows.push_back(Object{}                                                     \
                     .string("type", #type)                                   \
                     .string("mac", mac)                                      \
                     .flag("argument", true)                                  \
                     .string("format", FormatName(PlatformLogFormat::format)) \
                     .done());
#include "platform/seam_types.def"
  return rows;
}

}  // namespace

int main() {
  std::printf("{\n");
  PrintList("entries", Entries(), false);
  PrintList("messages", Messages(), false);
  PrintList("operations", Operations(), false);
  // Only the final list passes true, which drops its trailing comma; a list added after it must
  // take that flag over.
  PrintList("types", Types(), true);
  std::printf("}\n");
  return 0;
}
