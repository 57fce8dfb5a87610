// Selecting a device in the device list: the identity texts as plain
// functions, and the selection end to end with the real library and simulated
// devices of several types.
#include "CalibrationDataPage.h"
#include "DeviceIdentity.h"
#include "DeviceInformationPage.h"
#include "ParametersPage.h"
#include "ProgramLine.h"

#include "platform/Clock.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using testsupport::ProgramLine;

namespace {

// ------------------------------------------------------- plain functions

S_UniqueIdentifier Identity(uint16_t type, uint32_t id) {
    // Only the expanded type and the three-byte id are filled, each most significant byte first;
    // every other field stays zero, and id bits above 24 are dropped by the casts. For 1234567
    // (0x12D687) the id bytes are 0x12, 0xD6, 0x87.
    S_UniqueIdentifier r{};
    r.expandedTypeHi = static_cast<uint8_t>(type >> 8);
    r.expandedTypeLo = static_cast<uint8_t>(type);
    r.deviceId[0] = static_cast<uint8_t>(id >> 16);
    r.deviceId[1] = static_cast<uint8_t>(id >> 8);
    r.deviceId[2] = static_cast<uint8_t>(id);
    return r;
}

// For each id the serial is the decimal id padded to seven digits plus six hex digits, and the
// full address is the type's four hex digits followed by the id's six. For example, 1234567 gives
// "1234567  ( 12D687 HEX )" and "E33012D687".
TEST(SelectionTest, IdentityTexts) {
    struct Row {
        uint32_t id;
        const char* serial;
        const char* address;
    } rows[] = {
        {0, "0000000  ( 000000 HEX )", "E330000000"},
        {1234567, "1234567  ( 12D687 HEX )", "E33012D687"},
        // Nothing is cut from a number of eight digits.
        {16777215, "16777215  ( FFFFFF HEX )", "E330FFFFFF"},
    };
    for (const Row& r : rows) {
        // The last argument is the firmware word; it is 0 here, and only 0xF962 reads it.
        const ombrel::IdentityTexts t = ombrel::FormatIdentity(Identity(0xE330, r.id), 0xE330, 0);
        // 0xE330 is 58160 in decimal.
        EXPECT_EQ(t.expandedType, "58160     ( E330 HEX )");
        EXPECT_EQ(t.serialNumber, r.serial);
        EXPECT_EQ(t.fullAddress, r.address);
        // The caption keeps the serial text up to the opening parenthesis, trailing spaces
        // included, so "1234567  ( 12D687 HEX )" gives "1234567  ".
        EXPECT_EQ(ombrel::CaptionSerialNumber(t.serialNumber),
                  std::string(r.serial).substr(0, std::string(r.serial).find('(')));
    }
    EXPECT_EQ(ombrel::CaptionSerialNumber("no parenthesis"), "no parenthesis");

    // The firmware word stands for the software revision of an 0xF962 only.
    S_UniqueIdentifier id = Identity(0xF962, 1);
    // A software revision of 9 differs from every firmware text below, so the two calls show which
    // source each version came from.
    id.softwareRev = 9;
    EXPECT_EQ(ombrel::FormatIdentity(id, 0xF962, 0x0105).softwareVersion, "1.05");
    EXPECT_EQ(ombrel::FormatIdentity(id, 0xE19A, 0x0105).softwareVersion, "9");
    // The high byte is the major number and the low byte follows the point in at least two decimal
    // digits. So 0x010A gives 1 and 10, that is "1.10", and 0xFFFF gives "255.255".
    const std::pair<uint16_t, const char*> firmware[] = {{0x0105, "1.05"},  {0x010A, "1.10"},
                                                         {0x0305, "3.05"},  {0x030C, "3.12"},
                                                         {0x0A00, "10.00"}, {0xFFFF, "255.255"}};
    for (const auto& [word, text] : firmware)
        EXPECT_EQ(ombrel::FirmwareVersionText(word), text) << word;
}

// Among these rows only 0xE19A at device revision 2 and 0xE19B at 3 use the extended set. It moves
// the user sensor class from 10 to 11 and the code from 23 to 24.
TEST(SelectionTest, SensorSetAndReadsByType) {
    struct Row {
        uint16_t type;
        uint8_t deviceRevision;
        bool extended;
    } rows[] = {
        {0xE19A, 1, false}, {0xE19A, 2, true},  {0xE19B, 3, true},
        {0xE199, 2, false}, {0xE0CB, 5, false}, {0xE30E, 2, false},
    };
    for (const Row& r : rows) {
        const ombrel::SensorSet s = ombrel::SensorSetOf(r.type, r.deviceRevision);
        EXPECT_EQ(s.extended, r.extended) << std::hex << r.type;
        EXPECT_EQ(s.userSensorClass, r.extended ? 11 : 10);
        EXPECT_EQ(s.userSensorCode, r.extended ? 24 : 23);
    }
    // The end-to-end rows below send the matching commands: 0 and 195 for 0xF962, 0, 48, 128 and
    // 50 for 0xE330, and 0 and 48 for the other types.
    const ombrel::SelectionReads f962 = ombrel::SelectionReadsOf(0xF962);
    EXPECT_TRUE(!f962.additionalStatus && f962.firmware && !f962.outputAndProfile);
    const ombrel::SelectionReads e330 = ombrel::SelectionReadsOf(0xE330);
    EXPECT_TRUE(e330.additionalStatus && !e330.firmware && e330.outputAndProfile);
    const ombrel::SelectionReads other = ombrel::SelectionReadsOf(0xE0E8);
    EXPECT_TRUE(other.additionalStatus && !other.firmware && !other.outputAndProfile);
}

// ------------------------------------------------------------ end to end

struct Device {
    // The field order is the order of the brace initialisers below. For example, {1, 0xE0CB,
    // 1234567, 7, 2, 3, 4, 0} is address 1, HART 7, device revision 2, software 3, hardware 4,
    // signaling 0.
    uint8_t address;
    uint16_t type;
    uint32_t id;
    uint8_t hart, deviceRev, softwareRev, hardwareRev, signaling;
};

// Copies every Device field into its profile field; the profile's other fields keep their
// defaults.
hartsim::DeviceProfile Profile(const Device& d) {
    hartsim::DeviceProfile p;
    p.pollingAddress = d.address;
    p.expandedType = d.type;
    p.deviceId = d.id;
    p.universalRevision = d.hart;
    p.deviceRevision = d.deviceRev;
    p.softwareRevision = d.softwareRev;
    p.hardwareRevision = d.hardwareRev;
    // The rows pair signaling 0 with "Bell 202 Current", 1 with "Bell 202 Voltage", 2 with
    // "RS-485", 6 with "Special", and 5 on the 0xF962 with an empty text.
    p.physicalSignaling = d.signaling;
    return p;
}

std::vector<int> Commands(hartsim::Simulator& sim) {
    // Callers clear the simulator's log before the action they measure, so the list holds only
    // that action's command numbers, in the order they were sent.
    std::vector<int> numbers;
    for (const hartsim::LoggedRequest& r : sim.Requests())
        numbers.push_back(r.number);
    return numbers;
}

// The identity labels: each of the connection tab with its copy on the
// information tab.
std::vector<std::pair<QLabel*, QLabel*>> IdentityLabels(TTMainForm& f) {
    // The pairs follow the order of a row's labels column (type, serial, HART, device, software,
    // hardware, interface). The loops index both by the same position, so the two orders must stay
    // alike.
    return {{f.TlblDeviceExTypeValue, f.DeviceInformationPage()->TlblDevInfoDeviceExTypeValue},
            {f.TlblSerialNumberValue, f.DeviceInformationPage()->TlblDevInfoSerialNumberValue},
            {f.TlblHARTVersionValue, f.DeviceInformationPage()->TlblDevInfoHARTVersionValue},
            {f.TlblDeviceVersionValue, f.DeviceInformationPage()->TlblDevInfoDeviceVersionValue},
            {f.TlblPOVersionValue, f.DeviceInformationPage()->TlblDevInfoPOVersionValue},
            {f.TlblModulesVersionValue, f.DeviceInformationPage()->TlblDevInfoModulesVersionValue},
            {f.TlblHardInterfaceValue, f.DeviceInformationPage()->TlblDevInfoHardInterfaceValue}};
}

void Select(TTMainForm& form, int line) {
    // Setting the current row alone sends nothing, as the mouse-and-keys test shows. The handler
    // call then performs the selection a user click would.
    form.TlbxDevicesList->setCurrentRow(line);
    form.TlbxDevicesListClick();
}

// Devices of several types selected one after another: the identity texts,
// the caption, the commands sent, the sensor table and the menu items and
// lamps follow each. The 0xF962, which hides menu items and lamps, comes
// before devices that show them again.
TEST(SelectionTest, IdentityCaptionAndLayoutFollowEachSelectedDevice) {
    // The loop below selects list line i for row i, which matches the order in which the rows are
    // added and identified.
    struct Row {
        Device device;
        uint16_t firmware;                 // 0xF962
        std::optional<uint8_t> outputKind; // 0xE330
        uint8_t profile;                   // 0xE330: the PV's device variable
        const char* name;                  // in DeviceTypeNames, or nullptr
        std::vector<const char*>
            labels; // type, serial, HART, device, software, hardware, interface
        const char* fullAddress;
        const char* deviceName;
        const char* captionSerial;
        std::vector<int> commands;
        bool specificTab;
        bool extendedSet;
        bool f962Layout;         // menu items, address write and three lamps away
        bool additionalStatusOn; // the menu item enabled
        // Only the 0xE330 rows set it; only those rows have their output kind and profile checked.
        std::optional<bool> voltage;
        const char* profileText;
    };
    // Some worked values follow. 0x0ABCDE is 703710, padded to "0703710". The 0xF962 row shows its
    // firmware word 0x010A as software "1.10". Types without a name show "Тип (0x…)".
    const Row rows[] = {
        {{1, 0xE0CB, 1234567, 7, 2, 3, 4, 0},
         0,
         {},
         0,
         "Датчик давления",
         {"57547     ( E0CB HEX )", "1234567  ( 12D687 HEX )", "HART_7", "2", "3", "4",
          "Bell 202 Current"},
         "E0CB12D687",
         "Датчик давления",
         "1234567  ",
         {0, 48},
         true,
         false,
         false,
         true,
         {},
         ""},
        {{2, 0xE19A, 0, 7, 2, 1, 1, 1},
         0,
         {},
         0,
         nullptr,
         {"57754     ( E19A HEX )", "0000000  ( 000000 HEX )", "HART_7", "2", "1", "1",
          "Bell 202 Voltage"},
         "E19A000000",
         "Тип (0xE19A)",
         "0000000  ",
         {0, 48},
         true,
         true,
         false,
         true,
         {},
         ""},
        {{3, 0xF962, 258, 7, 1, 9, 2, 5},
         0x010A,
         {},
         0,
         "Датчик с индикатором",
         {"63842     ( F962 HEX )", "0000258  ( 000102 HEX )", "HART_7", "1", "1.10", "2", ""},
         "F962000102",
         "Датчик с индикатором",
         "0000258  ",
         {0, 195},
         true,
         false,
         true,
         false,
         {},
         ""},
        {{4, 0xE0E8, 0x0ABCDE, 5, 3, 4, 1, 2},
         0,
         {},
         0,
         nullptr,
         {"57576     ( E0E8 HEX )", "0703710  ( 0ABCDE HEX )", "HART_5", "3", "4", "1", "RS-485"},
         "E0E80ABCDE",
         "Тип (0xE0E8)",
         "0703710  ",
         {0, 48},
         false,
         false,
         false,
         false,
         {},
         ""},
        {{5, 0xE330, 16777215, 5, 1, 2, 31, 6},
         0,
         2,
         2,
         "Датчик с двумя реле",
         {"58160     ( E330 HEX )", "16777215  ( FFFFFF HEX )", "HART_5", "1", "2", "31",
          "Special"},
         "E330FFFFFF",
         "Датчик с двумя реле",
         "16777215  ",
         {0, 48, 128, 50},
         true,
         false,
         false,
         true,
         true,
         "Уровень"},
        {{6, 0xE330, 77, 5, 1, 2, 3, 0},
         0,
         0,
         1,
         "Датчик с двумя реле",
         {"58160     ( E330 HEX )", "0000077  ( 00004D HEX )", "HART_5", "1", "2", "3",
          "Bell 202 Current"},
         "E33000004D",
         "Датчик с двумя реле",
         "0000077  ",
         {0, 48, 128, 50},
         true,
         false,
         false,
         true,
         false,
         "Расход"},
    };

    ProgramLine line;
    for (const Row& r : rows) {
        // Add returns the device's index on the line. WithDevice sets the firmware word and the PV
        // assignment on each device, and the output kind only where a row gives one.
        const std::size_t index = line.Add(Profile(r.device));
        line.sim().WithDevice(index, [&](hartsim::Device& d) {
            d.maker138.firmwareVersion = r.firmware;
            if (r.outputKind)
                d.maker122.outputKind = *r.outputKind;
            d.common.assignments[0] = r.profile;
        });
        // Types without a name fall back to the numbered text.
        if (r.name)
            DeviceTypeNames[r.device.type] = ToCp1251(r.name);
    }
    line.Start();
    TTMainForm& form = line.form();
    // All six addresses are identified before any selection, so the list holds one line per row,
    // in row order.
    for (const Row& r : rows)
        ASSERT_TRUE(line.Identify(r.device.address));
    // The profile list is the parameter pages' to fill; here it holds the
    // profiles so that the selection can pick one.
    for (const char* profile : {"Давление", "Расход", "Уровень"})
        form.ParametersPage()->TcmbxProfile->addItem(profile);

    int lineIndex = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "device type 0x" << std::hex << r.device.type << " at "
                                        << std::dec << int(r.device.address));
        // Each row's log starts empty, so the commands compared are this selection's alone.
        line.sim().Log().Clear();
        Select(form, lineIndex++);

