// The Specific page's write and sensor trims end to end: the real window and
// library against the simulated devices on a pseudo-terminal.
#include "ParametersPage.h"
#include "SpecificPage.h"

#include "ProgramLine.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>

using testsupport::ProgramLine;

namespace {

// The window on a line of simulated devices, with the lists the device
// selection builds.
struct WriteLine {
    ProgramLine line;

    WriteLine() {
        line.Start();
        page().TcmbxProtectState->addItems({"Включена", "Отключена"});
        page().TcmbxManualAdjustment->addItems({"Запрещена", "Разрешена"});
    }
    TSpecificPage& page() { return *line.form().SpecificPage(); }
    std::size_t AddType(uint8_t address, uint16_t type) {
        hartsim::DeviceProfile p;
        p.pollingAddress = address;
        p.expandedType = type;
        p.deviceId = 0x600 + address;
        return line.Add(p);
    }
    // Selects the device and reads the page; then an empty log and no box.
    void Read(uint8_t address) {
        ASSERT_TRUE(line.Identify(address));
        page().TsbDeviceParametersReadParametresSpecificClick();
        line.sim().Log().Clear();
        line.boxes().Clear();
    }
    void Write() { page().TsbDeviceParametersWriteParametresSpecificClick(); }
    std::vector<int> Commands() { return line.Commands(); }
    std::vector<QString> Texts() {
        std::vector<QString> out;
        for (const auto& box : line.boxes().Shown())
            out.push_back(box.text);
        return out;
    }
};

const char* const kNoChanges = "Нет изменений на странице. Запись в прибор не проводилась.";

float FloatAt(const std::vector<uint8_t>& data, std::size_t at) {
    const uint32_t bits = (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                          (uint32_t(data[at + 2]) << 8) | data[at + 3];
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Each model's page written right after its read sends nothing: every value
// compares equal as shown.
TEST(SpecificWritePage, UntouchedPageWritesNothing) {
    WriteLine s;
    const char* const models[] = {"E0CA",    "E0CA-hw2", "E0CB", "E0CB-v1", "E0E7-v2",
                                  "E0E7-v3", "E0E8",     "E1F1", "E1F2",    "E330",
                                  "E199",    "E30D",     "E319", "E30E",    "F95F"};
    uint8_t address = 1;
    for (const char* model : models)
        s.line.AddModel(model, address++);
    s.line.sim().WithDevice(2, [](hartsim::Device& d) { d.maker122.keypadPassword = 12345; });
    const std::size_t f962 = s.AddType(address, 0xF962);
    (void)f962;
    for (uint8_t a = 1; a <= address; ++a) {
        s.Read(a);
        s.Write();
        EXPECT_EQ(s.Commands(), std::vector<int>{}) << int(a);
        EXPECT_EQ(s.Texts(), std::vector<QString>{kNoChanges}) << int(a);
        EXPECT_EQ(s.line.state().ExchangeBusy(), 0);
    }
}

// One changed group of an 0xE0CB of variant 1: command 129 in its LUMQ form
// with the stored values and the new high current, then the page read again.
TEST(SpecificWritePage, ChangedGroupIsWrittenAndReadAgain) {
    WriteLine s;
    s.line.AddModel("E0CB-v1", 1);
    s.Read(1);
    s.page().TedaCurrentErrorHi->setText("21.5");
    s.Write();
    const std::vector<int> commands = s.Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), 129);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 128), 1); // the re-read
    const auto sent = testsupport::RequestsOf(s.line.sim(), 129).at(0).data;
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(FloatAt(sent, 2), 3.6f);
    EXPECT_EQ(FloatAt(sent, 6), 21.5f);
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    EXPECT_EQ(s.page().TedaCurrentErrorHi->text(), "21.500");
}

