// The voltage-output page end to end: the real window and library against a
// simulated two-relay transmitter with a voltage output on a pseudo-terminal.
#include "VoltageOutputPage.h"
#include "OutputPageData.h"
#include "ProgramLine.h"
#include "UserActions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <vector>

using testsupport::BE;
using testsupport::Bytes;
using testsupport::ClickLine;
using testsupport::ClickTab;
using testsupport::DataOf;
using testsupport::ProgramLine;
using testsupport::PutBlockFloat;
namespace vo = ombrel::voltageoutput;

namespace {

// The 0xE330 with a voltage output at address 0, selected, in service mode;
// setUp changes the simulated device before the selection.
struct Page {
    ProgramLine line;
    std::size_t device = 0;
    std::size_t second = 0;

    // another: a second such device at address 1, listed too.
    explicit Page(const std::function<void(hartsim::Device&)>& setUp = {}, bool another = false) {
        if (another)
            second = line.AddModel("E330-voltage", 1);
        device = line.AddModel("E330-voltage", 0);
        line.sim().WithDevice(device, [&](hartsim::Device& d) {
            PutBlockFloat(d.maker122.pressurePages[1], 39, 1.0f);
            PutBlockFloat(d.maker122.pressurePages[1], 35, 0.0f);
            if (setUp)
                setUp(d);
        });
        line.Start({"/tun"});
        if (another) {
            EXPECT_TRUE(line.Identify(1));
        }
        EXPECT_TRUE(line.Identify(0));
        EXPECT_TRUE(line.Select(0));
        EXPECT_TRUE(line.state().VoltageOutput());
        Forget();
    }
    TVoltageOutputPage& page() { return *line.form().VoltageOutputPage(); }
    hartsim::Simulator& sim() { return line.sim(); }
    template <typename F>
    auto Dev(F f) {
        return sim().WithDevice(device, f);
    }
    void Forget() {
        sim().Log().Clear();
        line.boxes().Clear();
    }
    // The page read, then forgotten.
    void Read() {
        page().TsbUnifiedSignalReadParametresClick();
        Forget();
    }
    // The device's next answer to the command refuses it with the code and
    // carries no data.
    void RefuseOnce(std::size_t target, hartsim::CommandNumber command, uint8_t code) {
        hartsim::Fault refused;
        refused.command = command;
        refused.count = 1;
        refused.responseCodes = {code};
        refused.mutateData = [](std::vector<uint8_t>& data) { data.clear(); };
        sim().AddFault(target, refused);
    }
    std::vector<int> Commands() { return line.Commands(); }
    QStringList Texts() {
        QStringList out;
        for (const MessageBoxRequest& r : line.boxes().Shown())
            out << r.text;
        return out;
    }
    void PortDown() { line.SelectPort(QString::fromStdString(line.dataFolder() + "no-port")); }
};

QStringList Items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

std::vector<QString> EnabledPresets(TVoltageOutputPage& page) {
    std::vector<QString> out;
    for (QRadioButton* b : page.TgrbxFixedLoopVoltage->findChildren<QRadioButton*>())
        if (b->isEnabled() && b != page.TrdbtnCustomVoltage)
            out.push_back(b->text());
    std::sort(out.begin(), out.end());
    return out;
}

// ---------------------------------------------------------- read, write

TEST(VoltageOutputPageTest, ReadFillsTheListsAndTheRangeSetsThePage) {
    Page p;
    TVoltageOutputPage& page = p.page();
    page.TsbUnifiedSignalReadParametresClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{128}));
    EXPECT_EQ(Items(page.TcmbxOutType), (QStringList{"0.8-3.2В", "1.0-5.0В", "0.5-4.5В", "3.2-0.8В",
                                                     "5.0-1.0В", "4.5-0.5В"}));
    EXPECT_EQ(page.TcmbxOutType->currentText(), "1.0-5.0В");
    EXPECT_GT(page.TcmbxErrorLevel->count(), 0); // the model layout's list
    EXPECT_GE(page.TcmbxErrorLevel->currentIndex(), 0);
    EXPECT_EQ(page.TedaErrorLow->text(), "0.400");
    EXPECT_EQ(page.TedaErrorHi->text(), "5.200");
    EXPECT_EQ(EnabledPresets(page),
              (std::vector<QString>{"1.0 В", "2.0 В", "3.0 В", "4.0 В", "5.0 В"}));
    EXPECT_EQ(page.TsbAdjustmentFixedVoltageSecond->text(), "4 В");
    EXPECT_EQ(page.TsbFixedVoltageSecond->text(), "5 В");

    // "0.8-3.2В" changes the trim captions and the presets only.
    page.TcmbxOutType->setCurrentIndex(0);
    page.TcmbxOutTypeChange();
    EXPECT_EQ(EnabledPresets(page),
              (std::vector<QString>{"0.8 В", "1.4 В", "2.0 В", "2.6 В", "3.2 В"}));
    EXPECT_EQ(page.TsbAdjustmentFixedVoltageFirst->text(), "1 В");
    EXPECT_EQ(page.TsbAdjustmentFixedVoltageSecond->text(), "3 В");
    EXPECT_EQ(page.TsbFixedVoltageFirst->text(), "1 В");
    EXPECT_EQ(page.TsbFixedVoltageSecond->text(), "5 В");

    // An output kind other than 2: no types listed, the rest still filled.
    p.Dev([](hartsim::Device& d) {
        d.maker122.outputKind = 1;
        d.maker122.lowAlarmCurrent = 0.3f;
    });
    page.TsbUnifiedSignalReadParametresClick();
    EXPECT_EQ(page.TcmbxOutType->count(), 0);
    EXPECT_EQ(page.TedaErrorLow->text(), "0.300");
}

