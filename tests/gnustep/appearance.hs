# Transparency, smooth resizing and the menu bar on real windows.
window w
print w.TransparencyQVR
print w.SetTransparencyQVR(128), w.TransparencyQVR
print w.SetTransparencyQVR(1000), w.TransparencyQVR
w.TransparencyQVR = 0.25
print w.TransparencyQVR
print w.MakeTransparentQVR
w.ClearTransparencyQVR
show w

# The content keeps its top edge and grows to the size asked for; the frame
# adds this AppKit's own title bar.
window s frame 100 300 400 222
s.SmoothResizeQVR(600, 250)
show s
window c frame 100 300 400 222
c.SmoothResizeCenteredQVR(600, 250)
show c

# This AppKit reports its own menu bar height, whatever height was asked for.
print MenuBarHeightQVR
menubar 30
print MenuBarHeightQVR
