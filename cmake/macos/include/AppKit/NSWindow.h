// See AppKit/AppKit.h.
#pragma once

#include <AppKit/AppKit.h>
