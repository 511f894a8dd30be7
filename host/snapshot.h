// Screenshots of the display, for the host script statement `snapshot "FILE.png"`.
#pragma once

#include <string>

namespace hostsim {

// Brings the real windows up to date and writes a screenshot of the whole display
// to file (ImageMagick's import). Only a hostsim built against real AppKit
// objects has a display; elsewhere it answers false with a message.
bool TakeSnapshot(const std::string& file, std::string* error);

}  // namespace hostsim