// A click on the selected device's own line is a new selection: the layout
// refills the lists, so the read before it no longer counts, and an alarm
// level picked before it and a current typed after it are refused, nothing
// sent.
TEST(SpecificWritePage, AClickOnItsOwnLineNeedsAReadBeforeTheWrite) {
    WriteLine s;
    s.line.AddModel("E0CB-v1", 1);
    ASSERT_TRUE(s.line.Identify(1));
    ASSERT_TRUE(s.line.Select(1));
    s.page().TsbDeviceParametersReadParametresSpecificClick();
    QComboBox* level = s.page().TcmbxCurrentErrorLevel;
    ASSERT_EQ(level->currentText(), "высокий");
    level->setCurrentIndex(level->findText("низкий"));
    ASSERT_TRUE(s.line.Select(1));
    s.page().TedaCurrentErrorHi->setText("21.5");
    s.line.sim().Log().Clear();
    s.line.boxes().Clear();
    s.Write();
    EXPECT_EQ(s.Commands(), std::vector<int>{});
    EXPECT_EQ(s.Texts(), std::vector<QString>{"Параметры прибора не прочитаны. Запись в прибор не "
                                              "проводилась.\nПрочитайте параметры и повторите "
                                              "запись."});
}

// 0xE330: a refused command 129 sends no 173 and puts the four values back.
TEST(SpecificWritePage, RefusedCommandPutsItsGroupBack) {
    WriteLine s;
    const std::size_t e330 = s.line.AddModel("E330", 1);
    s.Read(1);
    const CHARTDevice::S_ParamCurrentOutLUMQ before = s.line.state().Device(1).FParamCurrentOutLUMQ;
    QComboBox* type = s.page().TcmbxCurrentOutType;
    type->setCurrentIndex(type->currentIndex() == 0 ? 1 : 0);
    s.page().TedaCurrentErrorLow->setText("3.7");
    hartsim::Fault refuse;
    refuse.command = 129;
    refuse.responseCodes = {6};
    s.line.sim().AddFault(e330, refuse);
    s.Write();
    EXPECT_EQ(s.Commands(), std::vector<int>{129});
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    const CHARTDevice::S_ParamCurrentOutLUMQ after = s.line.state().Device(1).FParamCurrentOutLUMQ;
    EXPECT_EQ(after.OutputType, before.OutputType);
    EXPECT_EQ(after.LowAlarmCurrent, before.LowAlarmCurrent);
}

// Two devices of a type in a row: the page still shows the first one's
// values, and a write to the second before a read of it sends nothing.
TEST(SpecificWritePage, SecondDeviceUnreadIsNotWritten) {
    WriteLine s;
    s.line.AddModel("E0CB", 1);
    s.line.AddModel("E0CB", 2);
    ASSERT_TRUE(s.line.Identify(2));
    s.Read(1);
    ASSERT_TRUE(s.line.Select(1));
    ASSERT_TRUE(s.line.Select(2));
    s.page().TedaOffsetScale->setText("1.5");
    s.line.sim().Log().Clear();
    s.line.boxes().Clear();
    s.Write();
    EXPECT_TRUE(s.Commands().empty());
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().text,
              "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
              "Прочитайте параметры и повторите запись.");
    EXPECT_TRUE(s.page().TsbDeviceParametersWriteParametresSpecific->isEnabled());
}

// An 0xE0CB at address 1 read once with its last command (147) refused:
// no read filled the offset of the current output. Its simulated device.
std::size_t ReadWithoutCommand147(WriteLine& s) {
    const std::size_t e0cb = s.line.AddModel("E0CB", 1);
    hartsim::Fault refuse;
    refuse.command = 147;
    refuse.count = 1;
    refuse.responseCodes = {6};
    s.line.sim().AddFault(e0cb, refuse);
    s.Read(1);
    return e0cb;
}

// A read whose last command (147) was refused: the offset typed over the
// empty field is refused as not read, and nothing goes out.
TEST(SpecificWritePage, UnreadGroupTypedIsRefused) {
    WriteLine s;
    ReadWithoutCommand147(s);
    EXPECT_TRUE(s.page().TedaOffsetScaleCurrentOutput->text().isEmpty());
    s.page().TedaOffsetScaleCurrentOutput->setText("1.5");
    s.Write();
    EXPECT_TRUE(s.Commands().empty());
    EXPECT_EQ(s.Texts(), std::vector<QString>{"Параметры прибора не прочитаны. Запись в прибор не "
                                              "проводилась.\nПрочитайте параметры и повторите "
                                              "запись."});
}

