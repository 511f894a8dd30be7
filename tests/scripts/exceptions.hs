# AppKit exceptions reach the program as host exceptions, printed when raised,
# before the output of the statement that raised them; the getter gives its
# neutral result. The system-log line goes to standard error.
window w frame 100 200 500 400
raise styleMask on w nsexception "NSInternalInconsistencyException" "mask gone"
print w.IsResizableQVR, w.IsResizableQVR
raise frame on w
print w.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
raise isZoomed subclass "NSSubclassException" "from a subclass"
print w.IsZoomedQVR

# A setter that fails half-way keeps what it did: the button changed, the toolbar not.
window t toolbar shown
raise setVisible: nsexception "NSGenericException" "toolbar"
t.ToolbarVisibleQVR = False
print t.ToolbarVisibleQVR, t.HasToolbarButtonQVR

# The menu bar height is guarded too.
menubar 22
raise menuBarHeight
print MenuBarHeightQVR

# Without the companion part an exception is only logged; with one that answers
# nil, too.
companion off
raise styleMask on w nsexception "NSGenericException" "no companion"
print w.HasCloseBoxQVR
companion nil
raise styleMask on w nsexception "NSGenericException" "nil companion"
print w.HasCloseBoxQVR
companion on
raise styleMask on w nsexception "NSGenericException" "back"
print w.HasCloseBoxQVR
