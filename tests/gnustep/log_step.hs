# A raise at the bridge's log step on real objects: the Cocoa log's first send
# through the seam is the format string's. The raise is dropped there: no line
# is written, the host exception follows, the call ends normally with its
# neutral result and the script goes on.
window w
raise styleMask on w nsexception "NSInternalInconsistencyException" "mask gone"
raise stringWithUTF8String:
print w.IsResizableQVR
print w.HasCloseBoxQVR
w.IsResizableQVR = False
print w.IsResizableQVR
