// Each page's path as a user walks it: the real main window, the real
// libHART.so from the data folder and the simulated devices (and the
// simulated modem) on one pseudo-terminal. The test selects the device,
// shows the tab, reads, changes a value, writes, reads back and checks what
// the simulated device stored; it runs the trims and calibrations to their
// end, and monitors with the archive on while the modem measures.
#include "FileSettings.h"
#include "FormHartModem.h"
#include "LoopCurrentPlan.h"
#include "MonitorPage.h"
#include "OutputPageData.h"
#include "ProgramLine.h"
#include "StandardDialogs.h"
#include "TempDir.h"
#include "UserActions.h"
#include "VclControls.h"

#include "modemsim/ModemSimulator.h"
#include "platform/Cp1251.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using namespace testsupport;

namespace {

float FloatOf(const std::vector<uint8_t>& bytes, std::size_t at = 0) {
    float value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A step of a path: the press of a button, or the text typed into an edit.
struct Step {
    const char* control;
    const char* text = nullptr;
};

// The line of the paths: every device the pages need, in service mode with
// editing, identified and listed.
struct PathLine {
    ProgramLine line;
    std::map<uint8_t, std::size_t> devices;

    struct At {
        const char* model;
        uint8_t poll;
    };
    PathLine(std::initializer_list<At> models,
             const std::function<void(uint8_t, hartsim::Device&)>& setUp = {}) {
        for (const At& at : models) {
            devices[at.poll] = line.AddModel(at.model, at.poll);
            if (setUp)
                line.sim().WithDevice(devices[at.poll],
                                      [&](hartsim::Device& d) { setUp(at.poll, d); });
        }
        Begin();
    }
    // The demo line's devices (hartsim --demo) with the settings as the
    // program installs them.
    PathLine() {
        std::vector<hartsim::DeviceSpec> demo;
        std::string error;
        EXPECT_TRUE(hartsim::DemoDeviceSpecs(std::nullopt, demo, error)) << error;
        for (const hartsim::DeviceSpec& spec : demo)
            devices[spec.profile.pollingAddress] = line.Add(spec);
        std::filesystem::remove(line.dataFolder() + "Ombrel.ini");
        const std::string install =
            "bash '" OMBREL_SCRIPTS_DIR "/install-ombrel-ini.sh' '" + line.dataFolder() + "'";
        EXPECT_EQ(std::system(install.c_str()), 0);
        Begin();
    }
    // The program started, shown, every device identified and listed.
    void Begin() {
        line.Start({"/tun", "/editing"});
        form().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form()));
        for (const auto& [poll, device] : devices)
            EXPECT_TRUE(line.Identify(poll)) << int(poll);
    }
    TTMainForm& form() { return line.form(); }
    template <typename F>
    auto Dev(uint8_t poll, F f) {
        return line.sim().WithDevice(devices.at(poll), f);
    }
    template <typename W = QWidget>
    W* Named(const char* name) {
        W* widget = form().findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The device's line chosen on the connection tab, then the page's tab.
    void Open(uint8_t poll, const char* sheet) {
        ClickTab(form().TPageControlWork, form().TtbshtDeviceConnection);
        ASSERT_TRUE(line.Select(poll));
        QWidget* page = Named(sheet);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(form().TPageControlWork->isTabVisible(form().TPageControlWork->indexOf(page)));
        ClickTab(form().TPageControlWork, page);
        ASSERT_EQ(form().TPageControlWork->currentWidget(), page);
        line.boxes().Clear();
    }
    void Press(const char* button) {
        if (auto* b = Named<QPushButton>(button))
            Click(b);
    }
    void Type(const char* edit, const QString& text) {
        if (auto* e = Named<QLineEdit>(edit))
            Retype(e, text);
    }
    void Take(const Step& step) {
        if (step.text)
            Type(step.control, step.text);
        else
            Press(step.control);
    }
    QStringList Texts() {
        QStringList out;
        for (const MessageBoxRequest& box : line.boxes().Shown())
            out << box.text;
        return out;
    }
};

// Read, change, write, read back, and the device's store, page by page.
TEST(PagePath, ReadChangeWriteReadBack) {
    struct Case {
        const char* model;
        uint8_t poll;
        const char* sheet;
        const char* read;
        const char* write;
        const char* edit;
        const char* typed;
        const char* readBack;
        std::function<float(hartsim::Device&)> stored;
        float want;
    };
    const Case cases[] = {
        {"E0CA", 1, "TtbshtDeviceParameters", "TsbDeviceParametersReadParametres",
         "TsbDeviceParametersWriteParametres", "TedaPV_damping_value", "2.5", "2.50",
         [](hartsim::Device& d) { return d.common.damping; }, 2.5f},
        {"E0CA", 1, "TtbshtDeviceParametersSpecific", "TsbDeviceParametersReadParametresSpecific",
         "TsbDeviceParametersWriteParametresSpecific", "TedaCurrentErrorLow", "3.7", "3.700",
         [](hartsim::Device& d) { return d.maker122.lowAlarmCurrent; }, 3.7f},
        {"E30D", 3, "TtbshtRelay", "TsbRelayParametersRead", "TsbRelayParametersWrite",
         "TedaRelayActivationDelay", "2.5", "2.5",
         [](hartsim::Device& d) { return d.maker138.relayDelay; }, 2.5f},
        {"E330-voltage", 5, "TtbshtUnifiedSignal", "TsbUnifiedSignalReadParametres",
         "TsbUnifiedSignalWriteParametres", "TedaErrorLow", "0.35", "0.350",
         [](hartsim::Device& d) { return d.maker122.lowAlarmCurrent; }, 0.35f},
        {"E0CB-v1", 7, "TtbshtVerill", "TsbReadDeviceParametersVerill",
         "TsbWriteDeviceParametersVerill", "TedaVerillM0", "0.7", "0.7",
         [](hartsim::Device& d) { return FloatOf(d.maker122.pressurePages.at(1)); }, 0.7f},
    };
    PathLine p({{"E0CA", 1}, {"E30D", 3}, {"E330-voltage", 5}, {"E0CB-v1", 7}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        p.Open(c.poll, c.sheet);
        p.Press(c.read);
        EXPECT_EQ(p.line.boxes().Count(), 0u) << BoxTexts(p.line.boxes());
        p.Type(c.edit, c.typed);
        p.Press(c.write);
        EXPECT_EQ(p.line.boxes().Count(), 0u) << BoxTexts(p.line.boxes());
        EXPECT_FLOAT_EQ(p.Dev(c.poll, c.stored), c.want);
        p.Named<QLineEdit>(c.edit)->clear();
        p.Press(c.read);
        EXPECT_EQ(p.Named<QLineEdit>(c.edit)->text(), c.readBack);
        EXPECT_EQ(p.line.state().ExchangeBusy(), 0);
    }
}

// Whether a control shows a value: an edit's text, a tick.
bool ShowsValue(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return !edit->text().isEmpty();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return !combo->currentText().isEmpty();
    if (auto* lamp = qobject_cast<TShape*>(control))
        return lamp->brushColor() != clBtnFace;
    ADD_FAILURE() << "no value control: " << control->objectName().toStdString();
    return false;
}

// Two devices in a row (of one type, or of the second model given): what a
// page showed of the first is gone when the second is selected, before any
// read of it.
TEST(PagePath, AnotherDeviceEmptiesWhatThePageShowed) {
    struct Case {
        const char* model;
        const char* sheet;
        const char* read;
        const char* control;
        std::function<void(hartsim::Device&)> setUp = {};
        const char* second = nullptr;
        // Pressed on the page after the selection, before any read: sends
        // no command `unsent`.
        const char* write = nullptr;
        int unsent = 0;
    };
    const Case cases[] = {
        {"E0CA", "TtbshtDeviceInformantion", "TsbDeviceInformationRead", "TedaDevTag"},
        {"E0CA", "TtbshtDeviceParameters", "TsbDeviceParametersReadParametres",
         "TedaPV_damping_value"},
        {"E0CA", "TtbshtDeviceParametersSpecific", "TsbDeviceParametersReadParametresSpecific",
         "TedaCurrentErrorLow"},
        {"E330", "TtbshtDeviceParametersSpecific", "TsbDeviceParametersReadParametresSpecific",
         "TedaHoldDuration", [](hartsim::Device& d) { d.maker138.holdTime = 7.0f; }},
        {"E19A", "TtbshtDeviceParametersSpecific", "TsbDeviceParametersReadParametresSpecific",
         "TchbxManualAdjustment", [](hartsim::Device& d) { d.maker138.manualAdjustment = 1; }},
        // A one-relay device has no hold-type list of its own to refill.
        {"E330",
         "TtbshtDeviceParametersSpecific",
         "TsbDeviceParametersReadParametresSpecific",
         "TcmbxHoldType",
         {},
         "E30D"},
        {"E30D", "TtbshtRelay", "TsbRelayParametersRead", "TedaRelayActivationDelay"},
        // The 0xF962's own groups; a reed-switch list left empty changes no
        // lock.
        {"F962", "TtbshtDeviceParametersSpecific", "TsbDeviceParametersReadParametresSpecific",
         "TcmbxBlockingReedSwitchORN47KR",
         [](hartsim::Device& d) { d.maker138.reedSwitchLock = 1; }, nullptr,
         "TsbDeviceParametersWriteParametresSpecific", 193},
        {"F962", "TtbshtDeviceParametersSpecific", "TsbDeviceParametersReadParametresSpecific",
         "TShpPressureLowerLimitADC",
         [](hartsim::Device& d) {
             d.maker138.detailedStatus = {0, 1};
         },
         "E330"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        PathLine p({{c.model, 1}, {c.second ? c.second : c.model, 2}},
                   [&](uint8_t, hartsim::Device& d) {
                       if (c.setUp)
                           c.setUp(d);
                   });
        p.Open(1, c.sheet);
        p.Press(c.read);
        QWidget* control = p.Named(c.control);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(ShowsValue(control));
        ClickTab(p.form().TPageControlWork, p.form().TtbshtDeviceConnection);
        ASSERT_TRUE(p.line.Select(2));
        EXPECT_FALSE(ShowsValue(control));
        if (c.write) {
            p.line.state().SetAutoReadDeviceParametres(false);
            ClickTab(p.form().TPageControlWork, p.Named(c.sheet));
            p.line.sim().Log().Clear();
            p.line.boxes().Clear();
            p.Press(c.write);
            EXPECT_TRUE(RequestsOf(p.line.sim(), c.unsent).empty());
            EXPECT_EQ(p.line.boxes().Count(), 1u) << BoxTexts(p.line.boxes());
        }
    }
}

// The first edit of a page that its read filled and the user may change.
QLineEdit* FilledEdit(QWidget* sheet) {
    for (QLineEdit* edit : sheet->findChildren<QLineEdit*>())
        if (!edit->objectName().isEmpty() && edit->isVisible() && edit->isEnabled() &&
            !edit->isReadOnly() && !edit->text().isEmpty())
            return edit;
    return nullptr;
}

// A click on the selected device's own line is a new selection for the
// pages: its layout refills lists and opens groups that the read had set, so
// without automatic reading a write sends nothing until the page is read
// again, untouched or with a value typed (and a list picked) after the click.
// With automatic reading the tab's show reads again, and the write then goes
// out. The information, Parameters, Specific, relay and voltage-output pages
// of the demo's devices.
TEST(PagePath, AClickOnItsOwnLineNeedsAReadBeforeAWrite) {
    struct Case {
        uint8_t poll;
        const char* sheet;
        const char* read;
        const char* write;
        const char* pick = nullptr; // a list given another item after the click
    };
    const char* const parameters[] = {"TtbshtDeviceParameters", "TsbDeviceParametersReadParametres",
                                      "TsbDeviceParametersWriteParametres"};
    const char* const specific[] = {"TtbshtDeviceParametersSpecific",
                                    "TsbDeviceParametersReadParametresSpecific",
                                    "TsbDeviceParametersWriteParametresSpecific"};
    std::vector<Case> cases = {
        {1, "TtbshtDeviceInformantion", "TsbDeviceInformationRead", "TsbDeviceInformationWrite"},
        {3, "TtbshtRelay", "TsbRelayParametersRead", "TsbRelayParametersWrite"},
        {4, "TtbshtRelay", "TsbRelayParametersRead", "TsbRelayParametersWrite",
         "TcmbxTypeSetpointRelay1"},
        {5, "TtbshtUnifiedSignal", "TsbUnifiedSignalReadParametres",
         "TsbUnifiedSignalWriteParametres", "TcmbxOutType"},
    };
    // The Parameters groups (pressure, both temperature sensor tables, the
    // two-relay device, variant 1 and 3, the 0xF962) and the Specific models.
    const std::map<uint8_t, const char*> parameterPicks = {{2, "TcmbxVarSlot0"},
                                                           {4, "TcmbxProfile"}};
    const std::map<uint8_t, const char*> specificPicks = {{6, "TcmbxCurrentErrorLevel"},
                                                          {7, "TcmbxCurrentErrorLevel"},
                                                          {9, "TcmbxBlockingReedSwitchORN47KR"}};
    for (uint8_t poll = 1; poll <= 9; ++poll) {
        const auto pick = [poll](const std::map<uint8_t, const char*>& picks) {
            const auto found = picks.find(poll);
            return found == picks.end() ? nullptr : found->second;
        };
        cases.push_back({poll, parameters[0], parameters[1], parameters[2], pick(parameterPicks)});
        cases.push_back({poll, specific[0], specific[1], specific[2], pick(specificPicks)});
    }

    PathLine p;
    p.line.state().SetAutoReadDeviceParametres(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet << " of " << int(c.poll));
        p.Open(c.poll, c.sheet);
        p.Press(c.read);
        ASSERT_EQ(p.line.boxes().Count(), 0u) << BoxTexts(p.line.boxes());
        QWidget* sheet = p.Named(c.sheet);
        ClickTab(p.form().TPageControlWork, p.form().TtbshtDeviceConnection);
        ASSERT_TRUE(p.line.Select(c.poll));
        ClickTab(p.form().TPageControlWork, sheet);
        // The 0xF962's Specific page has a list alone.
        QLineEdit* edit = FilledEdit(sheet);
        ASSERT_TRUE(edit || c.pick);
        for (bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "typed" : "untouched");
            if (typed) {
                if (edit)
                    Retype(edit, edit->text() == "1" ? "2" : "1");
                if (c.pick) {
                    auto* combo = p.Named<QComboBox>(c.pick);
                    ASSERT_GT(combo->count(), 1);
                    const int other = combo->currentIndex() == 0 ? 1 : 0;
                    combo->setCurrentIndex(other);
                    emit combo->activated(other);
                }
            }
            // A new profile reads its units: the write sends nothing.
            p.line.sim().Log().Clear();
            p.line.boxes().Clear();
            p.Press(c.write);
            EXPECT_EQ(p.line.Commands(), std::vector<int>{});
            EXPECT_EQ(p.Texts(), QStringList{"Параметры прибора не прочитаны. Запись в прибор не "
                                             "проводилась.\nПрочитайте параметры и повторите "
                                             "запись."});
        }
    }

    // With automatic reading the show of the tab reads again.
    p.line.state().SetAutoReadDeviceParametres(true);
    p.Open(1, parameters[0]);
    ClickTab(p.form().TPageControlWork, p.form().TtbshtDeviceConnection);
    ASSERT_TRUE(p.line.Select(1));
    p.line.sim().Log().Clear();
    ClickTab(p.form().TPageControlWork, p.Named(parameters[0]));
    EXPECT_FALSE(RequestsOf(p.line.sim(), 15).empty());
    p.Type("TedaPV_damping_value", "2.5");
    p.line.boxes().Clear();
    p.Press(parameters[2]);
    EXPECT_EQ(p.line.boxes().Count(), 0u) << BoxTexts(p.line.boxes());
    EXPECT_FLOAT_EQ(p.Dev(1, [](hartsim::Device& d) { return d.common.damping; }), 2.5f);
}

// The zero trim, the two-point sensor trim, the loop-current calibration and
// the voltage trim, each to its end on a device at address 0 (a device at
// another address is in multidrop mode: its loop current is not fixed).
TEST(PagePath, TrimsAndCalibrationsToTheirEnd) {
    struct Procedure {
        const char* name;
        const char* model;
        std::function<void(hartsim::Device&)> setUp;
        const char* sheet;
        std::vector<Step> steps;
        QString done;
        std::function<void(hartsim::Device&)> check;
    };
    const auto loop = ombrel::loopcurrent::CalibratedCoefficients(
        ombrel::loopcurrent::CurrentRange::Range4_20, 1.0f, 0.0f, 4.02f, 19.9f);
    ASSERT_TRUE(loop);
    const Procedure procedures[] = {
        {"zero trim",
         "E0CB",
         [](hartsim::Device& d) { d.common.processValue = 0.8f; },
         "TtbshtDeviceParameters",
         {{"TsbSetPrimaryVariableZero"}},
         "Подстройка нуля прошла успешно.",
         [](hartsim::Device& d) { EXPECT_FLOAT_EQ(d.common.zeroOffset, 0.8f); }},
        {"two-point trim",
         "E0CB",
         {},
         "TtbshtDeviceParametersSpecific",
         {{"TsbTransducerTrimProcedureStart"},
          {"TedaLowerTrimPoint", "1"},
          {"TsbTransducerTrimProcedureStart"},
          {"TedaUpperTrimPoint", "99"},
          {"TsbTransducerTrimProcedureStart"}},
         "Подстройка прошла успешно.",
         [](hartsim::Device& d) {
             EXPECT_FLOAT_EQ(d.common.variables.at(0).trim.lower, 1.0f);
             EXPECT_FLOAT_EQ(d.common.variables.at(0).trim.upper, 99.0f);
         }},
        {"loop-current calibration",
         "E330",
         [](hartsim::Device& d) {
             d.maker122.outputType = 3;
             d.maker122.outputKind = 1;
             PutBlockFloat(d.maker122.pressurePages[1], 39, 1.0f);
             PutBlockFloat(d.maker122.pressurePages[1], 35, 0.0f);
         },
         "TtbshtLoopCurrent",
         {{"TsbFixedLoopCurrentCalibration4_20mA"},
          {"TedaLoopCurrent4mA", "4.02"},
          {"TedaLoopCurrent20mA", "19.9"},
          {"TsbFixedLoopCurrentCalibration4_20mA"}},
         "Градуировка тока прошла успешно.",
         [&](hartsim::Device& d) {
             EXPECT_FLOAT_EQ(FloatOf(d.maker122.pressurePages[1], 39 - 1), loop->a);
             EXPECT_FLOAT_EQ(FloatOf(d.maker122.pressurePages[1], 35 - 1), loop->b);
             EXPECT_EQ(d.common.fixedCurrent, 0.0f);
         }},
        {"voltage trim",
         "E330-voltage",
         [](hartsim::Device& d) { d.maker122.outputType = 7; },
         "TtbshtUnifiedSignal",
         {{"TsbUnifiedSignalReadParametres"},
          {"TsbFixedVoltageAdjustmentStart"},
          {"TedaAdjustmentVoltageFirst", "1.01"},
          {"TedaAdjustmentVoltageSecond", "2.99"},
          {"TsbFixedVoltageAdjustmentStart"}},
         "Подстройка напряжения прошла успешно.",
         [](hartsim::Device& d) {
             EXPECT_FLOAT_EQ(d.common.loopZeroTrim, 1.01f);
             EXPECT_FLOAT_EQ(d.common.loopGainTrim, 2.99f);
             EXPECT_EQ(d.common.fixedCurrent, 0.0f);
         }},
    };
    for (const Procedure& c : procedures) {
        SCOPED_TRACE(c.name);
        PathLine p({{c.model, 0}}, [&](uint8_t, hartsim::Device& d) {
            if (c.setUp)
                c.setUp(d);
        });
        p.Open(0, c.sheet);
        for (const Step& step : c.steps)
            p.Take(step);
        EXPECT_TRUE(p.Texts().contains(c.done)) << BoxTexts(p.line.boxes());
        EXPECT_FALSE(p.Texts().join("\n").contains("Ошибка")) << BoxTexts(p.line.boxes());
        p.Dev(0, c.check);
        EXPECT_EQ(p.line.state().ExchangeBusy(), 0);
    }
}

// The program's own message boxes, each closed with Escape once it is up
// (and atTheBox has run), in place of the scripted ones for as long as this
// lives; texts: what they said.
struct RealBoxes {
    MessageBoxPresenter previous;
    QStringList texts;
    explicit RealBoxes(std::function<void()> atTheBox = {}) {
        previous = SetMessageBoxPresenter([this, atTheBox](const MessageBoxRequest& request) {
            texts << request.text;
            QTimer poll;
            poll.setInterval(5);
            QObject::connect(&poll, &QTimer::timeout, [&poll, &atTheBox] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    poll.stop();
                    if (atTheBox)
                        atTheBox();
                    QTest::keyClick(box, Qt::Key_Escape);
                }
            });
            poll.start();
            return ShowMessageBoxModal(request);
        });
    }
    ~RealBoxes() { SetMessageBoxPresenter(std::move(previous)); }
};

