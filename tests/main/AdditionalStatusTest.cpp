// The additional device status: the decoding of the command-48 bytes on one
// table, the lengths that decide which bytes are read, the window's lamps
// and pages, and the main window's display with a device of the simulated
// line.
#include "AdditionalDeviceStatus.h"
#include "AdditionalStatusDecode.h"
#include "MonitorPage.h"
#include "PanelsTestAccess.h"
#include "TextCodec.h"

#include "hartsim/Simulator.h"

#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using namespace ombrel;

constexpr LampLight R = LampLight::Red;
constexpr LampLight Y = LampLight::Yellow;

std::array<uint8_t, 25> Bytes(std::initializer_list<std::pair<std::size_t, uint8_t>> set) {
    std::array<uint8_t, 25> b{};
    for (auto [index, value] : set)
        b[index] = value;
    return b;
}

// The lamps a display lights, as (lamp, light) pairs.
std::vector<std::pair<int, LampLight>> Lit(const AdditionalStatusDisplay& d) {
    std::vector<std::pair<int, LampLight>> lit;
    for (std::size_t i = 0; i < d.light.size(); ++i)
        if (d.light[i] != LampLight::Off)
            lit.emplace_back(static_cast<int>(i), d.light[i]);
    return lit;
}

// One device of each decoding group.
const AdditionalStatusDevice kOthers{kTypeE19A};
const AdditionalStatusDevice kE30D{kTypeE30D};
const AdditionalStatusDevice kE30E{kTypeE30E};
const AdditionalStatusDevice kE330{kTypeE330};
const AdditionalStatusDevice kVariant1{kTypeE0CB, true, false, false};
const AdditionalStatusDevice kVariant3{kTypeE0E7, false, false, true};

} // namespace

TEST(AdditionalStatusDecode, EachBitLightsItsLampForItsDeviceGroup) {
    constexpr int None = -1;
    struct Row {
        uint8_t byte, mask;
        AdditionalStatusDevice device;
        int lamp;
        LampLight light;
    } rows[] = {
        // Byte 6 and byte 8: group P (0xE30E, 0xF95F, 0xE330, revision
        // variants) and the others (0xE30D among them).
        {6, 0x01, kOthers, MaintenanceRequired, R},
        {6, 0x01, kE30E, None, R},
        {6, 0x02, kE30D, DeviceVariableAlert, R},
        {6, 0x02, kE330, DeviceVariableAlert, R},
        {6, 0x04, kOthers, CriticalPowerFailure, R},
        {6, 0x04, kVariant1, None, R},
        {8, 0x01, kOthers, SimulationActive, Y},
        {8, 0x01, kE30E, SimulationActive, Y},
        {8, 0x02, kOthers, NonVolatileMemoryDefect, R},
        {8, 0x04, kE330, VolatileMemoryDefect, R},
        {8, 0x08, kVariant3, WatchdogResetExecuted, R},
        {8, 0x10, kE30D, VoltageConditionsOutofRange, R},
        {8, 0x20, kOthers, EnvironmentalConditionsOutofRange, R},
        {8, 0x20, kE330, None, R},
        {8, 0x40, kE30D, ElectronicDefect, R},
        {8, 0x40, kVariant1, None, R},
        {8, 0x80, kE30E, DeviceConfigLocked, R},
        {8, 0x80, kOthers, None, R},
        // Bytes 1 and 2, by device group.
        {1, 0x01, kOthers, PowFail, R},
        {1, 0x01, kE30D, None, R},
        {1, 0x01, kE330, None, R},
        {1, 0x01, kVariant1, CurrentNotStable, R},
        {1, 0x02, kOthers, RAM, R},
        {1, 0x02, kE30E, ADCError, R},
        {1, 0x02, kE330, ADCError, R},
        {1, 0x02, kVariant3, ADCError, R},
        {1, 0x04, kOthers, System, R},
        {1, 0x04, kE30D, NotReady, R},
        {1, 0x04, kE330, NotReady, R},
        {1, 0x04, kVariant1, SensorBreak, R},
        {1, 0x08, kOthers, NotReady, R},
        {1, 0x08, kE30D, CUT_K1_K2, R},
        {1, 0x08, kE330, None, R},
        {1, 0x08, kVariant1, P_Range_Overrange, R},
        {1, 0x10, kOthers, CUT_K1_K2, R},
        {1, 0x10, kE30E, CUT_K1_K3, R},
        {1, 0x10, kVariant3, P_Limits_Overrange, R},
        {1, 0x20, kOthers, CUT_K1_K3, R},
        {1, 0x20, kE30D, CUT_K3_K4, R},
        {1, 0x20, kVariant1, NotReady, R},
        {1, 0x40, kOthers, CUT_K3_K4, R},
        {1, 0x40, kE30D, COMP_ERR, R},
        {1, 0x40, kVariant1, Tsens_Limits_Overrange, Y},
        {1, 0x80, kOthers, COMP_ERR, R},
        {1, 0x80, kE30D, Trim, Y},
        {1, 0x80, kE330, None, R},
        {1, 0x80, kVariant3, Tdev_Limits_Overrange, Y},
        {2, 0x01, kOthers, Trim, R},
        {2, 0x01, kE30D, None, R},
        {2, 0x01, kE330, None, R},
        {2, 0x01, kVariant1, None, R},
        // Unused bits light nothing.
        {2, 0x02, kOthers, None, R},
        {6, 0x08, kOthers, None, R},
        {7, 0xFF, kOthers, None, R},
    };
    for (const Row& r : rows) {
        const auto bytes = Bytes({{r.byte, r.mask}});
        const AdditionalStatusDisplay d = DecodeAdditionalStatus(r.device, bytes, 25);
        std::vector<std::pair<int, LampLight>> expected;
        if (r.lamp != None)
            expected.emplace_back(r.lamp, r.light);
        EXPECT_EQ(Lit(d), expected) << "type " << std::hex << r.device.type << " byte "
                                    << int(r.byte) << " mask " << int(r.mask);
        EXPECT_EQ(d.anyLampLit, r.lamp != None);
        EXPECT_FALSE(d.restartRequired);
    }
}

