// How both backends write a style mask for people, in the window's description
// (show) and in the message logs (setStyleMask:): in hex, as a mask's bits are
// read, "0x" and the digits without leading zeros ("0x107").
#pragma once

#include <cstdio>

// Writes the mask into buffer (16 bytes hold every 32-bit mask) and answers it.
inline const char* FormatMask(char (&buffer)[16], unsigned long mask) {
  std::snprintf(buffer, sizeof buffer, "0x%lX", mask);
  return buffer;
}
