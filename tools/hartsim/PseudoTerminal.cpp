/*
 * Opens a pseudo-terminal pair, sets its slave side to raw mode at 1200 baud with a nonblocking
 * master, and, if asked, publishes the slave through a symbolic link. Close undoes all of it, both
 * from the destructor and when the constructor fails partway.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace hartsim {

namespace {

// The error code defaults to errno at the call. ptsname_r returns its error rather than setting
// errno, so its caller passes the code explicitly.
[[noreturn]] void Fail(const std::string& what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

// What a symbolic link points to, or empty when path is no link.
std::string LinkTarget(const std::string& path) {
    // readlink does not add a terminator, so the string is built from the returned length. A
    // failure (-1), including a path that is no link, gives the empty string.
    char buffer[4096];
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

PseudoTerminal::PseudoTerminal(const std::string& linkPath) {
    // The destructor does not run when a constructor throws, so the catch below closes whatever
    // was opened before the failing step.
    try {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0)
            Fail("posix_openpt");
        if (grantpt(master_) != 0)
            Fail("grantpt");
        if (unlockpt(master_) != 0)
            Fail("unlockpt");
        char name[256];
        if (int error = ptsname_r(master_, name, sizeof name); error != 0)
            Fail("ptsname_r", error);
        slavePath_ = name;
        // With the master nonblocking, reads and writes on it return at once with EAGAIN; the
        // simulator waits in poll instead.
        int flags = fcntl(master_, F_GETFL);
        if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
            Fail("fcntl on the master side");

        slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (slave_ < 0)
            Fail("open " + slavePath_);
        // cfmakeraw turns off echo, line editing and byte translation, so frame bytes pass through
        // unchanged. CLOCAL makes the port ignore modem control lines.
        termios tio{};
        if (tcgetattr(slave_, &tio) != 0)
            Fail("tcgetattr");
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&tio, B1200);
        cfsetospeed(&tio, B1200);
        if (tcsetattr(slave_, TCSANOW, &tio) != 0)
            Fail("tcsetattr");

        if (!linkPath.empty()) {
            struct stat st {};
            // lstat looks at the link itself, not at its target, so a link whose target is gone is
            // still found and replaced.
            if (lstat(linkPath.c_str(), &st) == 0) {
                if (!S_ISLNK(st.st_mode))
                    Fail(linkPath + " exists and is no symbolic link", EEXIST);
                if (unlink(linkPath.c_str()) != 0)
                    Fail("unlink " + linkPath);
            }
            if (symlink(slavePath_.c_str(), linkPath.c_str()) != 0)
                Fail("symlink " + linkPath);
            linkPath_ = linkPath;
        }
    } catch (...) {
        Close();
        throw;
    }
}

PseudoTerminal::~PseudoTerminal() {
    Close();
}

void PseudoTerminal::Close() {
    // The link goes only while it still points to this pair's slave.
    if (!linkPath_.empty() && LinkTarget(linkPath_) == slavePath_)
        unlink(linkPath_.c_str());
    linkPath_.clear();
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
    // The reset makes a second Close leave the descriptors alone.
    slave_ = master_ = -1;
}

} // namespace hartsim