TEST(AdditionalStatusDecode, OnlyTheBytesTheDeviceSentAreRead) {
    const auto all = Bytes({{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {6, 0xFF}, {8, 0xFF}});
    struct Case {
        uint32_t length;
        bool byte12, byte6, byte8;
    } cases[] = {
        {0, false, false, false},
        {1, false, false, false},
        {2, false, false, false},
        {3, true, false, false},
        {6, true, false, false},
        {7, true, true, false},
        {8, true, true, false},
        {9, true, true, true},
        {25, true, true, true},
        // More than the buffer holds counts as the whole buffer.
        {4000, true, true, true},
    };
    for (const Case& c : cases) {
        const AdditionalStatusDisplay d = DecodeAdditionalStatus(kOthers, all, c.length);
        EXPECT_EQ(d.light[PowFail] != LampLight::Off, c.byte12) << c.length;
        EXPECT_EQ(d.light[Trim] != LampLight::Off, c.byte12) << c.length;
        EXPECT_EQ(d.light[MaintenanceRequired] != LampLight::Off, c.byte6) << c.length;
        EXPECT_EQ(d.light[SimulationActive] != LampLight::Off, c.byte8) << c.length;
        EXPECT_EQ(d.anyLampLit, c.byte12);
    }

    // The one-relay device's byte 0 goes to the monitor's relay lamps, once
    // it was sent; those lamps do not count as lamps of the window.
    const auto relay = Bytes({{0, 0x15}});
    AdditionalStatusDisplay d = DecodeAdditionalStatus(kE30D, relay, 1);
    EXPECT_TRUE(d.relayLamps);
    EXPECT_EQ(d.relayLit, (std::array<bool, 5>{true, false, true, false, true}));
    EXPECT_FALSE(d.anyLampLit);
    EXPECT_FALSE(DecodeAdditionalStatus(kE30D, relay, 0).relayLamps);
    EXPECT_FALSE(DecodeAdditionalStatus(kE30E, relay, 1).relayLamps);

    // The restart request of byte 0 needs byte 0: a stale buffer from an
    // earlier answer asks for nothing.
    const auto restart = Bytes({{0, 0x01}, {1, 0xFF}});
    const AdditionalStatusDevice e0e8{kTypeE0E8};
    const AdditionalStatusDevice e0e7v2{kTypeE0E7, false, true, false};
    for (const AdditionalStatusDevice& device : {e0e8, e0e7v2}) {
        d = DecodeAdditionalStatus(device, restart, 1);
        EXPECT_TRUE(d.restartRequired);
        EXPECT_TRUE(Lit(d).empty());
        EXPECT_FALSE(d.anyLampLit);
        EXPECT_EQ(d.page, AdditionalStatusPage::Empty);
        EXPECT_FALSE(DecodeAdditionalStatus(device, restart, 0).restartRequired);
    }
    EXPECT_FALSE(DecodeAdditionalStatus({kTypeE0E7}, restart, 3).restartRequired);
    EXPECT_FALSE(DecodeAdditionalStatus(kOthers, restart, 3).restartRequired);
}

TEST(AdditionalStatusDecode, TheDeviceTypeChoosesPageAndLamps) {
    auto hidden = [](const AdditionalStatusDisplay& d) {
        std::vector<int> out;
        for (std::size_t i = 0; i < d.visible.size(); ++i)
            if (!d.visible[i])
                out.push_back(static_cast<int>(i));
        return out;
    };
    const std::vector<int> none;
    const std::vector<int> variants{CUT_K1_K2, CUT_K1_K3, CUT_K3_K4, COMP_ERR, Trim};
    const std::vector<int> e330{CriticalPowerFailure,
                                MaintenanceRequired,
                                ElectronicDefect,
                                PowFail,
                                RAM,
                                System,
                                CUT_K1_K2,
                                CUT_K1_K3,
                                CUT_K3_K4,
                                COMP_ERR,
                                Trim};
    struct Case {
        AdditionalStatusDevice device;
        AdditionalStatusPage page;
        std::vector<int> hidden;
    } cases[] = {
        {{kTypeE199}, AdditionalStatusPage::Device, none},
        {{kTypeE19A}, AdditionalStatusPage::Device, none},
        {{kTypeE19B}, AdditionalStatusPage::Device, none},
        {{kTypeE30D}, AdditionalStatusPage::Device, none},
        {{kTypeE30E}, AdditionalStatusPage::Device, none},
        {{kTypeE319}, AdditionalStatusPage::Device, none},
        {{kTypeF95F}, AdditionalStatusPage::Device, none},
        {{kTypeE0CB}, AdditionalStatusPage::Device, variants}, // any revision
        {kVariant1, AdditionalStatusPage::Device, variants},
        {kVariant3, AdditionalStatusPage::Device, variants},
        {{kTypeE330}, AdditionalStatusPage::Device, e330},
        {{kTypeE0E7}, AdditionalStatusPage::Empty, none},
        {{kTypeE0CA}, AdditionalStatusPage::Empty, none},
        {{kTypeE1F1}, AdditionalStatusPage::Empty, none},
        {{kTypeE1F2}, AdditionalStatusPage::Empty, none},
        {{kTypeE0E8}, AdditionalStatusPage::Empty, none},
        {{kTypeF962}, AdditionalStatusPage::Empty, none},
    };
    for (const Case& c : cases) {
        const AdditionalStatusDisplay d = DecodeAdditionalStatus(c.device, Bytes({}), 25);
        EXPECT_EQ(d.page, c.page) << std::hex << c.device.type;
        std::vector<int> expected = c.hidden;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hidden(d), expected) << std::hex << c.device.type;
    }
    // An empty page's lamp still counts: the window may open for it.
    EXPECT_TRUE(DecodeAdditionalStatus({kTypeE0CA}, Bytes({{1, 0x01}}), 3).anyLampLit);
}