// The same offset typed beside a changed high current: the current is
// written, the refusal box then says that part of the page was not, and the
// page is read again after it.
TEST(SpecificWritePage, UnreadGroupTypedBesideAWrittenOne) {
    WriteLine s;
    const std::size_t e0cb = ReadWithoutCommand147(s);
    s.page().TedaOffsetScaleCurrentOutput->setText("1.5");
    s.page().TedaCurrentErrorHi->setText("21.5");
    std::vector<int> atTheBox;
    MessageBoxPresenter scripted = SetMessageBoxPresenter({});
    SetMessageBoxPresenter([&](const MessageBoxRequest& r) {
        atTheBox = s.Commands();
        return scripted(r);
    });
    s.Write();
    SetMessageBoxPresenter(std::move(scripted));
    EXPECT_EQ(atTheBox, std::vector<int>{129});
    EXPECT_EQ(s.Texts(), std::vector<QString>{"Параметры прибора не прочитаны. Часть значений в "
                                              "прибор не записана.\nПрочитайте параметры и "
                                              "повторите запись."});
    const std::vector<int> commands = s.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 147), 1); // the read again
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 148), 0);
    EXPECT_EQ(s.line.sim().WithDevice(
                  e0cb, [](hartsim::Device& d) { return d.maker122.highAlarmCurrent; }),
              21.5f);
}

// A keypad digit left empty: the box, and the port is not opened.
TEST(SpecificWritePage, KeypadDigitsCheckedBeforeTheExchange) {
    WriteLine s;
    s.line.AddModel("E0CB", 1);
    s.Read(1);
    s.page().TedaPasswdDigit3->clear();
    s.line.boxes().Clear();
    s.Write();
    EXPECT_TRUE(s.Commands().empty());
    EXPECT_EQ(s.Texts(), std::vector<QString>{"Введите цифру в поле ввода пароля."});
}

// The zero trim of the Parameters page and the trim reset: their command and
// their box.
TEST(SpecificWritePage, ZeroTrimAndTrimReset) {
    WriteLine s;
    s.line.AddModel("E0CB", 1);
    s.Read(1);
    s.line.form().ParametersPage()->TsbSetPrimaryVariableZeroClick();
    s.page().TbtnResetDeviceVariableTrimClick();
    EXPECT_EQ(s.Commands(), (std::vector<int>{43, 83}));
    EXPECT_EQ(s.Texts(), (std::vector<QString>{"Подстройка нуля прошла успешно.",
                                               "Сброс коэффициентов подстройки прошел успешно."}));

    // The box comes before the more-status check: a failed command 48 does
    // not take it away.
    s.line.sim().WithDevice(0, [](hartsim::Device& d) { d.status = 0x10; });
    hartsim::Fault refused;
    refused.command = 48;
    refused.responseCodes = {6};
    s.line.sim().AddFault(0, refused);
    s.line.sim().Log().Clear();
    s.line.boxes().Clear();
    s.page().TbtnResetDeviceVariableTrimClick();
    EXPECT_EQ(s.Commands(), (std::vector<int>{83, 48}));
    ASSERT_FALSE(s.Texts().empty());
    EXPECT_EQ(s.Texts()[0], "Сброс коэффициентов подстройки прошел успешно.");
}

