# The represented file of a real window, set from a folder item and read back as
# one. This AppKit starts every window with the represented filename "Window".
window w
folder tmp "/tmp"
folder missing "/tmp/hostsim no such file.txt"
show w
w.WindowProxyIconFileQVR = tmp
print w.WindowProxyIconFileQVR
w.WindowProxyIconFileQVR = missing
print w.WindowProxyIconFileQVR
w.RemoveWindowProxyIconQVR
print w.WindowProxyIconFileQVR
show w

window none nohandle
none.WindowProxyIconFileQVR = tmp
print none.WindowProxyIconFileQVR
