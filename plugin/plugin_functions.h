// Every function that a row of the definition tables points at, with C linkage so
// that each keeps its plain name in the plugin's symbol table. The host calls them
// directly, with the host Window handle first for the Window extension entries.
#pragma once

#include <cstdint>

#include "plugin/rb_records.h"

extern "C" {

// Application-wide operations (window/frame/application.cpp)
int32_t MenuBarHeight(void);
void RBHideFloatingWindows(void);
void RBShowFloatingWindows(void);
char RBAreFloatingWindowsVisible(void);
void RBCollapseAllWindows(char collapse);
int32_t RBGetWinMenuHandle(REALwindow window);
void RBSetWinMenuHandle(REALwindow window, int32_t value);

// Window frame (window/frame/frame.cpp)
double rbHIWindowGetBackingScaleFactor(REALwindow window);
int32_t rbSetWindowBounds(REALwindow window, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t rbGetWindowBounds(REALwindow window, int32_t* x, int32_t* y, int32_t* w, int32_t* h);
void rbConstrainWindowToScreen(REALwindow window, char animate);

// Smooth resize (window/frame/smooth_resize.cpp)
void RBSmoothResize(REALwindow window, int32_t width, int32_t height);
void RBSmoothResizeCenter(REALwindow window, int32_t width, int32_t height);

// Zoom, miniaturise and modified state (window/frame/window_state.cpp)
char GetWindowCollapsable(REALwindow window);
char RBGetWindowModified(REALwindow window);
void RBSetWindowModified(REALwindow window, char value);
char GetWindowCollapse(REALwindow window);
void SetWindowCollapse(REALwindow window, char value);
char RBIsWindowInStandardState(REALwindow window);
void RBSetWindowZoom(REALwindow window, char value);
char RBGetWindowIsIconic(REALwindow window);
void RBSetWindowIsIconic(REALwindow window, char value);
char RBGetWindowIsZoomed(REALwindow window);
void RBSetWindowIsZoomed(REALwindow window, char value);

// Represented file (window/frame/represented_file.cpp)
void RBRemoveWindowProxy(REALwindow window);
REALfolderItem RBGetWindowProxy1(REALwindow window);
void RBSetWindowProxy1(REALwindow window, REALfolderItem value);
void RBSetWindowProxy2(REALwindow window, REALstring type, REALstring creator);

// Toolbar (window/attributes/toolbar.cpp)
char IsToolboxVisible1(REALwindow window);
void SetToolboxVisible1(REALwindow window, char value);
void SetToolboxVisible2(REALwindow window, char animate, char value);

// Style-mask attributes (window/attributes/style_mask.cpp)
char getkWindowNoTitleBarAttribute(REALwindow window);
void setkWindowNoTitleBarAttribute(REALwindow window, char value);
char getkWindowMetalAttribute(REALwindow window);
void setkWindowMetalAttribute(REALwindow window, char value);
char getkWindowResizableAttribute(REALwindow window);
void setkWindowResizableAttribute(REALwindow window, char value);
char getkWindowCollapseBoxAttribute(REALwindow window);
void setkWindowCollapseBoxAttribute(REALwindow window, char value);
char getkWindowCloseBoxAttribute(REALwindow window);
void setkWindowCloseBoxAttribute(REALwindow window, char value);
char getkWindowUnifiedTitleAndToolbarAttribute(REALwindow window);
void setkWindowUnifiedTitleAndToolbarAttribute(REALwindow window, char value);

// Behaviour attributes backed by NSWindow settings (window/attributes/behaviour.cpp)
char getkWindowIgnoreClicksAttribute(REALwindow window);
void setkWindowIgnoreClicksAttribute(REALwindow window, char value);
char getkWindowToolbarButtonAttribute(REALwindow window);
void setkWindowToolbarButtonAttribute(REALwindow window, char value);
char getkWindowNoShadowAttribute(REALwindow window);
void setkWindowNoShadowAttribute(REALwindow window, char value);
char getkWindowCanBeVisibleWithoutLoginAttribute(REALwindow window);
void setkWindowCanBeVisibleWithoutLoginAttribute(REALwindow window, char value);

// Fixed attributes (window/attributes/fixed.cpp)
char rbHIWindowSetContentBorderThickness(REALwindow window, double left, double top, double right,
                                         double bottom);
char getkWindowDoesNotCycleAttribute(REALwindow window);
void setkWindowDoesNotCycleAttribute(REALwindow window, char value);
char getkWindowHideOnFullScreenAttribute(REALwindow window);
void setkWindowHideOnFullScreenAttribute(REALwindow window, char value);
char getkWindowHideOnSuspendAttribute(REALwindow window);
void setkWindowHideOnSuspendAttribute(REALwindow window, char value);
char getkWindowLiveResizeAttribute(REALwindow window);
void setkWindowLiveResizeAttribute(REALwindow window, char value);
char getkWindowSideTitlebarAttribute(REALwindow window);
void setkWindowSideTitlebarAttribute(REALwindow window, char value);
char getkWindowHorizontalZoomAttribute(REALwindow window);
void setkWindowHorizontalZoomAttribute(REALwindow window, char value);
char getkWindowFullZoomAttribute(REALwindow window);
void setkWindowFullZoomAttribute(REALwindow window, char value);
char getkWindowVerticalZoomAttribute(REALwindow window);
void setkWindowVerticalZoomAttribute(REALwindow window, char value);
char getkWindowInWindowMenuAttribute(REALwindow window);
void setkWindowInWindowMenuAttribute(REALwindow window, char value);
char getkWindowOpaqueForEventsAttribute(REALwindow window);
void setkWindowOpaqueForEventsAttribute(REALwindow window, char value);
char getkWindowTexturedSquareCornersAttribute(REALwindow window);
void setkWindowTexturedSquareCornersAttribute(REALwindow window, char value);
char getkWindowMetalNoContentSeparatorAttribute(REALwindow window);
void setkWindowMetalNoContentSeparatorAttribute(REALwindow window, char value);
char getkWindowHasRoundBottomBarCornersAttribute(REALwindow window);
void setkWindowHasRoundBottomBarCornersAttribute(REALwindow window, char value);
char getkWindowAsyncDragAttribute(REALwindow window);
void setkWindowAsyncDragAttribute(REALwindow window, char value);
char getWS_MAXIMIZEBOX(REALwindow window);
void setWS_MAXIMIZEBOX(REALwindow window, char value);
char getWS_MINIMIZEBOX(REALwindow window);
void setWS_MINIMIZEBOX(REALwindow window, char value);
char getWS_BORDER(REALwindow window);
void setWS_BORDER(REALwindow window, char value);
char getWS_CAPTION(REALwindow window);
void setWS_CAPTION(REALwindow window, char value);
char getWS_SYSMENU(REALwindow window);
void setWS_SYSMENU(REALwindow window, char value);

// Transparency (window/attributes/transparency.cpp)
float rbGetWindowAlpha(REALwindow window);
void rbSetWindowAlpha(REALwindow window, float value);
char SetWinTrans(REALwindow window, int32_t value);
void ClearTransparency(REALwindow window);
int32_t MakeWindowTrans(REALwindow window);
void CleanUpWindowTrans(REALwindow window, int32_t refValue);

}  // extern "C"
