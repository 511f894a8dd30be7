// What must follow the seam's messages (platform/seam_messages.h) and is not made
// from them: the Mac declarations under cmake/macos/include declare every message
// on its receiver's class. Each failure names what is missing and where. (That no
// operation is declared by hand past the rows is the stand-in library's check,
// standin.seam_symbols, on its symbols.)
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "table_facts.h"

namespace {

using table_facts::ReadSource;

// Source text without comments and preprocessor lines (continuations included).
std::string CodeOnly(const std::string& source) {
  std::string text = std::regex_replace(source, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
  text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), "");
  return std::regex_replace(
      text, std::regex(R"(^[ \t]*#(?:[^\n]*\\\n)*[^\n]*)", std::regex::multiline), "");
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern, std::regex::multiline);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

struct MacClass {
  std::string superclass;
  std::set<std::string> instanceMethods;
  std::set<std::string> classMethods;
};

// A method declaration's selector: its keywords with their colons, or its one word.
std::string SelectorOf(const std::string& declaration) {
  std::vector<std::string> keywords = Matches(declaration, R"((\w+)\s*:)");
  if (keywords.empty()) return Matches(declaration, R"(^\s*(\w+))").front();
  std::string selector;
  for (const std::string& k : keywords) selector += k + ":";
  return selector;
}

// The classes the Mac declarations declare (MACOS_CLASS blocks) with their methods.
std::map<std::string, MacClass> MacClasses(const std::string& headers) {
  std::map<std::string, MacClass> classes;
  const std::string text = CodeOnly(headers);
  const std::regex block(
      R"(MACOS_(?:CLASS|CLASS_ROOT|CATEGORY)\((\w+)(?:,\s*(\w+))?\)([\s\S]*?)@end)");
  const std::regex method(R"(([-+])\s*\([^)]*\)\s*([^;]*);)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), block);
       it != std::sregex_iterator(); ++it) {
    MacClass& cls = classes[(*it)[1]];
    if ((*it)[2].matched) cls.superclass = (*it)[2];  // a category names none
    const std::string body = (*it)[3];
    for (auto m = std::sregex_iterator(body.begin(), body.end(), method);
         m != std::sregex_iterator(); ++m) {
      ((*m)[1] == "-" ? cls.instanceMethods : cls.classMethods).insert(SelectorOf((*m)[2]));
    }
  }
  return classes;
}

bool MacDeclares(const std::map<std::string, MacClass>& classes, std::string cls,
                 const PlatformSeamMessage& message) {
  while (!cls.empty()) {
    auto found = classes.find(cls);
    if (found == classes.end()) return false;
    const std::set<std::string>& methods = message.receiver == PlatformReceiverKind::kInstance
                                               ? found->second.instanceMethods
                                               : found->second.classMethods;
    if (methods.count(message.selector) != 0) return true;
    cls = found->second.superclass;
  }
  return false;
}

std::string MacHeaders() {
  return ReadSource("cmake/macos/include/Foundation/Foundation.h") +
         ReadSource("cmake/macos/include/Foundation/SeamMessages.h") +
         ReadSource("cmake/macos/include/AppKit/AppKit.h") +
         ReadSource("cmake/macos/include/AppKit/SeamMessages.h");
}

TEST(SeamMessages, MacDeclarationsDeclareEveryMessage) {
  const std::map<std::string, MacClass> classes = MacClasses(MacHeaders());
  ASSERT_EQ(classes.count("NSWindow"), 1u) << "no NSWindow read from cmake/macos/include";
  for (const PlatformSeamMessage& m : kPlatformSeamMessages) {
    if (m.receiver == PlatformReceiverKind::kAddedClassMethod) continue;
    EXPECT_TRUE(MacDeclares(classes, m.receiverClass, m))
        << m.operation << ": " << (m.receiver == PlatformReceiverKind::kInstance ? "-" : "+") << "["
        << m.receiverClass << " " << m.selector
        << "] is not declared in cmake/macos/include (AppKit/AppKit.h, Foundation/Foundation.h, "
           "or SeamMessages.h beside each: run python3 scripts/generate.py)";
  }
}

// The readers themselves, on small texts where the answer is known.
TEST(SeamMessagesReaders, ReadMacDeclarations) {
  const std::map<std::string, MacClass> classes = MacClasses(
      "#define MACOS_CLASS(name, super) \\\n  @interface name : super\n"
      "MACOS_CLASS_ROOT(NSObject)\n+ (Class)class;\n- (id)retain;\n@end\n"
      "        MACOS_CLASS(NSWindow, NSObject) -\n    (NSRect)frame;\n"
      "- (void)setFrame:(NSRect)frameRect display:(BOOL)flag;\n@end\n"
      "MACOS_CLASS(NSURL, NSObject) +\n    (id)fileURLWithPath : (NSString*)path;\n@end\n"
      "MACOS_CATEGORY(NSWindow)\n- (void)zoomIn:(id)value;\n@end\n");
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_EQ(classes.at("NSWindow").superclass, "NSObject");  // kept past its category
  EXPECT_EQ(classes.at("NSWindow").instanceMethods,
            (std::set<std::string>{"frame", "setFrame:display:", "zoomIn:"}));
  EXPECT_EQ(classes.at("NSURL").classMethods, (std::set<std::string>{"fileURLWithPath:"}));
  const PlatformSeamMessage retain{"NSObject_retain", "retain", "NSObject",
                                   PlatformReceiverKind::kInstance};
  const PlatformSeamMessage classMessage{"NSException_class", "class", "NSWindow",
                                         PlatformReceiverKind::kClass};
  const PlatformSeamMessage zoom{"NSWindow_zoom", "zoom:", "NSWindow",
                                 PlatformReceiverKind::kInstance};
  EXPECT_TRUE(MacDeclares(classes, "NSWindow", retain));        // from the superclass
  EXPECT_TRUE(MacDeclares(classes, "NSWindow", classMessage));  // a class method
  EXPECT_FALSE(MacDeclares(classes, "NSWindow", zoom));
  EXPECT_FALSE(MacDeclares(classes, "NSScreen", retain));  // an undeclared class
}

}  // namespace
