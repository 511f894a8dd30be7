// The `log` statement's output (see message_log.h).
#include "host/message_log.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/control.h"

namespace hostsim {

namespace {

using Labelled = std::pair<std::string, NSObjectRef>;

// Packs the question, its receiver and room for the answer into one struct, because the guarded
// call passes its body a single untyped pointer.
template <typename Owner>
struct Lookup {
  NSObjectRef (*ask)(Owner owner);
  Owner owner;
  NSObjectRef answer;
};

// The cast is right only when the context is a Lookup of the same Owner, so the caller must name
// the same type in both places.
template <typename Owner>
void LookupBody(void* context) {
  auto* lookup = static_cast<Lookup<Owner>*>(context);
  lookup->answer = lookup->ask(lookup->owner);
}

// What the owner answers to one message, with the message taken out of its log
// again; nil when the message raised.
template <typename Owner>
NSObjectRef Related(NSObjectRef (*ask)(Owner), Owner owner) {
  Lookup<Owner> lookup{ask, owner, nullptr};
  // The message may raise, and the guard turns that into a return value. The answer is then
  // ignored, since the body may not have reached its assignment.
  const bool raised = PlatformExceptionTry(&LookupBody<Owner>, &lookup, nullptr);
  // Runs after a raise too. It empties the owner's whole log, not just this one message, so the
  // owner's log must have been copied beforehand.
  platform_control::clearMessageLog(owner);
  return raised ? nullptr : lookup.answer;
}

NSObjectRef ToolbarOf(NSWindowRef window) { return PlatformAsObject(NSWindow_toolbar(window)); }
NSObjectRef ScreenOf(NSWindowRef window) { return PlatformAsObject(NSWindow_screen(window)); }
NSObjectRef MainMenuOf(NSApplicationRef app) {
  return PlatformAsObject(NSApplication_mainMenu(app));
}

// Holds pointers into the lists given to Print, which must stay unchanged while the lines are in
// use.
struct Line {
  const std::string* label;
  const platform_control::Message* message;
};

// Every object's messages sent after since in one list, in the order they were sent.
void Print(FILE* out, const std::vector<Labelled>& objects,
           const std::vector<std::vector<platform_control::Message>>& logs, uint64_t since) {
  std::vector<Line> lines;
  for (size_t i = 0; i < objects.size(); ++i) {
    for (const platform_control::Message& message : logs[i]) {
      // Strictly greater: the message numbered since belongs to the previous log. The label comes
      // from the object at the same index as the log.
      if (message.sequence > since) lines.push_back({&objects[i].first, &message});
    }
  }
  // Merges the logs by sequence number: window messages 5 and 8 and toolbar message 6 print as 5,
  // 6, 8.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return a.message->sequence < b.message->sequence;
  });
  for (const Line& line : lines) {
    const platform_control::Message& message = *line.message;
    std::string text =
        message.selector + (message.arguments.empty() ? "" : " " + message.arguments);
    std::fprintf(out, "%s: %s\n", line.label->c_str(), text.c_str());
  }
  // Also reached when there were messages but none after since. The front object exists because
  // LogObjects puts the owner in first.
  if (lines.empty()) std::fprintf(out, "%s: no messages\n", objects.front().first.c_str());
}

// Reads the owner's log before anything is asked of it.
template <typename Owner>
void LogObjects(FILE* out, const std::string& label, Owner owner,
                const std::vector<std::pair<std::string, NSObjectRef (*)(Owner)>>& related,
                uint64_t since) {
  // Taken as a copy, because each question to the owner below clears its log.
  std::vector<platform_control::Message> ownerLog = platform_control::messageLog(owner);
  std::vector<Labelled> objects{{label, PlatformAsObject(owner)}};
  std::vector<std::vector<platform_control::Message>> logs{ownerLog};
  for (const auto& [relation, ask] : related) {
    NSObjectRef object = Related(ask, owner);
    // An object that is absent, or whose question raised, adds neither a label nor a log, which
    // keeps the two lists the same length.
    if (object == nullptr) continue;
    objects.push_back({label + " " + relation, object});
    logs.push_back(platform_control::messageLog(object));
    platform_control::clearMessageLog(object);
  }
  // Needed when no related objects are asked for, since then nothing above has cleared the owner's
  // log.
  platform_control::clearMessageLog(owner);
  Print(out, objects, logs, since);
}

}  // namespace

void LogWindowMessages(FILE* out, const std::string& name, NSWindowRef window, bool related,
                       uint64_t since) {
  // With an empty list of relations the window is sent no question at all, and only its own
  // messages print.
  if (!related) return LogObjects<NSWindowRef>(out, name, window, {}, since);
  LogObjects<NSWindowRef>(out, name, window, {{"toolbar", &ToolbarOf}, {"screen", &ScreenOf}},
                          since);
}

void LogApplicationMessages(FILE* out, uint64_t since) {
  LogObjects<NSApplicationRef>(out, "application", NSApp_shared(), {{"menu", &MainMenuOf}}, since);
}

}  // namespace hostsim
