// The program as a user meets it: the real main window, the real libHART.so
// loaded from the data folder and simulated devices on a pseudo-terminal
// offered as a serial port. The test works the window's own controls: it
// chooses the port, searches, selects each device, reads its information
// page, changes the tag and the message, writes, reads back and resets the
// device, and checks what the simulated device stored.
#include "DeviceInformationPage.h"
#include "ProgramLine.h"
#include "UserActions.h"

#include "hartsim/StoreUniversal.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;
using namespace testsupport;

namespace {

struct DemoDevice {
    uint8_t poll;
    uint16_t type;
    uint32_t id;
    uint8_t universalRevision;
    const char* tag;
};

// Three devices like those of the start command's simulated line.
constexpr DemoDevice kDemo[] = {
    {1, 0xE0CB, 0x000101, 7, "PT-101"},
    {2, 0xE19A, 0x000202, 7, "TT-202"},
    {5, 0xE330, 0x000505, 5, "LS-505"},
};

hartsim::DeviceProfile Profile(const DemoDevice& d) {
    hartsim::DeviceProfile p;
    p.pollingAddress = d.poll;
    p.expandedType = d.type;
    p.deviceId = d.id;
    p.universalRevision = d.universalRevision;
    p.deviceRevision = 2;
    return p;
}

} // namespace

TEST(UserPath, SearchSelectReadWriteAndReset) {
    // One attempt per request: a walk over 64 addresses meets 61 silent ones.
    testsupport::ProgramLine line(1);
    std::vector<std::size_t> devices;
    for (const DemoDevice& d : kDemo) {
        devices.push_back(line.Add(Profile(d)));
        line.sim().WithDevice(devices.back(), [&](hartsim::Device& device) {
            device.universal.tag = hartsim::PackedArray<6>(d.tag);
        });
    }
    line.Start();
    TTMainForm& form = line.form();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The simulated line is offered among the serial ports; the user picks it.
    const int port = form.TcmbHARTPortName->findText(QString::fromStdString(line.port()));
    ASSERT_GE(port, 0);
    form.TcmbHARTPortName->setCurrentIndex(port);
    emit form.TcmbHARTPortName->activated(port);

    Click(form.TsbSearchDevices);
    ASSERT_TRUE(line.WaitUntil(
        [&] { return !line.state().SearchMode() && !line.state().ThreadRunning(); }, 60s));
    const QStringList lines = Lines(form.TlbxDevicesList);
    ASSERT_EQ(lines.size(), 3) << lines.join(" | ").toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i].startsWith(QString("%1 - ").arg(kDemo[i].poll, 2, 10, QChar('0'))))
            << lines[i].toStdString();
    // The search selected the first device.
    EXPECT_EQ(form.TlbxDevicesList->currentRow(), 0);
    SaveScreenshot(form, "main-window-after-search.png");

    // Each device in turn: its identity, then its information page.
    for (int row = 0; row < 3; ++row) {
        const DemoDevice& d = kDemo[row];
        ClickTab(form.TPageControlWork, form.TtbshtDeviceConnection);
        ClickLine(form.TlbxDevicesList, row);
        EXPECT_EQ(form.TlbxDevicesList->currentRow(), row);
        EXPECT_TRUE(form.TedaDeviceFullAddress->text().contains(
            QString("%1").arg(d.id, 6, 16, QChar('0')), Qt::CaseInsensitive))
            << form.TedaDeviceFullAddress->text().toStdString();
        ASSERT_TRUE(form.TPageControlWork->isTabVisible(
            form.TPageControlWork->indexOf(form.TtbshtDeviceInformantion)));
        ClickTab(form.TPageControlWork, form.TtbshtDeviceInformantion);
        ASSERT_EQ(form.TPageControlWork->currentWidget(), form.TtbshtDeviceInformantion);
        Click(form.DeviceInformationPage()->TsbDeviceInformationRead);
        EXPECT_EQ(form.DeviceInformationPage()->TedaDevTag->text().trimmed(), d.tag) << row;
    }
    SaveScreenshot(form, "device-information-page.png");

    // The pressure transmitter: a new tag and message, written and read back.
    ClickTab(form.TPageControlWork, form.TtbshtDeviceConnection);
    ClickLine(form.TlbxDevicesList, 0);
    ClickTab(form.TPageControlWork, form.TtbshtDeviceInformantion);
    Click(form.DeviceInformationPage()->TsbDeviceInformationRead);
    Retype(form.DeviceInformationPage()->TedaDevTag, "PT-7");
    Retype(form.DeviceInformationPage()->TedaDevNote, "CALIBRATED 2026");
    Click(form.DeviceInformationPage()->TsbDeviceInformationWrite);
    const auto stored = line.sim().WithDevice(devices[0], [](hartsim::Device& device) {
        return std::make_pair(device.universal.tag, device.universal.message);
    });
    EXPECT_EQ(stored.first, hartsim::PackedArray<6>("PT-7"));
    EXPECT_EQ(stored.second, hartsim::PackedArray<24>("CALIBRATED 2026"));
    form.DeviceInformationPage()->TedaDevTag->clear();
    form.DeviceInformationPage()->TedaDevNote->clear();
    Click(form.DeviceInformationPage()->TsbDeviceInformationRead);
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevTag->text().trimmed(), "PT-7");
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevNote->text().trimmed(), "CALIBRATED 2026");
    EXPECT_EQ(line.boxes().Count(), 0u) << BoxTexts(line.boxes());

    // The device reset from the menu, with its success box.
    form.TMainMenuPerformDeviceReset->trigger();
    ASSERT_EQ(line.boxes().Count(), 1u) << BoxTexts(line.boxes());
    EXPECT_EQ(line.boxes().Last().text, "Прибор успешно перезагружен.");
    EXPECT_EQ(line.sim().WithDevice(devices[0], [](hartsim::Device& d) { return d.common.resets; }),
              1u);
    EXPECT_EQ(line.state().ExchangeBusy(), 0);
}

