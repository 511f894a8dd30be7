// The `log` statement of host scripts: the messages an object got since the last
// log, one "LABEL: selector arguments" line each, and the log cleared.
//
//   log WINDOW              the NSWindow's messages
//   log WINDOW all          the same with its toolbar's ("WINDOW toolbar: ...")
//                           and its screen's ("WINDOW screen: ...")
//   log application         NSApp's messages with its main menu's
//                           ("application menu: ...")
//
// Where several objects are logged, their messages make one list in the order
// they were sent (by the backend's sequence numbers), each line naming its
// receiver, so that a script sees in which order a call sent them.
//
// A log with no messages at all prints "LABEL: no messages" once, with the first
// label. The toolbar, screen and main menu are asked for with one message each
// (which is not logged); when that message raises, the object counts as absent.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace hostsim {

void LogWindowMessages(FILE* out, const std::string& name, NSWindowRef window, bool related);
void LogApplicationMessages(FILE* out);

}  // namespace hostsim