// The two-point trim on the line: an idle press on 0xF962 reads the
// guidelines alone; then the lower and upper points, and the end.
TEST(SpecificWritePage, TwoPointTrim) {
    WriteLine s;
    s.AddType(1, 0xF962);
    s.line.AddModel("E0CB", 2);
    s.Read(1);
    s.page().TsbTransducerTrimProcedureStartClick();
    EXPECT_EQ(s.Commands(), std::vector<int>{81});
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().caption, "Подстройка. Нижняя точка.");

    s.Read(2);
    TSpecificPage& page = s.page();
    page.TsbTransducerTrimProcedureStartClick();
    EXPECT_EQ(page.TsbTransducerTrimProcedureStart->text(), "Далее");
    page.TedaLowerTrimPoint->setText("500"); // above the device's limit
    s.line.boxes().Clear();
    s.line.sim().Log().Clear();
    page.TsbTransducerTrimProcedureStartClick();
    EXPECT_EQ(s.Commands(), std::vector<int>{82});
    EXPECT_EQ(s.line.boxes().Count(), 1u); // the refusal; the stage stays
    EXPECT_TRUE(page.TedaLowerTrimPoint->isEnabled());

    page.TedaLowerTrimPoint->setText("1");
    s.line.boxes().Clear();
    page.TsbTransducerTrimProcedureStartClick();
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().caption, "Подстройка. Верхняя точка.");
    page.TedaUpperTrimPoint->setText("99");
    s.line.boxes().Clear();
    page.TsbTransducerTrimProcedureStartClick();
    EXPECT_EQ(s.Texts(), std::vector<QString>{"Подстройка прошла успешно."});
    EXPECT_EQ(page.TsbTransducerTrimProcedureStart->text(), "Подстройка");
    EXPECT_FALSE(page.TedaUpperTrimPoint->isEnabled());

    // The success box comes before the more-status check; a check that gets
    // no answer then ends the trim with its failure box.
    page.TsbTransducerTrimProcedureStartClick();
    page.TsbTransducerTrimProcedureStartClick();
    ASSERT_EQ(page.TedaUpperTrimPoint->isEnabled(), true);
    s.line.sim().WithDevice(1, [](hartsim::Device& d) { d.status = 0x10; });
    hartsim::Fault silent;
    silent.command = 48;
    silent.silent = true;
    s.line.sim().AddFault(1, silent);
    page.TedaUpperTrimPoint->setText("99");
    s.line.boxes().Clear();
    page.TsbTransducerTrimProcedureStartClick();
    EXPECT_EQ(s.Texts(),
              (std::vector<QString>{"Подстройка прошла успешно.", "Подстройка непрошла."}));
    EXPECT_EQ(page.TsbTransducerTrimProcedureStart->text(), "Подстройка");
}

// The range trim on the exchange thread's live value: the first press shows
// it, the second stops the thread and writes the upper point in the poll's
// unit; an empty reference ends the trim with the box and no command 82; a
// pressure transmitter has no range trim.
TEST(SpecificWritePage, RangeTrimByReference) {
    WriteLine s;
    s.line.AddModel("E199", 1);
    s.line.AddModel("E0CB", 2);
    s.line.state().SetPollPeriodMs(20);
    TSpecificPage& page = s.page();

    s.Read(2);
    page.TsbTransducerDiapProcedureDiapStartClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    EXPECT_EQ(s.line.state().ThreadRunning(), 0);

    for (bool typed : {true, false}) {
        s.Read(1);
        page.TsbTransducerDiapProcedureDiapStartClick();
        EXPECT_EQ(s.Texts(),
                  std::vector<QString>{"Установите величину, равную верхнему пределу измерений."});
        EXPECT_EQ(page.TsbTransducerDiapProcedureDiapStart->text(), "Подстроить диапазон");
        ASSERT_TRUE(s.line.WaitUntil([&] { return !page.TedaMeasurePV_Val->text().isEmpty(); }));
        page.TedaDeistvitVal->setText(typed ? "99.5" : "");
        s.line.boxes().Clear();
        page.TsbTransducerDiapProcedureDiapStartClick();
        EXPECT_EQ(s.line.state().ThreadRunning(), 0);
        const auto writes = testsupport::RequestsOf(s.line.sim(), 82);
        if (typed) {
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0].data[1], 2);
            EXPECT_EQ(writes[0].data[2], s.line.state().Device(1).FPolledPVUnits);
            EXPECT_EQ(FloatAt(writes[0].data, 3), 99.5f);
            EXPECT_EQ(s.Texts(), std::vector<QString>{"Подстройка диапазона прошла успешно."});
        } else {
            EXPECT_TRUE(writes.empty());
            EXPECT_EQ(s.Texts(), std::vector<QString>{"Неверные данные в выделенном поле."});
        }
        EXPECT_EQ(page.TsbTransducerDiapProcedureDiapStart->text(), "Подстройка диапазона");
        EXPECT_TRUE(page.TsbTransducerDiapProcedureZeroStart->isVisibleTo(&page));
        EXPECT_FALSE(page.TsbTransducerDiapProcedureStop->isVisibleTo(&page));
    }
}

