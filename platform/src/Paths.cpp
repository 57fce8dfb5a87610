/*
 * Resolves file-system locations on a POSIX host: the real file of the loaded module that holds an
 * address, a per-user data folder picked from environment variables, and helpers that split, join,
 * test and create slash-separated paths. Failure shows as an empty string or false, never as an
 * error code.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

namespace platform {

char PathSeparator() { return '/'; }

// dladdr names the loaded object that holds the address, and realpath then resolves links and
// relative parts; if realpath fails, the name is kept as dladdr gave it.
std::string ModuleFileOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    std::string name = info.dli_fname;
    if (name.empty())
        return {};
    if (char* real = ::realpath(name.c_str(), nullptr)) {
        name = real;
        std::free(real);
    }
    return name;
}

// For example, "/a/b" gives "/a", "/a" gives "/" so that the root survives, and "a" gives "".
std::string DirectoryOf(const std::string& path) {
    auto pos = path.find_last_of(PathSeparator());
    if (pos == std::string::npos)
        return {};
    if (pos == 0)
        return path.substr(0, 1);
    return path.substr(0, pos);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == PathSeparator())
        return folder + name;
    return folder + PathSeparator() + name;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string GetEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The first absolute value wins, taken from LOCALAPPDATA, then XDG_DATA_HOME, then HOME plus
// .local/share. The result ends in '/' so that a file name can be appended directly.
std::string DataFolder() {
    std::string base = GetEnv("LOCALAPPDATA");
    if (!IsAbsolutePath(base))
        base = GetEnv("XDG_DATA_HOME");
    if (!IsAbsolutePath(base)) {
        std::string home = GetEnv("HOME");
        base = IsAbsolutePath(home) ? JoinPath(home, ".local/share") : std::string();
    }
    if (!IsAbsolutePath(base))
        return {};
    return JoinPath(base, "TANVOR/Ombrel/");
}

const char* HartLibraryFileName() { return "libHART.so"; }

// A trailing slash is stripped before DirectoryOf, so "/a/b/" climbs to "/a". Recursion stops at
// "/" or at a name without a slash. EEXIST covers another creator winning the race, and the final
// stat still requires a directory.
bool EnsureFolder(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::string parent = DirectoryOf(path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    if (!parent.empty() && parent != path && !EnsureFolder(parent))
        return false;
    if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST)
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return false;
}

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace platform