        EXPECT_EQ(Commands(line.sim()), r.commands);
        const auto labels = IdentityLabels(form);
        // Each connection-tab label and its information-tab copy must both match.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].first->text(), QString::fromUtf8(r.labels[i])) << i;
            EXPECT_EQ(labels[i].second->text(), labels[i].first->text()) << i;
        }
        EXPECT_EQ(form.TedaDeviceFullAddress->text(), r.fullAddress);
        EXPECT_EQ(form.DeviceInformationPage()->TedaDeviceName->text(),
                  QString::fromUtf8(r.deviceName));
        EXPECT_EQ(form.RzSpinPollingAddress->value(), r.device.address);
        // The caption is the main caption, " Текущее устройство: ", the device name, " № " and the
        // serial cut before its parenthesis, for example "1234567  ".
        EXPECT_EQ(form.windowTitle(), line.state().MainCaption() + " Текущее устройство: " +
                                          QString::fromUtf8(r.deviceName) + " № " +
                                          r.captionSerial);
        EXPECT_EQ(form.IsTabSheetVisible(form.TtbshtDeviceParametersSpecific), r.specificTab);
        // The calibration page shows both values side by side: the identifier's software revision
        // 9 and the firmware word's "1.10".
        if (r.device.type == 0xF962) {
            EXPECT_EQ(form.CalibrationDataPage()->TLblHARTversionSoftValue->text(), "9");
            EXPECT_EQ(form.CalibrationDataPage()->TLblMetrologyVersionSoftValue->text(), "1.10");
        }

        // The sensor table and the input types follow the device.
        EXPECT_EQ(ExtendedSensorSet, r.extendedSet ? 1 : 0);
        // With the extended set, code 23 is named "Уровень" and each combo box gains an entry: 25
        // device types instead of 24, and 12 sensor types instead of 11.
        EXPECT_EQ(UserSensorClass, r.extendedSet ? 11 : 10);
        EXPECT_EQ(UserSensorCode, r.extendedSet ? 24 : 23);
        EXPECT_EQ(form.SensorCodeName(23),
                  ToCp1251(r.extendedSet ? "Уровень" : "Пользовательский"));
        EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->count(), r.extendedSet ? 25 : 24);
        EXPECT_EQ(form.ParametersPage()->TcmbxSensorType->count(), r.extendedSet ? 12 : 11);
        EXPECT_EQ(form.ParametersPage()->TcmbxSensorType->findText("Уровень") >= 0, r.extendedSet);

        // Menu items and lamps: what the 0xF962 hid is back for the next type.
        EXPECT_EQ(form.TMainMenuShowAdditionalDeviceStatus->isVisible(), !r.f962Layout);
        EXPECT_EQ(form.TMainMenuResetConfigurationChangedFlag->isVisible(), !r.f962Layout);
        // Visibility and enabling differ: on the 0xE0E8 row the item stays visible but disabled.
        EXPECT_EQ(form.TMainMenuShowAdditionalDeviceStatus->isEnabled(), r.additionalStatusOn);
        EXPECT_EQ(form.TsbPollingAddressWrite->isEnabled(), !r.f962Layout);
        EXPECT_EQ(form.RzSpinPollingAddress->isEnabled(), !r.f962Layout);
        // The rows after the 0xF962 show that the hidden lamps come back.
        for (TShape* lamp : {form.TshpColdStartOuter, form.TshpConfigurationChangedOuter,
                             form.TshpMoreStatusAvailableOuter})
            EXPECT_EQ(lamp->isHidden(), r.f962Layout) << lamp->objectName().toStdString();
        EXPECT_EQ(form.TlblColdStartDescription->isHidden(), r.f962Layout);

        // The rows pair assignment 2 with "Уровень" and 1 with "Расход", the third and second
        // items added above. The check confirms only that the text is listed and that nothing is
        // selected.
        if (r.voltage) {
            EXPECT_EQ(line.state().VoltageOutput(), *r.voltage);
            // The selection's profile is read (the indication modes follow
            // it); the layout that runs after it offers the three profiles
            // without a selection until the page's read shows the device's.
            EXPECT_NE(
                form.ParametersPage()->TcmbxProfile->findText(QString::fromUtf8(r.profileText)),
                -1);
            EXPECT_EQ(form.ParametersPage()->TcmbxProfile->currentIndex(), -1);
        }
        // After every selection the port is free again and the port box and search button are
        // enabled.
        EXPECT_EQ(line.state().ExchangeBusy(), 0);
        EXPECT_TRUE(form.TcmbHARTPortName->isEnabled());
        EXPECT_TRUE(form.TsbSearchDevices->isEnabled());
    }
    // None of the six selections raises a box.
    EXPECT_EQ(line.boxes().Count(), 0u);
}

