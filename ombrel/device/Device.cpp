#include "Device.h"

void CDevice::SetName(const char* name) {
    // Copy first: the argument may point into FName itself.
    std::string copy = name ? std::string(name) : std::string();
    FName.swap(copy);
}

const char* CDevice::GetName() {
    return FName.c_str();
}
