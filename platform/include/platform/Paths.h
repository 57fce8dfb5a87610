// Files and folders: the module a piece of code lives in, the per-user data
// folder, joining paths, the environment.
#pragma once

#include <string>

namespace platform {

// The path separator of this platform.
char PathSeparator();

// The full file name of the loaded module (program or shared library) that
// contains address; empty when it cannot be found.
std::string ModuleFileOf(const void* address);

// The folder part of a path, without its trailing separator; empty when the
// path has no folder part.
std::string DirectoryOf(const std::string& path);

// folder + separator + name (no separator doubled).
std::string JoinPath(const std::string& folder, const std::string& name);

bool IsAbsolutePath(const std::string& path);

// The value of an environment variable; empty when unset.
std::string GetEnv(const char* name);

// The per-user data folder, ending in a separator: the first absolute one of
// LOCALAPPDATA, XDG_DATA_HOME and HOME/.local/share, followed by
// "TANVOR/Ombrel/". Empty when none of them names an absolute folder, so a
// relative or missing variable never points into the working folder.
std::string DataFolder();

// File name of the HART library in the data folder.
const char* HartLibraryFileName();

// Creates the folder and its missing parents. true when it exists afterwards.
bool EnsureFolder(const std::string& path);

bool FileExists(const std::string& path);

} // namespace platform
