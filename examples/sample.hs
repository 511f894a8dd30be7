# The sample of README.md ("The host simulator"): bash scripts/reference.sh
# copies it there, without this heading, with what its `log main all` prints
# (scripts/readme.py; readme.current fails when the README differs).
window main frame 100 200 500 400 mask &h000F screen 0 40 1440 838 toolbar shown
print main.IsResizableQVR, main.HasCloseBoxQVR
main.IsResizableQVR = False
main.IgnoreClicksQVR = Boolean(2)   # the Boolean byte 2, sent unchanged (True sends 1)
print Byte(main.IgnoreClicksQVR)    # the byte the getter answered, as an integer
print main.GetWindowBoundsQVR(x, y, w, h), x, y, w, h   # x, y, w, h are byref
main.ConstrainWindowToScreenQVR(False)
log main all   # the window's, its toolbar's and its screen's messages, in the order sent
menubar 22.75
print MenuBarHeightQVR
show main
log application
raise styleMask on main nsexception "NSInternalInconsistencyException" "closing"
print main.IsResizableQVR   # the exception reaches the program; the getter reads False
