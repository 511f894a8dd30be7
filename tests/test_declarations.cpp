// The host's reader of declarations, on every declaration the plugin registers and
// on malformed ones, and the libffi calls made from what it reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/declaration.h"
#include "host/ffi_call.h"
#include "plugin_under_host.h"
#include "table_facts.h"

namespace {

using hostsim::CallFunction;
using hostsim::CallSignature;
using hostsim::CallType;
using hostsim::CallValue;
using hostsim::Declaration;
using hostsim::ParseDeclaration;
using hostsim::SignatureOf;
using hostsim::ValueType;
using testing_plugin::kClassExtensionRoute;
using testing_plugin::kModuleRoute;
using testing_plugin::PluginUnderHost;

// A parameter as "[byref |extends |assigns ]name:type".
std::string Shape(const Declaration& d) {
  // The parenthesis follows hasParameterList, not the number of parameters, so "Empty()" keeps its
  // empty list while a bare "HideAllFloatingWindowsQVR" stays bare.
  std::string text = d.name + (d.hasParameterList ? "(" : "");
  for (size_t i = 0; i < d.parameters.size(); ++i) {
    const hostsim::DeclaredParameter& p = d.parameters[i];
    // The std::string around the byref text turns the chain into string concatenation; two
    // literals could not be added. Parameters are joined by a comma without a blank, and the
    // expected shapes must be written the same way.
    text += (i == 0 ? "" : ",") + std::string(p.byRef ? "byref " : "") +
            (p.extends ? "extends " : "") + (p.assigns ? "assigns " : "") + p.name + ":" +
            hostsim::TypeName(p.type);
  }
  text += d.hasParameterList ? ")" : "";
  // A declaration without a result adds nothing here, so "MenuBarHeightQVR as integer" ends in
  // "->integer" but a setter ends at its parenthesis.
  if (d.result != ValueType::None) text += std::string("->") + hostsim::TypeName(d.result);
  return text;
}

// One accepted declaration and the exact string Shape must build from it.
struct GoodCase {
  const char* text;
  // Type names are in the spelling of hostsim::TypeName, whatever the case in the text: "as
  // boolean" is expected as "->Boolean" and "AS DOUBLE" as "->double".
  const char* shape;
};

// GoogleTest finds this overload by the argument's namespace when it prints a parameter, so a
// failing case shows its text rather than the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.text) << " -> " << testing::PrintToString(c.shape);
}

const GoodCase kGoodCases[] = {
    {"HideAllFloatingWindowsQVR", "HideAllFloatingWindowsQVR"},
    {"MenuBarHeightQVR as integer", "MenuBarHeightQVR->integer"},
    {"TransparencyQVR as single", "TransparencyQVR->single"},
    {"WindowProxyIconFileQVR as folderitem", "WindowProxyIconFileQVR->folderitem"},
    {"SetTransparencyQVR(value as integer) as boolean",
     "SetTransparencyQVR(value:integer)->Boolean"},
    {"SetWindowProxyIconQVR(type as string,creator as string)",
     "SetWindowProxyIconQVR(type:string,creator:string)"},
    {"GetWindowBoundsQVR(byref x as integer, byref y as integer) as integer",
     "GetWindowBoundsQVR(byref x:integer,byref y:integer)->integer"},
    {"SetContentBorderThicknessQVR(left as double, top as double) as Boolean",
     "SetContentBorderThicknessQVR(left:double,top:double)->Boolean"},
    {"ToolbarVisibleQVR(extends ref as window) as Boolean",
     "ToolbarVisibleQVR(extends ref:window)->Boolean"},
    {"ToolbarVisibleQVR(extends ref as window, assigns value as Boolean)",
     "ToolbarVisibleQVR(extends ref:window,assigns value:Boolean)"},
    {"RemoveWindowProxyIconQVR(extends ref as window)",
     "RemoveWindowProxyIconQVR(extends ref:window)"},
    // Case, blanks and an empty list, as the host language allows them.
    {"  X ( EXTENDS r AS WINDOW , ByRef n AS Integer )  AS DOUBLE ",
     "X(extends r:window,byref n:integer)->double"},
    {"Empty()", "Empty()"},
    {"F(byval a as single)", "F(a:single)"},
};

class GoodDeclaration : public testing::TestWithParam<GoodCase> {};