// A selection that fails sends nothing more after the failure it can judge
// by, empties the identity that the device before it left, and the caption
// names no device. An identified 0xE330 whose command 48 fails still reads
// its assignments, which then decide.
TEST(SelectionTest, FailedSelectionClearsTheIdentityAndTheCaption) {
    enum class Failure { PortClosed, SilentIdentify, SilentAdditionalStatus };
    const char* const kPortText = "COM-порт занят другой программой или не существует.";
    // The port failure sends nothing and shows the port text. A device silent to command 0 sends
    // only 0. One silent to 48 raises no box; an 0xE19A stops there, while an 0xE330 still sends
    // 50 (not 128) and keeps its identity.
    struct Row {
        uint16_t type;
        Failure failure;
        std::vector<int> commands;
        std::size_t boxes;
        const char* box; // the box's text; nullptr: not checked
        bool shown;      // the device's identity is shown after all
    } rows[] = {
        {0xF962, Failure::PortClosed, {}, 1, kPortText, false},
        {0xE330, Failure::PortClosed, {}, 1, kPortText, false},
        {0xF962, Failure::SilentIdentify, {0}, 1, nullptr, false},
        {0xE330, Failure::SilentIdentify, {0}, 1, nullptr, false},
        {0xE19A, Failure::SilentIdentify, {0}, 1, nullptr, false},
        {0xE19A, Failure::SilentAdditionalStatus, {0, 48}, 0, nullptr, false},
        {0xE330, Failure::SilentAdditionalStatus, {0, 48, 50}, 0, nullptr, true},
    };

    // The 0xE0CB at address 1 provides the identity that each row must clear. The three failing
    // types follow at addresses 2 to 4, all with id 4242.
    ProgramLine line(1);
    line.Add(Profile({1, 0xE0CB, 1234567, 7, 2, 3, 4, 0}));
    std::map<uint16_t, std::size_t> devices;
    uint8_t address = 2;
    // After this loop `address` is 5, so the identify loop covers addresses 1 to 4.
    for (uint16_t type : {0xF962, 0xE330, 0xE19A})
        devices[type] = line.Add(Profile({address++, type, 4242, 7, 1, 1, 1, 0}));
    line.Start();
    TTMainForm& form = line.form();
    for (uint8_t a = 1; a < address; ++a)
        ASSERT_TRUE(line.Identify(a));
    // The port is kept so that each port row can restore it.
    const QString goodPort = form.TcmbHARTPortName->currentText();

    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "device type 0x" << std::hex << r.type << " failure "
                                        << static_cast<int>(r.failure));
        // The device before shows its identity.
        Select(form, 0);
        // An assertion, so a row that starts from a stale state stops instead of giving misleading
        // results.
        ASSERT_EQ(form.TlblSerialNumberValue->text(), "1234567  ( 12D687 HEX )");
        ASSERT_TRUE(form.windowTitle().contains("1234567"));
        // Set before each selection; it must still be set afterwards.
        line.state().SetVoltageOutput(true);

        // The device index on the line is its line in the list.
        const std::size_t device = devices.at(r.type);
        hartsim::Fault silent;
        silent.silent = true;
        // Each fault silences one command: 0 for a silent identify, 48 otherwise. Port rows add no
        // fault but point the line at a path that does not exist.
        silent.command = r.failure == Failure::SilentIdentify ? 0 : 48;
        if (r.failure == Failure::PortClosed)
            line.SelectPort(QString::fromStdString(line.dataFolder() + "no-such-port"));
        else
            line.sim().AddFault(device, silent);
        // Only the boxes this selection adds are counted.
        const std::size_t boxes = line.boxes().Count();
        line.sim().Log().Clear();

        Select(form, static_cast<int>(device));

        EXPECT_EQ(Commands(line.sim()), r.commands);
        ASSERT_EQ(line.boxes().Count(), boxes + r.boxes);
        if (r.box) {
            EXPECT_EQ(line.boxes().Last().text, r.box);
        }
        if (r.shown) {
            // 4242 is 0x1092, shown as "0004242" and "001092".
            EXPECT_EQ(form.TlblSerialNumberValue->text(), "0004242  ( 001092 HEX )");
            EXPECT_TRUE(form.windowTitle().endsWith(" № 0004242  "));
        } else {
            for (const auto& [connection, information] : IdentityLabels(form)) {
                EXPECT_EQ(connection->text(), "") << connection->objectName().toStdString();
                EXPECT_EQ(information->text(), "") << information->objectName().toStdString();
            }
            EXPECT_EQ(form.TedaDeviceFullAddress->text(), "");
            EXPECT_EQ(form.DeviceInformationPage()->TedaDeviceName->text(), "");
            // The polling address spinner falls back to 0.
            EXPECT_EQ(form.RzSpinPollingAddress->value(), 0);
            EXPECT_EQ(form.windowTitle(), line.state().MainCaption());
        }
        // The output kind was not read.
        EXPECT_TRUE(line.state().VoltageOutput());
        EXPECT_EQ(line.state().ExchangeBusy(), 0);
        EXPECT_TRUE(form.TcmbHARTPortName->isEnabled());
        EXPECT_TRUE(form.TsbSearchDevices->isEnabled());

        // Faults and port are restored so the next row starts from a working line.
        line.sim().ClearFaults(device);
        line.SelectPort(goodPort);
    }
}