TEST(VoltageOutputPageTest, WriteSendsWhatChangedAndReadsBack) {
    Page p;
    TVoltageOutputPage& page = p.page();
    p.Read();
    // Untouched: nothing sent.
    page.TsbUnifiedSignalWriteParametresClick();
    EXPECT_TRUE(p.Commands().empty());
    EXPECT_EQ(p.Texts(), QStringList{"Нет изменений на странице. Запись в прибор не проводилась."});

    // The level and the low voltage: 173 only, then the read.
    p.Forget();
    page.TcmbxErrorLevel->setCurrentIndex(1);
    page.TedaErrorLow->setText("0.35");
    page.TsbUnifiedSignalWriteParametresClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{173, 128}));
    p.Dev([](hartsim::Device& d) {
        EXPECT_EQ(d.maker122.lowAlarmCurrent, 0.35f);
        EXPECT_EQ(d.maker122.highAlarmCurrent, 5.2f);
        EXPECT_EQ(d.maker122.outputType, 8);
    });
    EXPECT_TRUE(p.line.boxes().Shown().empty());

    // A new type with a bad high voltage: its box, "no changes", nothing.
    p.Forget();
    page.TcmbxOutType->setCurrentIndex(2); // "0.5-4.5В"
    page.TedaErrorHi->setText("5,1x");
    page.TsbUnifiedSignalWriteParametresClick();
    EXPECT_TRUE(p.Commands().empty());
    EXPECT_EQ(p.Texts(),
              (QStringList{"Неверные данные в выделенном поле.",
                           "Нет изменений на странице. Запись в прибор не проводилась."}));

    // Corrected, with 129 refused: no 173, no read; the retry sends both.
    p.Forget();
    page.TedaErrorHi->setText("5.1");
    hartsim::Fault refused;
    refused.command = hartsim::CommandNumber{129};
    refused.count = 1;
    refused.responseCodes = {16};
    p.sim().AddFault(p.device, refused);
    page.TsbUnifiedSignalWriteParametresClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{129}));
    EXPECT_EQ(p.line.boxes().Count(), 1u);
    p.Forget();
    page.TsbUnifiedSignalWriteParametresClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{129, 173, 128}));
    p.Dev([](hartsim::Device& d) {
        EXPECT_EQ(d.maker122.outputType, 9);
        EXPECT_EQ(d.maker122.highAlarmCurrent, 5.1f);
    });
}

// Nothing is written that no read of the device gave; a port that does not
// open shows its error, leaves the page locked and the port closed.
TEST(VoltageOutputPageTest, WriteWithoutAReadAndWithThePortDown) {
    Page p;
    TVoltageOutputPage& page = p.page();
    page.TsbUnifiedSignalWriteParametresClick();
    EXPECT_TRUE(p.Commands().empty());
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().text, "Параметры прибора не прочитаны. Запись в прибор не "
                                          "проводилась.\nПрочитайте параметры и повторите запись.");
    EXPECT_EQ(p.line.boxes().Last().caption, "Запись параметров");

    p.Read();
    p.PortDown();
    for (auto handler : {&TVoltageOutputPage::TsbUnifiedSignalReadParametresClick,
                         &TVoltageOutputPage::TsbUnifiedSignalWriteParametresClick}) {
        p.Forget();
        (page.*handler)();
        ASSERT_EQ(p.line.boxes().Count(), 1u);
        EXPECT_EQ(p.line.boxes().Last().caption, "Ошибка в HART библиотеке.");
        EXPECT_FALSE(page.TcmbxOutType->isEnabled());
        EXPECT_TRUE(page.TsbUnifiedSignalWriteParametres->isEnabled());
        EXPECT_EQ(p.line.state().ExchangeBusy(), 0);
    }
    EXPECT_TRUE(p.Commands().empty());
}