// A zero trim whose live measurement never succeeded has no unit for its
// point: "Подстройка непрошла." and no command 82.
TEST(SpecificWritePage, ZeroTrimWithoutAGoodPollWritesNothing) {
    WriteLine s;
    const std::size_t e199 = s.line.AddModel("E199", 1);
    s.line.state().SetPollPeriodMs(20);
    TSpecificPage& page = s.page();
    s.Read(1);
    hartsim::Fault silent;
    silent.command = 1;
    silent.silent = true;
    s.line.sim().AddFault(e199, silent);
    page.TsbTransducerDiapProcedureZeroStartClick();
    ASSERT_TRUE(
        s.line.WaitUntil([&] { return !testsupport::RequestsOf(s.line.sim(), 1).empty(); }));
    page.TedaDeistvitVal->setText("0.5");
    s.line.boxes().Clear();
    page.TsbTransducerDiapProcedureZeroStartClick();
    EXPECT_TRUE(testsupport::RequestsOf(s.line.sim(), 82).empty());
    EXPECT_EQ(s.Texts(), std::vector<QString>{"Подстройка непрошла."});
    EXPECT_EQ(page.TsbTransducerDiapProcedureZeroStart->text(), "Подстройка нуля");
}

// A trim begun on one transmitter ends when another is selected: swapped in
// at the same address and its line clicked, or another line clicked. The
// two-point trim's "Далее" and the range trim's second press (its live
// measurement ended by a failed poll, so the selection is let through) then
// send no trim point anywhere.
TEST(SpecificWritePage, AnotherSelectionEndsTheTrim) {
    struct Case {
        const char* name;
        const char* model;
        bool range;
        bool swap;
    };
    const Case cases[] = {
        {"two-point, swapped", "E0CA", false, true},
        {"two-point, another line", "E0CA", false, false},
        {"range, swapped", "E19A", true, true},
        {"range, another line", "E19A", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLine s;
        s.line.state().SetAutoReadDeviceParametres(false);
        s.line.state().SetPollPeriodMs(20);
        const std::size_t first = s.line.AddModel(c.model, 1);
        s.line.AddModel(c.model, 2);
        ASSERT_TRUE(s.line.Identify(2));
        ASSERT_TRUE(s.line.Identify(1));
        ASSERT_TRUE(s.line.Select(1));
        TSpecificPage& page = s.page();
        if (c.range) {
            page.TsbTransducerDiapProcedureDiapStartClick();
            ASSERT_TRUE(
                s.line.WaitUntil([&] { return !page.TedaMeasurePV_Val->text().isEmpty(); }));
            s.line.sim().WithDevice(first, [](hartsim::Device& d) { d.status = 0x10; });
            hartsim::Fault silent;
            silent.command = 48;
            silent.silent = true;
            s.line.sim().AddFault(first, silent);
            ASSERT_TRUE(s.line.WaitUntil([&] { return s.line.state().ThreadRunning() == 0; }));
            s.line.sim().ClearFaults(first);
            s.line.sim().WithDevice(first, [](hartsim::Device& d) { d.status = 0; });
        } else {
            page.TsbTransducerTrimProcedureStartClick();
            ASSERT_EQ(page.TsbTransducerTrimProcedureStart->text(), "Далее");
        }
        if (c.swap)
            s.line.SwapModel(first, c.model, 0x5A5A5A);
        ASSERT_TRUE(s.line.Select(c.swap ? 1 : 2));

        EXPECT_EQ(page.TsbTransducerTrimProcedureStart->text(), "Подстройка");
        EXPECT_FALSE(page.TedaLowerTrimPoint->isEnabled());
        EXPECT_TRUE(page.TedaLowerTrimPoint->text().isEmpty());
        EXPECT_TRUE(page.TlblTrimValueEngCode->text().isEmpty());
        EXPECT_EQ(page.TsbTransducerDiapProcedureDiapStart->text(), "Подстройка диапазона");
        EXPECT_FALSE(page.TsbTransducerDiapProcedureStop->isEnabled());

        s.line.sim().Log().Clear();
        if (c.range) {
            page.TedaDeistvitVal->setText("99.5");
            page.TsbTransducerDiapProcedureDiapStartClick();
            page.TsbTransducerDiapProcedureStopClick();
        } else {
            page.TedaLowerTrimPoint->setText("1");
            page.TsbTransducerTrimProcedureStartClick();
        }
        EXPECT_TRUE(testsupport::RequestsOf(s.line.sim(), 82).empty());
    }
}

} // namespace
