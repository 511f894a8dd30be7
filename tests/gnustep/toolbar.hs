# A real toolbar and its button move together.
window w toolbar shown
print w.ToolbarVisibleQVR, w.HasToolbarButtonQVR
w.ToolbarVisibleQVR = False
print w.ToolbarVisibleQVR, w.HasToolbarButtonQVR
w.ShowHideToolbarQVR(True, True)
print w.ToolbarVisibleQVR, w.HasToolbarButtonQVR
show w

window bare
bare.ToolbarVisibleQVR = True
print bare.ToolbarVisibleQVR, bare.HasToolbarButtonQVR

window none nohandle
none.ToolbarVisibleQVR = True
print none.ToolbarVisibleQVR