// ------------------------------------------------------------ the window

namespace {

std::string Colours(TShape* lamp) {
    auto code = [](const QColor& c) {
        return c == clRed       ? 'R'
               : c == clYellow  ? 'Y'
               : c == clBtnFace ? 'F'
               : c == clBlack   ? 'K'
               : c == clGray    ? 'G'
                                : '?';
    };
    return {code(lamp->brushColor()), '/', code(lamp->penColor())};
}

} // namespace

TEST(AdditionalStatusWindow, ShowsTheLampsOfADisplay) {
    TTFormAdditionalDeviceStatus window;
    EXPECT_EQ(window.windowTitle(), "Дополнительные статусы прибора");
    // Drawn for 891 by 327; it grows where the font needs more room.
    EXPECT_GE(window.width(), 891);
    EXPECT_EQ(window.height(), 327);
    // After creation: only the write-protection lamp of the left column, the
    // empty page, the panel hidden until the menu command shows it.
    const auto lamps = window.Lamps();
    const auto labels = window.LampLabels();
    for (std::size_t i = 0; i < kAdditionalLampCount; ++i) {
        ASSERT_NE(lamps[i], nullptr);
        EXPECT_EQ(lamps[i]->objectName(), QString("Tshp") + kAdditionalLamps[i].name);
        EXPECT_EQ(labels[i]->objectName(), QString("Tlbl") + kAdditionalLamps[i].name);
        EXPECT_EQ(labels[i]->text(), QString::fromUtf8(kAdditionalLamps[i].text));
        EXPECT_EQ(Colours(lamps[i]), "F/G");
        EXPECT_EQ(lamps[i]->x(), window.TshpDeviceVariableAlert->x());
        if (i < kLeftColumnLampCount) {
            EXPECT_EQ(lamps[i]->isHidden(), i != DeviceConfigLocked) << i;
        }
    }
    EXPECT_EQ(window.TpcDeviceAdditStatuses->currentWidget(), window.TtbshtEmpty);
    EXPECT_TRUE(window.TpnlAdditionalDeviceStatus->isHidden());
    EXPECT_EQ(window.TlblP_Limits_Overrange->text(),
              "P: зарегистрирован выход за пределы сенсора ");

    // An 0xE330 display: its lamps hidden, the device page, red and yellow
    // lamps with bold text.
    const auto bytes = Bytes({{1, 0x06}, {8, 0x81}});
    window.ShowDisplay(DecodeAdditionalStatus(kE330, bytes, 9));
    EXPECT_EQ(window.TpcDeviceAdditStatuses->currentWidget(), window.TtbshtWSK);
    EXPECT_TRUE(window.TshpPowFail->isHidden());
    EXPECT_TRUE(window.TlblPowFail->isHidden());
    EXPECT_FALSE(window.TshpDeviceVariableAlert->isHidden());
    EXPECT_EQ(Colours(window.TshpADCError), "R/K");
    EXPECT_EQ(Colours(window.TshpNotReady), "R/K");
    EXPECT_EQ(Colours(window.TshpSimulationActive), "Y/Y");
    EXPECT_EQ(Colours(window.TshpDeviceConfigLocked), "R/K");
    EXPECT_TRUE(window.TlblADCError->font().bold());
    EXPECT_TRUE(window.TlblSimulationActive->font().bold());
    EXPECT_FALSE(window.TlblRAM->font().bold());

    // The next device shows every lamp that its layout does not hide.
    window.ResetLamps();
    EXPECT_FALSE(window.TlblADCError->font().bold());
    window.ShowDisplay(DecodeAdditionalStatus(kOthers, Bytes({}), 25));
    for (std::size_t i = 0; i < kAdditionalLampCount; ++i)
        EXPECT_FALSE(lamps[i]->isHidden()) << i;

    // Closing hides the panel; the window is not freed.
    window.TpnlAdditionalDeviceStatus->show();
    window.show();
    window.close();
    EXPECT_TRUE(window.TpnlAdditionalDeviceStatus->isHidden());
    EXPECT_EQ(TFormAdditionalDeviceStatus, &window);
}

