# The toolbar and its button move together.
window w toolbar shown
print w.ToolbarVisibleQVR, w.HasToolbarButtonQVR
w.ToolbarVisibleQVR = False
print w.ToolbarVisibleQVR, w.HasToolbarButtonQVR
w.ToolbarVisibleQVR = True
print w.ToolbarVisibleQVR, w.HasToolbarButtonQVR
log w

# The animate argument is not read.
w.ShowHideToolbarQVR(True, False)
print w.ToolbarVisibleQVR, w.HasToolbarButtonQVR
w.ShowHideToolbarQVR(False, True)
print w.ToolbarVisibleQVR
w.ShowHideToolbarQVR(False, False)
print w.ToolbarVisibleQVR

# Without a toolbar only the button changes.
window bare
bare.ToolbarVisibleQVR = False
print bare.ToolbarVisibleQVR, bare.HasToolbarButtonQVR
bare.ToolbarVisibleQVR = True
print bare.ToolbarVisibleQVR, bare.HasToolbarButtonQVR

# The button setter alone leaves the toolbar alone.
window h toolbar hidden
h.HasToolbarButtonQVR = True
print h.ToolbarVisibleQVR, h.HasToolbarButtonQVR

window none nohandle
none.ToolbarVisibleQVR = True
print none.ToolbarVisibleQVR
