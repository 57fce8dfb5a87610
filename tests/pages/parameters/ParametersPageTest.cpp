// The Parameters page: its decisions on tables, the layout of the pages by
// model, and the read end to end with the real library against the
// simulated models.
#include "ParametersPage.h"
#include "ParametersRead.h"

#include "ModelLayout.h"
#include "PackedAscii.h"
#include "ParametersLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ------------------------------------------------------------ decisions

TEST(ParametersDecisionsTest, SensorCodeOfTheDevice) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int8_t input;
        uint8_t characteristic;
        float r0;
        bool extended; // user class 11 and user code 24, else 10 and 23
        std::optional<uint8_t> code;
    };
    const Case cases[] = {
        {7, 2, 100.0f, false, 0},  // Pt100
        {7, 2, 50.0f, false, 1},   // Pt50
        {7, 2, 110.0f, false, 23}, // the bound is excluded
        {7, 2, 90.0f, false, 23},
        {8, 2, 55.0f, false, 23},
        {7, 2, kNaN, false, 23},
        {8, 1, 52.3f, false, 7}, // copper 0.00426, 50M
        {8, 3, 100.0f, false, 2},
        {7, 0, 100.0f, false, 4},
        {7, 12, 100.0f, false, 21}, // resistance without characteristic
        {7, 5, 100.0f, false, 23},
        {6, 10, 0.0f, false, 14}, // thermocouple N
        {6, 4, 0.0f, false, 8},
        {6, 12, 0.0f, false, 23},
        {3, 12, 0.0f, false, 18}, // 0 to 5 mA
        {0, 12, 0.0f, false, 15},
        {5, 12, 0.0f, false, 20},
        {3, 0, 0.0f, false, 23},
        {9, 12, 0.0f, false, 22},  // potentiometer
        {10, 12, 0.0f, false, 23}, // the user class before the level row
        {10, 12, 0.0f, true, 23},  // level
        {11, 12, 0.0f, true, 24},  // user-defined of the extended set
        {10, 4, 0.0f, true, 24},
        {12, 12, 0.0f, false, std::nullopt},
        {-1, 12, 0.0f, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ombrel::DeriveCurrentSensorCode(c.input, c.characteristic, c.r0,
                                                  c.extended ? 11 : 10, c.extended ? 24 : 23),
                  c.code)
            << int(c.input) << " " << int(c.characteristic) << " " << c.r0 << " " << c.extended;
    }
}

TEST(ParametersDecisionsTest, FieldsOfTheDeviceRecords) {
    // One character per byte; a zero-padded field ends at its first zero.
    EXPECT_EQ(ombrel::CharToText('A'), "A");
    EXPECT_EQ(ombrel::CharToText(0), std::string(1, '\0'));
    EXPECT_EQ(ombrel::CharToText(0xC0), "\xC0");
    const uint8_t field[6] = {'3', '1', '6', 0, 'X', 0};
    EXPECT_EQ(ombrel::FieldTextOf(field, 6), "316");
    const uint8_t full[3] = {'0', '.', '1'};
    EXPECT_EQ(ombrel::FieldTextOf(full, 3), "0.1");

    S_TransducerInformation info{};
    info.serialNumber[0] = 0x01;
    info.serialNumber[1] = 0xE2;
    info.serialNumber[2] = 0x40;
    info.lowerLimit = -100;
    info.upperLimit = 400;
    info.minimumSpan = 10;
    EXPECT_EQ(ombrel::TransducerSerialNumber(info), 123456u);

    // The coefficient write takes the limits as read and every one of the
    // nine values that command 125 read, the fourth too.
    S_CalibrCoeffWrite_LUMQ write{};
    ombrel::StoreTransducerInformation(write, info);
    S_CalibrCoeff_LUMQ read{};
    read.sensorType = 5;
    for (uint32_t i = 0; i < 9; ++i)
        read.coefficients[i] = 0x11111111u * (i + 1);
    ombrel::StoreCalibrationCoefficients(write, read);
    // (The records are packed: their fields are compared as copies.)
    EXPECT_EQ(write.sensorType, 5);
    for (uint32_t i = 0; i < 9; ++i) {
        const uint32_t written = write.coefficients[i], wasRead = read.coefficients[i];
        EXPECT_EQ(written, wasRead) << i;
    }
    EXPECT_EQ(write.serialNumber[0], 0x40);
    EXPECT_EQ(write.serialNumber[2], 0x01);
    const float limits[3] = {write.lowerLimit, write.upperLimit, write.minimumSpan};
    EXPECT_EQ(limits[0], -100.0f);
    EXPECT_EQ(limits[1], 400.0f);
    EXPECT_EQ(limits[2], 10.0f);

    uint8_t block[28] = {};
    block[20] = 0x00;
    block[21] = 0x00;
    block[22] = 0xC8;
    block[23] = 0x42; // 100.0f, least significant byte first
    EXPECT_EQ(ombrel::Rc0OfBlock5(block), 100.0f);

    EXPECT_EQ(ombrel::WriteProtectionText(1), "Включена");
    EXPECT_EQ(ombrel::WriteProtectionText(2), "Отключена");
    EXPECT_EQ(ombrel::DynamicVariablesReported(9), 1);
    EXPECT_EQ(ombrel::DynamicVariablesReported(14), 2);
    EXPECT_EQ(ombrel::DynamicVariablesReported(19), 3);
    EXPECT_EQ(ombrel::DynamicVariablesReported(24), 4);
}