// "Запись параметров" stands in the status bar while commands go out, not
// while the page is judged.
TEST(VoltageOutputPageTest, WriteStatusOnlyWhileCommandsGoOut) {
    Page p;
    TVoltageOutputPage& page = p.page();
    p.Read();
    QStringList panels;
    MessageBoxPresenter scripted;
    scripted = SetMessageBoxPresenter([&](const MessageBoxRequest& r) {
        panels << p.line.form().TMainFormStatusBar->panelText(3);
        return scripted(r);
    });
    // A bad number: its box, nothing sent.
    page.TedaErrorLow->setText("x");
    page.TsbUnifiedSignalWriteParametresClick();
    // A refused type write: the command's box.
    page.TedaErrorLow->setText("0.400");
    page.TcmbxOutType->setCurrentIndex(0);
    p.RefuseOnce(p.device, 129, 7);
    page.TsbUnifiedSignalWriteParametresClick();
    SetMessageBoxPresenter(std::move(scripted));
    ASSERT_EQ(p.line.boxes().Count(), 3u) << p.Texts().join(" | ").toStdString();
    EXPECT_EQ(p.Texts().front(), "Неверные данные в выделенном поле.");
    EXPECT_EQ(p.line.boxes().Last().caption, "Внимание! Ошибка в команде 129.");
    // The bad number's box, the one that nothing was written, the command's.
    EXPECT_EQ(panels, (QStringList{"", "", "Запись параметров"}));
    EXPECT_EQ(p.line.form().TMainFormStatusBar->panelText(3), "");
}

// ------------------------------------------- fixed voltage, coefficients

TEST(VoltageOutputPageTest, FixedVoltageSetAndLeft) {
    Page p;
    TVoltageOutputPage& page = p.page();
    page.Trdbtnm_2_0V->setChecked(true);
    page.TsbSetFixedVoltageClick();
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(2.0f)}));
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.common.fixedCurrent; }), 2.0f);
    EXPECT_EQ(p.Texts(), QStringList{"Фиксированное напряжения установлено."});

    p.Forget();
    page.TsbResetFixedVoltageClick();
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(0.0f)}));
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.common.fixedCurrent; }), 0.0f);
    EXPECT_EQ(p.line.boxes().Last().text, "Режим фиксированного напряжения отключен.");
    EXPECT_EQ(p.line.boxes().Last().caption, "Фиксированное напряжение");

    // A checked preset outside the range still goes out; the device
    // refuses it.
    p.Forget();
    page.Trdbtnm_0_8V->setChecked(true);
    page.TsbSetFixedVoltageClick();
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(0.8f)}));
    EXPECT_EQ(p.line.boxes().Last().caption, "Внимание! Ошибка в команде 40.");
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.common.fixedCurrent; }), 0.0f);

    // Bad text sends nothing.
    p.Forget();
    page.TrdbtnCustomVoltage->setChecked(true);
    page.TrdbtnCustomVoltageClick();
    page.TeditFixedVoltage->setText("abc");
    page.TsbSetFixedVoltageClick();
    EXPECT_TRUE(p.Commands().empty());
    EXPECT_EQ(p.Texts(), QStringList{"Неверные данные в выделенном поле."});
}

TEST(VoltageOutputPageTest, CoefficientsOnPageOne) {
    Page p;
    TVoltageOutputPage& page = p.page();
    const auto before = p.Dev([](hartsim::Device& d) { return d.maker122.pressurePages[1]; });
    page.TsbCalibrVoltageCoeffReadClick();
    EXPECT_EQ(page.TedaCalibrVoltageCoeffA->text(), "1.0000");
    EXPECT_EQ(page.TedaCalibrVoltageCoeffB->text(), "0.0000");

    // Unchanged: nothing written, nothing said.
    p.Forget();
    page.TsbCalibrVoltageCoeffWriteClick();
    EXPECT_TRUE(p.Commands().empty());
    EXPECT_TRUE(p.line.boxes().Shown().empty());

    page.TedaCalibrVoltageCoeffA->setText("1.25");
    page.TsbCalibrVoltageCoeffWriteClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{125, 126}));
    auto want = before;
    PutBlockFloat(want, 39, 1.25f);
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.maker122.pressurePages[1]; }), want);
    EXPECT_TRUE(p.line.boxes().Shown().empty());
}

// -------------------------------------------------------------- trim

