# Booleans as the host gives them: any nonzero byte is True. The setters pass the
# byte on unchanged (2, -1, &h80 as well as 1), the log shows what AppKit got,
# and Byte(...) shows the byte each getter answers.

# Attributes backed by one NSWindow setting: the direct ones get the byte as it
# came, the inverted HasNoShadowQVR exactly 0 or 1.
window w
w.IgnoreClicksQVR = Boolean(2)
w.HasToolbarButtonQVR = Boolean(2)
w.HasNoShadowQVR = Boolean(2)
w.CanBeVisibleWithoutLoginQVR = Boolean(2)
log w
print Byte(w.IgnoreClicksQVR), Byte(w.HasToolbarButtonQVR), Byte(w.HasNoShadowQVR), Byte(w.CanBeVisibleWithoutLoginQVR)
w.IgnoreClicksQVR = Boolean(-1)
w.HasToolbarButtonQVR = Boolean(-1)
w.HasNoShadowQVR = Boolean(-1)
w.CanBeVisibleWithoutLoginQVR = Boolean(-1)
log w
print Byte(w.IgnoreClicksQVR), Byte(w.HasToolbarButtonQVR), Byte(w.HasNoShadowQVR), Byte(w.CanBeVisibleWithoutLoginQVR)
w.IgnoreClicksQVR = Boolean(&h80)
w.HasToolbarButtonQVR = Boolean(&h80)
w.HasNoShadowQVR = Boolean(&h80)
w.CanBeVisibleWithoutLoginQVR = Boolean(&h80)
log w
print Byte(w.IgnoreClicksQVR), Byte(w.HasToolbarButtonQVR), Byte(w.HasNoShadowQVR), Byte(w.CanBeVisibleWithoutLoginQVR)
print w.IgnoreClicksQVR, w.HasToolbarButtonQVR, w.HasNoShadowQVR, w.CanBeVisibleWithoutLoginQVR
log w

# Style-mask attributes: any nonzero byte sets the bit (clears it for
# HasNoTitleBarQVR); AppKit gets the mask, not the byte.
window m mask 0
m.IsResizableQVR = Boolean(2)
m.HasCloseBoxQVR = Boolean(-1)
m.HasCollapseBoxQVR = Boolean(&h80)
m.IsMetalWindowQVR = Boolean(2)
m.UnifiedTitleAndToolbarQVR = Boolean(-1)
m.HasNoTitleBarQVR = Boolean(&h80)
log m
print Byte(m.IsResizableQVR), Byte(m.HasCloseBoxQVR), Byte(m.HasCollapseBoxQVR), Byte(m.IsMetalWindowQVR), Byte(m.UnifiedTitleAndToolbarQVR), Byte(m.HasNoTitleBarQVR)

# The modified mark and the toolbar get the byte unchanged as well.
window t toolbar hidden
t.ModifiedQVR = Boolean(2)
t.ToolbarVisibleQVR = Boolean(&h80)
log t all
print Byte(t.ModifiedQVR), Byte(t.ToolbarVisibleQVR), Byte(t.HasToolbarButtonQVR)