// The device groups by type and revision variant.
TEST(ParametersDecisionsTest, DeviceGroups) {
    struct Case {
        const char* name;
        uint32_t type;
        uint8_t device, hardware;
        bool temperature, pressure, pressureList, tableB, relay, admin, keypad;
        int digits;
    };
    const Case cases[] = {
        {"0xE0CA", 0xE0CA, 1, 1, false, true, true, false, false, false, false, 0},
        {"0xE0CB", 0xE0CB, 1, 1, false, true, true, false, false, false, true, 4},
        {"0xE0CB variant 1", 0xE0CB, 2, 1, false, true, true, false, false, true, false, 4},
        {"0xE0E7 variant 2", 0xE0E7, 2, 1, false, true, true, false, false, false, true, 0},
        {"0xE0E7 variant 3", 0xE0E7, 3, 2, false, true, true, false, false, true, false, 4},
        {"0xE0E7 of no variant", 0xE0E7, 3, 1, false, false, false, false, false, false, false, 0},
        {"0xE0E8", 0xE0E8, 1, 1, false, true, true, false, false, false, true, 0},
        {"0xE330", 0xE330, 1, 1, false, true, true, false, true, true, false, 4},
        {"0xF962", 0xF962, 1, 1, false, true, false, false, false, false, false, 0},
        {"0xE30D", 0xE30D, 1, 1, true, false, false, false, true, false, false, 0},
        {"0xE30E", 0xE30E, 1, 1, true, false, false, true, false, true, false, 8},
        {"0xF95F", 0xF95F, 1, 1, true, false, false, true, false, true, false, 8},
        {"0xE199", 0xE199, 1, 1, true, false, false, false, false, false, false, 0},
        {"no group", 0x1F00, 1, 1, false, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ombrel::RevisionVariants v =
            ombrel::RevisionVariantsOf(c.type, {7, c.device, 1, c.hardware});
        EXPECT_EQ(ombrel::IsTemperatureDeviceType(c.type), c.temperature);
        EXPECT_EQ(ombrel::IsPressureDeviceType(c.type, v), c.pressure);
        EXPECT_EQ(ombrel::IsPressureListType(c.type, v), c.pressureList);
        EXPECT_EQ(ombrel::IsSensorTableBDeviceType(c.type), c.tableB);
        EXPECT_EQ(ombrel::IsRelayDeviceType(c.type), c.relay);
        EXPECT_EQ(ombrel::IsAdminPasswordDeviceType(c.type, v), c.admin);
        EXPECT_EQ(ombrel::IsKeypadPasswordDeviceType(c.type, v), c.keypad);
        EXPECT_EQ(ombrel::AdminPasswordDigits(c.type, v), c.digits);
    }
    // The command that reads the units of the variables.
    using VC = ombrel::VariablesCommand;
    EXPECT_EQ(ombrel::VariablesCommandFor(0xE0CA, 7), VC::DeviceVariables);
    EXPECT_EQ(ombrel::VariablesCommandFor(0xE0CA, 6), VC::DeviceVariables);
    EXPECT_EQ(ombrel::VariablesCommandFor(0xE0CA, 5), VC::DynamicVariables);
    EXPECT_EQ(ombrel::VariablesCommandFor(0xE330, 5), VC::DeviceVariables);
    EXPECT_EQ(ombrel::VariablesCommandFor(0xE330, 4), VC::None);
    EXPECT_EQ(ombrel::VariablesCommandFor(0xF962, 7), VC::None);
    EXPECT_EQ(ombrel::VariablesCommandFor(0xF962, 5), VC::None);
}

// ------------------------------------------------------------- layout

std::optional<bool> Visible(const ombrel::ModelPagesLayout& l, const char* name) {
    auto it = l.controls.find(name);
    return it == l.controls.end() ? std::nullopt : it->second.visible;
}
std::optional<bool> Enabled(const ombrel::ModelPagesLayout& l, const char* name) {
    auto it = l.controls.find(name);
    return it == l.controls.end() ? std::nullopt : it->second.enabled;
}
std::optional<ombrel::ValueList> ListOf(const ombrel::ModelPagesLayout& l, const char* combo) {
    for (const ombrel::ListFill& fill : l.lists)
        if (fill.combo == combo)
            return fill.list;
    return std::nullopt;
}

ombrel::ModelPagesLayout LayoutOf(uint32_t type, uint8_t deviceRevision = 1,
                                  uint8_t hardwareRevision = 1) {
    ombrel::ModelLayoutInputs in;
    in.type = type;
    in.revisions.hart = 7;
    in.revisions.device = deviceRevision;
    in.revisions.hardware = hardwareRevision;
    return ombrel::ComputeModelPagesLayout(in);
}

// The layout per class: B, V, the two-relay device, the one-relay device,
// the one-command-set device and a type of no class. Every selection gives
// each control the model decides its whole state.
TEST(ModelPagesLayoutTest, ClassesOfModels) {
    using VL = ombrel::ValueList;
    struct Case {
        const char* name;
        ombrel::ModelPagesLayout layout;
        bool b, v, twoRelays;
        std::optional<VL> errorLevels;
    };
    const Case cases[] = {
        {"B", LayoutOf(0xF95F), true, false, false, VL::AlarmSelectionsFirstThree},
        {"V (0xE0CB, revision 2)", LayoutOf(0xE0CB, 2), false, true, false, VL::AlarmSelections},
        {"V (0xE0E7, revision 3, hardware 2)", LayoutOf(0xE0E7, 3, 2), false, true, false,
         VL::AlarmSelections},
        {"0xE330", LayoutOf(0xE330), false, false, true, VL::AlarmSelections},
        {"0xE30D", LayoutOf(0xE30D), false, false, false, VL::CurrentErrorLevels},
        {"0xF962", LayoutOf(0xF962), false, false, false, VL::CurrentErrorLevels},
        {"0xE0CB, revision 1", LayoutOf(0xE0CB, 1), false, false, false, VL::CurrentErrorLevels},
        {"no class", LayoutOf(0x1F00), false, false, false, VL::CurrentErrorLevels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ombrel::ModelPagesLayout& l = c.layout;
        for (const char* group :
             {"TgrbxSensorDescription", "TgrbxParamIndication", "TgrbxParamProtection",
              "TgrbxSetPrimaryVariableZero", "TedaRc0Impedance", "TchbxManualAdjustment"})
            EXPECT_EQ(Visible(l, group), !c.b) << group;
        EXPECT_EQ(Visible(l, "TgrbxParamSqrtRelation"), !c.b && !c.twoRelays);
        EXPECT_EQ(Visible(l, "TgrbxProtectState"), c.b || c.v || c.twoRelays);
        EXPECT_EQ(Visible(l, "TcmbxManualAdjustment"), !c.v && !c.twoRelays);
        for (const char* group : {"TgrbxConsumptionLevel", "TcmbxProfile", "TbtnAddQVGraph"})
            EXPECT_EQ(Visible(l, group), c.twoRelays) << group;
        for (const char* group : {"TgrbxPeakDetector", "TgrbxPolarityCameras",
                                  "TgrbxDescriptionSensor", "TgrbxVisualSearch"})
            EXPECT_EQ(Visible(l, group), c.v) << group;
        EXPECT_EQ(Enabled(l, "TcmbxHoldType"), c.v || c.twoRelays);
        EXPECT_EQ(l.holdInputsEnabled, c.v || c.twoRelays);
        EXPECT_EQ(Enabled(l, "TedaMonitorQV_Val"), c.twoRelays);
        EXPECT_EQ(Enabled(l, "TedaSensorInfoSerialNumbr"), !c.b);
        EXPECT_EQ(ListOf(l, "TcmbxCurrentErrorLevel"), c.errorLevels);
        EXPECT_EQ(ListOf(l, "TcmbxProtectState").has_value(), c.b || c.v || c.twoRelays);
        EXPECT_EQ(ListOf(l, "TcmbxManualAdjustment").has_value(), c.b);
        EXPECT_EQ(ListOf(l, "TcmbxHoldType").has_value(), c.v || c.twoRelays);
        // The two-relay device keeps the transfer functions it had.
        EXPECT_EQ(ListOf(l, "TcmbxPV_transfer_func").has_value(), !c.twoRelays);
        EXPECT_EQ(ListOf(l, "TcmbxProfile").has_value(), c.twoRelays);
        EXPECT_EQ(ListOf(l, "TcmbxTypeSetpointRelay2").has_value(), c.twoRelays);
        EXPECT_EQ(ListOf(l, "TcmbxPolarityCameras").has_value(), c.v);
        const auto hint = l.controls.at("TcmbxHoldType").hint;
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(*hint, c.v || c.twoRelays ? ombrel::HoldHint() : "");
        EXPECT_EQ(*l.controls.at("TcmbxCurrentErrorLevel").hint, c.v ? ombrel::HoldHint() : "");
    }
    // The visual-search list starts at its first item; the one-relay device
    // lists its relay test modes; the one-command-set device greys its TV.
    const ombrel::ModelPagesLayout v = LayoutOf(0xE0CB, 2);
    EXPECT_EQ(std::count(v.lists.begin(), v.lists.end(),
                         ombrel::ListFill{"TcmbxTypeVisualSearch", VL::VisualSearchTypes, true}),
              1);
    EXPECT_EQ(ListOf(LayoutOf(0xE30D), "TcmbxRelayTestMode"), VL::RelayTestModesWithoutTest);
    EXPECT_FALSE(ListOf(LayoutOf(0xE0CA), "TcmbxRelayTestMode").has_value());
    const ombrel::ModelPagesLayout f962 = LayoutOf(0xF962);
    EXPECT_EQ(Enabled(f962, "TedaMonitorTV_Val"), false);
    EXPECT_EQ(f962.controls.at("TedaMonitorTV_Val").colour, ombrel::ControlColour::BtnFace);
    EXPECT_EQ(Visible(f962, "TbtnTVGraphColor"), false);
    EXPECT_EQ(Enabled(LayoutOf(0xE0CA), "TedaMonitorTV_Val"), true);

    // The hold hint: six lines, so the tooltip is as wide as its longest
    // line.
    const QStringList hintLines = QString::fromStdString(ombrel::HoldHint()).split('\n');
    ASSERT_EQ(hintLines.size(), 6);
    EXPECT_EQ(hintLines[0], "Если значение параметра \"Уровень тока ошибки\" равно \"Удержание\",");
    EXPECT_EQ(hintLines[1], "то токовый выход удерживает последнее безошибочное значение тока");
    EXPECT_EQ(hintLines[5], "Высокий или Двойной ток ошибки.");
    for (const QString& line : hintLines)
        EXPECT_FALSE(line.contains('\r') || line.contains('\t')) << line.toStdString();
    const ombrel::ModelPagesLayout none = ombrel::NoDevicePagesLayout();
    EXPECT_EQ(none.controls.size(), 1u);
    EXPECT_EQ(Visible(none, "TgrbxConsumptionLevel"), false);
}

// ---------------------------------------------------------- end to end

// What each model is sent by one read, and the page unlocked afterwards.
TEST(ParametersReadTest, CommandsByModel) {
    struct Case {
        const char* model;
        std::vector<std::string> commands;
        uint8_t status = 0;
    };
    const Case cases[] = {
        {"E0CA", {"15", "14", "9"}},
        {"E0CA-hart5", {"15", "14", "3"}},
        {"F962", {"15", "14"}},
        // The two-relay device's unit handler reads the assignments in the
        // page's lock and after the read.
        {"E330", {"50", "15", "50", "14", "9", "50"}},
        {"E330-flow", {"50", "15", "50", "168", "170", "14", "9", "50"}},
        {"E330-level", {"50", "15", "50", "168", "14", "9", "50"}},
        {"E0CB-v1", {"15", "14", "9", "176", "178", "180"}},
        {"E0E7-v3", {"15", "14", "9", "176", "178", "180"}},
        {"E19A", {"15", "14", "9", "125/4", "125/5", "138"}},
        {"F95F", {"15", "14", "9", "1025", "125", "160"}},
        {"other", {"15", "14", "9"}},
        {"E0CA", {"15", "14", "9", "48"}, 0x10}, // more status available
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ModelLine m({{c.model, 1}});
        m.line.sim().WithDevice(m.devices[0], [&](hartsim::Device& d) { d.status = c.status; });
        m.Read();
        EXPECT_EQ(Sent(m.line.sim()), c.commands);
        EXPECT_EQ(m.line.boxes().Count(), 0u);
        EXPECT_EQ(m.line.state().ExchangeBusy(), 0);
        EXPECT_TRUE(m.line.state().ParametersReadDone());
        EXPECT_TRUE(m.page().TsbDeviceParametersReadParametres->isEnabled());
        EXPECT_TRUE(m.page().TedaPV_lower->isEnabled());
        EXPECT_EQ(ControlColor(m.page().TedaPV_lower), clWindow);
        EXPECT_EQ(m.form().TMainFormStatusBar->panelText(3), "");
    }
}

// A failed command, a port that does not open, and the tab shown with the
// automatic read off.
TEST(ParametersReadTest, FailuresAndTheAutomaticRead) {
    ModelLine m({{"E0CB-v1", 2}});
    // Command 15 refused: the variant's three reads still follow, each on
    // its own.
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        d.handlers[15] = [](hartsim::Device&, const hartsim::Request&) {
            return hartsim::Reply::Error(2);
        };
    });
    m.Read();
    EXPECT_EQ(Sent(m.line.sim()), (std::vector<std::string>{"15", "176", "178", "180"}));
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().caption, "Внимание! Ошибка в команде 15.");
    EXPECT_TRUE(m.page().TedaPV_lower->text().isEmpty());
    EXPECT_EQ(m.page().TcmbxPolarityCameras->currentText(), "Инверсная");
    EXPECT_TRUE(m.page().TsbDeviceParametersReadParametres->isEnabled());

    // The port does not open: its error, nothing sent, the page unlocked.
    m.line.boxes().Clear();
    m.line.SelectPort(QString::fromStdString(m.line.dataFolder() + "no-port"));
    m.Read();
    EXPECT_TRUE(m.line.sim().Requests().empty());
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().caption, "Ошибка в HART библиотеке.");
    EXPECT_TRUE(m.page().TsbDeviceParametersReadParametres->isEnabled());
    EXPECT_TRUE(m.page().TedaPV_upper->isEnabled());
    EXPECT_EQ(m.line.state().ExchangeBusy(), 0);
    EXPECT_TRUE(m.line.state().ParametersReadDone());

    // Showing the tab reads only with the automatic read on.
    m.line.SelectPort(QString::fromStdString(m.line.port()));
    for (bool autoRead : {false, true}) {
        m.line.sim().Log().Clear();
        m.line.state().SetAutoReadDeviceParametres(autoRead);
        m.page().TtbshtDeviceParametersShow();
        EXPECT_EQ(m.line.sim().Requests().empty(), !autoRead) << autoRead;
    }
}

