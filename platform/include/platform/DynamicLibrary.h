// Loading a shared library at run time and resolving its exports by name.
#pragma once

#include <string>

namespace platform {

// A handle of the loaded module, or null (LastLoadError() tells why).
void* LoadModule(const std::string& path);
// The address of the export, or null when the module has none of that name.
void* FindSymbol(void* module, const char* name);
// Releases one reference to the module.
void FreeModule(void* module);
std::string LastLoadError();

} // namespace platform
