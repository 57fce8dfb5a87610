// TTMainForm: the settings file Ombrel.ini and the RTS setting of HART.ini.
#include "Ombrel_PRG.h"

#include "OmbrelSettings.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/SystemError.h"

#include <QComboBox>

#include <cerrno>
#include <unistd.h>

namespace {

// The per-user data folder; the device objects find it as they load the
// library, and it is the same folder when none has been built.
std::string SettingsFolder() {
    // The global DataFolder wins when it is set; otherwise the platform's data folder is used.
    // When both are empty, LoadSettings reads nothing and SaveSettings reports ENOENT instead of
    // writing.
    return DataFolder.empty() ? platform::DataFolder() : DataFolder;
}

} // namespace

// Ombrel.ini and HART.ini are read from the same folder. A missing folder or file leaves its
// IniDocument empty, and that empty document is still handed to the readers. The option members
// are packed into current first, so ReadOmbrelIni gets them together with the document.
void TTMainForm::LoadSettings() {
    const std::string folder = SettingsFolder();
    platform::IniDocument ini;
    if (!folder.empty())
        ini.Load(platform::JoinPath(folder, ombrel::kOmbrelIniName));

    ombrel::OptionSettings current;
    current.countOfSearch = FCountOfSearch;
    current.periodOfPolling = FPeriodOfPolling;
    current.autoAdditionalDeviceStatus = FAutoAdditionalDeviceStatus;
    current.autoReadDeviceParametres = FAutoReadDeviceParametres;
    current.archivePath = FArchivePath.toStdString();
    const ombrel::OmbrelIniContents file = ombrel::ReadOmbrelIni(ini, current);

    // The saved port, else the first one listed.
    const QString port = QString::fromStdString(file.portName);
    // The selection is cleared first, so a saved port that is no longer listed leaves no stale
    // choice. Example: saved "COM3", list COM1 and COM2: no match, so the check below picks index
    // 0 (COM1). An empty list stays at -1, and SaveSettings then passes no port.
    TcmbHARTPortName->setCurrentIndex(-1);
    for (int i = 0; i < TcmbHARTPortName->count(); ++i) {
        if (TcmbHARTPortName->itemText(i) == port) {
            TcmbHARTPortName->setCurrentIndex(i);
            break;
        }
    }
    if (TcmbHARTPortName->currentIndex() < 0 && TcmbHARTPortName->count() > 0)
        TcmbHARTPortName->setCurrentIndex(0);

    // Names from the file overwrite or add entries. Types the file does not name keep their
    // current entries in DeviceTypeNames.
    for (const auto& [type, name] : file.deviceTypeNames)
        DeviceTypeNames[type] = name;
    // Replaced whole. UnitCodeList finds a list by the position of its section in
    // kUnitCodeSections.
    FUnitCodeLists = file.unitCodeLists;

    const ombrel::OptionSettings& o = file.options;
    FCountOfSearch = o.countOfSearch;
    FPeriodOfPolling = o.periodOfPolling;
    FAutoAdditionalDeviceStatus = o.autoAdditionalDeviceStatus;
    FAutoReadDeviceParametres = o.autoReadDeviceParametres;
    FArchivePath = QString::fromStdString(o.archivePath);
    FEnableSavingToFile = o.enableSavingToFile;
    FAddDateToFileName = o.addDateToFileName;
    FSerialNoStart = o.serialNoStart;
    FSerialNoAuto = o.serialNoAuto;
    FAdminPassword8 = QString::fromStdString(o.adminPassword8);
    FAdminPassword4 = QString::fromStdString(o.adminPassword4);

    platform::IniDocument hartIni;
    if (!folder.empty())
        hartIni.Load(platform::JoinPath(folder, ombrel::kHartIniName));
    // The RTS setting lives in HART.ini, a separate file in the same folder. The current FRtsAuto
    // is passed along with the document.
    FRtsAuto = ombrel::ReadRtsAuto(hartIni, FRtsAuto);
}

// The existing file is loaded before writing, so the save builds on its contents. A file that does
// not exist yet starts from an empty document. error stays 0 only when the folder is known and the
// file is either absent, or both readable and writable.
void TTMainForm::SaveSettings() {
    const std::string folder = SettingsFolder();
    const std::string path = platform::JoinPath(folder, ombrel::kOmbrelIniName);

    // Never replace a file that could not be read (its device-type names and
    // unit lists would be lost), nor one that is write-protected.
    int error = 0;
    platform::IniDocument ini;
    if (folder.empty()) {
        error = ENOENT;
    } else if (platform::FileExists(path)) {
        // A load that fails without setting errno is still counted, as EACCES, so error is never 0
        // after a failed load.
        if (!ini.Load(path))
            error = errno ? errno : EACCES;
        else if (::access(path.c_str(), W_OK) != 0)
            error = errno;
    }
    if (error == 0) {
        ombrel::OptionSettings o;
        o.countOfSearch = FCountOfSearch;
        o.periodOfPolling = FPeriodOfPolling;
        o.autoAdditionalDeviceStatus = FAutoAdditionalDeviceStatus;
        o.autoReadDeviceParametres = FAutoReadDeviceParametres;
        o.archivePath = FArchivePath.toStdString();
        o.enableSavingToFile = FEnableSavingToFile;
        o.addDateToFileName = FAddDateToFileName;
        o.serialNoStart = FSerialNoStart;
        o.serialNoAuto = FSerialNoAuto;
        // With no port selected, WriteOmbrelIni gets an empty optional.
        std::optional<std::string> port;
        if (TcmbHARTPortName->currentIndex() >= 0)
            port = TcmbHARTPortName->currentText().toStdString();
        ombrel::WriteOmbrelIni(ini, port, o, FServiceMode != 0);
        // Cleared so that an errno left by an earlier call is not reported as the reason Save
        // failed. EIO is used when Save sets none.
        errno = 0;
        if (!ini.Save(path))
            error = errno ? errno : EIO;
    }
    if (error != 0) {
        // The program still closes; the user learns that the settings are
        // not kept.
        MessageBoxCentered(nullptr,
                           QString("Не удалось записать файл настроек %1: %2")
                               .arg(QString::fromStdString(path),
                                    QString::fromStdString(
                                        platform::SystemErrorText(static_cast<uint32_t>(error)))),
                           "Ombrel", MB_OK | MB_ICONERROR);
    }
}

void TTMainForm::ReloadHartIni() {
    for (CHARTDevice& device : FDevices)
        device.ReloadINI();
}

// A linear search by section name. An unknown section returns a reference to a function-local
// static empty vector, so the caller always gets a reference that outlives the call.
const std::vector<uint8_t>& TTMainForm::UnitCodeList(std::string_view section) const {
    static const std::vector<uint8_t> none;
    for (std::size_t i = 0; i < ombrel::kUnitCodeSections.size(); ++i)
        if (section == ombrel::kUnitCodeSections[i])
            return FUnitCodeLists[i];
    return none;
}