// The control is whole in the view of the scroll area.
bool InView(QScrollArea* scroll, QWidget* control) {
    QWidget* view = scroll->viewport();
    return view->rect().contains(QRect(control->mapTo(view, QPoint(0, 0)), control->size()));
}

// An action leaves the focus on the control that had it and the page scrolled
// where it was, whatever its lock disabled meanwhile (the button, or the
// whole sheet around a focused edit), also across a real box and when the
// user scrolled the button out of view meanwhile; a control that the
// procedure focuses itself keeps the focus.
TEST(PagePath, AnActionLeavesTheFocusAndTheScrollWhereTheyWere) {
    struct Case {
        const char* name;
        const char* model;
        const char* sheet;
        std::vector<Step> steps; // the last one the press of a button
        const char* focused;     // the control with the focus afterwards
        // The control focused before the press, which then comes from the
        // keyboard; none: the press is a click, which focuses the button.
        const char* focusedBefore = nullptr;
        bool realBoxes = false;
        // While its box is up, the user scrolls the page to the end away
        // from the button.
        bool scrollAway = false;
    };
    const Case cases[] = {
        {"0-5 mA coefficients read",
         "E330",
         "TtbshtLoopCurrent",
         {{"TsbCalibrCoeffRead0_5mA"}},
         "TsbCalibrCoeffRead0_5mA"},
        {"4-20 mA coefficients read",
         "E330",
         "TtbshtLoopCurrent",
         {{"TsbCalibrCoeffRead4_20mA"}},
         "TsbCalibrCoeffRead4_20mA"},
        {"trim reset and its box",
         "E30D",
         "TtbshtDeviceParametersSpecific",
         {{"TbtnResetDeviceVariableTrim"}},
         "TbtnResetDeviceVariableTrim",
         nullptr,
         true},
        {"zero trim, the page scrolled away while its box is up",
         "E0CB",
         "TtbshtDeviceParameters",
         {{"TsbSetPrimaryVariableZero"}},
         "TsbSetPrimaryVariableZero",
         nullptr,
         true,
         true},
        {"the sheet disabled around the focused edit",
         "E0CB-v1",
         "TtbshtVerill",
         {{"TsbReadDeviceParametersVerill"}},
         "TedaVerillM0",
         "TedaVerillM0"},
        {"a point button focuses its edit",
         "E330",
         "TtbshtLoopCurrent",
         {{"TsbFixedLoopCurrentCalibration0_5mA"}, {"TsbFixedLoopCurrent0_1mA"}},
         "TedaLoopCurrent0_1mA"},
        {"a bad coefficient focuses its edit",
         "E330",
         "TtbshtLoopCurrent",
         {{"TsbCalibrCoeffRead0_5mA"},
          {"TedaCalibrCoeffA0_5mA", "1,2.3"},
          {"TsbCalibrCoeffWrite0_5mA"}},
         "TedaCalibrCoeffA0_5mA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathLine p({{c.model, 0}}, [](uint8_t, hartsim::Device& d) { d.maker122.outputKind = 0; });
        p.form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.form()));
        p.Open(0, c.sheet);
        auto* scroll = p.Named(c.sheet)->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        for (std::size_t i = 0; i + 1 < c.steps.size(); ++i)
            p.Take(c.steps[i]);
        auto* pressed = p.Named<QPushButton>(c.steps.back().control);
        ASSERT_NE(pressed, nullptr);
        ASSERT_TRUE(pressed->isEnabled());
        scroll->ensureWidgetVisible(pressed);
        QScrollBar* bar = scroll->verticalScrollBar();
        int top = bar->value();
        bool outOfView = false;
        {
            std::optional<RealBoxes> real;
            if (c.realBoxes)
                real.emplace([&] {
                    if (!c.scrollAway)
                        return;
                    bar->setValue(bar->value() > 0 ? 0 : bar->maximum());
                    top = bar->value();
                    outOfView = !InView(scroll, pressed);
                });
            if (c.focusedBefore) {
                p.Named(c.focusedBefore)->setFocus();
                pressed->click();
            } else {
                Click(pressed);
            }
        }
        // A closed box leaves the window to the window manager to activate.
        p.form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.form()));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus ? focus->objectName().toStdString() : std::string(), c.focused)
            << BoxTexts(p.line.boxes());
        EXPECT_EQ(bar->value(), top);
        EXPECT_EQ(outOfView, c.scrollAway);
    }
}