TEST(VoltageOutputPageTest, TrimAtTheStoredTypesPoints) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 7; });
    TVoltageOutputPage& page = p.page();
    // Without a read the points are unknown: refused, nothing sent.
    page.TsbFixedVoltageAdjustmentStartClick();
    EXPECT_TRUE(p.Commands().empty());
    EXPECT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().caption, "Подстройка напряжения");
    EXPECT_EQ(page.TsbFixedVoltageAdjustmentStart->text(), "Запуск");

    p.Read();
    page.TsbFixedVoltageAdjustmentStartClick();
    EXPECT_TRUE(p.Commands().empty());
    EXPECT_EQ(page.TsbFixedVoltageAdjustmentStart->text(), "Подстройка");
    EXPECT_TRUE(p.Texts().at(0).contains("\"=> 3 В\""));
    EXPECT_TRUE(page.TsbFixedVoltageAdjustmentAbort->isEnabled());
    // The calibration refuses while the trim waits.
    p.Forget();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_TRUE(p.Commands().empty());
    EXPECT_EQ(p.line.boxes().Last().caption, "Внимание!");

    page.TsbAdjustmentFixedVoltageSecondClick();
    EXPECT_EQ(p.line.boxes().Last().text, "Установлено фиксированное напряжение 3 В.");
    p.Forget();
    page.TedaAdjustmentVoltageFirst->setText("1.01");
    page.TedaAdjustmentVoltageSecond->setText("2.99");
    page.TsbFixedVoltageAdjustmentStartClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{40, 45, 40, 46, 40}));
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(1.0f), BE(3.0f), BE(0.0f)}));
    EXPECT_EQ(DataOf(p.sim(), 45), (std::vector<Bytes>{BE(1.01f)}));
    EXPECT_EQ(DataOf(p.sim(), 46), (std::vector<Bytes>{BE(2.99f)}));
    EXPECT_TRUE(p.Texts().contains("Подстройка напряжения прошла успешно."));
    EXPECT_EQ(page.TsbFixedVoltageAdjustmentStart->text(), "Запуск");
    EXPECT_FALSE(page.TsbFixedVoltageAdjustmentAbort->isEnabled());

    // A refused 45: nothing more but the end of fixed mode.
    page.TsbFixedVoltageAdjustmentStartClick();
    page.TedaAdjustmentVoltageFirst->setText("9");
    page.TedaAdjustmentVoltageSecond->setText("3");
    p.Forget();
    page.TsbFixedVoltageAdjustmentStartClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{40, 45, 40}));
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(1.0f), BE(0.0f)}));
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.common.fixedCurrent; }), 0.0f);
}

// ------------------------------------------------------- calibration

TEST(VoltageOutputPageTest, CalibrationSwitchesTheTypeAndBack) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 9; });
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{128, 129, 128, 128}));
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.maker122.outputType; }), 8);
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Градуировка");
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().caption, "Градуировка напряжения");
    EXPECT_EQ(p.line.boxes().Last().text.toStdString(),
              vo::ProcedurePrompt({1.0f, 5.0f}, "Градуировка"));

    p.Forget();
    page.TsbFixedVoltageFirstClick();
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(1.0f)}));
    EXPECT_EQ(p.Texts(), QStringList{"Установлено фиксированное напряжение 1 В."});

    p.Forget();
    page.TedaLoopVoltageFirst->setText("1.1");
    page.TedaLoopVoltageSecond->setText("5.3");
    const auto before = p.Dev([](hartsim::Device& d) { return d.maker122.pressurePages[1]; });
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{125, 125, 126, 40, 128, 129, 128, 128}));
    EXPECT_TRUE(p.Texts().contains("Градуировка напряжения прошла успешно."));
    const auto k = vo::CalibratedCoefficients(1.0f, 0.0f, {1.0f, 5.0f}, 1.1f, 5.3f);
    auto want = before;
    PutBlockFloat(want, 39, k->a);
    PutBlockFloat(want, 35, k->b);
    p.Dev([&](hartsim::Device& d) {
        EXPECT_EQ(d.maker122.pressurePages[1], want);
        EXPECT_EQ(d.maker122.outputType, 9);
        EXPECT_EQ(d.common.fixedCurrent, 0.0f);
    });
    EXPECT_EQ(page.TedaCalibrVoltageCoeffA->text(), "0.9524");
    EXPECT_EQ(page.TedaCalibrVoltageCoeffB->text(), "-0.0476");
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 0);
}

// At code 8 nothing is switched or restored; equal values write nothing,
// and the point the procedure set is left.
TEST(VoltageOutputPageTest, CalibrationAtCode8WithEqualValues) {
    Page p;
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{128}));
    page.TsbFixedVoltageSecondClick();
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.common.fixedCurrent; }), 5.0f);
    page.TedaLoopVoltageFirst->setText("2.5");
    page.TedaLoopVoltageSecond->setText("2.5");
    p.Forget();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{125, 40}));
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(0.0f)}));
    EXPECT_TRUE(p.Texts().contains("Значения измеренных напряжений не могут быть одинаковыми."));
    EXPECT_FALSE(p.Texts().contains("Градуировка напряжения прошла успешно."));
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
    EXPECT_FALSE(page.TedaLoopVoltageFirst->isEnabled());
}

