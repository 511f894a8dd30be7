# Attributes backed by one NSWindow setting each, on a real window. This AppKit
# starts a window without a shadow and without a toolbar button, and has no
# canBecomeVisibleWithoutLogin: that attribute becomes a host exception.
window w
print w.IgnoreClicksQVR, w.HasToolbarButtonQVR, w.HasNoShadowQVR
print w.CanBeVisibleWithoutLoginQVR
w.IgnoreClicksQVR = True
w.HasToolbarButtonQVR = True
w.HasNoShadowQVR = False
w.CanBeVisibleWithoutLoginQVR = True
print w.IgnoreClicksQVR, w.HasToolbarButtonQVR, w.HasNoShadowQVR
show w

window none nohandle
print none.IgnoreClicksQVR, none.HasToolbarButtonQVR, none.HasNoShadowQVR, none.CanBeVisibleWithoutLoginQVR

# The fixed attributes read false whatever they were set to.
w.WindowDoesNotCycleQVR = True
w.HasMaximizeBoxQVR = True
print w.WindowDoesNotCycleQVR, w.HasMaximizeBoxQVR
