// The definition tables, in the order the host receives their rows. Each group of
// rows begins with the file that implements its functions, so the table is also
// the index from a host entry to its code. A row carries kDefaultRowFlags unless it
// is written with a _FLAGS builder, which names its flags first.
#include "plugin/tables.h"

#include "plugin/plugin_functions.h"

#define PROC(f) reinterpret_cast<REALproc>(&f)
#define METHOD_FLAGS(flags, decl, fn) \
  { PROC(fn), nullptr, decl, flags, 0, nullptr }
#define PROPERTY_FLAGS(flags, decl, get, set) \
  { PROC(get), PROC(set), decl, flags, 0, nullptr }
#define METHOD(decl, fn) METHOD_FLAGS(kDefaultRowFlags, decl, fn)
#define PROPERTY(decl, get, set) PROPERTY_FLAGS(kDefaultRowFlags, decl, get, set)

extern "C" {

REALmethodDefinition globalMethods[] = {
    // window/frame/application.cpp
    METHOD("MenuBarHeightQVR as integer", MenuBarHeight),
    METHOD("HideAllFloatingWindowsQVR", RBHideFloatingWindows),
    METHOD("ShowAllFloatingWindowsQVR", RBShowFloatingWindows),
    METHOD("AreFloatingWindowsVisibleQVR as Boolean", RBAreFloatingWindowsVisible),
    METHOD("CollapseAllWindowsQVR(collapse as Boolean)", RBCollapseAllWindows),
};

REALmethodDefinition windowsMethods[] = {
    // window/frame/frame.cpp
    METHOD_FLAGS(kHostFlagBit2, "BackingScaleFactorQVR as double", rbHIWindowGetBackingScaleFactor),
    // window/attributes/toolbar.cpp
    PROPERTY_FLAGS(kHostFlagBit2, "ToolbarVisibleQVR as Boolean", IsToolboxVisible1,
                   SetToolboxVisible1),
    METHOD_FLAGS(kHostFlagBit2, "ShowHideToolbarQVR(animate as Boolean, value as Boolean)",
                 SetToolboxVisible2),
    // window/attributes/fixed.cpp
    METHOD("SetContentBorderThicknessQVR(left as double, top as double, right as double, bottom as "
           "double) as Boolean",
           rbHIWindowSetContentBorderThickness),
    PROPERTY("WindowDoesNotCycleQVR as Boolean", getkWindowDoesNotCycleAttribute,
             setkWindowDoesNotCycleAttribute),
    PROPERTY("HideOnFullScreenQVR as Boolean", getkWindowHideOnFullScreenAttribute,
             setkWindowHideOnFullScreenAttribute),
    PROPERTY("HideOnSuspendQVR as Boolean", getkWindowHideOnSuspendAttribute,
             setkWindowHideOnSuspendAttribute),
    // window/attributes/behaviour.cpp
    PROPERTY("IgnoreClicksQVR as Boolean", getkWindowIgnoreClicksAttribute,
             setkWindowIgnoreClicksAttribute),
    // window/attributes/fixed.cpp
    PROPERTY("CanLiveResizeQVR as Boolean", getkWindowLiveResizeAttribute,
             setkWindowLiveResizeAttribute),
    PROPERTY("HasSideTitlebarQVR as Boolean", getkWindowSideTitlebarAttribute,
             setkWindowSideTitlebarAttribute),
    // window/attributes/style_mask.cpp
    PROPERTY("HasNoTitleBarQVR as Boolean", getkWindowNoTitleBarAttribute,
             setkWindowNoTitleBarAttribute),
    PROPERTY("IsMetalWindowQVR as Boolean", getkWindowMetalAttribute, setkWindowMetalAttribute),
    // window/attributes/behaviour.cpp
    PROPERTY("HasToolbarButtonQVR as Boolean", getkWindowToolbarButtonAttribute,
             setkWindowToolbarButtonAttribute),
    PROPERTY("HasNoShadowQVR as Boolean", getkWindowNoShadowAttribute, setkWindowNoShadowAttribute),
    // window/attributes/style_mask.cpp
    PROPERTY("IsResizableQVR as Boolean", getkWindowResizableAttribute,
             setkWindowResizableAttribute),
    PROPERTY("HasCollapseBoxQVR as Boolean", getkWindowCollapseBoxAttribute,
             setkWindowCollapseBoxAttribute),
    // window/attributes/fixed.cpp
    PROPERTY("HasHorizontalZoomButtonQVR as Boolean", getkWindowHorizontalZoomAttribute,
             setkWindowHorizontalZoomAttribute),
    PROPERTY("HasFullZoomButtonQVR as Boolean", getkWindowFullZoomAttribute,
             setkWindowFullZoomAttribute),
    PROPERTY("HasVerticalZoomButtonQVR as Boolean", getkWindowVerticalZoomAttribute,
             setkWindowVerticalZoomAttribute),
    // window/attributes/style_mask.cpp
    PROPERTY("HasCloseBoxQVR as Boolean", getkWindowCloseBoxAttribute, setkWindowCloseBoxAttribute),
    // window/attributes/fixed.cpp
    PROPERTY("InWindowMenuQVR as Boolean", getkWindowInWindowMenuAttribute,
             setkWindowInWindowMenuAttribute),
    PROPERTY("IsOpaqueForEventsQVR as Boolean", getkWindowOpaqueForEventsAttribute,
             setkWindowOpaqueForEventsAttribute),
    // window/attributes/style_mask.cpp
    PROPERTY("UnifiedTitleAndToolbarQVR as Boolean", getkWindowUnifiedTitleAndToolbarAttribute,
             setkWindowUnifiedTitleAndToolbarAttribute),
    // window/attributes/fixed.cpp
    PROPERTY("TexturedSquareCornersQVR as Boolean", getkWindowTexturedSquareCornersAttribute,
             setkWindowTexturedSquareCornersAttribute),
    PROPERTY("MetalNoContentSeparatorQVR as Boolean", getkWindowMetalNoContentSeparatorAttribute,
             setkWindowMetalNoContentSeparatorAttribute),
    PROPERTY("HasRoundBottomBarCornersQVR as Boolean", getkWindowHasRoundBottomBarCornersAttribute,
             setkWindowHasRoundBottomBarCornersAttribute),
    // window/attributes/behaviour.cpp
    PROPERTY("CanBeVisibleWithoutLoginQVR as Boolean", getkWindowCanBeVisibleWithoutLoginAttribute,
             setkWindowCanBeVisibleWithoutLoginAttribute),
    // window/attributes/fixed.cpp
    PROPERTY("AsyncDragQVR as Boolean", getkWindowAsyncDragAttribute, setkWindowAsyncDragAttribute),
    PROPERTY("HasMaximizeBoxQVR as Boolean", getWS_MAXIMIZEBOX, setWS_MAXIMIZEBOX),
    PROPERTY("HasMinimizeBoxQVR as Boolean", getWS_MINIMIZEBOX, setWS_MINIMIZEBOX),
    PROPERTY("HasBorderQVR as Boolean", getWS_BORDER, setWS_BORDER),
    PROPERTY("HasCaptionQVR as Boolean", getWS_CAPTION, setWS_CAPTION),
    PROPERTY("HasSystemMenuQVR as Boolean", getWS_SYSMENU, setWS_SYSMENU),
    // window/frame/frame.cpp
    METHOD("SetWindowBoundsQVR(x as integer, y as integer, w as integer, h as integer) as integer",
           rbSetWindowBounds),
    METHOD("GetWindowBoundsQVR(byref x as integer, byref y as integer, byref w as integer, byref h "
           "as integer) as integer",
           rbGetWindowBounds),
    // window/frame/window_state.cpp
    METHOD("CollapsableQVR as Boolean", GetWindowCollapsable),
    PROPERTY("ModifiedQVR as Boolean", RBGetWindowModified, RBSetWindowModified),
    PROPERTY("CollapsedQVR as Boolean", GetWindowCollapse, SetWindowCollapse),
    // window/frame/represented_file.cpp
    METHOD("RemoveWindowProxyIconQVR", RBRemoveWindowProxy),
    PROPERTY("WindowProxyIconFileQVR as folderitem", RBGetWindowProxy1, RBSetWindowProxy1),
    METHOD("SetWindowProxyIconQVR(type as string,creator as string)", RBSetWindowProxy2),
    // window/frame/smooth_resize.cpp
    METHOD("SmoothResizeQVR(width as integer,height as integer)", RBSmoothResize),
    METHOD("SmoothResizeCenteredQVR(width as integer,height as integer)", RBSmoothResizeCenter),
    // window/frame/window_state.cpp
    PROPERTY("IsZoomedMacQVR as Boolean", RBIsWindowInStandardState, RBSetWindowZoom),
    PROPERTY("IsIconicQVR as Boolean", RBGetWindowIsIconic, RBSetWindowIsIconic),
    PROPERTY("IsZoomedQVR as Boolean", RBGetWindowIsZoomed, RBSetWindowIsZoomed),
    // window/frame/application.cpp
    PROPERTY("WinMenuHandleQVR as integer", RBGetWinMenuHandle, RBSetWinMenuHandle),
    // window/frame/frame.cpp
    METHOD("ConstrainWindowToScreenQVR(animate as Boolean)", rbConstrainWindowToScreen),
    // window/attributes/transparency.cpp
    PROPERTY("TransparencyQVR as single", rbGetWindowAlpha, rbSetWindowAlpha),
    METHOD("SetTransparencyQVR(value as integer) as boolean", SetWinTrans),
    METHOD("ClearTransparencyQVR", ClearTransparency),
    METHOD("MakeTransparentQVR as integer", MakeWindowTrans),
    METHOD("CleanUpTransparentQVR(refValue as integer)", CleanUpWindowTrans),
};

const int32_t kGlobalMethodCount = sizeof globalMethods / sizeof globalMethods[0];
const int32_t kWindowsMethodCount = sizeof windowsMethods / sizeof windowsMethods[0];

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
