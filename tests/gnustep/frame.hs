# The frame as integers on real windows: bounds read and set, truncation toward
# zero, the clamp into the screen's visible frame, the scale factor.
window w frame 100 200 500 400
print w.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
window t frame 10.75 99.9 640.5 480
print t.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print t.SetWindowBoundsQVR(100, 200, 500, 400)
print t.GetWindowBoundsQVR(x, y, width, height), x, y, width, height

# This AppKit does not place a titled window off the screen: it moves it inside.
window off frame -50 -40 300 200
window far frame 900 700 300 200
print far.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print off.GetWindowBoundsQVR(x, y, width, height), x, y, width, height

window none nohandle
print none.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print none.SetWindowBoundsQVR(1, 2, 3, 4)

# This AppKit's visible frame is the whole screen (the display is 1024 x 768), so
# the clamp pulls windows back inside the display itself. The size never changes.
# Borderless windows (mask 0), as this AppKit places a titled one inside the
# screen by itself.
window bottom frame 100 -50 600 400 mask 0
window right frame 700 100 600 400 mask 0
window top frame 100 600 600 400 mask 0
window inside frame 100 100 600 400 mask 0
print right.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
bottom.ConstrainWindowToScreenQVR(False)
right.ConstrainWindowToScreenQVR(False)
top.ConstrainWindowToScreenQVR(False)
inside.ConstrainWindowToScreenQVR(False)
print bottom.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print right.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print top.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print inside.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
# Animated, the window moves on timers after the call has returned; show waits
# until it has arrived.
window slide frame 700 100 600 400 mask 0
slide.ConstrainWindowToScreenQVR(True)
show slide

# This AppKit answers backingScaleFactor, with 1.
print w.BackingScaleFactorQVR, none.BackingScaleFactorQVR
