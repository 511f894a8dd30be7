# The frame as integers: bounds read and set, the screen clamp, the scale factor.
window w frame 100 200 500 400
print w.GetWindowBoundsQVR(x, y, width, height), x, y, width, height

# Floats become integers by truncation toward zero.
window t frame -10.75 99.9 640.5 480
print t.GetWindowBoundsQVR(x, y, width, height), x, y, width, height

# Set, then read back the same four values.
print t.SetWindowBoundsQVR(100, 200, 500, 400)
print t.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
log t

# No NSWindow: -1 and all four outputs 0, whatever they held.
window none nohandle
print none.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print none.SetWindowBoundsQVR(1, 2, 3, 4)

# The clamp into the visible frame (0, 40, 900, 700); the size never changes.
window left frame -50 100 600 400 screen 0 40 900 700
window bottom frame 100 10 600 400 screen 0 40 900 700
window right frame 500 100 600 400 screen 0 40 900 700
window top frame 100 500 600 400 screen 0 40 900 700
window wide frame 100 100 950 400 screen 0 40 900 700
window inside frame 100 100 600 400 screen 0 40 900 700
left.ConstrainWindowToScreenQVR(False)
bottom.ConstrainWindowToScreenQVR(False)
right.ConstrainWindowToScreenQVR(False)
top.ConstrainWindowToScreenQVR(False)
wide.ConstrainWindowToScreenQVR(True)
print left.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print bottom.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print right.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print top.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
print wide.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
log wide
# A window already inside still gets its unchanged frame, animate as given.
log inside
inside.ConstrainWindowToScreenQVR(False)
log inside
# A window on no screen is left alone: nothing after screen.
w.ConstrainWindowToScreenQVR(True)
log w

# The backing scale factor: as answered, or 1 without an answer or a window.
window retina scale 2
window old noscale
print w.BackingScaleFactorQVR, retina.BackingScaleFactorQVR, old.BackingScaleFactorQVR, none.BackingScaleFactorQVR
