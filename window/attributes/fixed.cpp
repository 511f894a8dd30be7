// Attributes with fixed behaviour on this platform: every getter answers false and
// every setter ignores its value. None touches the window, AppKit or the guard.
#include "plugin/plugin_functions.h"

extern "C" {

char rbHIWindowSetContentBorderThickness(REALwindow, double, double, double, double) { return 0; }

char getkWindowDoesNotCycleAttribute(REALwindow) { return 0; }
void setkWindowDoesNotCycleAttribute(REALwindow, char) {}
char getkWindowHideOnFullScreenAttribute(REALwindow) { return 0; }
void setkWindowHideOnFullScreenAttribute(REALwindow, char) {}
char getkWindowHideOnSuspendAttribute(REALwindow) { return 0; }
void setkWindowHideOnSuspendAttribute(REALwindow, char) {}
char getkWindowLiveResizeAttribute(REALwindow) { return 0; }
void setkWindowLiveResizeAttribute(REALwindow, char) {}
char getkWindowSideTitlebarAttribute(REALwindow) { return 0; }
void setkWindowSideTitlebarAttribute(REALwindow, char) {}
char getkWindowHorizontalZoomAttribute(REALwindow) { return 0; }
void setkWindowHorizontalZoomAttribute(REALwindow, char) {}
char getkWindowFullZoomAttribute(REALwindow) { return 0; }
void setkWindowFullZoomAttribute(REALwindow, char) {}
char getkWindowVerticalZoomAttribute(REALwindow) { return 0; }
void setkWindowVerticalZoomAttribute(REALwindow, char) {}
char getkWindowInWindowMenuAttribute(REALwindow) { return 0; }
void setkWindowInWindowMenuAttribute(REALwindow, char) {}
char getkWindowOpaqueForEventsAttribute(REALwindow) { return 0; }
void setkWindowOpaqueForEventsAttribute(REALwindow, char) {}
char getkWindowTexturedSquareCornersAttribute(REALwindow) { return 0; }
void setkWindowTexturedSquareCornersAttribute(REALwindow, char) {}
char getkWindowMetalNoContentSeparatorAttribute(REALwindow) { return 0; }
void setkWindowMetalNoContentSeparatorAttribute(REALwindow, char) {}
char getkWindowHasRoundBottomBarCornersAttribute(REALwindow) { return 0; }
void setkWindowHasRoundBottomBarCornersAttribute(REALwindow, char) {}
char getkWindowAsyncDragAttribute(REALwindow) { return 0; }
void setkWindowAsyncDragAttribute(REALwindow, char) {}
char getWS_MAXIMIZEBOX(REALwindow) { return 0; }
void setWS_MAXIMIZEBOX(REALwindow, char) {}
char getWS_MINIMIZEBOX(REALwindow) { return 0; }
void setWS_MINIMIZEBOX(REALwindow, char) {}
char getWS_BORDER(REALwindow) { return 0; }
void setWS_BORDER(REALwindow, char) {}
char getWS_CAPTION(REALwindow) { return 0; }
void setWS_CAPTION(REALwindow, char) {}
char getWS_SYSMENU(REALwindow) { return 0; }
void setWS_SYSMENU(REALwindow, char) {}

}  // extern "C"
