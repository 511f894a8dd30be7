// The `log` statement's output (see message_log.h).
#include "host/message_log.h"

#include <utility>
#include <vector>

#include "platform/control.h"

namespace hostsim {

namespace {

using Labelled = std::pair<std::string, NSObjectRef>;

struct Lookup {
  NSObjectRef (*ask)(NSObjectRef owner);
  NSObjectRef owner;
  NSObjectRef answer;
};

void LookupBody(void* context) {
  auto* lookup = static_cast<Lookup*>(context);
  lookup->answer = lookup->ask(lookup->owner);
}

// What the owner answers to one message, with the message taken out of its log
// again; nil when the message raised.
NSObjectRef Related(NSObjectRef (*ask)(NSObjectRef), NSObjectRef owner) {
  Lookup lookup{ask, owner, nullptr};
  NSObjectRef raised = PlatformExceptionTry(&LookupBody, &lookup);
  platform_control::clearMessageLog(owner);
  return raised == nullptr ? lookup.answer : nullptr;
}

NSObjectRef ToolbarOf(NSObjectRef window) { return NSWindow_toolbar(window); }
NSObjectRef ScreenOf(NSObjectRef window) { return NSWindow_screen(window); }
NSObjectRef MainMenuOf(NSObjectRef app) { return NSApplication_mainMenu(app); }

// Reads every object's log before anything is asked of the owner (the first).
void Print(FILE* out, const std::vector<Labelled>& objects,
           const std::vector<std::vector<platform_control::Message>>& logs) {
  bool any = false;
  for (size_t i = 0; i < objects.size(); ++i) {
    for (const platform_control::Message& message : logs[i]) {
      std::string text = message.selector + (message.arguments.empty() ? "" : " " + message.arguments);
      std::fprintf(out, "%s: %s\n", objects[i].first.c_str(), text.c_str());
      any = true;
    }
  }
  if (!any) std::fprintf(out, "%s: no messages\n", objects.front().first.c_str());
}

void LogObjects(FILE* out, const Labelled& owner,
                const std::vector<std::pair<std::string, NSObjectRef (*)(NSObjectRef)>>& related) {
  std::vector<platform_control::Message> ownerLog = platform_control::messageLog(owner.second);
  std::vector<Labelled> objects{owner};
  std::vector<std::vector<platform_control::Message>> logs{ownerLog};
  for (const auto& [label, ask] : related) {
    NSObjectRef object = Related(ask, owner.second);
    if (object == nullptr) continue;
    objects.push_back({owner.first + " " + label, object});
    logs.push_back(platform_control::messageLog(object));
    platform_control::clearMessageLog(object);
  }
  platform_control::clearMessageLog(owner.second);
  Print(out, objects, logs);
}

}  // namespace

void LogWindowMessages(FILE* out, const std::string& name, NSWindowRef window, bool related) {
  if (!related) return LogObjects(out, {name, window}, {});
  LogObjects(out, {name, window}, {{"toolbar", &ToolbarOf}, {"screen", &ScreenOf}});
}

void LogApplicationMessages(FILE* out) {
  LogObjects(out, {"application", NSApp_shared()}, {{"menu", &MainMenuOf}});
}

}  // namespace hostsim