// With the port down the start shows only the port errors of the page reads
// and writes that the switch and the restore make, and writes nothing.
TEST(VoltageOutputPageTest, CalibrationWithThePortDown) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 9; });
    TVoltageOutputPage& page = p.page();
    p.Read();
    p.PortDown();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_TRUE(p.Commands().empty());
    ASSERT_EQ(p.line.boxes().Count(), 6u);
    for (const MessageBoxRequest& box : p.line.boxes().Shown())
        EXPECT_EQ(box.caption, "Ошибка в HART библиотеке.");
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
    EXPECT_EQ(p.line.form().CalibratingVoltage(), 0);
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 0);
}

// The switched output goes back to the device it came from, also when
// another line is selected at the abort.
TEST(VoltageOutputPageTest, CalibrationAbortRestoresTheSwitchedDevice) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 9; }, true);
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.maker122.outputType; }), 8);
    EXPECT_TRUE(p.line.Select(1));
    p.Forget();
    page.TsbFixedVoltageCalibrationAbortClick();
    for (const hartsim::LoggedRequest& r : p.sim().Requests())
        EXPECT_EQ(r.device, static_cast<int>(p.device)) << r.number;
    EXPECT_EQ(p.Commands(), (std::vector<int>{129, 128}));
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.maker122.outputType; }), 9);
    EXPECT_EQ(
        p.sim().WithDevice(p.second, [](hartsim::Device& d) { return d.maker122.outputType; }), 8);
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
    EXPECT_TRUE(p.line.boxes().Shown().empty());
}

// While one device's saved code waits to go back (the page was shown again
// with another line selected during the calibration), another device's
// calibration does not start.
TEST(VoltageOutputPageTest, CalibrationKeepsOneSavedCode) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 9; }, true);
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_TRUE(p.line.Select(1));
    page.TtbshtUnifiedSignalShow();
    page.TsbUnifiedSignalReadParametresClick();
    p.Forget();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_TRUE(p.Commands().empty());
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().text,
              "Тип унифицированного сигнала прибора по адресу 0 еще не восстановлен.");
    EXPECT_EQ(p.line.form().CalibratingVoltage(), 0);
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 9);
}

// The saved code of a device gone from its slot (another transmitter
// answers there) goes nowhere: one box, and the next device's calibration
// switches and saves its own.
TEST(VoltageOutputPageTest, CalibrationLetsGoOfAReplacedSavedDevice) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 9; }, true);
    p.sim().WithDevice(p.second, [](hartsim::Device& d) { d.maker122.outputType = 11; });
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    ASSERT_TRUE(p.line.Select(1));
    page.TtbshtUnifiedSignalShow();
    ASSERT_EQ(p.line.form().VoltageCalibrationSavedType(), 9);
    p.Dev([](hartsim::Device& d) { d.profile.deviceId = 0x777; });
    ASSERT_TRUE(p.line.Identify(0));
    ASSERT_TRUE(p.line.Select(1));
    p.Read();
    page.TsbFixedVoltageCalibrationClick();
    for (const hartsim::LoggedRequest& r : p.sim().Requests())
        EXPECT_EQ(r.device, static_cast<int>(p.second)) << r.number;
    ASSERT_EQ(p.line.boxes().Count(), 2u);
    const MessageBoxRequest& gone = p.line.boxes().Shown().front();
    EXPECT_EQ(gone.text, "Ошибка установки предыдущего типа унифицированного сигнала. "
                         "Самостоятельно измените тип на требуемый.");
    EXPECT_EQ(gone.caption, "Внимание!");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(gone), MB_ICONERROR);
    EXPECT_EQ(p.line.boxes().Last().caption, "Градуировка напряжения");
    EXPECT_EQ(p.line.form().CalibratingVoltage(), 1);
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 11);
    EXPECT_EQ(
        p.sim().WithDevice(p.second, [](hartsim::Device& d) { return d.maker122.outputType; }), 8);
}

// A calibration is bound to its device: with another line selected nothing
// is blamed on a device change, the point button and the second press go to
// the calibrated device, and its coefficients are not shown beside the
// other one.
TEST(VoltageOutputPageTest, CalibrationGoesOnWithAnotherLineSelected) {
    Page p({}, true);
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    ASSERT_EQ(p.line.form().CalibratingVoltage(), 1);
    page.TedaLoopVoltageFirst->setText("1.1");
    page.TedaLoopVoltageSecond->setText("5.3");
    ASSERT_TRUE(p.line.Select(1));
    EXPECT_EQ(page.TedaLoopVoltageFirst->text(), "1.1");
    p.Forget();
    page.TsbFixedVoltageSecondClick();
    page.TsbFixedVoltageCalibrationClick();
    for (const hartsim::LoggedRequest& r : p.sim().Requests())
        EXPECT_EQ(r.device, static_cast<int>(p.device)) << r.number;
    EXPECT_EQ(p.Commands(), (std::vector<int>{40, 125, 125, 126, 40}));
    EXPECT_EQ(p.Texts(), (QStringList{"Установлено фиксированное напряжение 5 В.",
                                      "Градуировка напряжения прошла успешно."}));
    EXPECT_TRUE(page.TedaCalibrVoltageCoeffA->text().isEmpty());
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
}