// An exchange begun while the read locks the page (messages run there)
// stops the read before its connect: the guard's warning, nothing sent, the
// page empty and unlocked, the other exchange's busy flag left standing; a
// write then finds nothing read.
TEST(ParametersReadTest, ExchangeBegunDuringTheLockStopsTheRead) {
    ModelLine m({{"E0CA", 1}});
    TParametersPage& page = m.page();
    m.Read();
    ASSERT_FALSE(page.TedaPV_upper->text().isEmpty());
    m.line.boxes().Clear();
    QTimer::singleShot(0, [&m] { m.line.state().SetExchangeBusy(true); });
    m.Read();
    EXPECT_TRUE(m.line.sim().Requests().empty());
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text,
              "Идет обмен с прибором. Дождитесь окончания или завершите обмен.");
    EXPECT_TRUE(page.TedaPV_upper->text().isEmpty());
    EXPECT_TRUE(page.TsbDeviceParametersReadParametres->isEnabled());
    EXPECT_TRUE(page.TedaPV_upper->isEnabled());
    EXPECT_TRUE(m.line.state().ParametersReadDone());
    EXPECT_EQ(m.line.state().ExchangeBusy(), 1);

    m.line.state().SetExchangeBusy(false);
    m.line.boxes().Clear();
    page.TedaPV_upper->setText("100");
    page.TsbDeviceParametersWriteParametres->click();
    EXPECT_TRUE(m.line.sim().Requests().empty());
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text,
              "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
              "Прочитайте параметры и повторите запись.");
}

