// Placeholders answering the neutral result, for entries whose feature has not
// landed yet. Each is removed when its real function is written.
#include "plugin/plugin_functions.h"

extern "C" {

void RBRemoveWindowProxy(REALwindow) {}
REALfolderItem RBGetWindowProxy1(REALwindow) { return 0; }
void RBSetWindowProxy1(REALwindow, REALfolderItem) {}
void RBSetWindowProxy2(REALwindow, REALstring, REALstring) {}

}  // extern "C"
