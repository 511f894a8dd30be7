// An import whose name is a listed one (_objc_msgSend) with more after it: a list
// of patterns or prefixes would let it through.
extern "C" void* objc_msgSendSuper(void* super, void* op, ...);
void* PlantedSendsToSuper(void* super, void* op) { return objc_msgSendSuper(super, op); }
