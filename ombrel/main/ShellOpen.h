// Opening a file or folder with the desktop's program for it. Replaceable,
// so that tests see what would be opened and nothing is started.
#pragma once

#include <QUrl>

#include <functional>

using ShellOpener = std::function<bool(const QUrl&)>;

// Installs an opener and returns the one it replaces; an empty one restores
// the desktop's.
ShellOpener SetShellOpener(ShellOpener opener);

bool ShellOpen(const QUrl& url);
