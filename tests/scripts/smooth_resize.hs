# Smooth resizing asks for a content size. The window's content rectangle here is
# (100, 300, 400, 200): its frame adds the 22-point title bar on top.
window w frame 100 300 400 222
log w
w.SmoothResizeQVR(600, 250)
log w
show w

window c frame 100 300 400 222
c.SmoothResizeCenteredQVR(600, 250)
show c
window half frame 100 300 400 222
half.SmoothResizeCenteredQVR(401, 200)
show half
window shrink frame 100 300 400 222
shrink.SmoothResizeCenteredQVR(300, 200)
show shrink

# Content (100, 50, 400, 200): the centred resize keeps the bottom at 0, the plain
# one does not.
window low frame 100 50 400 222
low.SmoothResizeCenteredQVR(400, 300)
show low
window low2 frame 100 50 400 222
low2.SmoothResizeQVR(400, 300)
show low2

# The current size still sends the recomputed frame.
window same frame 100 300 400 222
log same
same.SmoothResizeQVR(400, 200)
log same

window none nohandle
none.SmoothResizeQVR(10, 10)
none.SmoothResizeCenteredQVR(10, 10)
show none