// A procedure waiting for its second press belongs to its device: a click on
// that device's own line, or on another device's line, changes nothing for
// it. Its controls stay as they were, the point button and the second press
// send their own commands to it (no read before them) at the points its
// first press announced, and it ends with its success box. On screen the
// list lies on the connection tab, so the page is shown again after the
// click: after its own line that changes nothing either (no read, no reset);
// after another device's line the show reads that one and resets the
// procedure.
TEST(VoltageOutputPageTest, ProceduresGoOnAfterAClickOnALine) {
    using P = TVoltageOutputPage;
    struct Procedure {
        uint8_t type; // the output type the device has
        QPushButton* P::*start;
        QPushButton* P::*abort;
        QPushButton* P::*first;
        QPushButton* P::*second;
        QLineEdit* P::*measuredFirst;
        QLineEdit* P::*measuredSecond;
        const char* waiting; // the start button's caption while it waits
        float secondPoint;
        const char* typedFirst;
        const char* typedSecond;
        std::vector<int> secondPress;
        const char* done;
    };
    const Procedure trim{7,
                         &P::TsbFixedVoltageAdjustmentStart,
                         &P::TsbFixedVoltageAdjustmentAbort,
                         &P::TsbAdjustmentFixedVoltageFirst,
                         &P::TsbAdjustmentFixedVoltageSecond,
                         &P::TedaAdjustmentVoltageFirst,
                         &P::TedaAdjustmentVoltageSecond,
                         "Подстройка",
                         3.0f,
                         "1.01",
                         "2.99",
                         {40, 45, 40, 46, 40},
                         "Подстройка напряжения прошла успешно."};
    // The switched type goes back at the end by the page's read, write and
    // read.
    const Procedure calibration{9,
                                &P::TsbFixedVoltageCalibration,
                                &P::TsbFixedVoltageCalibrationAbort,
                                &P::TsbFixedVoltageFirst,
                                &P::TsbFixedVoltageSecond,
                                &P::TedaLoopVoltageFirst,
                                &P::TedaLoopVoltageSecond,
                                "Градуировка",
                                5.0f,
                                "1.1",
                                "5.3",
                                {125, 125, 126, 40, 128, 129, 128, 128},
                                "Градуировка напряжения прошла успешно."};
    // How the page is shown again after the click: not at all, by its show
    // handler, or by the user's clicks on the tabs around the line's click.
    enum class Shown { No, ByHandler, ByTabs };
    struct Case {
        const char* name;
        const Procedure& c;
        uint8_t clicked; // the line clicked between the presses
        Shown shown;
        bool autoRead;
        // Another transmitter answers at the procedure's address by the click.
        bool swapped = false;
        // The click on another line is followed by one on its own.
        bool back = false;
    };
    const Case cases[] = {
        {"trim, its own line", trim, 0, Shown::No, true},
        {"trim, another device's line", trim, 1, Shown::No, true},
        {"calibration, its own line", calibration, 0, Shown::No, true},
        {"trim, its own line, its tab shown again", trim, 0, Shown::ByTabs, true},
        {"calibration, its own line, shown again, no automatic reading", calibration, 0,
         Shown::ByHandler, false},
        {"trim, another device's line, shown again", trim, 1, Shown::ByHandler, true},
        {"trim, its line with another transmitter there, shown again", trim, 0, Shown::ByHandler,
         true, true},
        // The first click empties the output-type list: the points still
        // come from the read of the procedure's own device.
        {"calibration, another device's line, then its own", calibration, 1, Shown::No, false,
         false, true}};
    for (const auto& [name, c, clicked, shown, autoRead, swapped, back] : cases) {
        SCOPED_TRACE(name);
        Page p([&](hartsim::Device& d) { d.maker122.outputType = c.type; }, true);
        TVoltageOutputPage& page = p.page();
        TTMainForm& form = p.line.form();
        p.line.state().SetAutoReadDeviceParametres(autoRead);
        if (shown == Shown::ByTabs) {
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            ClickTab(form.TPageControlWork, form.TtbshtUnifiedSignal);
            ASSERT_EQ(form.TPageControlWork->currentWidget(), form.TtbshtUnifiedSignal);
        }
        p.Read();
        auto click = [&] {
            if (shown == Shown::ByTabs) {
                ClickTab(form.TPageControlWork, form.TtbshtDeviceConnection);
                ClickLine(form.TlbxDevicesList, form.TlbxDevicesList->currentRow());
                ClickTab(form.TPageControlWork, form.TtbshtUnifiedSignal);
                ASSERT_EQ(form.TPageControlWork->currentWidget(), form.TtbshtUnifiedSignal);
            } else {
                ASSERT_TRUE(p.line.Select(clicked));
                if (back) {
                    ASSERT_TRUE(p.line.Select(0));
                }
                if (shown == Shown::ByHandler)
                    page.TtbshtUnifiedSignalShow();
            }
        };
        (page.*c.start)->click();
        ASSERT_EQ((page.*c.start)->text(), c.waiting);
        auto enabled = [&] {
            std::vector<bool> out;
            for (QWidget* w : std::initializer_list<QWidget*>{
                     page.*c.start, page.*c.abort, page.*c.first, page.*c.second,
                     page.*c.measuredFirst, page.*c.measuredSecond})
                out.push_back(w->isEnabled());
            return out;
        };
        ASSERT_EQ(enabled(), std::vector<bool>(6, true));

        if (swapped)
            p.Dev([](hartsim::Device& d) { d.profile.deviceId = 0x777; });
        click();
        if (shown != Shown::No && (clicked != 0 || swapped)) {
            // The show of another device: read, then the trim reset.
            EXPECT_EQ(form.AdjustingVoltage(), 0);
            EXPECT_EQ((page.*c.start)->text(), "Запуск");
            EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false, false}));
            for (const hartsim::LoggedRequest& r : p.sim().Requests())
                EXPECT_EQ(r.device, static_cast<int>(clicked == 0 ? p.device : p.second))
                    << r.number;
            ASSERT_FALSE(p.Commands().empty());
            EXPECT_EQ(p.Commands().back(), 128);
            continue;
        }
        EXPECT_EQ((page.*c.start)->text(), c.waiting);
        EXPECT_EQ(enabled(), std::vector<bool>(6, true));
        p.Forget();
        (page.*c.second)->click();
        EXPECT_EQ(p.Commands(), std::vector<int>{40});
        EXPECT_EQ(DataOf(p.sim(), 40), std::vector<Bytes>{BE(c.secondPoint)});
        EXPECT_EQ(
            p.Texts(),
            QStringList{QString("Установлено фиксированное напряжение %1 В.").arg(c.secondPoint)});

        (page.*c.measuredFirst)->setText(c.typedFirst);
        (page.*c.measuredSecond)->setText(c.typedSecond);
        click();
        EXPECT_EQ(enabled(), std::vector<bool>(6, true));
        EXPECT_EQ((page.*c.measuredFirst)->text(), c.typedFirst);
        p.Forget();
        (page.*c.start)->click();
        for (const hartsim::LoggedRequest& r : p.sim().Requests())
            EXPECT_EQ(r.device, static_cast<int>(p.device)) << r.number;
        EXPECT_EQ(p.Commands(), c.secondPress);
        EXPECT_TRUE(p.Texts().contains(c.done)) << p.Texts().join(" | ").toStdString();
        EXPECT_EQ((page.*c.start)->text(), "Запуск");
        p.Dev([&](hartsim::Device& d) {
            EXPECT_EQ(d.maker122.outputType, c.type);
            EXPECT_EQ(d.common.fixedCurrent, 0.0f);
        });
    }
}