// Every page as a user meets it in service mode: each device of the start
// command's simulated line selected, each of its tabs shown (which reads the
// page), and a screenshot of every tab after its read, named by the page.
TEST(UserPath, EveryPageAfterItsRead) {
    testsupport::ProgramLine line(1);
    struct Visit {
        const char* model;
        uint8_t poll;
        const char* sheet;
        const char* screenshot;
        // A page that its tab does not read is read with its button.
        const char* readButton = nullptr;
    };
    const Visit visits[] = {
        {"E0CA", 1, "TtbshtDeviceParameters", "parameters-page.png"},
        {"E0CA", 1, "TtbshtDeviceParametersSpecific", "specific-page.png"},
        {"E0CA", 1, "TtbshtLoopCurrent", "loop-current-page.png"},
        {"E0CA", 1, "TtbshtMonitor", "monitor-page.png"},
        {"E19A", 2, "TtbshtDeviceParameters", "parameters-page-temperature.png"},
        {"E30D", 3, "TtbshtRelay", "relay-page-one-relay.png"},
        {"E330", 4, "TtbshtRelay", "relay-page-two-relays.png"},
        {"E330-voltage", 5, "TtbshtUnifiedSignal", "voltage-output-page.png"},
        {"E0CB-v1", 7, "TtbshtVerill", "calibration-parameters-page.png",
         "TsbReadDeviceParametersVerill"},
        {"F962", 9, "TtbshtORN47KR", "calibration-data-page.png", "TsbReadDeviceParametersORN47KR"},
    };
    std::set<uint8_t> added;
    for (const Visit& v : visits)
        if (added.insert(v.poll).second)
            line.AddModel(v.model, v.poll);
    line.Start({"/tun"});
    TTMainForm& form = line.form();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (uint8_t poll : added)
        ASSERT_TRUE(line.Identify(poll)) << int(poll);

    for (const Visit& v : visits) {
        SCOPED_TRACE(v.screenshot);
        ClickTab(form.TPageControlWork, form.TtbshtDeviceConnection);
        ASSERT_TRUE(line.Select(v.poll));
        QWidget* sheet = form.findChild<QWidget*>(v.sheet);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(form.TPageControlWork->isTabVisible(form.TPageControlWork->indexOf(sheet)));
        line.boxes().Clear();
        ClickTab(form.TPageControlWork, sheet);
        ASSERT_EQ(form.TPageControlWork->currentWidget(), sheet);
        if (v.readButton) {
            auto* read = form.findChild<QPushButton*>(v.readButton);
            ASSERT_NE(read, nullptr);
            Click(read);
        }
        EXPECT_EQ(line.state().ExchangeBusy(), 0);
        EXPECT_EQ(line.boxes().Count(), 0u) << BoxTexts(line.boxes());
        SaveScreenshot(form, v.screenshot);
    }
}
