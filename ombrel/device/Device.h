// The root of the device class tree: a named device.
#pragma once

#include <string>

class CDevice {
public:
    CDevice() = default;
    // Not virtual: no device object is ever destroyed through a base pointer.
    ~CDevice() = default;

    // Assigns the name from a NUL-terminated string (null gives an empty name);
    // the string may lie inside the current name.
    virtual void SetName(const char* name);
    // The name as a NUL-terminated string, valid until the name changes.
    virtual const char* GetName();

    std::string FName;
};
