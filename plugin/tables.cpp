#include "plugin/tables.h"

#include "plugin/plugin_functions.h"

#define PROC(f) reinterpret_cast<REALproc>(&f)
#define METHOD(decl, fn, flags) {PROC(fn), nullptr, decl, flags, 0, nullptr}
#define PROPERTY(decl, get, set, flags) {PROC(get), PROC(set), decl, flags, 0, nullptr}

extern "C" {

REALmethodDefinition globalMethods[kGlobalMethodCount] = {
    METHOD("MenuBarHeightQVR as integer", MenuBarHeight, kFlagsDefault),
    METHOD("HideAllFloatingWindowsQVR", RBHideFloatingWindows, kFlagsDefault),
    METHOD("ShowAllFloatingWindowsQVR", RBShowFloatingWindows, kFlagsDefault),
    METHOD("AreFloatingWindowsVisibleQVR as Boolean", RBAreFloatingWindowsVisible, kFlagsDefault),
    METHOD("CollapseAllWindowsQVR(collapse as Boolean)", RBCollapseAllWindows, kFlagsDefault),
};

REALmethodDefinition windowsMethods[kWindowsMethodCount] = {
    METHOD("BackingScaleFactorQVR as double", rbHIWindowGetBackingScaleFactor, kFlagsToolbarRows),
    PROPERTY("ToolbarVisibleQVR as Boolean", IsToolboxVisible1, SetToolboxVisible1, kFlagsToolbarRows),
    METHOD("ShowHideToolbarQVR(animate as Boolean, value as Boolean)", SetToolboxVisible2, kFlagsToolbarRows),
    METHOD("SetContentBorderThicknessQVR(left as double, top as double, right as double, bottom as double) as Boolean",
           rbHIWindowSetContentBorderThickness, kFlagsDefault),
    PROPERTY("WindowDoesNotCycleQVR as Boolean", getkWindowDoesNotCycleAttribute, setkWindowDoesNotCycleAttribute, kFlagsDefault),
    PROPERTY("HideOnFullScreenQVR as Boolean", getkWindowHideOnFullScreenAttribute, setkWindowHideOnFullScreenAttribute, kFlagsDefault),
    PROPERTY("HideOnSuspendQVR as Boolean", getkWindowHideOnSuspendAttribute, setkWindowHideOnSuspendAttribute, kFlagsDefault),
    PROPERTY("IgnoreClicksQVR as Boolean", getkWindowIgnoreClicksAttribute, setkWindowIgnoreClicksAttribute, kFlagsDefault),
    PROPERTY("CanLiveResizeQVR as Boolean", getkWindowLiveResizeAttribute, setkWindowLiveResizeAttribute, kFlagsDefault),
    PROPERTY("HasSideTitlebarQVR as Boolean", getkWindowSideTitlebarAttribute, setkWindowSideTitlebarAttribute, kFlagsDefault),
    PROPERTY("HasNoTitleBarQVR as Boolean", getkWindowNoTitleBarAttribute, setkWindowNoTitleBarAttribute, kFlagsDefault),
    PROPERTY("IsMetalWindowQVR as Boolean", getkWindowMetalAttribute, setkWindowMetalAttribute, kFlagsDefault),
    PROPERTY("HasToolbarButtonQVR as Boolean", getkWindowToolbarButtonAttribute, setkWindowToolbarButtonAttribute, kFlagsDefault),
    PROPERTY("HasNoShadowQVR as Boolean", getkWindowNoShadowAttribute, setkWindowNoShadowAttribute, kFlagsDefault),
    PROPERTY("IsResizableQVR as Boolean", getkWindowResizableAttribute, setkWindowResizableAttribute, kFlagsDefault),
    PROPERTY("HasCollapseBoxQVR as Boolean", getkWindowCollapseBoxAttribute, setkWindowCollapseBoxAttribute, kFlagsDefault),
    PROPERTY("HasHorizontalZoomButtonQVR as Boolean", getkWindowHorizontalZoomAttribute, setkWindowHorizontalZoomAttribute, kFlagsDefault),
    PROPERTY("HasFullZoomButtonQVR as Boolean", getkWindowFullZoomAttribute, setkWindowFullZoomAttribute, kFlagsDefault),
    PROPERTY("HasVerticalZoomButtonQVR as Boolean", getkWindowVerticalZoomAttribute, setkWindowVerticalZoomAttribute, kFlagsDefault),
    PROPERTY("HasCloseBoxQVR as Boolean", getkWindowCloseBoxAttribute, setkWindowCloseBoxAttribute, kFlagsDefault),
    PROPERTY("InWindowMenuQVR as Boolean", getkWindowInWindowMenuAttribute, setkWindowInWindowMenuAttribute, kFlagsDefault),
    PROPERTY("IsOpaqueForEventsQVR as Boolean", getkWindowOpaqueForEventsAttribute, setkWindowOpaqueForEventsAttribute, kFlagsDefault),
    PROPERTY("UnifiedTitleAndToolbarQVR as Boolean", getkWindowUnifiedTitleAndToolbarAttribute,
             setkWindowUnifiedTitleAndToolbarAttribute, kFlagsDefault),
    PROPERTY("TexturedSquareCornersQVR as Boolean", getkWindowTexturedSquareCornersAttribute,
             setkWindowTexturedSquareCornersAttribute, kFlagsDefault),
    PROPERTY("MetalNoContentSeparatorQVR as Boolean", getkWindowMetalNoContentSeparatorAttribute,
             setkWindowMetalNoContentSeparatorAttribute, kFlagsDefault),
    PROPERTY("HasRoundBottomBarCornersQVR as Boolean", getkWindowHasRoundBottomBarCornersAttribute,
             setkWindowHasRoundBottomBarCornersAttribute, kFlagsDefault),
    PROPERTY("CanBeVisibleWithoutLoginQVR as Boolean", getkWindowCanBeVisibleWithoutLoginAttribute,
             setkWindowCanBeVisibleWithoutLoginAttribute, kFlagsDefault),
    PROPERTY("AsyncDragQVR as Boolean", getkWindowAsyncDragAttribute, setkWindowAsyncDragAttribute, kFlagsDefault),
    PROPERTY("HasMaximizeBoxQVR as Boolean", getWS_MAXIMIZEBOX, setWS_MAXIMIZEBOX, kFlagsDefault),
    PROPERTY("HasMinimizeBoxQVR as Boolean", getWS_MINIMIZEBOX, setWS_MINIMIZEBOX, kFlagsDefault),
    PROPERTY("HasBorderQVR as Boolean", getWS_BORDER, setWS_BORDER, kFlagsDefault),
    PROPERTY("HasCaptionQVR as Boolean", getWS_CAPTION, setWS_CAPTION, kFlagsDefault),
    PROPERTY("HasSystemMenuQVR as Boolean", getWS_SYSMENU, setWS_SYSMENU, kFlagsDefault),
    METHOD("SetWindowBoundsQVR(x as integer, y as integer, w as integer, h as integer) as integer",
           rbSetWindowBounds, kFlagsDefault),
    METHOD("GetWindowBoundsQVR(byref x as integer, byref y as integer, byref w as integer, byref h as integer) as integer",
           rbGetWindowBounds, kFlagsDefault),
    METHOD("CollapsableQVR as Boolean", GetWindowCollapsable, kFlagsDefault),
    PROPERTY("ModifiedQVR as Boolean", RBGetWindowModified, RBSetWindowModified, kFlagsDefault),
    PROPERTY("CollapsedQVR as Boolean", GetWindowCollapse, SetWindowCollapse, kFlagsDefault),
    METHOD("RemoveWindowProxyIconQVR", RBRemoveWindowProxy, kFlagsDefault),
    PROPERTY("WindowProxyIconFileQVR as folderitem", RBGetWindowProxy1, RBSetWindowProxy1, kFlagsDefault),
    METHOD("SetWindowProxyIconQVR(type as string,creator as string)", RBSetWindowProxy2, kFlagsDefault),
    METHOD("SmoothResizeQVR(width as integer,height as integer)", RBSmoothResize, kFlagsDefault),
    METHOD("SmoothResizeCenteredQVR(width as integer,height as integer)", RBSmoothResizeCenter, kFlagsDefault),
    PROPERTY("IsZoomedMacQVR as Boolean", RBIsWindowInStandardState, RBSetWindowZoom, kFlagsDefault),
    PROPERTY("IsIconicQVR as Boolean", RBGetWindowIsIconic, RBSetWindowIsIconic, kFlagsDefault),
    PROPERTY("IsZoomedQVR as Boolean", RBGetWindowIsZoomed, RBSetWindowIsZoomed, kFlagsDefault),
    PROPERTY("WinMenuHandleQVR as integer", RBGetWinMenuHandle, RBSetWinMenuHandle, kFlagsDefault),
    METHOD("ConstrainWindowToScreenQVR(animate as Boolean)", rbConstrainWindowToScreen, kFlagsDefault),
    PROPERTY("TransparencyQVR as single", rbGetWindowAlpha, rbSetWindowAlpha, kFlagsDefault),
    METHOD("SetTransparencyQVR(value as integer) as boolean", SetWinTrans, kFlagsDefault),
    METHOD("ClearTransparencyQVR", ClearTransparency, kFlagsDefault),
    METHOD("MakeTransparentQVR as integer", MakeWindowTrans, kFlagsDefault),
    METHOD("CleanUpTransparentQVR(refValue as integer)", CleanUpWindowTrans, kFlagsDefault),
};

// The Window class extension. The version field holds the newest record version
// until start-up writes the host's one into it.
REALclassDefinition windowsClass = {
    .version = 13,
    .name = "window",
    .words8to24 = {},
    .properties = nullptr,
    .propertyCount = 0,
    .methods = windowsMethods,
    .methodCount = kWindowsMethodCount,
    .events = nullptr,
    .eventCount = 0,
    .words52to60 = {},
    .words64to68 = {},
    .constants = nullptr,
    .constantCount = 0,
    .word80 = 0,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = nullptr,
    .sharedMethodCount = 0,
    .words100to112 = {},
};

}  // extern "C"
