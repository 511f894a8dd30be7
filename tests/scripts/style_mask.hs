# The style-mask properties: each one bit of the window's style mask,
# HasNoTitleBarQVR the inverse of the titled bit.
window w mask &h000F
print w.HasNoTitleBarQVR, w.HasCloseBoxQVR, w.HasCollapseBoxQVR, w.IsResizableQVR, w.IsMetalWindowQVR, w.UnifiedTitleAndToolbarQVR

# A title bar of none clears the titled bit; false sets it again.
w.HasNoTitleBarQVR = True
show w
w.HasNoTitleBarQVR = False
show w

# Setting a bit that is already set still sends setStyleMask:, with the same mask.
log w
w.IsResizableQVR = True
log w

# Each property changes its own bit only; bits no property covers pass through.
window m mask &h80004000
m.IsMetalWindowQVR = True
m.UnifiedTitleAndToolbarQVR = True
m.HasCloseBoxQVR = True
m.HasCollapseBoxQVR = True
show m
m.IsMetalWindowQVR = False
m.UnifiedTitleAndToolbarQVR = False
m.HasCloseBoxQVR = False
m.HasCollapseBoxQVR = False
m.IsResizableQVR = False
show m
print m.HasNoTitleBarQVR, m.HasCloseBoxQVR, m.HasCollapseBoxQVR, m.IsResizableQVR, m.IsMetalWindowQVR, m.UnifiedTitleAndToolbarQVR

# A host window with no NSWindow: no title bar reads true, the rest false.
window none nohandle
print none.HasNoTitleBarQVR, none.HasCloseBoxQVR, none.HasCollapseBoxQVR, none.IsResizableQVR, none.IsMetalWindowQVR, none.UnifiedTitleAndToolbarQVR
none.IsResizableQVR = True
print none.IsResizableQVR
