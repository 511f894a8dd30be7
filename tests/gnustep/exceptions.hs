# Real AppKit exceptions (the unrecognised selector setStyleMask:) reach the
# program as host exceptions; without the companion part, or with one answering
# nil, they are only logged. Nothing crashes.
window w
w.IsResizableQVR = False
print w.IsResizableQVR
companion off
w.IsResizableQVR = False
print w.IsResizableQVR
companion nil
w.HasCloseBoxQVR = False
print w.HasCloseBoxQVR
companion on
w.HasCloseBoxQVR = False
print w.HasCloseBoxQVR