// The units of a HART 5 device by command 3: a PV-only answer leaves SV to
// QV disabled and grey, all four variables open them; the SV and TV entries
// of the unlock mask stay as the last command-3 read left them, for every
// device read after it.
TEST(ParametersReadTest, UnitsByCommand3AndTheUnlockMask) {
    ModelLine m({{"E0CA-hart5-pv", 1}, {"E0CA-hart5", 2}, {"E0CA", 3}});
    TParametersPage& page = m.page();
    struct Step {
        uint8_t slot;
        bool svOpen;
        bool qvOpen;
    };
    const Step steps[] = {{2, true, true}, {3, true, false}, {1, false, false}, {3, false, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.slot));
        ASSERT_TRUE(m.line.Select(s.slot));
        m.Read();
        EXPECT_EQ(m.line.state().ParametersUnlockMask()[6], s.svOpen);
        EXPECT_EQ(m.line.state().ParametersUnlockMask()[7], s.svOpen);
        EXPECT_EQ(page.TcmbxVarSlot1->isEnabled(), s.svOpen);
        EXPECT_EQ(page.TcmbxVarSlot2->isEnabled(), s.svOpen);
        EXPECT_EQ(page.TcmbxVarSlot3->isEnabled(), s.qvOpen);
        EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "кПа");
        EXPECT_EQ(m.line.state().LastPvUnitCode(), 12);
        if (s.slot == 2) {
            EXPECT_EQ(ControlColor(page.TcmbxVarSlot3), clWindow);
            EXPECT_EQ(page.TcmbxVarSlot3->currentText(), "МПа");
            EXPECT_EQ(m.line.state().LastQvUnitCode(), 237);
        }
        if (s.slot == 1) {
            EXPECT_EQ(ControlColor(page.TcmbxVarSlot1), clBtnFace);
            EXPECT_EQ(page.TcmbxVarSlot1->currentIndex(), -1);
        }
    }
}

