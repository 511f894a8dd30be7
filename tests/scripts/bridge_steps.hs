# A raise at a step of the bridge itself, while it bridges an AppKit exception,
# is dropped at that step: the bridge goes on with what it had, the call ends
# normally with its neutral result and the script goes on. (The log step's raise
# point differs between the backends: ScriptFormsTest on the stand-in,
# tests/gnustep/log_step.hs on real objects.)
window w
# The exception's reads: the line has nil for what was not had.
raise styleMask on w nsexception "NSRangeException" "reason unread"
raise reason
print w.HasCloseBoxQVR
# The companion call: the line is the only trace.
raise styleMask on w nsexception "NSGenericException" "no host exception"
raise NewNSExceptionQVR:
print w.HasCloseBoxQVR
print w.HasCloseBoxQVR
