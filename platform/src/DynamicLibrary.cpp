/*
 * Wraps dlfcn: LoadModule binds every symbol at load and keeps them local, while FindSymbol and
 * FreeModule do nothing with a null module.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

void* LoadModule(const std::string& path) { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindSymbol(void* module, const char* name) {
    if (!module || !name)
        return nullptr;
    return ::dlsym(module, name);
}

void FreeModule(void* module) {
    if (module)
        ::dlclose(module);
}

std::string LastLoadError() {
    const char* e = ::dlerror();
    return e ? std::string(e) : std::string();
}

} // namespace platform