// The values of a pressure and a temperature transmitter on the page.
QStringList ItemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

TEST(ParametersReadTest, PagesShowTheDeviceValues) {
    ModelLine m({{"E0CA", 1}, {"E199", 2}, {"F95F", 3}, {"E330-flow", 4}, {"F962", 5}});
    TParametersPage& page = m.page();

    m.Read();
    EXPECT_EQ(page.TedaPV_lower->text(), "0.0000");
    EXPECT_EQ(page.TedaPV_upper->text(), "250");
    EXPECT_EQ(page.TedaPV_damping_value->text(), "0.50");
    EXPECT_EQ(page.TcmbxPV_transfer_func->currentText(), "Линейная");
    EXPECT_EQ(page.TedaWriteProtection->text(), "Отключена");
    EXPECT_EQ(page.TedaSensorInfoSerialNumbr->text(), "123456");
    EXPECT_EQ(page.TedaSensorInfoLowerLimit->text(), "-100");
    EXPECT_EQ(page.TedaSensorInfoUpperLimit->text(), "400");
    EXPECT_EQ(page.TedaSensorInfoMinSpan->text(), "10");
    EXPECT_EQ(page.TlblSensorInfoMinSpanUnit->text(), "кПа");
    EXPECT_EQ(page.TlblSensorInfoMinSpanUnit->toolTip(), "кПа");
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "кПа");
    EXPECT_EQ(page.TcmbxVarSlot1->currentText(), "°C");
    EXPECT_TRUE(page.TgrbxDeviceSensorParametres->isHidden());
    EXPECT_TRUE(page.TedaSensorInfoLowerLimit->isReadOnly());
    EXPECT_FALSE(page.TgrbxSetPrimaryVariableZero->isHidden());

    ASSERT_TRUE(m.line.Select(2));
    m.Read();
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    EXPECT_EQ(page.TedaPV_lower->text(), "-50");
    EXPECT_EQ(page.TedaPV_upper->text(), "150");
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "°C");
    EXPECT_EQ(page.TcmbxVarSlot1->currentText(), "°C");
    EXPECT_EQ(page.TcmbxVarSlot2->currentIndex(), -1); // reported absent
    EXPECT_EQ(page.TcmbxSchemeConnectType->currentText(), "2-х проводная");
    EXPECT_EQ(page.TcmbxSensorType->currentText(), "R, 2-х проводка");
    EXPECT_EQ(page.TcmbxHCXType->currentText(), "платина, a=0,00385");
    EXPECT_EQ(page.TedaR0Impedance->text(), "100");
    EXPECT_EQ(page.TedaRc0Impedance->text(), "100");
    EXPECT_EQ(page.TedaWireImpedance->text(), "0.5000");
    EXPECT_EQ(m.line.state().CurrentSensorCode(), 0);
    EXPECT_EQ(page.TcmbxDeviceType->currentText(), "Pt100");
    // The read's own sensor update keeps the device's values and clears the
    // flag.
    EXPECT_EQ(m.line.state().SensorEditsFilled(), 0);
    EXPECT_FALSE(page.TgrbxDeviceSensorParametres->isHidden());
    EXPECT_TRUE(page.TgrbxSetPrimaryVariableZero->isHidden());
    EXPECT_TRUE(page.TcmbxDeviceType->isEnabled());

    // The second sensor table: sensor and wiring by command 1025, the line
    // by command 160; the coefficient write holds every value 125 read.
    ASSERT_TRUE(m.line.Select(3));
    m.Read();
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    EXPECT_EQ(page.TcmbxSchemeConnectType->currentText(), "3-х проводная");
    EXPECT_EQ(page.TcmbxSchemeConnectType->count(), 2);
    EXPECT_EQ(page.TedaWireImpedance->text(), "1.5");
    EXPECT_EQ(page.TcmbxDeviceType->currentText(), "Pt100"); // code 12 of the second table
    EXPECT_FALSE(page.TcmbxVarSlot0->isEnabled());
    const S_CalibrCoeffWrite_LUMQ& write = m.line.state().Device(3).FWriteCalibrCoeffLUMQ;
    float fourth = 0;
    std::memcpy(&fourth, &write.coefficients[3], 4);
    EXPECT_EQ(fourth, 0.5f);
    EXPECT_EQ(write.sensorType, 5);
    const float upperLimit = write.upperLimit;
    EXPECT_EQ(upperLimit, 850.0f);

    // The two-relay device in its flow profile.
    ASSERT_TRUE(m.line.Select(4));
    m.Read();
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    EXPECT_EQ(page.TcmbxProfile->currentText(), "Расход");
    EXPECT_EQ(page.TeditMinPlo->text(), "0");
    EXPECT_FALSE(page.TeditMinPlo->isEnabled());
    EXPECT_EQ(page.TeditMaxPhi->text(), "160.000");
    EXPECT_EQ(page.TeditMaxFLoH->text(), "1250.000");
    EXPECT_EQ(page.TSpinCutoff->value(), 12);
    EXPECT_EQ(page.TEditHysteresisConsumption->text(), "0.5");
    EXPECT_FALSE(page.TgrbxConsumptionLevel->isHidden());
    EXPECT_FALSE(page.TgrbxParametersConsumption->isHidden());
    EXPECT_TRUE(page.TgrbxParametersLevel->isHidden());
    EXPECT_TRUE(page.TgrbxSetPrimaryVariableZero->isHidden());
    EXPECT_FALSE(page.TcmbxPV_transfer_func->isEnabled());
    // Its SV and TV are the two temperatures (device variables 3 and 4).
    EXPECT_EQ(page.TcmbxVarSlot1->currentText(), "°C");
    EXPECT_EQ(page.TcmbxVarSlot2->currentText(), "°C");
    const QStringList twoRelaySvList = ItemTexts(page.TcmbxVarSlot1);

    // The one-command-set device: the PV unit is the limits' unit, the SV
    // unit that of code 32; its transfer function cannot be changed. Its
    // section renews only the PV list: the SV list is still the two-relay
    // device's list of temperature units, where "°C" is found.
    ASSERT_TRUE(m.line.Select(5));
    m.Read();
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "кПа");
    EXPECT_EQ(ItemTexts(page.TcmbxVarSlot1), twoRelaySvList);
    EXPECT_EQ(page.TcmbxVarSlot1->currentText(), "°C");
    EXPECT_EQ(page.TedaPV_upper->text(), "250");
    EXPECT_FALSE(page.TcmbxPV_transfer_func->isEnabled());
    EXPECT_EQ(ControlColor(page.TcmbxPV_transfer_func), clWindow);
}