// A field that the program focuses comes into the page's view, after the
// program's box and after a real one: the demo's 0xF962 read on its
// calibration-data page, another device selected and the 0xF962 again (the
// page is emptied), the page scrolled down to its write button and the button
// pressed: the first field, at the top of the page, is refused and shown.
TEST(PagePath, AFieldTheProgramFocusesComesIntoView) {
    for (const bool realBoxes : {false, true}) {
        SCOPED_TRACE(realBoxes ? "real box" : "the program's box");
        PathLine p;
        p.line.state().SetAutoReadDeviceParametres(false);
        p.form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.form()));
        p.Open(9, "TtbshtORN47KR");
        p.Press("TsbReadDeviceParametersORN47KR");
        p.Open(1, "TtbshtDeviceConnection");
        p.Open(9, "TtbshtORN47KR");
        auto* scroll = p.Named("TtbshtORN47KR")->findChild<QScrollArea*>();
        auto* write = p.Named<QPushButton>("TsbWriteDeviceParametersORN47KR");
        auto* field = p.Named<QLineEdit>("TedaCoeffCorrPORN47KR");
        ASSERT_TRUE(scroll && write && field);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        ASSERT_TRUE(InView(scroll, write));
        ASSERT_FALSE(InView(scroll, field));
        QStringList texts;
        {
            std::optional<RealBoxes> real;
            if (realBoxes)
                real.emplace();
            Click(write);
            texts = real ? real->texts : p.Texts();
        }
        p.form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.form()));
        EXPECT_EQ(texts, QStringList{"Неверный данные в выделенном поле."});
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_TRUE(InView(scroll, field));
    }
}

