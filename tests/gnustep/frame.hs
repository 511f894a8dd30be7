# The frame as integers on real windows: bounds read and set, truncation toward
# zero, the clamp into the screen's visible frame, the scale factor.
window w frame 100 200 500 400
print w.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
window t frame 10.75 99.9 640.5 480
print t.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print t.SetWindowBoundsQVR(100, 200, 500, 400)
print t.GetWindowBoundsQVR(x, y, width, height), x, y, width, height

# This AppKit does not place a window left of the screen or below it: the
# frame's origin is moved to 0 there.
window off frame -50 -40 300 200
print off.GetWindowBoundsQVR(x, y, width, height), x, y, width, height

window none nohandle
print none.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print none.SetWindowBoundsQVR(1, 2, 3, 4)

# This AppKit's visible frame is the whole screen (the display is 1024 x 768), so
# the clamp pulls windows back inside the display itself. The size never changes.
window bottom frame 100 -50 600 400
window right frame 700 100 600 400
window top frame 100 600 600 400
window inside frame 100 100 600 400
bottom.ConstrainWindowToScreenQVR(False)
right.ConstrainWindowToScreenQVR(True)
top.ConstrainWindowToScreenQVR(False)
inside.ConstrainWindowToScreenQVR(False)
print bottom.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print right.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print top.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print inside.GetWindowBoundsQVR(x, y, width, height), x, y, width, height

# This AppKit answers backingScaleFactor, with 1.
print w.BackingScaleFactorQVR, none.BackingScaleFactorQVR