namespace {
using AdditionalStatusWindowPlacement = panelstest::WindowFixture;
} // namespace

// Centred on the main window, but kept on the screen's work area when the
// main window stands at its edge.
TEST_F(AdditionalStatusWindowPlacement, StaysOnTheWorkArea) {
    TTMainForm& form = Create();
    TTFormAdditionalDeviceStatus window;
    QScreen* screen = form.screen();
    ASSERT_NE(screen, nullptr);
    const QRect work = screen->availableGeometry();
    ASSERT_GT(window.width(), form.frameGeometry().width());

    form.move(work.topLeft());
    window.show();
    EXPECT_EQ(window.frameGeometry().left(), work.left());
    EXPECT_GE(window.frameGeometry().top(), work.top());
    window.close();
}

// ------------------------------------- the main window with a real device

namespace {

class AdditionalStatusLineTest : public panelstest::WindowFixture {
protected:
    AdditionalStatusLineTest() : panelstest::WindowFixture(true) {}

    // A device on the line, identified (by the connect) and read by the
    // slot's object the way the device actions do, and selected in the
    // device list.
    CHARTDevice& ReadDevice(TTMainForm& form, const hartsim::DeviceProfile& profile,
                            std::vector<uint8_t> status, uint8_t slot = 0) {
        const std::size_t index = sim_.AddDevice(profile);
        sim_.WithDevice(index, [&](hartsim::Device& d) { d.common.additionalStatus = status; });
        CHARTDevice& device = PanelsTestAccess(form).Device(slot);
        const std::string port = "\\\\.\\" + sim_.SlavePath();
        EXPECT_EQ(device.ConnectMEx(port.c_str(), profile.pollingAddress, 1), 1);
        EXPECT_EQ(device.C48_ReadAdditionalDeviceStatus(&device.FAdditionalDeviceStatus,
                                                        sizeof device.FAdditionalDeviceStatus,
                                                        &device.FAdditionalDeviceStatusLength),
                  1);
        device.Disconnect();
        device.FListIndex = static_cast<uint8_t>(form.TlbxDevicesList->count());
        form.TlbxDevicesList->addItem("device");
        form.TlbxDevicesList->setCurrentRow(form.TlbxDevicesList->count() - 1);
        return device;
    }

