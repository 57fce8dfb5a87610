// The monitor's archive file as plain functions: the name a start creates,
// the bytes of its lines (code page 1251, CRLF, TAB-separated), the path the
// browse button gives and the texts of its failures. Dates use one fixed
// format, whatever the desktop's locale: "dd.MM.yyyy H:mm:ss".
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace ombrel {

// "15.12.2026 7:13:49".
QString ArchiveDateTimeText(const QDateTime& when);

// The name of the file to create from the chosen one: the full path (an
// empty name stays empty); with addDate the start's date and time go into
// the file's name, before its extension, with '.' for ':', and "_N" after
// them while a file of that name exists. The extension is taken from the
// file's own name only, so a '.' in a folder's name changes nothing.
QString ArchiveFileName(const QString& name, bool addDate, const QDateTime& now,
                        const std::function<bool(const QString&)>& exists);

// The first line, written when the file is created (no line end).
std::string ArchiveFirstLine(const QDateTime& created);

// What the header block takes from the window as it stands.
struct ArchiveHeader {
    QString deviceNameLabel;
    QString deviceName;
    QString typeLabel;
    QString typeValue;
    QStringList columnCaptions; // the ten columns of the report table
};

// One row's write: CRLF, the header block when header is given (the first
// row of the file), then TAB, the row's caption and each cell after TAB TAB.
std::string ArchiveRowBytes(const ArchiveHeader* header, const QString& caption,
                            const QStringList& cells);

// The archive path from the browse dialog: with the first filter and a name
// whose text after its last '.' is not "dat", ".dat" is appended.
QString BrowsedArchivePath(const QString& chosen, int filterIndex);

// The box text of a file that could not be created (errno).
QString ArchiveCreateErrorText(int error);
// The system's text of an errno value.
QString SystemErrorText(int error);

// Writes bytes to the open file and flushes them; 0, else the errno value.
int WriteArchiveBytes(std::FILE* file, std::string_view bytes);

} // namespace ombrel
