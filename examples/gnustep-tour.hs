# A tour of the window features on real GNUstep windows, with a screenshot of the
# display before and after each step (written to the working directory). Each
# window is miniaturised when its step is done (this AppKit keeps windows on the
# display), so its icon joins the others at the bottom.
#   scripts/gnustep-tour.sh   runs it and makes the pictures under docs/gnustep/

# 1. The title bar removed. This AppKit has no setStyleMask:; the attempt comes
#    back as a host exception and the title bar stays.
window titled frame 262 234 500 300
snapshot "titlebar-before.png"
titled.HasNoTitleBarQVR = True
print titled.HasNoTitleBarQVR
snapshot "titlebar-after.png"
titled.CollapsedQVR = True

# 2. Transparency at 50 %.
window glass frame 262 234 500 300
snapshot "transparency-before.png"
print glass.SetTransparencyQVR(128), glass.TransparencyQVR
snapshot "transparency-after.png"
glass.CollapsedQVR = True

# 3. Smooth resize: the content grows to 700 x 400 and keeps its left and top
#    edges. The frame before and after, for the pixel check
#    (scripts/gnustep-pixels.sh), which finds the window by its colour.
window grow frame 162 334 400 250
print "resize before", grow.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "resize-before.png"
grow.SmoothResizeQVR(700, 400)
print "resize after", grow.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "resize-after.png"
grow.CollapsedQVR = True

# 4. Centred smooth resize: the content grows to 700 x 400 and keeps its
#    horizontal centre and its top edge.
window widen frame 312 334 400 250
print "resize-centered before", widen.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "resize-centered-before.png"
widen.SmoothResizeCenteredQVR(700, 400)
print "resize-centered after", widen.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "resize-centered-after.png"
widen.CollapsedQVR = True

# 5. The toolbar shown, then hidden: its band goes and the window gets shorter,
#    its top edge kept.
window tools frame 262 234 500 300 toolbar shown
print "toolbar before", tools.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "toolbar-before.png"
tools.ToolbarVisibleQVR = False
print tools.ToolbarVisibleQVR
print "toolbar after", tools.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "toolbar-after.png"
tools.CollapsedQVR = True

# 6. The overhang window: hanging over the screen's left edge, constrained to
#    it. Its bottom edge, 10 points up, is inside: under Xvfb this AppKit's visible
#    frame is the whole screen (no menu bar or Dock strip), so only the left edge
#    is over and the window moves right. Borderless: this AppKit places a titled
#    window inside the screen by itself.
window overhang frame -50 10 500 300 mask 0
print "constrain before", overhang.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "constrain-before.png"
overhang.ConstrainWindowToScreenQVR(False)
print "constrain after", overhang.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "constrain-after.png"
