#include "plugin/module_rewrite.h"

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "bridge/host_entry.h"
#include "plugin/entry.h"
#include "plugin/legacy.h"
#include "plugin/startup_alloc.h"
#include "plugin/tables.h"

namespace {

// The declaration buffer's last byte holds the terminating NUL: a rewritten text
// that starts with the whole declaration keeps at most kLastByte characters, one
// whose inserted text starts at a blank or parenthesis at most kLastByte - 1.
constexpr size_t kLastByte = kDeclarationBufferSize - 1;

// A text put together from pieces and cut at a fixed length, as a bounded format
// into the working buffer cuts it; what is cut off is never copied.
struct CutText {
  char text[kDeclarationBufferSize];
  size_t length;
  size_t limit;

  void Append(const char* piece, size_t size) {
    size_t room = limit - length;
    if (size > room) size = room;
    memcpy(text + length, piece, size);
    length += size;
  }
  template <size_t N>
  void Append(const char (&literal)[N]) {
    if (N - 1 <= limit - length) {  // the usual case: a copy of known size
      memcpy(text + length, literal, N - 1);
      length += N - 1;
    } else {
      Append(literal, N - 1);
    }
  }
};

// The position of the first c in text[0, size), or size when there is none.
size_t Find(const char* text, size_t size, char c) {
  const size_t at = std::string_view(text, size).find(c);
  return at == std::string_view::npos ? size : at;
}

// The first limit characters of text (all of it when shorter).
void StartWith(CutText& out, const char* text, size_t size, size_t limit) {
  out.length = 0;
  out.limit = limit;
  out.Append(text, size);
}

// A newly allocated copy of the finished text, exactly its size; every byte of it
// is written here, so it is not zero-filled first.
char* CopyOut(const CutText& out) {
  char* copy = static_cast<char*>(StartupAllocCopy(out.length + 1));
  if (copy == nullptr) return nullptr;
  memcpy(copy, out.text, out.length);
  copy[out.length] = '\0';
  return copy;
}

// One part of a text put together from parts, with the positions of its first ')'
// and its first blank (its size when it has none).
struct Part {
  const char* text;
  size_t size;
  size_t close;
  size_t blank;
};

Part PartOf(const CutText& text) {
  return {text.text, text.length, Find(text.text, text.length, ')'),
          Find(text.text, text.length, ' ')};
}

// The extends parameter for one class name, made once for all the declarations
// rewritten with it: "(extends ref as <class>)" and "(extends ref as <class>, ".
struct ClassParameter {
  explicit ClassParameter(const char* className) {
    const size_t size = strlen(className);
    for (CutText* text : {&closed, &open}) {  // each put together, not copied whole
      StartWith(*text, "(extends ref as ", 16, kLastByte);
      text->Append(className, size);
    }
    closed.Append(")");
    open.Append(", ");
    closedPart = PartOf(closed);
    openPart = PartOf(open);
  }
  CutText closed;
  CutText open;
  Part closedPart;
  Part openPart;
};

// The rewritten declaration: the name (up to the first blank or '('), then the
// extends parameter, then the rest; with neither, the whole declaration and then
// the parameter list.
void RewriteInto(CutText& out, const char* declaration, const ClassParameter& parameter) {
  const size_t size = strlen(declaration);
  const size_t i = Find(declaration, Find(declaration, size, ' '), '(');  // the first of either
  if (i == size) {
    StartWith(out, declaration, size, kLastByte);
    out.Append(parameter.closed.text, parameter.closed.length);
  } else if (i >= kLastByte) {
    StartWith(out, declaration, i, kLastByte);  // no room left after the name
  } else if (declaration[i] == ' ') {
    StartWith(out, declaration, i, kLastByte - 1);
    out.Append(parameter.closed.text, parameter.closed.length);
    out.Append(declaration + i, size - i);
  } else {
    StartWith(out, declaration, i, kLastByte - 1);
    out.Append(parameter.open.text, parameter.open.length);
    out.Append(declaration + i + 1, size - i - 1);
  }
}

// The setter declaration made from a rewritten one: "assigns value" goes last in
// the parameter list, before the first ')', or, in a rewritten text cut before
// its ')', as a list of its own at the first blank. False when there is neither.
bool SetterInto(CutText& out, const CutText& rewritten) {
  const char* text = rewritten.text;
  const size_t size = rewritten.length;
  const size_t close = Find(text, size, ')');
  const size_t j = close < size ? close : Find(text, size, ' ');
  if (j == size) return false;
  // A rewritten text holds at most kLastByte characters, so the mark is always
  // inside the buffer, with room for at least one character after it.
  StartWith(out, text, j, kLastByte - 1);
  if (close < size) {
    out.Append(", assigns value");
    out.Append(text + j + 1, size - j - 1);
  } else {
    out.Append("(assigns value");
    out.Append(text + j, size - j);
  }
  out.Append(")");
  return true;
}

// ---- The fast path: a declaration rewritten from its shape -------------------
//
// A row of windowsMethods is rewritten from its declaration's shape, found when the
// system is compiled (kWindowsDeclarationShapes), and written straight into its
// copies: start-up scans none of its own table's declarations and puts none of them
// together in the working buffer. AddClassParameter and SetterDeclaration take the
// same path with the shape found at the call, so that what they answer, held
// against the bounded format for every form and length, is what start-up writes. A
// text that the buffer would cut goes the general way (RewriteInto, SetterInto).
// On the module route it saves about a sixth of a cold start-up (BENCHMARKS.md).

// Where the parts of a declaration lie: its length; the end of the method's name
// (the first blank or '('); the first ')' of the name and the first ')' and first
// blank from the name's end on. A position is the end of its range when the range
// has no such character.
struct DeclarationShape {
  uint16_t length;
  uint16_t nameEnd;
  uint16_t closeInName;
  uint16_t closeAfterName;
  uint16_t blankAfterName;
};

constexpr uint16_t FirstOf(const char* text, size_t from, size_t to, char c) {
  while (from < to && text[from] != c) ++from;
  return static_cast<uint16_t>(from);
}

constexpr DeclarationShape ShapeOf(const char* declaration) {
  size_t length = 0;
  while (declaration[length] != '\0') ++length;
  size_t nameEnd = 0;
  while (nameEnd < length && declaration[nameEnd] != ' ' && declaration[nameEnd] != '(') ++nameEnd;
  return {static_cast<uint16_t>(length), static_cast<uint16_t>(nameEnd),
          FirstOf(declaration, 0, nameEnd, ')'), FirstOf(declaration, nameEnd, length, ')'),
          FirstOf(declaration, nameEnd, length, ' ')};
}

// The shape of each row's declaration of windowsMethods, in the same order (the
// Boolean kinds fall back to P).
constexpr DeclarationShape kWindowsDeclarationShapes[] = {
#define M(flags, declaration, ...) ShapeOf(declaration),
#define P(flags, declaration, ...) ShapeOf(declaration),
#include "plugin/window_entries.def"
};

// A rewritten declaration as the parts RewriteInto puts together, one after the
// other, uncut: size is the length of the whole.
struct RewrittenParts {
  Part part[3];
  int count;
  size_t size;
};

// The setter's declaration is the rewritten one with ", assigns value" in place of
// its first ')' and a ')' at the end, or "(assigns value" at its first blank and a
// ')' at the end: this many characters longer.
constexpr size_t kSetterGrowth = 15;

// The parts of the rewritten declaration of a row, from the row's shape: what
// RewriteInto puts together when nothing is cut. This and the two below run once
// per row at start-up and are kept inside its loop (out of line they cost about
// 1 600 more instructions per start-up).
[[gnu::always_inline]] inline RewrittenParts PartsOf(const char* declaration,
                                                     const DeclarationShape& shape,
                                                     const ClassParameter& parameter) {
  const size_t size = shape.length;
  const size_t i = shape.nameEnd;
  if (i == size) {
    const Part whole = {declaration, size, shape.closeInName, size};
    return {{whole, parameter.closedPart}, 2, size + parameter.closedPart.size};
  }
  const Part name = {declaration, i, shape.closeInName, i};  // a name holds no blank
  const size_t close = shape.closeAfterName;
  const size_t blank = shape.blankAfterName;
  if (declaration[i] == ' ') {
    const Part rest = {declaration + i, size - i, close - i, blank - i};
    return {{name, parameter.closedPart, rest}, 3, size + parameter.closedPart.size};
  }
  const Part rest = {declaration + i + 1, size - i - 1, close - i - 1, blank - i - 1};
  return {{name, parameter.openPart, rest}, 3, size - 1 + parameter.openPart.size};
}

[[gnu::always_inline]] inline char* WriteParts(char* at, const Part* parts, int count) {
  for (int k = 0; k < count; ++k) {
    memcpy(at, parts[k].text, parts[k].size);
    at += parts[k].size;
  }
  return at;
}

// A newly allocated copy of the rewritten declaration, written from its parts.
[[gnu::always_inline]] inline char* CopyOutParts(const RewrittenParts& rewritten) {
  char* copy = static_cast<char*>(StartupAllocCopy(rewritten.size + 1));
  if (copy == nullptr) return nullptr;
  *WriteParts(copy, rewritten.part, rewritten.count) = '\0';
  return copy;
}

// A newly allocated copy of the setter declaration made from the rewritten one, as
// SetterInto makes it, written from its parts; null when the rewritten text has
// neither a ')' nor a blank (nothing is allocated then) or no memory can be had.
char* SetterCopyOutParts(const RewrittenParts& rewritten) {
  const int count = rewritten.count;
  int k = 0;
  while (k < count && rewritten.part[k].close == rewritten.part[k].size) ++k;
  const bool closes = k < count;
  if (!closes) {
    k = 0;
    while (k < count && rewritten.part[k].blank == rewritten.part[k].size) ++k;
    if (k == count) return nullptr;
  }
  const Part& at = rewritten.part[k];
  const size_t j = closes ? at.close : at.blank;
  char* copy = static_cast<char*>(StartupAllocCopy(rewritten.size + kSetterGrowth + 1));
  if (copy == nullptr) return nullptr;
  char* out = WriteParts(copy, rewritten.part, k);
  memcpy(out, at.text, j);
  out += j;
  const size_t from = closes ? j + 1 : j;  // the ')' gives way; the blank stays
  if (closes) {
    memcpy(out, ", assigns value", 15);
    out += 15;
  } else {
    memcpy(out, "(assigns value", 14);
    out += 14;
  }
  memcpy(out, at.text + from, at.size - from);
  out = WriteParts(out + (at.size - from), rewritten.part + k + 1, count - k - 1);
  out[0] = ')';
  out[1] = '\0';
  return copy;
}

// A text short enough for the counts of a shape, and then its shape, found now.
bool ShapeNow(const char* declaration, DeclarationShape& shape) {
  if (strlen(declaration) >= kLastByte) return false;
  shape = ShapeOf(declaration);
  return true;
}

}  // namespace