    hartsim::Simulator sim_;
    TTFormAdditionalDeviceStatus window_;
};

} // namespace

TEST_F(AdditionalStatusLineTest, OneRelayDeviceLightsWindowAndRelayLamps) {
    TTMainForm& form = Create();
    PanelsTestAccess access(form);
    ASSERT_EQ(access.AutoAdditionalDeviceStatus(), 1);
    hartsim::DeviceProfile profile;
    profile.expandedType = 0xE30D;
    // Three bytes sent: the relay byte and the two device bytes.
    CHARTDevice& device = ReadDevice(form, profile, {0x03, 0x80, 0x01});
    ASSERT_EQ(device.GetDevID(), 0xE30Du);
    ASSERT_EQ(device.FAdditionalDeviceStatusLength, 3u);
    // What an earlier, longer answer left behind is not read.
    device.FAdditionalDeviceStatus.cells[6] = 0xFF;
    device.FAdditionalDeviceStatus.cells[8] = 0xFF;

    EXPECT_TRUE(form.ShowAdditionalDeviceStatus(0));
    EXPECT_EQ(boxes_.Count(), 0u);
    EXPECT_EQ(Colours(window_.TshpTrim), "Y/Y");
    EXPECT_TRUE(window_.TlblTrim->font().bold());
    for (TShape* lamp : window_.Lamps())
        if (lamp != window_.TshpTrim) {
            EXPECT_EQ(Colours(lamp), "F/G") << lamp->objectName().toStdString();
        }
    EXPECT_EQ(window_.TpcDeviceAdditStatuses->currentWidget(), window_.TtbshtWSK);
    EXPECT_EQ(Colours(form.MonitorPage()->TshpRelaySet1), "Y/K");
    EXPECT_EQ(Colours(form.MonitorPage()->TshpRelaySetWithDelay1), "Y/K");
    EXPECT_EQ(Colours(form.MonitorPage()->TshpRelayErr1), "F/G");
    // A lamp of the window lit: it opens by itself.
    EXPECT_TRUE(window_.isVisible());
    EXPECT_FALSE(window_.TpnlAdditionalDeviceStatus->isHidden());

    // The status lamps follow the device's status byte.
    sim_.WithDevice(0, [](hartsim::Device& d) { d.status = 0x90; });
    const std::string port = "\\\\.\\" + sim_.SlavePath();
    ASSERT_EQ(device.ConnectMEx(port.c_str(), 0, 1), 1);
    device.Disconnect();
    form.ShowFieldDeviceStatus(0);
    EXPECT_EQ(Colours(form.TshpDeviceMalfunctionOuter), "R/K");
    EXPECT_EQ(Colours(form.TshpMoreStatusAvailableOuter), "Y/K");
    EXPECT_EQ(Colours(form.TshpColdStartOuter), "F/G");

    // A search's reset puts every lamp out, the relay lamps of the selected
    // one-relay device too.
    form.ResetAdditionalStatusLamps();
    EXPECT_EQ(Colours(window_.TshpTrim), "F/G");
    EXPECT_FALSE(window_.TlblTrim->font().bold());
    EXPECT_EQ(Colours(form.MonitorPage()->TshpRelaySet1), "F/G");
}