// Two transmitters in a row: the coefficients read of the first are emptied
// when the second is selected, and a write then sends nothing.
TEST(VoltageOutputPageTest, CoefficientsOfOneDeviceNeverReachAnother) {
    Page p([](hartsim::Device& d) { PutBlockFloat(d.maker122.pressurePages[1], 39, 1.0001f); },
           true);
    TVoltageOutputPage& page = p.page();
    page.TsbCalibrVoltageCoeffReadClick();
    EXPECT_EQ(page.TedaCalibrVoltageCoeffA->text(), "1.0001");
    ASSERT_TRUE(p.line.Select(1));
    EXPECT_TRUE(page.TedaCalibrVoltageCoeffA->text().isEmpty());
    EXPECT_TRUE(page.TedaCalibrVoltageCoeffB->text().isEmpty());
    const auto before = p.sim().WithDevice(
        p.second, [](hartsim::Device& d) { return d.maker122.pressurePages[1]; });
    for (const char* typed : {"", "1.0001"}) {
        page.TedaCalibrVoltageCoeffA->setText(typed);
        page.TedaCalibrVoltageCoeffB->setText(typed);
        p.Forget();
        page.TsbCalibrVoltageCoeffWriteClick();
        EXPECT_TRUE(DataOf(p.sim(), 126).empty()) << typed;
        ASSERT_EQ(p.line.boxes().Count(), 1u) << typed;
        EXPECT_EQ(p.line.boxes().Last().caption, "Запись параметров");
    }
    EXPECT_EQ(p.sim().WithDevice(p.second,
                                 [](hartsim::Device& d) { return d.maker122.pressurePages[1]; }),
              before);
}

