# Zoom, miniaturise and the document-modified mark.
window w
print w.IsZoomedQVR, w.IsZoomedMacQVR, w.CollapsedQVR, w.IsIconicQVR, w.CollapsableQVR, w.ModifiedQVR

# zoom: toggles, so it is sent only when the state differs.
w.IsZoomedQVR = False
w.IsZoomedQVR = True
w.IsZoomedQVR = True
log w
print w.IsZoomedQVR, w.IsZoomedMacQVR
w.IsZoomedMacQVR = False
print w.IsZoomedQVR, w.IsZoomedMacQVR
window z zoomed
print z.IsZoomedMacQVR

# Miniaturise, then bring back.
log w
w.CollapsedQVR = False
w.CollapsedQVR = True
w.CollapsedQVR = True
print w.CollapsedQVR, w.IsIconicQVR
w.IsIconicQVR = False
print w.CollapsedQVR, w.IsIconicQVR
log w
window mini miniaturized
print mini.IsIconicQVR

# Miniaturisable is the 0x4 bit of the style mask.
window fixed mask &h000B
print w.CollapsableQVR, fixed.CollapsableQVR

# The modified mark is sent on every set.
w.ModifiedQVR = True
w.ModifiedQVR = True
print w.ModifiedQVR
log w
w.ModifiedQVR = False
print w.ModifiedQVR

window none nohandle
none.IsZoomedQVR = True
none.IsZoomedMacQVR = True
none.CollapsedQVR = True
none.IsIconicQVR = True
none.ModifiedQVR = True
print none.IsZoomedQVR, none.IsZoomedMacQVR, none.CollapsedQVR, none.IsIconicQVR, none.CollapsableQVR, none.ModifiedQVR