// A page chosen again opens at its top, also when the tab gives the focus
// back to its control further down: the zero trim pressed at the bottom of
// the Parameters page, the connection tab chosen, and the page again.
TEST(PagePath, APageOpensAtItsTopWithItsFocusFurtherDown) {
    PathLine p({{"E0CB", 0}});
    p.form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.form()));
    p.Open(0, "TtbshtDeviceParameters");
    QWidget* sheet = p.Named("TtbshtDeviceParameters");
    auto* scroll = sheet->findChild<QScrollArea*>();
    auto* zero = p.Named<QPushButton>("TsbSetPrimaryVariableZero");
    ASSERT_TRUE(scroll && zero);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    Click(zero);
    ClickTab(p.form().TPageControlWork, p.form().TtbshtDeviceConnection);
    ClickTab(p.form().TPageControlWork, sheet);
    EXPECT_EQ(QApplication::focusWidget(), zero);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(InView(scroll, zero));
}

// A file dialog that answers with a path.
struct FileAnswer {
    FileDialogPresenter previous;
    explicit FileAnswer(const std::string& path) {
        previous = SetFileDialogPresenter([path](FileDialogRequest& r) {
            r.fileName = QString::fromStdString(path);
            r.filterIndex = 1;
            return true;
        });
    }
    ~FileAnswer() { SetFileDialogPresenter(std::move(previous)); }
};

