# Transparency: alpha 1 is opaque; the integer scale runs the other way.
window w
print w.TransparencyQVR
print w.SetTransparencyQVR(51), w.TransparencyQVR
print w.SetTransparencyQVR(128), w.TransparencyQVR
print w.SetTransparencyQVR(0), w.TransparencyQVR
print w.SetTransparencyQVR(255), w.TransparencyQVR
print w.SetTransparencyQVR(1000), w.TransparencyQVR
print w.SetTransparencyQVR(-5), w.TransparencyQVR

# The single goes to AppKit unchanged, also outside 0 to 1.
w.TransparencyQVR = 0.25
print w.TransparencyQVR
w.TransparencyQVR = 1.5
print w.TransparencyQVR

# Not opaque stays not opaque; clearing restores alpha only.
print w.MakeTransparentQVR
w.CleanUpTransparentQVR(w.MakeTransparentQVR)
w.ClearTransparencyQVR
show w

window none nohandle
none.TransparencyQVR = 0.5
none.ClearTransparencyQVR()
print none.TransparencyQVR, none.SetTransparencyQVR(10), none.MakeTransparentQVR()
none.CleanUpTransparentQVR(1)