// A text that is not cut is written from its parts; one that is, is put together
// in the working buffer.
extern "C" char* AddClassParameter(const char* declaration, const char* className) {
  const ClassParameter parameter(className);
  DeclarationShape shape;
  if (ShapeNow(declaration, shape)) {
    const RewrittenParts parts = PartsOf(declaration, shape, parameter);
    if (parts.size < kLastByte) return CopyOutParts(parts);
  }
  CutText out;
  RewriteInto(out, declaration, parameter);
  return CopyOut(out);
}

char* SetterDeclaration(const char* declaration, const char* className) {
  const ClassParameter parameter(className);
  DeclarationShape shape;
  if (ShapeNow(declaration, shape)) {
    const RewrittenParts parts = PartsOf(declaration, shape, parameter);
    if (parts.size + kSetterGrowth < kLastByte) return SetterCopyOutParts(parts);
  }
  CutText rewritten;
  CutText setter;
  RewriteInto(rewritten, declaration, parameter);
  return SetterInto(setter, rewritten) ? CopyOut(setter) : nullptr;
}

namespace {

// The pieces one after the other, cut to the name buffer's size less its NUL.
void ModuleName(char (&name)[kModuleNameBufferSize], std::initializer_list<const char*> pieces) {
  size_t length = 0;
  for (const char* piece : pieces) {
    const size_t room = kModuleNameBufferSize - 1 - length;
    size_t size = strlen(piece);
    if (size > room) size = room;
    memcpy(name + length, piece, size);
    length += size;
  }
  name[length] = '\0';
}

// A module definition with its method array and name, or null (nothing allocated
// is kept) when memory cannot be had or the array size is outside 1..0x7FFFFFFF.
REALmoduleDefinition* NewModule(const char* name, int64_t methodCount) {
  int64_t bytes = methodCount * static_cast<int64_t>(sizeof(REALmethodDefinition));
  if (bytes <= 0 || bytes > 0x7FFFFFFF) return nullptr;
  auto* module = static_cast<REALmoduleDefinition*>(StartupAlloc(1, sizeof(REALmoduleDefinition)));
  auto* methods = static_cast<REALmethodDefinition*>(
      StartupAlloc(static_cast<size_t>(methodCount), sizeof(REALmethodDefinition)));
  char* nameCopy = StartupCopyString(name);
  if (module == nullptr || methods == nullptr || nameCopy == nullptr) {
    StartupFree(module);
    StartupFree(methods);
    StartupFree(nameCopy);
    return nullptr;
  }
  module->version = CurrentREALControlVersion;
  module->name = nameCopy;
  module->methods = methods;
  return module;
}

// Appends one method made from row to the module; a method without a declaration
// is left out.
void AppendMethod(REALmoduleDefinition* module, const REALmethodDefinition& row, REALproc function,
                  const char* declaration) {
  if (declaration == nullptr) return;
  module->methods[module->methodCount++] = {function,           nullptr,
                                            declaration,        row.mFlags | kModuleMethodFlag,
                                            row.attributeCount, row.attributes};
}

}  // namespace

