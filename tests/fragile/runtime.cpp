// The frame-list runtime of tests/fragile/runtime.h: the five exception functions
// of the fragile ABI and _setjmp, which the compiler calls for @try, @catch and
// @throw, and the records that the test raises.
#include "tests/fragile/runtime.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The frame data that @try keeps on its stack (the compiler's
// struct _objc_exception_data): the jump buffer that _setjmp fills, then four
// words for the runtime, of which the first holds the raised object.
struct FrameData {
  int32_t jump[18];
  void* pointers[4];
};
enum { kRaised = 0 };

// The thread's list, innermost last. It is kept here rather than linked through
// the frames, so that a frame left on it by mistake, whose stack is gone, is
// counted without being read.
constexpr int kMaxFrames = 64;
struct FrameList {
  FrameData* frames[kMaxFrames];
  int depth;
};
thread_local FrameList tList = {{}, 0};
int gMisorderedExits = 0;
fragile::UncaughtHandler gUncaught = nullptr;

const fragile::ClassRecord kMetaclass = {nullptr, nullptr, "Metaclass"};

}  // namespace

extern "C" {

// Resumes at the _setjmp that filled the buffer, which then answers 1.
[[noreturn]] void FragileLongJump(int32_t* buffer);

// _setjmp(buffer): the callee-saved registers, the caller's stack pointer after
// the call and the return address, in that order; answers 0. No signal mask.
asm(R"(
  .text
  .globl _setjmp
  .type _setjmp, @function
_setjmp:
  movl 4(%esp), %eax
  movl %ebx, 0(%eax)
  movl %esi, 4(%eax)
  movl %edi, 8(%eax)
  movl %ebp, 12(%eax)
  leal 4(%esp), %ecx
  movl %ecx, 16(%eax)
  movl (%esp), %ecx
  movl %ecx, 20(%eax)
  xorl %eax, %eax
  ret
  .size _setjmp, .-_setjmp

  .globl FragileLongJump
  .hidden FragileLongJump
  .type FragileLongJump, @function
FragileLongJump:
  movl 4(%esp), %edx
  movl 0(%edx), %ebx
  movl 4(%edx), %esi
  movl 8(%edx), %edi
  movl 12(%edx), %ebp
  movl 16(%edx), %esp
  movl $1, %eax
  jmpl *20(%edx)
  .size FragileLongJump, .-FragileLongJump
)");

// Puts the frame on the thread's list, innermost.
void objc_exception_try_enter(void* localExceptionData) {
  auto* frame = static_cast<FrameData*>(localExceptionData);
  if (tList.depth == kMaxFrames) std::abort();
  frame->pointers[kRaised] = nullptr;
  tList.frames[tList.depth++] = frame;
}

// Takes the frame off the list, with every frame inside it, which should be none.
void objc_exception_try_exit(void* localExceptionData) {
  auto* frame = static_cast<FrameData*>(localExceptionData);
  int at = tList.depth - 1;
  while (at >= 0 && tList.frames[at] != frame) --at;
  if (at < 0) std::abort();  // not on the list at all
  if (at != tList.depth - 1) ++gMisorderedExits;
  tList.depth = at;
}

// The object raised to the frame.
void* objc_exception_extract(void* localExceptionData) {
  return static_cast<FrameData*>(localExceptionData)->pointers[kRaised];
}

// Takes the innermost frame off the list and jumps to it with the object.
[[noreturn]] void objc_exception_throw(void* exception) {
  if (tList.depth == 0) {
    if (gUncaught != nullptr) gUncaught(static_cast<NSObjectRef>(exception));
    std::abort();
  }
  FrameData* frame = tList.frames[--tList.depth];
  frame->pointers[kRaised] = exception;
  FragileLongJump(frame->jump);
}

// Nonzero when the exception is an instance of the class or of a subclass.
int objc_exception_match(const fragile::ClassRecord* exceptionClass,
                         const fragile::ObjectRecord* exception) {
  for (const fragile::ClassRecord* c = exception->isa; c != nullptr; c = c->superclass) {
    if (c == exceptionClass) return 1;
  }
  return 0;
}

}  // extern "C"

namespace fragile {

const ClassRecord kNSException = {&kMetaclass, nullptr, "NSException"};
const ClassRecord kSubclassedException = {&kMetaclass, &kNSException, "NSSubclassedException"};
const ClassRecord kForeign = {&kMetaclass, nullptr, "ForeignThrowable"};

NSObjectRef object(ObjectRecord* record) { return reinterpret_cast<NSObjectRef>(record); }

NSClassRef classObject(const ClassRecord& cls) {
  return reinterpret_cast<NSClassRef>(const_cast<ClassRecord*>(&cls));
}

int frameDepth() { return tList.depth; }

int misorderedExits() { return gMisorderedExits; }

void setUncaughtHandler(UncaughtHandler handler) { gUncaught = handler; }

}  // namespace fragile
