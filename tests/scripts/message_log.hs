# log WINDOW all shows what the window's toolbar and screen got as well, in one
# list in the order the messages were sent (ConstrainWindowToScreenQVR asks the
# window for its screen, the screen for its visible frame, then the window for its
# frame); log application shows NSApp and its main menu. Asking for the toolbar,
# screen or menu is not logged.
window w frame 100 200 500 400 mask &h000F screen 0 40 1440 838 toolbar shown
log w all
w.ConstrainWindowToScreenQVR(True)
log w all

# Every log takes all the messages sent since the last log of any form, whichever
# receivers it shows: after log w, log w all shows none of the screen's earlier
# messages.
w.ConstrainWindowToScreenQVR(True)
log w
log w all

w.ToolbarVisibleQVR = False
log w all

# Nor the toolbar's; and a log of NSApp takes the window's and its toolbar's too.
print w.ToolbarVisibleQVR
log w
log w all
print w.ToolbarVisibleQVR
log application
log w all

# A window without a toolbar on no screen has only its own messages.
window bare
print bare.ToolbarVisibleQVR
log bare all

menubar 22
print MenuBarHeightQVR
log application
log application

# A raise due at the lookup's message is taken by it: the toolbar counts as absent.
w.ToolbarVisibleQVR = True
raise toolbar
log w all

# A window named application is logged as a window, not as NSApp.
window Application
print Application.IsResizableQVR
log application
