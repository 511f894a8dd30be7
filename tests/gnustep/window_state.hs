# Zoom, miniaturise and the document-modified mark on real windows.
window w frame 100 100 400 300
print w.IsZoomedQVR, w.CollapsedQVR, w.CollapsableQVR, w.ModifiedQVR

# zoom: enlarges the window to the screen. This AppKit's zoom: does not restore
# the user size when sent again, and isZoomed stays true.
w.IsZoomedQVR = True
print w.IsZoomedQVR
w.IsZoomedQVR = False
print w.IsZoomedQVR

# Miniaturise, then bring back.
window m frame 200 200 300 200
m.CollapsedQVR = True
print m.CollapsedQVR, m.IsIconicQVR
m.IsIconicQVR = False
print m.CollapsedQVR, m.IsIconicQVR

window fixed mask &h000B
print fixed.CollapsableQVR

w.ModifiedQVR = True
print w.ModifiedQVR
w.ModifiedQVR = False
print w.ModifiedQVR

window none nohandle
none.IsZoomedQVR = True
print none.IsZoomedQVR, none.CollapsedQVR, none.CollapsableQVR, none.ModifiedQVR