TEST_F(AdditionalStatusLineTest, RestartRequestGivesItsBoxAndFalse) {
    TTMainForm& form = Create();
    hartsim::DeviceProfile profile;
    profile.expandedType = 0xE0E8;
    ReadDevice(form, profile, {0x01, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF});

    EXPECT_FALSE(form.ShowAdditionalDeviceStatus(0));
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Last().text, "Изменен тип токового выхода. Пожалуйста, перезагрузите прибор.");
    EXPECT_EQ(boxes_.Last().caption, "Внимание!");
    EXPECT_EQ(boxes_.Last().owner, &form);
    EXPECT_EQ(ScriptedMessageBoxes::Icon(boxes_.Last()), MB_ICONERROR);
    EXPECT_EQ(ScriptedMessageBoxes::Buttons(boxes_.Last()), MB_OK);
    for (TShape* lamp : window_.Lamps())
        EXPECT_EQ(Colours(lamp), "F/G");
    EXPECT_FALSE(window_.isVisible());
}

// The bytes are judged by the device that sent them: a poll of one device
// while the user has selected another line gives no restart box of the
// other device's kind.
TEST_F(AdditionalStatusLineTest, BytesAreJudgedByTheirSlotNotByTheSelectedLine) {
    TTMainForm& form = Create();
    hartsim::DeviceProfile polled;
    polled.expandedType = 0xE0E7;
    polled.pollingAddress = 3;
    polled.deviceId = 3;
    polled.deviceRevision = 3;
    polled.hardwareRevision = 2;
    // The revisions as command 0 gives them to the selection.
    ReadDevice(form, polled, {0x01, 0, 0, 0, 0, 0, 0, 0, 0}, 3).FUniqueIdentifier.deviceRev = 3;
    PanelsTestAccess(form).Device(3).FUniqueIdentifier.hardwareRev = 2;
    hartsim::DeviceProfile selected = polled;
    selected.pollingAddress = 5;
    selected.deviceId = 5;
    ReadDevice(form, selected, {0x01, 0, 0, 0, 0, 0, 0, 0, 0}, 5).FUniqueIdentifier.deviceRev = 1;
    ASSERT_TRUE(form.IsRevisionVariant2());

    EXPECT_TRUE(form.ShowAdditionalDeviceStatus(3));
    EXPECT_EQ(boxes_.Count(), 0u);
    EXPECT_FALSE(form.ShowAdditionalDeviceStatus(5));
    EXPECT_EQ(boxes_.Count(), 1u);
}

TEST_F(AdditionalStatusLineTest, WithoutTheAutomaticOptionTheMenuShowsTheLastDisplay) {
    TTMainForm& form = Create();
    PanelsTestAccess(form).AutoAdditionalDeviceStatus() = 0;
    hartsim::DeviceProfile profile;
    profile.expandedType = 0xE330;
    profile.universalRevision = 5;
    ReadDevice(form, profile, {0x00, 0x02, 0x00, 0, 0, 0, 0x02, 0, 0x80});

    EXPECT_TRUE(form.ShowAdditionalDeviceStatus(0));
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(Colours(window_.TshpADCError), "R/K");
    EXPECT_EQ(Colours(window_.TshpDeviceVariableAlert), "R/K");
    EXPECT_EQ(Colours(window_.TshpDeviceConfigLocked), "R/K");
    EXPECT_TRUE(window_.TshpRAM->isHidden());

    form.TMainMenuShowAdditionalDeviceStatus->trigger();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_FALSE(window_.TpnlAdditionalDeviceStatus->isHidden());
    EXPECT_EQ(Colours(window_.TshpADCError), "R/K");
}
