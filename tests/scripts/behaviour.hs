# Attributes backed by one NSWindow setting each.
window w
print w.IgnoreClicksQVR, w.HasToolbarButtonQVR, w.HasNoShadowQVR, w.CanBeVisibleWithoutLoginQVR
w.IgnoreClicksQVR = True
w.HasToolbarButtonQVR = False
w.HasNoShadowQVR = True
w.CanBeVisibleWithoutLoginQVR = True
print w.IgnoreClicksQVR, w.HasToolbarButtonQVR, w.HasNoShadowQVR, w.CanBeVisibleWithoutLoginQVR
show w
log w
w.HasNoShadowQVR = False
log w

# No NSWindow: no shadow reads true, the others false.
window none nohandle
print none.IgnoreClicksQVR, none.HasToolbarButtonQVR, none.HasNoShadowQVR, none.CanBeVisibleWithoutLoginQVR

# The fixed attributes read false right after being set true, and send nothing.
w.WindowDoesNotCycleQVR = True
w.HideOnFullScreenQVR = True
w.HideOnSuspendQVR = True
w.CanLiveResizeQVR = True
w.HasSideTitlebarQVR = True
w.HasHorizontalZoomButtonQVR = True
w.HasFullZoomButtonQVR = True
w.HasVerticalZoomButtonQVR = True
w.InWindowMenuQVR = True
w.IsOpaqueForEventsQVR = True
w.TexturedSquareCornersQVR = True
w.MetalNoContentSeparatorQVR = True
w.HasRoundBottomBarCornersQVR = True
w.AsyncDragQVR = True
w.HasMaximizeBoxQVR = True
w.HasMinimizeBoxQVR = True
w.HasBorderQVR = True
w.HasCaptionQVR = True
w.HasSystemMenuQVR = True
print w.WindowDoesNotCycleQVR, w.HideOnFullScreenQVR, w.HideOnSuspendQVR, w.CanLiveResizeQVR, w.HasSideTitlebarQVR
print w.HasHorizontalZoomButtonQVR, w.HasFullZoomButtonQVR, w.HasVerticalZoomButtonQVR, w.InWindowMenuQVR, w.IsOpaqueForEventsQVR
print w.TexturedSquareCornersQVR, w.MetalNoContentSeparatorQVR, w.HasRoundBottomBarCornersQVR, w.AsyncDragQVR
print w.HasMaximizeBoxQVR, w.HasMinimizeBoxQVR, w.HasBorderQVR, w.HasCaptionQVR, w.HasSystemMenuQVR
print none.WindowDoesNotCycleQVR, none.HasSystemMenuQVR

# SetContentBorderThicknessQVR answers false for anything and changes nothing.
print w.SetContentBorderThicknessQVR(1, 2, 3, 4), w.SetContentBorderThicknessQVR(-1e9, 0.5, 1e300, -0.25)
log w
