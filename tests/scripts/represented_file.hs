# The represented file, set from a folder item and read back as one.
window w
folder tmp "/tmp"
folder missing "/tmp/hostsim no such file.txt"
print w.WindowProxyIconFileQVR
w.WindowProxyIconFileQVR = tmp
print w.WindowProxyIconFileQVR
show w

# A file that does not exist yet, in a directory that does.
w.WindowProxyIconFileQVR = missing
print w.WindowProxyIconFileQVR

# Nil and RemoveWindowProxyIconQVR both remove it.
w.WindowProxyIconFileQVR = Nil
print w.WindowProxyIconFileQVR
w.WindowProxyIconFileQVR = tmp
w.RemoveWindowProxyIconQVR
print w.WindowProxyIconFileQVR
show w

# The file type and creator variant does nothing.
w.WindowProxyIconFileQVR = tmp
log w
w.SetWindowProxyIconQVR("TEXT", "ttxt")
w.SetWindowProxyIconQVR(Nil, Nil)
log w
print w.WindowProxyIconFileQVR

window none nohandle
none.WindowProxyIconFileQVR = tmp
print none.WindowProxyIconFileQVR