// Sensor data that derive no code (input 11 without the extended set) show
// no sensor, not the one of the transmitter read before; the code itself
// stays as that read left it.
TEST(ParametersReadTest, SensorDataOfNoCodeShowNoSensor) {
    ModelLine m({{"E199", 1}, {"E199", 2}});
    m.line.sim().WithDevice(m.devices[1], [](hartsim::Device& d) {
        d.maker122.coefficientBlocks[4] = {11};
        d.maker138.sensorCharacteristic = 12;
    });
    TParametersPage& page = m.page();
    m.Read();
    EXPECT_EQ(page.TcmbxDeviceType->currentText(), "Pt100");
    ASSERT_TRUE(m.line.Select(2));
    m.Read();
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    EXPECT_EQ(page.TcmbxDeviceType->currentIndex(), -1);
    EXPECT_EQ(m.line.state().CurrentSensorCode(), 0);
    EXPECT_TRUE(page.TcmbxDeviceType->isEnabled());
}

// The protection shows in its read-only edit under a caption; the check box
// of its code is out of sight, and a click on it only sets it back to the
// device's code.
TEST(ParametersReadTest, WriteProtectionShownByItsEdit) {
    ModelLine m({{"E0CA", 1}});
    m.line.sim().WithDevice(m.devices[0],
                            [](hartsim::Device& d) { d.common.writeProtected = true; });
    TParametersPage& page = m.page();
    m.Read();
    EXPECT_EQ(page.TedaWriteProtection->text(), "Включена");
    EXPECT_TRUE(page.TedaWriteProtection->isVisibleTo(&page));
    auto* rows = qobject_cast<QFormLayout*>(page.TedaWriteProtection->parentWidget()->layout());
    ASSERT_NE(rows, nullptr);
    auto* caption = qobject_cast<QLabel*>(rows->labelForField(page.TedaWriteProtection));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Защита от записи:");
    EXPECT_FALSE(page.TchbxWriteProtection->isVisibleTo(&page));
    page.TchbxWriteProtection->setChecked(false);
    page.TchbxWriteProtectionClick();
    EXPECT_TRUE(page.TchbxWriteProtection->isChecked());
}

