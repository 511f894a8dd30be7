# A tour of the window plugin, run by the host simulator:
#
#   hostsim run [--host-version 2013.04] build/plugin/WindowPlugin.so examples/tour.hs
#
# Each line is one statement; docs/script-language.md (also hostsim run --help)
# describes them all, with the expressions and literals they take. Windows
# made here are stand-in NSWindows behind host Windows; the plugin's entries are
# used as a host program uses them, on either registration route (try
# --host-version 2012.5: the output is the same).

# A titled, closable, miniaturisable, resizable window with a toolbar, on a screen
# whose visible area (without menu bar and Dock) is 1440 x 838 from y = 40 up.
window main frame 100 200 500 400 mask &h000F screen 0 40 1440 838 toolbar shown
show main

# Style-mask attributes are Boolean properties, one bit each. `log main` lists
# what the plugin sent the NSWindow since the last log of any form, and takes it
# all: here, each getter of the print read the mask.
print main.IsResizableQVR, main.HasCloseBoxQVR, main.HasNoTitleBarQVR
log main
# Each setter reads the mask and writes it.
main.IsResizableQVR = False
log main
main.IsMetalWindowQVR = True
log main
show main

# Move the window over the screen's edge, then pull it back inside the visible
# area of its screen. `log main all` lists what the window and its screen were
# sent, in the order sent.
print main.SetWindowBoundsQVR(1200, -30, 500, 400)
log main
main.ConstrainWindowToScreenQVR(True)
log main all

# Smooth resizing asks for a content size; the title bar stays where it is. The
# plain one keeps the left edge, the centred one the middle.
main.SmoothResizeQVR(600, 300)
log main
main.SmoothResizeCenteredQVR(400, 300)
log main

# The frame in integers: origin at the lower left, y growing upwards.
print main.GetWindowBoundsQVR(x, y, w, h), x, y, w, h
print main.BackingScaleFactorQVR

# Behaviour: shadow, mouse clicks, the toolbar button, visibility before login.
main.HasNoShadowQVR = True
print main.HasNoShadowQVR, main.IgnoreClicksQVR, main.CanBeVisibleWithoutLoginQVR
# Some attributes have no meaning on macOS, the system this plugin is for (here
# the project's stand-in of AppKit plays it): they always read false.
main.CanLiveResizeQVR = True
print main.CanLiveResizeQVR, main.SetContentBorderThicknessQVR(0, 32, 0, 0)

# Zoom, miniaturise and the document-modified mark.
main.IsZoomedQVR = True
main.ModifiedQVR = True
print main.IsZoomedQVR, main.ModifiedQVR, main.CollapsableQVR, main.CollapsedQVR

# The represented file gives the window its proxy icon.
folder tmp "/tmp"
main.WindowProxyIconFileQVR = tmp
print main.WindowProxyIconFileQVR
main.RemoveWindowProxyIconQVR
print main.WindowProxyIconFileQVR

# The toolbar and its button move together.
main.ToolbarVisibleQVR = False
print main.ToolbarVisibleQVR, main.HasToolbarButtonQVR

# Transparency: 0 (opaque) to 255 on the integer scale, the alpha value itself
# as a single.
main.SetTransparencyQVR(51)
print main.TransparencyQVR
main.ClearTransparencyQVR
print main.TransparencyQVR

# The application: the menu bar height, truncated to whole points.
menubar 22.75
print MenuBarHeightQVR, AreFloatingWindowsVisibleQVR

# An AppKit exception reaches the program as a host exception; the getter gives
# its neutral result, and the system log gets one line (on standard error):
# "A NAME: REASON, Info: USERINFO", where this exception carries no user-info
# dictionary, so the line ends "Info: (null)".
raise styleMask on main nsexception "NSInternalInconsistencyException" "the window is closing"
print main.IsResizableQVR

# A host Window with no NSWindow behind it: every entry is quiet and answers its
# neutral result. HasNoTitleBarQVR reads True: it is the inverse of the style
# mask's titled bit, and without a window the mask reads 0, which has no bits.
window ghost nohandle
print ghost.GetWindowBoundsQVR(x, y, w, h), ghost.HasNoTitleBarQVR, ghost.TransparencyQVR
