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

# 3. Smooth resize: the content grows to 700 x 400 and keeps its top edge.
window grow frame 162 334 400 250
snapshot "resize-before.png"
grow.SmoothResizeQVR(700, 400)
print grow.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "resize-after.png"
grow.CollapsedQVR = True

# 4. The toolbar hidden.
window tools frame 262 234 500 300 toolbar shown
snapshot "toolbar-before.png"
tools.ToolbarVisibleQVR = False
print tools.ToolbarVisibleQVR
snapshot "toolbar-after.png"
tools.CollapsedQVR = True

# 5. A window hanging over the right and top edges, constrained to the screen.
#    Borderless: this AppKit places a titled window inside the screen by itself.
window astray frame 724 568 500 300 mask 0
snapshot "constrain-before.png"
astray.ConstrainWindowToScreenQVR(False)
print astray.GetWindowBoundsQVR(x, y, width, height), x, y, width, height
snapshot "constrain-after.png"
