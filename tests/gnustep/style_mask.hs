# The style-mask getters read the real window's mask. This AppKit has no
# setStyleMask:, so every setter meets the runtime's unrecognised-selector
# exception: the call guard turns it into a host exception and the mask stays.
window w mask &h000F
print w.HasNoTitleBarQVR, w.HasCloseBoxQVR, w.HasCollapseBoxQVR, w.IsResizableQVR, w.IsMetalWindowQVR, w.UnifiedTitleAndToolbarQVR
window plain mask &h0001
print plain.HasNoTitleBarQVR, plain.HasCloseBoxQVR, plain.HasCollapseBoxQVR, plain.IsResizableQVR
w.HasNoTitleBarQVR = True
w.IsResizableQVR = False
show w
print w.HasNoTitleBarQVR, w.IsResizableQVR

window none nohandle
print none.HasNoTitleBarQVR, none.HasCloseBoxQVR, none.IsResizableQVR
none.IsResizableQVR = True
print none.IsResizableQVR