// The user selects with the mouse and with the keys; the program's own
// selection sends nothing, and so does a click with no line selected.
TEST(SelectionTest, MouseAndKeysSelectTheProgramsSelectionDoesNot) {
    ProgramLine line;
    line.Add(Profile({1, 0xE19A, 11, 7, 1, 1, 1, 0}));
    line.Add(Profile({2, 0xE0CB, 22, 7, 1, 1, 1, 0}));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(1));
    ASSERT_TRUE(line.Identify(2));
    line.sim().Log().Clear();

    form.TlbxDevicesList->setCurrentRow(-1);
    // With no current row the click handler sends nothing; the program's own setCurrentRow does
    // not either. The pump lets queued events run before the log is checked.
    form.TlbxDevicesListClick();
    form.TlbxDevicesList->setCurrentRow(0);
    line.Pump(std::chrono::milliseconds(20));
    EXPECT_TRUE(line.sim().Requests().empty());
    EXPECT_EQ(line.boxes().Count(), 0u);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(form.TlbxDevicesList, &down);
    EXPECT_EQ(form.TlbxDevicesList->currentRow(), 1);
    EXPECT_EQ(Commands(line.sim()), std::vector<int>({0, 48}));
    EXPECT_EQ(form.TlblSerialNumberValue->text(), "0000022  ( 000016 HEX )");

    // A key that does not move the selection selects nothing.
    line.sim().Log().Clear();
    // At the last line Down does not move the selection, so nothing is sent.
    QCoreApplication::sendEvent(form.TlbxDevicesList, &down);
    EXPECT_TRUE(line.sim().Requests().empty());

    QWidget* viewport = form.TlbxDevicesList->viewport();
    const QPoint at = form.TlbxDevicesList->visualItemRect(form.TlbxDevicesList->item(0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QCoreApplication::sendEvent(viewport, &release);
    EXPECT_EQ(form.TlbxDevicesList->currentRow(), 0);
    EXPECT_EQ(Commands(line.sim()), std::vector<int>({0, 48}));
    EXPECT_EQ(form.TlblSerialNumberValue->text(), "0000011  ( 00000B HEX )");
    EXPECT_EQ(line.boxes().Count(), 0u);
}

// An answer with the cold-start bit during a selection lights the lamp and
// times it on the monotonic clock.
TEST(SelectionTest, ColdStartOfASelectedDeviceIsTimedOnTheMonotonicClock) {
    ProgramLine line;
    const std::size_t device = line.Add(Profile({1, 0xE19A, 11, 7, 1, 1, 1, 0}));
    line.Start();
    ASSERT_TRUE(line.Identify(1));
    // Set after the identification, so only the selection's answers carry the cold-start bit.
    line.sim().WithDevice(device, [](hartsim::Device& d) { d.status = hartsim::fds::ColdStart; });

    // The two readings bracket the selection on the same clock; the lamp's recorded time must fall
    // between them.
    const uint64_t before = platform::MonotonicMs();
    Select(line.form(), 0);
    const uint64_t after = platform::MonotonicMs();
    EXPECT_EQ(line.state().ColdStartLit(), 1);
    EXPECT_GE(line.state().ColdStartTime(), before);
    EXPECT_LE(line.state().ColdStartTime(), after);
    EXPECT_EQ(line.form().TshpColdStartOuter->brushColor(), clYellow);
}

} // namespace