// Two transmitters in a row, automatic reading off: the selection of the
// second empties the output the first showed, so a calibration start whose
// page read fails finds no type shown and saves none of the first's; the
// second keeps its type and nothing of the first reaches it.
TEST(VoltageOutputPageTest, CalibrationNeverWritesAnotherDevicesType) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 9; }, true);
    p.sim().WithDevice(p.second, [](hartsim::Device& d) { d.maker122.outputType = 7; });
    p.line.state().SetAutoReadDeviceParametres(false);
    TVoltageOutputPage& page = p.page();
    p.Read();
    ASSERT_EQ(page.TcmbxOutType->currentText(), "0.5-4.5В");
    ASSERT_TRUE(p.line.Select(1));
    EXPECT_EQ(page.TcmbxOutType->count(), 0);
    EXPECT_EQ(page.TcmbxErrorLevel->currentIndex(), -1);
    EXPECT_TRUE(page.TedaErrorLow->text().isEmpty());
    EXPECT_TRUE(page.TedaErrorHi->text().isEmpty());

    p.RefuseOnce(p.second, 128, 16);
    p.Forget();
    page.TsbFixedVoltageCalibrationClick();
    for (const hartsim::LoggedRequest& r : p.sim().Requests())
        EXPECT_EQ(r.device, static_cast<int>(p.second)) << r.number;
    // Reads only: the switch's write is refused for want of a read, and the
    // restore finds no type to write back.
    EXPECT_EQ(p.Commands(), (std::vector<int>{128, 128, 128, 128}));
    EXPECT_EQ(
        p.sim().WithDevice(p.second, [](hartsim::Device& d) { return d.maker122.outputType; }), 7);
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.maker122.outputType; }), 9);
    const QStringList texts = p.Texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts.mid(1),
              (QStringList{"Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
                           "Прочитайте параметры и повторите запись.",
                           "Нет изменений на странице. Запись в прибор не проводилась.",
                           "Ошибка установки предыдущего типа унифицированного сигнала. "
                           "Самостоятельно измените тип на требуемый.",
                           "Ошибка установки типа унифицированного сигнала. Проверти связь с "
                           "прибором и попробуйте еще раз."}));
    EXPECT_EQ(p.line.form().CalibratingVoltage(), 0);
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 0);
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
}

// A refused coefficient write leaves A and B as the device has them, and
// the end of the procedure leaves the fixed voltage a point button set.
TEST(VoltageOutputPageTest, CalibrationWithARefusedWrite) {
    Page p;
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    page.TsbFixedVoltageFirstClick();
    page.TedaLoopVoltageFirst->setText("1.1");
    page.TedaLoopVoltageSecond->setText("5.3");
    p.RefuseOnce(p.device, 126, 7);
    p.Forget();
    page.TsbFixedVoltageCalibrationClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{125, 125, 126, 40}));
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(0.0f)}));
    EXPECT_FALSE(p.Texts().contains("Градуировка напряжения прошла успешно."));
    const auto k = p.line.state().Device(0).FCalibrK;
    EXPECT_EQ(k.A, 1.0f);
    EXPECT_EQ(k.B, 0.0f);
    EXPECT_EQ(page.TedaCalibrVoltageCoeffA->text(), "1.0000");
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.common.fixedCurrent; }), 0.0f);
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
}

// The page shown again with another line selected while the calibration
// waits: the saved code stays. When the device has another type by the next
// start, the start switches again (never points of another range), and the
// end restores the code saved first.
TEST(VoltageOutputPageTest, CalibrationSwitchesAgainAfterTheTypeChanged) {
    Page p([](hartsim::Device& d) { d.maker122.outputType = 9; }, true);
    TVoltageOutputPage& page = p.page();
    page.TsbFixedVoltageCalibrationClick();
    ASSERT_TRUE(p.line.Select(1));
    page.TtbshtUnifiedSignalShow();
    EXPECT_EQ(p.line.form().CalibratingVoltage(), 0);
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 9);
    ASSERT_TRUE(p.line.Select(0));
    p.Dev([](hartsim::Device& d) { d.maker122.outputType = 11; });
    p.Read();

    page.TsbFixedVoltageCalibrationClick();
    EXPECT_EQ(p.Commands(), (std::vector<int>{128, 129, 128, 128}));
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.maker122.outputType; }), 8);
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 9);
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Градуировка");

    p.Forget();
    page.TsbFixedVoltageCalibrationAbortClick();
    EXPECT_EQ(p.Dev([](hartsim::Device& d) { return d.maker122.outputType; }), 9);
    EXPECT_EQ(p.line.form().VoltageCalibrationSavedType(), 0);
    EXPECT_EQ(page.TsbFixedVoltageCalibration->text(), "Запуск");
}

} // namespace