// The parse is an ASSERT so that a refused declaration stops here with the parser's message,
// instead of also comparing the shape of a half-filled object.
TEST_P(GoodDeclaration, ReadsItsShape) {
  Declaration declaration;
  std::string error;
  ASSERT_TRUE(ParseDeclaration(GetParam().text, &declaration, &error)) << error;
  EXPECT_EQ(Shape(declaration), GetParam().shape);
}

// No name generator is given, so GoogleTest names the cases by their index in the array. A row
// inserted in the middle renumbers those after it, which matters to test filters.
INSTANTIATE_TEST_SUITE_P(Declarations, GoodDeclaration, testing::ValuesIn(kGoodCases));

struct BadCase {
  const char* text;
  const char* error;  // the whole message
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.text) << " -> error " << testing::PrintToString(c.error);
}

// The first three rows yield no method name, so their messages quote the whole declaration; the
// rest name M. Parameters are counted from 1: in "M(x as integer,)" the trailing comma opens
// parameter 2, where ')' is met. Names are compared without regard to case, so 'A' repeats 'a',
// and the message quotes the second spelling.
const BadCase kBadCases[] = {
    {"", "cannot read the declaration \"\": no method name"},
    {"(x as integer)", "cannot read the declaration \"(x as integer)\": no method name"},
    {"9Lives", "cannot read the declaration \"9Lives\": no method name"},
    {"M as",
     "cannot read the declaration of M: result: the declaration ends where a type should be"},
    {"M as color", "cannot read the declaration of M: result: unknown type 'color'"},
    {"M(x as integer",
     "cannot read the declaration of M: the declaration ends where ',' or ')' should be"},
    {"M(x integer)",
     "cannot read the declaration of M: parameter 1: 'integer' where 'as' should be"},
    {"M(as integer)",
     "cannot read the declaration of M: parameter 1: 'as' where a parameter name should be"},
    {"M(x as integer,)",
     "cannot read the declaration of M: parameter 2: ')' where a parameter name should be"},
    {"M(a as integer, b as currency)",
     "cannot read the declaration of M: parameter 2: unknown type 'currency'"},
    {"M(byref s as string)",
     "cannot read the declaration of M: parameter 1: byref string is not a type of this host"},
    {"M(extends ref as integer)",
     "cannot read the declaration of M: parameter 1: only a window can be extended, not integer"},
    {"M(w as window)",
     "cannot read the declaration of M: parameter 1: a window is passed only as the extended "
     "object"},
    {"M(a as integer, extends ref as window)",
     "cannot read the declaration of M: 'extends' is allowed on the first parameter only"},
    {"M(assigns value as integer, a as integer)",
     "cannot read the declaration of M: 'assigns' is allowed on the last parameter only"},
    {"M(a as integer, A as double)",
     "cannot read the declaration of M: parameter name 'A' is used twice"},
    {"M(extends ref as window, assigns value as integer) as integer",
     "cannot read the declaration of M: a setter (assigns) has no result"},
    {"M as integer extra",
     "cannot read the declaration of M: 'extra' where the end of the declaration should be"},
    {"M(x as integer) y",
     "cannot read the declaration of M: 'y' where the end of the declaration should be"},
    {"M; as integer",
     "cannot read the declaration of M: ';' where the end of the declaration should be"},
    {"M(x as integer))",
     "cannot read the declaration of M: ')' where the end of the declaration should be"},
};

class BadDeclaration : public testing::TestWithParam<BadCase> {};