// A variant-1 device shows its peak detector, polarity and sensor
// description; the next model's read leaves none of them behind, and the
// next model's layout hides their groups and takes back what the variant
// opened. Selecting the same device again keeps its lists as they were.
TEST(ParametersReadTest, VariantThenAnotherModel) {
    ModelLine m({{"E0CB-v1", 1}, {"E0CA", 2}});
    TParametersPage& page = m.page();
    auto* errorLevels = m.form().findChild<QComboBox*>("TcmbxCurrentErrorLevel");
    ASSERT_NE(errorLevels, nullptr);

    for (int selection = 0; selection < 2; ++selection) {
        ASSERT_TRUE(m.line.Select(1));
        EXPECT_EQ(ItemTexts(errorLevels),
                  (QStringList{"высокий", "низкий", "выключен", "двойной", "удержание"}));
        EXPECT_EQ(ItemTexts(page.TcmbxPolarityCameras),
                  (QStringList{"Прямая", "Инверсная", "Недоступна"}));
        EXPECT_EQ(page.TcmbxCodeSensorCodes->count(), 6);
        EXPECT_EQ(m.form().TcmbxTypeVisualSearch->currentIndex(), 0);
        EXPECT_EQ(m.line.state().HoldInputsEnabled(), 1);
    }
    m.Read();
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    for (QWidget* group : {static_cast<QWidget*>(page.TgrbxPeakDetector),
                           static_cast<QWidget*>(page.TgrbxPolarityCameras),
                           static_cast<QWidget*>(page.TgrbxDescriptionSensor),
                           static_cast<QWidget*>(m.form().TgrbxVisualSearch)})
        EXPECT_FALSE(group->isHidden()) << group->objectName().toStdString();
    EXPECT_EQ(page.TedaPressureSensorDown->text(), "-1.500");
    EXPECT_EQ(page.TedaPressureSensorUp->text(), "412.250");
    EXPECT_EQ(page.TedaTempDeviceUp->text(), "48.5");
    EXPECT_EQ(page.TcmbxPolarityCameras->currentText(), "Инверсная");
    EXPECT_TRUE(page.TcmbxPolarityCameras->isEnabled());
    EXPECT_EQ(m.line.state().Device(1).FSensorPolarity, 1u);
    EXPECT_EQ(page.TcmbxCodeSensor->currentText(), "Емкостной");
    EXPECT_EQ(page.TcmbxCodeSensorCodes->currentText(), "ДД");
    EXPECT_EQ(page.MemoMaterialsAssemblySensor->toPlainText().trimmed(), "316L/Hastelloy C");
    EXPECT_EQ(page.TedaSensorMinTemp->text(), "-40.000");
    EXPECT_EQ(page.TedaSensorClass->text().trimmed(), "0.1");
    EXPECT_FALSE(page.TcmbxCodeSensor->isEnabled());

    ASSERT_TRUE(m.line.Select(2));
    m.Read();
    for (QWidget* group : {static_cast<QWidget*>(page.TgrbxPeakDetector),
                           static_cast<QWidget*>(page.TgrbxPolarityCameras),
                           static_cast<QWidget*>(page.TgrbxDescriptionSensor),
                           static_cast<QWidget*>(m.form().TgrbxVisualSearch)})
        EXPECT_TRUE(group->isHidden()) << group->objectName().toStdString();
    for (QLineEdit* edit : {page.TedaPressureSensorDown, page.TedaTempDeviceUp,
                            page.TedaSensorMinTemp, page.TedaSensorClass})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_TRUE(page.MemoMaterialsAssemblySensor->toPlainText().isEmpty());
    EXPECT_EQ(page.TcmbxPolarityCameras->currentIndex(), -1);
    EXPECT_EQ(ItemTexts(errorLevels), (QStringList{"низкий", "высокий", "выключен", "двойной"}));
    EXPECT_EQ(m.line.state().HoldInputsEnabled(), 0);
    EXPECT_FALSE(m.form().findChild<QWidget*>("TcmbxHoldType")->isEnabled());
    EXPECT_EQ(page.TcmbxPV_transfer_func->count(), 2);
}

} // namespace
