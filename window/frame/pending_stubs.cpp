// Placeholders answering the neutral result, for entries whose feature has not
// landed yet. Each is removed when its real function is written.
#include "plugin/plugin_functions.h"

extern "C" {

int32_t MenuBarHeight(void) { return 0; }
void RBHideFloatingWindows(void) {}
void RBShowFloatingWindows(void) {}
char RBAreFloatingWindowsVisible(void) { return 0; }
void RBCollapseAllWindows(char) {}
int32_t RBGetWinMenuHandle(REALwindow) { return 0; }
void RBSetWinMenuHandle(REALwindow, int32_t) {}
double rbHIWindowGetBackingScaleFactor(REALwindow) { return 1.0; }
int32_t rbSetWindowBounds(REALwindow, int32_t, int32_t, int32_t, int32_t) { return -1; }
int32_t rbGetWindowBounds(REALwindow, int32_t*, int32_t*, int32_t*, int32_t*) { return -1; }
void rbConstrainWindowToScreen(REALwindow, char) {}
void RBSmoothResize(REALwindow, int32_t, int32_t) {}
void RBSmoothResizeCenter(REALwindow, int32_t, int32_t) {}
char GetWindowCollapsable(REALwindow) { return 0; }
char RBGetWindowModified(REALwindow) { return 0; }
void RBSetWindowModified(REALwindow, char) {}
char GetWindowCollapse(REALwindow) { return 0; }
void SetWindowCollapse(REALwindow, char) {}
char RBIsWindowInStandardState(REALwindow) { return 0; }
void RBSetWindowZoom(REALwindow, char) {}
char RBGetWindowIsIconic(REALwindow) { return 0; }
void RBSetWindowIsIconic(REALwindow, char) {}
char RBGetWindowIsZoomed(REALwindow) { return 0; }
void RBSetWindowIsZoomed(REALwindow, char) {}
void RBRemoveWindowProxy(REALwindow) {}
REALfolderItem RBGetWindowProxy1(REALwindow) { return 0; }
void RBSetWindowProxy1(REALwindow, REALfolderItem) {}
void RBSetWindowProxy2(REALwindow, REALstring, REALstring) {}
char IsToolboxVisible1(REALwindow) { return 0; }
void SetToolboxVisible1(REALwindow, char) {}
void SetToolboxVisible2(REALwindow, char, char) {}
char getkWindowNoTitleBarAttribute(REALwindow) { return 0; }
void setkWindowNoTitleBarAttribute(REALwindow, char) {}
char getkWindowMetalAttribute(REALwindow) { return 0; }
void setkWindowMetalAttribute(REALwindow, char) {}
char getkWindowResizableAttribute(REALwindow) { return 0; }
void setkWindowResizableAttribute(REALwindow, char) {}
char getkWindowCollapseBoxAttribute(REALwindow) { return 0; }
void setkWindowCollapseBoxAttribute(REALwindow, char) {}
char getkWindowCloseBoxAttribute(REALwindow) { return 0; }
void setkWindowCloseBoxAttribute(REALwindow, char) {}
char getkWindowUnifiedTitleAndToolbarAttribute(REALwindow) { return 0; }
void setkWindowUnifiedTitleAndToolbarAttribute(REALwindow, char) {}
char getkWindowIgnoreClicksAttribute(REALwindow) { return 0; }
void setkWindowIgnoreClicksAttribute(REALwindow, char) {}
char getkWindowToolbarButtonAttribute(REALwindow) { return 0; }
void setkWindowToolbarButtonAttribute(REALwindow, char) {}
char getkWindowNoShadowAttribute(REALwindow) { return 0; }
void setkWindowNoShadowAttribute(REALwindow, char) {}
char getkWindowCanBeVisibleWithoutLoginAttribute(REALwindow) { return 0; }
void setkWindowCanBeVisibleWithoutLoginAttribute(REALwindow, char) {}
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
float rbGetWindowAlpha(REALwindow) { return 0.0f; }
void rbSetWindowAlpha(REALwindow, float) {}
char SetWinTrans(REALwindow, int32_t) { return 0; }
void ClearTransparency(REALwindow) {}
int32_t MakeWindowTrans(REALwindow) { return 1; }
void CleanUpWindowTrans(REALwindow, int32_t) {}

}  // extern "C"
