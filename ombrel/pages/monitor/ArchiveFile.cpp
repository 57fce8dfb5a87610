/*
 * Builds the pieces of an archive file: a file name, optionally stamped with the date and suffixed
 * until no file of that name exists. It also builds the CP1251 first line and rows with an
 * optional header block, the path picked in a file dialog, and error texts. WriteArchiveBytes
 * writes and flushes, returning 0 or an errno value.
 */
#include "ArchiveFile.h"

#include "TextCodec.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace ombrel {

namespace {

const QString kTab = QStringLiteral("\t");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString ArchiveDateTimeText(const QDateTime& when) {
    return when.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
}

QString ArchiveFileName(const QString& name, bool addDate, const QDateTime& now,
                        const std::function<bool(const QString&)>& exists) {
    // An empty name comes back empty without being made absolute.
    if (name.isEmpty())
        return name;
    const QString full = QFileInfo(name).absoluteFilePath();
    if (!addDate)
        return full;
    const qsizetype fileStart = full.lastIndexOf('/') + 1;
    const qsizetype dot = full.lastIndexOf('.');
    // A dot before the last slash belongs to a directory, not to an extension.
    const bool hasExtension = dot >= fileStart;
    const QString stamp = " " + ArchiveDateTimeText(now).replace(':', '.');
    const QString base = (hasExtension ? full.left(dot) : full) + stamp;
    const QString extension = hasExtension ? full.mid(dot) : QString();
    QString suffix;
    // The exists callback decides uniqueness. For example, log.dat becomes "log <stamp>.dat", then
    // "log <stamp>_1.dat", then _2 and so on.
    for (int n = 1; exists(base + suffix + extension); ++n)
        suffix = "_" + QString::number(n);
    return base + suffix + extension;
}

std::string ArchiveFirstLine(const QDateTime& created) {
    return ToCp1251("Дата: " + ArchiveDateTimeText(created));
}

std::string ArchiveRowBytes(const ArchiveHeader* header, const QString& caption,
                            const QStringList& cells) {
    QString text = kCrLf;
    if (header) {
        text += header->deviceNameLabel + kTab + kTab + kTab + header->deviceName + kCrLf;
        text += header->typeLabel + kTab + header->typeValue + kCrLf + kCrLf + kCrLf;
        text += kTab;
        // The first caption gets no tabs before it, the third gets three, and every other caption
        // gets two.
        for (qsizetype i = 0; i < header->columnCaptions.size(); ++i) {
            if (i == 2)
                text += kTab + kTab + kTab;
            else if (i > 0)
                text += kTab + kTab;
            text += header->columnCaptions[i];
        }
        text += kCrLf;
    }
    text += kTab + caption;
    for (const QString& cell : cells)
        text += kTab + kTab + cell;
    return ToCp1251(text);
}

QString BrowsedArchivePath(const QString& chosen, int filterIndex) {
    const qsizetype dot = chosen.lastIndexOf('.');
    const bool dat = dot >= 0 && chosen.mid(dot + 1) == QStringLiteral("dat");
    // Filter 1 appends .dat unless the name already ends with it. Any other filter leaves the
    // chosen name as it is.
    if (filterIndex == 1 && !dat)
        return chosen + QStringLiteral(".dat");
    return chosen;
}

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString ArchiveCreateErrorText(int error) {
    if (error == EACCES || error == EPERM)
        return QStringLiteral("Ошибка доступа при создании файла архива");
    return SystemErrorText(error);
}

int WriteArchiveBytes(std::FILE* file, std::string_view bytes) {
    if (!file)
        return EBADF;
    // errno is cleared first, so a failure that sets none is reported as EIO rather than a stale
    // code.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    if (written != bytes.size() || std::fflush(file) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

} // namespace ombrel
