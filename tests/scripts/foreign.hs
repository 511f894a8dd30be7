# A foreign object thrown on by the call guard reaches the host's top frame:
# a real host would crash here. Everything before it is printed.
window w
print w.IsResizableQVR
raise styleMask on w foreign
print w.IsResizableQVR
print "not reached"