// The service page's coefficient file: saved from one read, a value changed
// in the file's place on the page, loaded back and written to the device.
TEST(PagePath, CoefficientFileSavedLoadedAndWritten) {
    PathLine p({{"E0CB-v1", 7}});
    TempDir dir;
    p.Open(7, "TtbshtVerill");
    p.Press("TsbReadDeviceParametersVerill");
    const float m0 =
        p.Dev(7, [](hartsim::Device& d) { return FloatOf(d.maker122.pressurePages.at(1)); });
    {
        FileAnswer file(dir.file("sensor"));
        p.Press("TsbWriteFile");
    }
    EXPECT_EQ(p.Texts(), QStringList{"Файл успешно сохранен!"});
    // The device's coefficient changes; the file brings the saved one back.
    p.Type("TedaVerillM0", "0.25");
    p.Press("TsbWriteDeviceParametersVerill");
    ASSERT_FLOAT_EQ(
        p.Dev(7, [](hartsim::Device& d) { return FloatOf(d.maker122.pressurePages.at(1)); }),
        0.25f);
    p.line.boxes().Clear();
    {
        FileAnswer file(dir.file("sensor.coe"));
        p.Press("TsbReadFile");
    }
    EXPECT_EQ(p.Texts(), QStringList{"Файл успешно прочитан!"});
    p.line.boxes().Clear();
    p.Press("TsbWriteDeviceParametersVerill");
    EXPECT_EQ(p.line.boxes().Count(), 0u) << BoxTexts(p.line.boxes());
    EXPECT_EQ(p.Dev(7, [](hartsim::Device& d) { return FloatOf(d.maker122.pressurePages.at(1)); }),
              m0);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The monitor with the archive on (chosen in its settings dialog) while the
// modem tool measures on the same line: the archive file holds every row,
// the graph a point per row and the modem's readings; screenshots of the
// modem tool and the settings dialog.
TEST(PagePath, MonitorWithArchiveWhileTheModemMeasures) {
    PathLine p({{"E0CA", 2}});
    modemsim::ModemSimulator modem(p.line.sim());
    TTFileSettingsForm settings(&p.form());
    TTFormHartModem modemTool;
    TempDir dir;
    const std::string archive = dir.file("archive.dat");

    modemTool.show();
    Click(modemTool.RzBitBtnSearchModem);
    Click(modemTool.RzBitBtnUpdateRunModem);
    SaveScreenshot(modemTool, "modem-tool.png");
    // The status bar shows its texts whole.
    for (int panel = 0; panel < 4; ++panel) {
        const QString text = modemTool.StatusBar->panelText(panel);
        EXPECT_LE(modemTool.StatusBar->fontMetrics().horizontalAdvance(text) + 6,
                  modemTool.StatusBar->panelWidth(panel))
            << text.toStdString();
    }

    p.Open(2, "TtbshtMonitor");
    TMonitorPage& page = *p.form().MonitorPage();
    {
        FileAnswer file(archive);
        QTimer::singleShot(0, &settings, [&] {
            if (!settings.TchbxEnableFile->isChecked())
                Click(settings.TchbxEnableFile);
            Click(settings.TspbSpecifyFile);
            settings.TchbxAddData->setChecked(false);
            SaveScreenshot(settings, "archive-settings-dialog.png");
            Click(settings.TspbApply);
        });
        Click(page.TspbShowFileSettings);
    }
    EXPECT_TRUE(page.TchbxArch->isChecked());
    EXPECT_EQ(p.form().ArchivePath(), QString::fromStdString(archive));
    page.TbtnAddModemGraph->setChecked(true);
    p.line.state().SetPollPeriodMs(100);

    Click(page.TsbMonitorStart);
    ASSERT_TRUE(p.line.WaitUntil([&] { return page.TlvDataTable->topLevelItemCount() >= 3; }, 20s));
    Click(page.TsbMonitorStop);
    EXPECT_FALSE(p.line.state().ThreadRunning());
    EXPECT_EQ(p.line.boxes().Count(), 0u) << BoxTexts(p.line.boxes());

    const int rows = page.TlvDataTable->topLevelItemCount();
    const std::string file = platform::Cp1251ToUtf8(ReadAll(archive));
    for (int row = 1; row <= rows; ++row)
        EXPECT_NE(file.find("\r\n\t" + std::to_string(row) + "\t\t"), std::string::npos) << row;
    const QList<QAbstractSeries*> series = page.TChartGraph->chart()->series();
    ASSERT_EQ(series.size(), 7);
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[0])->count(), rows);
    EXPECT_GE(qobject_cast<QLineSeries*>(series[6])->count(), 1);
    Click(modemTool.RzBitBtnUpdateStopModem);
}

} // namespace
