// The `log` statement of host scripts: of the messages sent since the last log of
// any form (those numbered above since), the ones an object got, one "LABEL:
// selector arguments" line each; the logs read are cleared.
//
//   log WINDOW              the NSWindow's messages
//   log WINDOW all          the same with its toolbar's ("WINDOW toolbar: ...")
//                           and its screen's ("WINDOW screen: ...")
//   log application         NSApp's messages with its main menu's
//                           ("application menu: ...")
//
// Every log takes all the messages sent since the last one, whichever receivers
// it shows: the caller moves since past them (platform_control::
// lastMessageSequence()) after each log, so that a later log shows none of them
// and no message is ever shown out of its order. Where several objects are
// logged, their messages make one list in the order they were sent (by the
// backend's sequence numbers), each line naming its receiver, so that a script
// sees in which order a call sent them.
//
// A log with no messages at all prints "LABEL: no messages" once, with the first
// label. The toolbar, screen and main menu are asked for with one message each
// (which is not logged); when that message raises, the object counts as absent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace hostsim {

void LogWindowMessages(FILE* out, const std::string& name, NSWindowRef window, bool related,
                       uint64_t since);
void LogApplicationMessages(FILE* out, uint64_t since);

}  // namespace hostsim