// The message is compared whole, so any change to the parser's wording has to be made in kBadCases
// too.
TEST_P(BadDeclaration, IsRefusedNamingTheMethod) {
  Declaration declaration;
  std::string error;
  EXPECT_FALSE(ParseDeclaration(GetParam().text, &declaration, &error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Declarations, BadDeclaration, testing::ValuesIn(kBadCases));

// Every declaration the plugin registers reads, on both routes, into the shapes a
// program relies on: module methods of the window extend it, setters assign the
// getter's type.
class RegisteredDeclarations : public testing::TestWithParam<testing_plugin::Route> {};

TEST_P(RegisteredDeclarations, AllRead) {
  PluginUnderHost plugin(testing_plugin::OptionsFor(GetParam()));
  ASSERT_TRUE(plugin.loaded());
  const hostsim::Registration& r = plugin.host().registration();
  // The checks below choose their expected counts by route, so a plugin that took the other route
  // must stop the test here.
  ASSERT_EQ(r.route, GetParam().expected);
  // These hold pointers into the registration owned by the host, so they are valid only while
  // plugin lives.
  std::vector<const hostsim::RegisteredMethod*> window, global;
  for (const auto& d : r.classes)
    for (const auto& m : d.methods) window.push_back(&m);
  for (const auto& d : r.modules) {
    // On the module route both groups arrive as modules, and the module's name alone tells them
    // apart. On the class-extension route the window rows come from the classes and the global
    // ones from r.methods.
    for (const auto& m : d.methods) (d.name == "WindowGlobalsQVR" ? global : window).push_back(&m);
  }
  for (const auto& m : r.methods) global.push_back(&m);
  bool module = r.route == "module";
  // A property is one row with two functions on the class-extension route but two methods on the
  // module route, hence the larger count there.
  EXPECT_EQ(window.size(),
            module ? table_facts::ExtensionModuleMethods() : table_facts::WindowRows());
  EXPECT_EQ(global.size(), table_facts::GlobalRows());

  // Filled by a full first pass before any setter is checked, because a setter may be registered
  // ahead of its getter. Plain methods land here as well, but only setters' names are looked up.
  std::map<std::string, ValueType> getterTypes;
  for (const auto* method : window) {
    Declaration d;
    std::string error;
    ASSERT_TRUE(ParseDeclaration(method->declaration, &d, &error)) << error;
    // On the class-extension route the window is implied by the class and absent from the
    // declaration; on the module route it must be the extended first parameter.
    EXPECT_EQ(d.extendsWindow(), module) << method->declaration;
    if (!d.isSetter()) getterTypes[d.name] = d.result;
  }
  size_t setters = 0;
  for (const auto* method : window) {
    Declaration d;
    // The error text is not needed: the loop above has already stopped the test if any of these
    // declarations fails to parse.
    ParseDeclaration(method->declaration, &d, nullptr);
    if (!d.isSetter()) continue;
    ++setters;
    // The two are the extended window and the assigned value. The size is asserted first because
    // back() on an empty list is undefined.
    ASSERT_EQ(d.parameters.size(), 2u) << method->declaration;
    EXPECT_EQ(d.parameters.back().type, getterTypes[d.name]) << method->declaration;
  }
  // Zero is right for the class-extension route: there a setter is a second function pointer in
  // the property's row, with no declaration of its own. The count also keeps the loop above from
  // passing by finding no setters.
  EXPECT_EQ(setters, module ? table_facts::WindowProperties() : 0u);
  for (const auto* method : global) {
    Declaration d;
    std::string error;
    ASSERT_TRUE(ParseDeclaration(method->declaration, &d, &error)) << error;
    EXPECT_FALSE(d.extendsWindow()) << method->declaration;
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, RegisteredDeclarations,
                         testing::Values(kClassExtensionRoute, kModuleRoute),
                         testing_plugin::RouteName);

// ---- Calls through libffi, with the boundary's types ----

extern "C" {
// A Boolean goes as one signed byte: the callee sees only the low byte.
int32_t TakesBooleans(int8_t a, int8_t b, int32_t c) { return a * 1000 + b * 100 + c; }
// The cast keeps the low byte as a signed value: 0x1FF becomes 0xFF, which reads as -1.
int8_t ReturnsBoolean(int32_t value) { return static_cast<int8_t>(value); }
// A single comes back in the x87 register on this target.
float HalfOf(float value, double weight) { return static_cast<float>(value * 0.5 * weight); }
// Eight-byte and four-byte arguments alternate, so one passed at the wrong width would disturb
// those after it and change the sum.
double Sum(double a, float b, int32_t c, double d) { return a + b + c + d; }
// The result reports whether the handle arrived in first place, and the two writes show that x and
// y were not swapped. Both pointers must be valid, since they are written without a check.
int32_t WritesThrough(void* window, int32_t* x, int32_t* y) {
  *x = 7;
  *y = -9;
  return window != nullptr ? 0 : -1;
}
void* Echo(void* pointer) { return pointer; }
}

// Fn is deduced as the function's own type, so functions of any signature can be given to
// CallFunction, which learns the types from the signature instead.
template <typename Fn>
void* Address(Fn* function) {
  return reinterpret_cast<void*>(function);
}

TEST(FfiCall, BooleansIntegersAndTheirWidths) {
  CallSignature signature{{{ValueType::Boolean}, {ValueType::Boolean}, {ValueType::Integer}},
                          ValueType::Integer};
  CallValue result;
  std::string error;
  ASSERT_TRUE(
      CallFunction(Address(TakesBooleans), signature,
                   {CallValue{.boolean = 1}, CallValue{.boolean = -1}, CallValue{.integer = -5}},
                   &result, &error))
      << error;
  // 1 * 1000 + (-1) * 100 + (-5) = 895. The distinct weights show which argument went wrong, and
  // the -1 must arrive with its sign.
  EXPECT_EQ(result.integer, 1000 - 100 - 5);

  CallSignature boolean{{{ValueType::Integer}}, ValueType::Boolean};
  ASSERT_TRUE(CallFunction(Address(ReturnsBoolean), boolean, {CallValue{.integer = 0x1FF}}, &result,
                           &error));
  EXPECT_EQ(result.boolean, -1);  // only the low byte counts
}

TEST(FfiCall, FloatingPointArgumentsAndResults) {
  CallSignature half{{{ValueType::Single}, {ValueType::Double}}, ValueType::Single};
  CallValue result;
  std::string error;
  ASSERT_TRUE(CallFunction(Address(HalfOf), half,
                           {CallValue{.single = 0.8f}, CallValue{.real = 1.0}}, &result, &error));
  // Exact equality holds: halving a float changes only its exponent, and 0.4f is exactly half of
  // 0.8f.
  EXPECT_EQ(result.single, 0.4f);

  CallSignature sum{
      {{ValueType::Double}, {ValueType::Single}, {ValueType::Integer}, {ValueType::Double}},
      ValueType::Double};
  ASSERT_TRUE(CallFunction(Address(Sum), sum,
                           {CallValue{.real = 0.25}, CallValue{.single = 0.5f},
                            CallValue{.integer = 3}, CallValue{.real = 1e15}},
                           &result, &error));
  // The small terms add up to 0.25 + 0.5 + 3 = 3.75. Near 1e15 doubles are 0.125 apart, so the
  // total is exact, whereas a result narrowed to a float would lose the 3.75.
  EXPECT_EQ(result.real, 1e15 + 3.75);
}

TEST(FfiCall, ByrefIntegersAndHandles) {
  int32_t x = 1, y = 2;
  // Only the address of this variable matters, as a handle that is not null; WritesThrough and
  // Echo never read through it.
  int window = 0;
  Declaration d;
  ASSERT_TRUE(
      ParseDeclaration("W(byref x as integer, byref y as integer) as integer", &d, nullptr));
  // With classWindow set, the window handle is put ahead of the declared parameters, as a class
  // method receives it. Two declared integers therefore give three arguments, and the values below
  // must start with the handle.
  CallSignature signature = SignatureOf(d, /*classWindow=*/true);
  ASSERT_EQ(signature.arguments.size(), 3u);
  CallValue result;
  std::string error;
  ASSERT_TRUE(CallFunction(
      Address(WritesThrough), signature,
      {CallValue{.pointer = &window}, CallValue{.pointer = &x}, CallValue{.pointer = &y}}, &result,
      &error));
  EXPECT_EQ(result.integer, 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, -9);

  // A folder item travels as a plain pointer in both directions, so the address that comes back
  // must be the one passed in.
  CallSignature echo{{{ValueType::FolderItem}}, ValueType::FolderItem};
  ASSERT_TRUE(CallFunction(Address(Echo), echo, {CallValue{.pointer = &window}}, &result, &error));
  EXPECT_EQ(result.pointer, &window);
}

// The signature has one argument and the value list is empty. The call must report failure with
// both counts in its message, whose wording is fixed: it says "1 arguments" even for one.
TEST(FfiCall, RefusesAValueCountThatDoesNotMatch) {
  CallSignature signature{{{ValueType::Integer}}, ValueType::Boolean};
  CallValue result;
  std::string error;
  EXPECT_FALSE(CallFunction(Address(ReturnsBoolean), signature, {}, &result, &error));
  EXPECT_EQ(error, "the call has 0 values for 1 arguments");
}

}  // namespace