void BuildAndRegisterExtensionModule() {
  const REALclassDefinition& cls = windowsClass;
  if (cls.methodCount <= 0) return;

  char name[kModuleNameBufferSize];
  ModuleName(name, {cls.name, gpartname, "ExtensionQVR"});

  int64_t count = 0;
  for (int32_t r = 0; r < cls.methodCount; ++r) {
    count += (cls.methods[r].function != nullptr) + (cls.methods[r].setter != nullptr);
  }
  REALmoduleDefinition* module = NewModule(name, count);
  if (module == nullptr) return;

  // A property's getter and setter share one rewriting of the row's declaration;
  // each of the two declarations is then an allocation of its own. A row of the
  // system's own table takes the fast path; one whose texts would be cut, or a row
  // of another table, is put together in the working buffer.
  const ClassParameter parameter(cls.name);
  const bool shaped = cls.methods == windowsMethods &&
                      cls.methodCount <= static_cast<int32_t>(std::size(kWindowsDeclarationShapes));
  CutText rewritten;
  CutText setter;
  for (int32_t r = 0; r < cls.methodCount; ++r) {
    const REALmethodDefinition& row = cls.methods[r];
    if (row.setter == nullptr && row.function == nullptr) continue;
    if (shaped) {
      const RewrittenParts parts =
          PartsOf(row.declaration, kWindowsDeclarationShapes[r], parameter);
      if (parts.size + kSetterGrowth < kLastByte) {
        if (row.setter != nullptr) AppendMethod(module, row, row.setter, SetterCopyOutParts(parts));
        if (row.function != nullptr) AppendMethod(module, row, row.function, CopyOutParts(parts));
        continue;
      }
    }
    RewriteInto(rewritten, row.declaration, parameter);
    if (row.setter != nullptr) {
      AppendMethod(module, row, row.setter,
                   SetterInto(setter, rewritten) ? CopyOut(setter) : nullptr);
    }
    if (row.function != nullptr) AppendMethod(module, row, row.function, CopyOut(rewritten));
  }
  RegisterModuleDefinition(module);
}

void BuildAndRegisterGlobalsModule() {
  char name[kModuleNameBufferSize];
  ModuleName(name, {gpartname, "GlobalsQVR"});

  REALmoduleDefinition* module = NewModule(name, kGlobalMethodCount);
  if (module == nullptr) return;
  for (const REALmethodDefinition& row : GlobalMethodRows())
    AppendMethod(module, row, row.function, row.declaration);
  RegisterModuleDefinition(module);
}

void RegisterModuleDefinition(REALmoduleDefinition* module) {
  if (CurrentREALControlVersion >= 10) {
    REALRegisterModule(module);
  } else {
    RegisterLegacyModule(module);
  }
}
