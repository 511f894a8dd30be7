// The module route: the Window extension rows and the global rows rewritten into
// two modules of plain methods, the extension methods taking the window as an
// "extends" first parameter.
#pragma once

#include "plugin/rb_records.h"

// Size of the working buffer of the declaration rewriting; a rewritten
// declaration holds at most kDeclarationBufferSize - 1 characters.
constexpr int kDeclarationBufferSize = 1000;
// Size of the buffer the module names are formed in.
constexpr int kModuleNameBufferSize = 100;
// Added to the flags of every method a module is made of.
constexpr uint32_t kModuleMethodFlag = 0x10;

extern "C" {

// The declaration with "extends ref as <className>" as its first parameter; a
// newly allocated string, or null when no memory can be had.
char* AddClassParameter(const char* declaration, const char* className);

}  // extern "C"

// The setter declaration of a property row: the rewritten getter declaration with
// "assigns value" as its last parameter. Newly allocated; null when no memory can
// be had or the rewritten string has neither a ')' nor a blank to put it at.
char* SetterDeclaration(const char* declaration, const char* className);

// Builds "<class><part>ExtensionQVR" from windowsClass and registers it.
void BuildAndRegisterExtensionModule();
// Builds "<part>GlobalsQVR" from globalMethods and registers it.
void BuildAndRegisterGlobalsModule();
// Registers a module definition in the layout of the current record version.
void RegisterModuleDefinition(REALmoduleDefinition* module);
