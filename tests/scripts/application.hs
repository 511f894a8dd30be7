# The application-wide entries.
print MenuBarHeightQVR
menubar 22
print MenuBarHeightQVR
menubar 22.75
print MenuBarHeightQVR()
menubar none
print MenuBarHeightQVR

# The floating windows and collapsing all windows do nothing.
window w
ShowAllFloatingWindowsQVR
print AreFloatingWindowsVisibleQVR
HideAllFloatingWindowsQVR()
print AreFloatingWindowsVisibleQVR()
CollapseAllWindowsQVR(True)
CollapseAllWindowsQVR(False)
log w

# WinMenuHandleQVR reads 0 whatever it is set to.
w.WinMenuHandleQVR = 1234
print w.WinMenuHandleQVR
log w
