/*
 * Opens URLs through an installed opener when one is set, else through QDesktopServices.
 */
#include "ShellOpen.h"

#include <QDesktopServices>

namespace {
// A function-local static, created empty on first use.
ShellOpener& Current() {
    static ShellOpener opener;
    return opener;
}
} // namespace

ShellOpener SetShellOpener(ShellOpener opener) {
    ShellOpener previous = std::move(Current());
    Current() = std::move(opener);
    return previous;
}

bool ShellOpen(const QUrl& url) {
    if (Current())
        return Current()(url);
    return QDesktopServices::openUrl(url);
}
