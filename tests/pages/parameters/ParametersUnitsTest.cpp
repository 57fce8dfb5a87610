// The Parameters page's units, measurement profile and sensor inputs: the
// decisions on tables, and the handlers end to end against the simulated
// models.
#include "ParametersUnits.h"
#include "ParametersLine.h"
#include "ParametersSensor.h"

#include "IndicationModes.h"
#include "MessageBoxCentered.h"
#include "SpecificPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gathers the item texts in index order so a whole list can be compared to a QStringList in one
// check; an empty combo gives an empty list.
QStringList Items(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The user's choice of an item by its text (the combo's activated signal).
void Choose(QComboBox* combo, const QString& text) {
    // findText gives -1 for a text the list lacks. The assertion then ends only this helper, and
    // the calling test goes on with the combo untouched.
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // The index is set first because the page's handlers read currentText(). Setting the index
    // alone does not emit activated.
    combo->setCurrentIndex(index);
    // Emitting activated by hand runs the page's change handler as a user's pick would.
    emit combo->activated(index);
}

// ------------------------------------------------------------ decisions

TEST(ParametersUnitsDecisionsTest, PressureConversion) {
    double value = 1.0;
    // Arguments are pressure row indexes, not unit codes. Going from row 3 to row 1 multiplies 1.0
    // by that cell's factor, which gives exactly 98.0665.
    EXPECT_TRUE(ombrel::ConvertPressureUnit(value, 3, 1));
    EXPECT_EQ(value, 98.0665);
    value = 1.0;
    EXPECT_TRUE(ombrel::ConvertPressureUnit(value, 9, 5));
    // EXPECT_EQ on a double holds only if the table cell is exactly this value times 1.0.
    EXPECT_EQ(value, 760.0021002);
    value = 2.5;
    EXPECT_TRUE(ombrel::ConvertPressureUnit(value, 4, 6));
    // Rows 4 and 6 are the same unit, so a value of 2.5 goes through unchanged, as the row and
    // column checks below require.
    EXPECT_EQ(value, 2.5);
    // Any index at 10 or above, including 255, makes the call return false and leaves the value as
    // it was.
    for (auto [from, to] : {std::pair<uint8_t, uint8_t>{10, 1}, {1, 10}, {255, 0}}) {
        value = 7.0;
        EXPECT_FALSE(ombrel::ConvertPressureUnit(value, from, to));
        EXPECT_EQ(value, 7.0);
    }
    // kgf/m2 and mm H2O are one unit: their rows and columns are the same.
    for (int i = 0; i < 10; ++i) {
        // The table is ten rows of ten, so 40 + i is row 4 and 60 + i is row 6.
        EXPECT_EQ(ombrel::PressureConversionFactors[40 + i],
                  ombrel::PressureConversionFactors[60 + i]);
        EXPECT_EQ(ombrel::PressureConversionFactors[i * 10 + 4],
                  ombrel::PressureConversionFactors[i * 10 + 6]);
        // i * 11 equals i * 10 + i, the diagonal cell, so converting a unit to itself multiplies
        // by 1.
        EXPECT_EQ(ombrel::PressureConversionFactors[i * 11], 1.0);
    }
    // Cell 3 (row 0, column 3) and cell 30 (row 3, column 0) are reciprocal: 1.019716213e-05 ×
    // 98066.5 ≈ 1.
    EXPECT_EQ(ombrel::PressureConversionFactors[3], 1.019716213e-05);
    EXPECT_EQ(ombrel::PressureConversionFactors[30], 98066.5);
    // Turns a unit code into its row. 255 means the code has no pressure row.
    EXPECT_EQ(ombrel::PressureUnitIndex(6), 255);
    EXPECT_EQ(ombrel::PressureUnitIndex(239), 6);
    EXPECT_EQ(ombrel::PressureUnitIndex(14), 9);

    // The shown value is converted: 123.4567 kPa shows as 123.457.
    float shown = 123.4567f;
    // Unlike ConvertPressureUnit, this takes unit codes and works on the text as shown. 123.4567
    // rounds to 123.457 and is then scaled to 123457, not to 123456.7.
    EXPECT_TRUE(ombrel::ConvertShownPressure(shown, 12, 11));
    EXPECT_EQ(shown, 123457.0f);
    // The same code on both sides, or a code with no row, returns false.
    EXPECT_FALSE(ombrel::ConvertShownPressure(shown, 12, 12));
    EXPECT_FALSE(ombrel::ConvertShownPressure(shown, 57, 12));
}

// DefaultUnitForInput gives the unit code to preselect for an input and characteristic, or nullopt
// when there is none.
TEST(ParametersUnitsDecisionsTest, DefaultUnitAndIndicationModes) {
    struct Case {
        uint8_t input, characteristic;
        std::optional<uint8_t> unit;
    };
    // Inputs 3 to 5 get 39 whatever the characteristic. Inputs 6 to 8 get 32 unless the
    // characteristic is 12. With 12, inputs 7 and 8 get 37 and input 6 gets nothing. Inputs 0 and
    // 2 get 36 only with 12, and inputs 9 and 10 keep 57 and 49.
    const Case cases[] = {
        {3, 4, 39},
        {4, 12, 39},
        {5, 255, 39},
        {9, 2, 57},
        {6, 4, 32},
        {7, 0, 32},
        {8, 10, 32},
        {0, 2, std::nullopt},
        {0, 12, 36},
        {2, 12, 36},
        {7, 12, 37},
        {8, 12, 37},
        {10, 12, 49},
        {6, 12, std::nullopt},
        {10, 4, 49},
        {9, 12, 57},
        {255, 255, std::nullopt},
    };
    // The streamed input and characteristic name the failing row, since the loop has no
    // SCOPED_TRACE.
    for (const Case& c : cases)
        EXPECT_EQ(ombrel::DefaultUnitForInput(c.input, c.characteristic), c.unit)
            << int(c.input) << " " << int(c.characteristic);

    // Rows for profile 0 without a voltage output. These are the three modes the two-relay test
    // finds on the specific page after a read.
    EXPECT_EQ(ombrel::IndicationModeRows(0, false), (std::vector<uint32_t>{0, 3, 4}));
    // With a voltage output, row 5 takes the place of row 4. The four texts FillIndicationModes(1)
    // gives further down match these rows one for one.
    EXPECT_EQ(ombrel::IndicationModeRows(1, true), (std::vector<uint32_t>{0, 1, 3, 5}));
    EXPECT_EQ(ombrel::IndicationModeRows(2, false), (std::vector<uint32_t>{0, 2, 3, 4}));
    // A profile with no rows yields an empty vector, and FillIndicationModes(7) later empties the
    // combo to match.
    EXPECT_TRUE(ombrel::IndicationModeRows(7, true).empty());
}

// The seven combinations of units, transfer functions and sensors that the
// warnings are about.
TEST(ParametersUnitsDecisionsTest, UnitsMatchSensor) {
    using K = ombrel::UnitWarningKind;
    // One row per combination: its device type, the sensor, transfer function, unit and input
    // codes, and the warnings expected in order.
    struct Case {
        const char* name;
        uint32_t type;
        uint8_t sensor, tf, unit, input;
        std::vector<K> kinds;
    };
    // An empty kinds vector means the combination is accepted. The two-warning row also fixes the
    // order: the unit first, then the transfer function.
    const Case cases[] = {
        {"Pt100 in degrees Fahrenheit", 0xE199, 0, 0, 33, 7, {K::Unit}},
        {"potentiometer, square root", 0xE199, 22, 1, 57, 9, {K::TransferFunction}},
        {"0 to 320 ohm in ohm", 0xE199, 21, 0, 37, 8, {}},
        {"user sensor on a resistance input", 0xE199, 23, 0, 32, 7, {K::SensorType}},
        {"user sensor on a voltage range", 0xE199, 23, 0, 36, 0, {}},
        {"table B thermocouple in mV, square root",
         0xF95F,
         137,
         1,
         36,
         255,
         {K::Unit, K::TransferFunction}},
        {"table B 0 to 100 mV", 0xF95F, 129, 1, 57, 255, {}},
        {"pressure device", 0xE0CA, 255, 1, 12, 255, {}},
        {"unknown unit on a thermocouple", 0xE199, 8, 0, 255, 6, {K::Unit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ombrel::UnitSensorChoice choice;
        choice.type = c.type;
        choice.sensor = c.sensor;
        choice.transferFunction = c.tf;
        choice.unit = c.unit;
        choice.input = c.input;
        // Each text is a distinct single letter, so the checks below can tell which text a warning
        // carried.
        choice.unitText = "U";
        choice.transferFunctionText = "F";
        choice.inputText = "I";
        choice.sensorName = "S";
        std::vector<K> kinds;
        // value1 takes the unit text for a Unit warning, the transfer function text for a
        // TransferFunction warning, and the input text for a SensorType warning. value2 is always
        // the sensor name.
        for (const ombrel::UnitWarning& w : ombrel::CheckUnitsMatchSensor(choice)) {
            kinds.push_back(w.kind);
            EXPECT_EQ(w.value1, w.kind == K::Unit               ? "U"
                                : w.kind == K::TransferFunction ? "F"
                                                                : "I");
            EXPECT_EQ(w.value2, "S");
        }
        EXPECT_EQ(kinds, c.kinds);
    }
    // UnitWarningText builds the whole box text from the kind and the two values, each quoted.
    EXPECT_EQ(ombrel::UnitWarningText({K::Unit, "°F", "Pt100"}),
              "Внимание!!! Единицы измерения первичной переменной \"°F\" не соответствуют типу "
              "датчика \"Pt100\"!");
    EXPECT_EQ(ombrel::UnitWarningText({K::TransferFunction, "Корень", "Pt100"}),
              "Внимание!!! Передаточная функция \"Корень\" не соответствует типу датчика "
              "\"Pt100\"!");
    EXPECT_EQ(ombrel::UnitWarningText({K::SensorType, "ТП", "Пользовательский"}),
              "Внимание!!! Тип сенсора \"ТП\" не соответствует типу датчика "
              "\"Пользовательский\"!");
}

// ------------------------------------------------------------ unit lists

TEST(ParametersUnitListsTest, ListsByModelAndByVariable) {
    // 0xE0CB and variant 3 share a section that lists 171; 0xE0CA's lists a
    // code the unit table lacks; 0xE1F1's lists kPa twice; 0xE0E8 has none.
    std::string ini = "[ORN_58T_UNIT_CODE]\n1=171\n2=12\n"
                      "[ORN_47T_UNIT_CODE]\n1=6\n2=12\n"
                      "[ORN_47PT_Q1_UNIT_CODE]\n1=12\n2=12\n";
    // Each pair names a simulated model and the slot it answers at. The ini text supplies the unit
    // sections that per-model lists are read from.
    ModelLine m(
        {{"E0CB-v1", 1}, {"E0CB", 2}, {"E0E7-v3", 3}, {"E0CA", 4}, {"E1F1", 5}, {"E0E8", 6}}, ini);
    TParametersPage& page = m.page();
    struct Case {
        uint8_t slot;
        QStringList pv;
    };
    // Slot 4 shows only кПа, so a code the unit table lacks is dropped. Slot 5 shows кПа twice, so
    // a repeated code is not merged.
    const Case cases[] = {
        {1, {"кПа"}}, {2, {"м вод. ст.", "кПа"}}, {3, {"м вод. ст.", "кПа"}},
        {4, {"кПа"}}, {5, {"кПа", "кПа"}},
    };
    // Fills the per-variable lists first. The loop then shows that FillUnitCombos refills only
    // slot 0 for these models.
    page.FillVariableUnitLists(1, 3, 4, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.slot));
        ASSERT_TRUE(m.line.Select(c.slot));
        // FillUnitCombos takes the selected device's type, so the line has to select the slot
        // before the call.
        page.FillUnitCombos(static_cast<int>(m.form().DeviceTypeOf(c.slot)));
        EXPECT_EQ(Items(page.TcmbxVarSlot0), c.pv);
        // Filling never picks an item, so the page still has to choose a unit after this.
        EXPECT_EQ(page.TcmbxVarSlot0->currentIndex(), -1);
        // The other lists keep what the last variable fill gave them.
        EXPECT_EQ(Items(page.TcmbxVarSlot1), QStringList{"°C"});
    }
    // 0xE0E8 has no section, so all four lists get the full 22-item unit table.
    ASSERT_TRUE(m.line.Select(6));
    page.FillUnitCombos(0xE0E8);
    for (QComboBox* combo :
         {page.TcmbxVarSlot0, page.TcmbxVarSlot1, page.TcmbxVarSlot2, page.TcmbxVarSlot3}) {
        EXPECT_EQ(combo->count(), 22);
        EXPECT_EQ(combo->itemText(0), "°C");
        EXPECT_EQ(combo->itemText(21), "нет единиц");
        EXPECT_EQ(combo->currentIndex(), -1);
    }

    // With these arguments, slot 0 gets the two-item list with its first item chosen. Slot 3 gets
    // the ten pressure units, with мм вод. ст. chosen.
    page.FillVariableUnitLists(1, 3, 4, 0);
    EXPECT_EQ(Items(page.TcmbxVarSlot0), (QStringList{"%", "нет единиц"}));
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "%");
    EXPECT_EQ(Items(page.TcmbxVarSlot1), QStringList{"°C"});
    EXPECT_EQ(Items(page.TcmbxVarSlot2), QStringList{"°C"});
    EXPECT_EQ(Items(page.TcmbxVarSlot3),
              (QStringList{"мм вод. ст.", "мм рт. ст.", "Бар", "мБар", "кгс/см2", "Па", "кПа",
                           "Атм", "кгс/м2", "МПа"}));
    EXPECT_EQ(page.TcmbxVarSlot3->currentText(), "мм вод. ст.");
    // A fourth argument of 250 leaves slot 3 empty with no index, while slot 0 gets the four-item
    // list.
    page.FillVariableUnitLists(2, 3, 4, 250);
    EXPECT_EQ(Items(page.TcmbxVarSlot0), (QStringList{"м", "мм", "%", "нет единиц"}));
    EXPECT_EQ(page.TcmbxVarSlot3->count(), 0);
    EXPECT_EQ(page.TcmbxVarSlot3->currentIndex(), -1);
}

// ---------------------------------------------------------- unit changes

QStringList PressureTexts(TParametersPage& page) {
    // Order: PV lower, PV upper, sensor lower limit, sensor upper limit, minimum span.
    return {page.TedaPV_lower->text(), page.TedaPV_upper->text(),
            page.TedaSensorInfoLowerLimit->text(), page.TedaSensorInfoUpperLimit->text(),
            page.TedaSensorInfoMinSpan->text()};
}

TEST(ParametersUnitChangeTest, PressureRangeFollowsTheUnit) {
    ModelLine m({{"E0CA", 1}, {"E0E8", 2}, {"F962", 3}});
    // Range 1600 kPa, so the MPa figures below are exact multiples: 1600 becomes 1.6, 16 becomes
    // 0.016 and -100 becomes -0.1.
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        d.common.upperRange = 1600;
        d.common.sensorUpper = 1600;
        d.common.minimumSpan = 16;
    });
    TParametersPage& page = m.page();
    m.Read();
    ASSERT_EQ(page.TcmbxVarSlot0->currentText(), "кПа");
    // The log is cleared so that the later empty-requests check covers only the unit changes.
    m.line.sim().Log().Clear();
    Choose(page.TcmbxVarSlot0, "МПа");
    // Values below one in size show with four decimals here ("-0.1000", "0.0160"), while 1.6 shows
    // as is.
    EXPECT_EQ(PressureTexts(page), (QStringList{"0.0000", "1.6", "-0.1000", "1.6", "0.0160"}));
    EXPECT_EQ(page.TlblPV_upper_EngCode->text(), "МПа");
    EXPECT_EQ(page.TlblSensorInfoMinSpanUnit->toolTip(), "МПа");
    EXPECT_EQ(page.TlblUnitPressureConversionUp->text(), "МПа");
    // The new code is remembered as the source unit of the next pressure conversion.
    EXPECT_EQ(m.line.state().LastPvUnitCode(), 237);
    const CHARTDevice& device = m.line.state().Device(1);
    // The stored device record is converted along with the texts, so a later write sends MPa
    // values.
    const float stored[] = {device.FDeviceInformation.upperRangeValue,
                            device.FTransducerInformation.lowerLimit,
                            device.FTransducerInformation.minimumSpan};
    EXPECT_EQ(stored[0], 1.6f);
    EXPECT_EQ(stored[1], -0.1f);
    EXPECT_EQ(stored[2], 0.016f);
    Choose(page.TcmbxVarSlot0, "кПа");
    // Converting back gives the original texts, so the round trip loses nothing at the shown
    // precision.
    EXPECT_EQ(PressureTexts(page), (QStringList{"0.0000", "1600", "-100", "1600", "16"}));
    // A unit change is local to the page and sends no command.
    EXPECT_TRUE(m.line.sim().Requests().empty());
    EXPECT_EQ(m.line.boxes().Count(), 0u);

    // The value as shown is converted.
    m.line.sim().WithDevice(m.devices[0],
                            [](hartsim::Device& d) { d.common.lowerRange = 123.4567f; });
    m.Read();
    Choose(page.TcmbxVarSlot0, "Па");
    // The lower value shows as 123.457 kPa, and the conversion starts from that text, giving
    // 123457 Pa.
    EXPECT_EQ(page.TedaPV_lower->text(), "123457");

    // A unit that is no pressure unit changes the labels only; the next
    // pressure unit converts from the last pressure unit.
    ASSERT_TRUE(m.line.Select(2));
    m.Read();
    Choose(page.TcmbxVarSlot0, "%");
    // The texts stay the same and only the label takes "%". The remembered code stays 12.
    EXPECT_EQ(PressureTexts(page), (QStringList{"0.0000", "250", "-100", "400", "10"}));
    EXPECT_EQ(page.TlblPV_lower_EngCode->text(), "%");
    EXPECT_EQ(m.line.state().LastPvUnitCode(), 12);
    Choose(page.TcmbxVarSlot0, "Бар");
    // The conversion goes from code 12, not from "%": 250 becomes 2.5, -100 becomes -1, 400
    // becomes 4 and 10 becomes 0.1000.
    EXPECT_EQ(PressureTexts(page), (QStringList{"0.0000", "2.5", "-1", "4", "0.1000"}));
    EXPECT_EQ(m.line.state().LastPvUnitCode(), 7);

    // The one-command-set device only relabels.
    ASSERT_TRUE(m.line.Select(3));
    m.Read();
    const uint8_t last = m.line.state().LastPvUnitCode();
    Choose(page.TcmbxVarSlot0, "МПа");
    // For this model the pick changes labels only. The texts and the remembered code stay as read.
    EXPECT_EQ(PressureTexts(page), (QStringList{"0.0000", "250", "-100", "400", "10"}));
    EXPECT_EQ(page.TlblPV_lower_EngCode->text(), "МПа");
    EXPECT_EQ(m.line.state().LastPvUnitCode(), last);
}

// The two-relay device: a profile change reads variables 0 to 4 and the
// flow and level settings between the unit handler's assignment reads; a
// QV unit change converts Plo and Phi.
TEST(ParametersUnitChangeTest, ProfileAndQvUnitOfTheTwoRelayDevice) {
    ModelLine m({{"E330", 1}});
    TParametersPage& page = m.page();
    m.Read();
    // The indication modes sit on the model's specific page, not on the Parameters page.
    auto* modes = m.form().SpecificPage()->TcmbxIndicationRegime;
    const QStringList modesBefore = Items(modes);
    EXPECT_EQ(modesBefore, (QStringList{"давление", "% от диапазона", "мА"}));

    m.line.sim().Log().Clear();
    Choose(page.TcmbxProfile, "Расход");
    // Command 50 comes before and after the reads. The flow profile also reads 170, which the
    // level profile below does not.
    EXPECT_EQ(Sent(m.line.sim()), (std::vector<std::string>{"50", "9", "168", "170", "50"}));
    // The single command 9 asks for variables 0 to 4 in its data bytes.
    EXPECT_EQ(testsupport::RequestsOf(m.line.sim(), 9).at(0).data,
              (std::vector<uint8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    EXPECT_EQ(page.TeditMinPlo->text(), "0");
    // In the flow profile Plo shows "0" and is locked.
    EXPECT_FALSE(page.TeditMinPlo->isEnabled());
    EXPECT_EQ(page.TeditMaxPhi->text(), "160.000");
    EXPECT_EQ(page.TSpinCutoff->value(), 12);
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "%");
    EXPECT_EQ(page.TcmbxVarSlot1->currentText(), "°C");
    EXPECT_EQ(page.TcmbxVarSlot2->currentText(), "°C");
    EXPECT_EQ(page.TcmbxVarSlot3->currentText(), "кПа");
    EXPECT_EQ(page.TlblMaxFLoHCode->text(), "%");
    EXPECT_EQ(page.TlblMaxPhiCode->text(), "кПа");
    EXPECT_EQ(page.TlblPV_lower_EngCode->text(), "%");
    EXPECT_FALSE(page.TgrbxParametersConsumption->isHidden());
    EXPECT_TRUE(page.TgrbxParametersLevel->isHidden());
    // After the handler, the profile list and the read button are enabled again and the exchange
    // flag is back to zero.
    EXPECT_TRUE(page.TcmbxProfile->isEnabled());
    EXPECT_TRUE(page.TsbDeviceParametersReadParametres->isEnabled());
    EXPECT_EQ(m.line.state().LastQvUnitCode(), 12);
    EXPECT_EQ(m.line.state().ExchangeBusy(), 0);
    // A profile change does not refill the indication modes.
    EXPECT_EQ(Items(modes), modesBefore);

    m.line.sim().Log().Clear();
    Choose(page.TcmbxProfile, "Уровень");
    // The level profile reads 168 but not 170.
    EXPECT_EQ(Sent(m.line.sim()), (std::vector<std::string>{"50", "9", "168", "50"}));
    EXPECT_EQ(page.TeditMinPlo->text(), "10.000");
    EXPECT_TRUE(page.TeditMinPlo->isEnabled());
    EXPECT_EQ(page.TeditMaxLEvH->text(), "12.500");
    EXPECT_EQ(page.TlblMinLEvHCode->text(), "м");
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "м");
    EXPECT_TRUE(page.TgrbxParametersConsumption->isHidden());
    EXPECT_FALSE(page.TgrbxParametersLevel->isHidden());

    // A device whose QV is the pressure of its flow profile.
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        // The bytes are PV, SV, TV, QV: QV is variable 0, the pressure, so its unit drives the
        // labels of Plo and Phi.
        const uint8_t flow[4] = {1, 3, 4, 0};
        std::memcpy(d.common.assignments, flow, 4);
    });
    m.Read();
    ASSERT_EQ(page.TcmbxVarSlot3->currentText(), "кПа");
    EXPECT_EQ(page.TlblMinPloCode->text(), "кПа");
    page.TeditMaxPhi->setText("100.000");
    page.TeditMinPlo->setText("20.000");
    m.line.sim().Log().Clear();
    Choose(page.TcmbxVarSlot3, "МПа");
    // A QV unit change sends only the two 50 commands, with no unit read.
    EXPECT_EQ(Sent(m.line.sim()), (std::vector<std::string>{"50", "50"}));
    // kPa to MPa divides by 1000: 100.000 becomes 0.100 and 20.000 becomes 0.020, kept at three
    // decimals.
    EXPECT_EQ(page.TeditMaxPhi->text(), "0.100");
    EXPECT_EQ(page.TeditMinPlo->text(), "0.020");
    EXPECT_EQ(page.TlblMaxPhiCode->text(), "МПа");
    EXPECT_EQ(m.line.state().LastQvUnitCode(), 237);
    // A Plo that is no number: its box, nothing converted.
    page.TeditMinPlo->setText("2,0");
    Choose(page.TcmbxVarSlot3, "кПа");
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().caption, "Ошибка");
    EXPECT_EQ(page.TeditMaxPhi->text(), "0.100");
    EXPECT_EQ(m.line.state().LastQvUnitCode(), 237);

    // The flow and level edits take a comma as the decimal point and refuse
    // letters.
    for (QLineEdit* edit :
         {page.TeditMinPlo, page.TeditMaxPhi, page.TeditMinLEvL, page.TeditMaxLEvH,
          page.TeditMaxFLoH, page.TEditHysteresisConsumption}) {
        edit->clear();
        for (auto [key, text] :
             {std::pair{Qt::Key_1, "1"}, {Qt::Key_Comma, ","}, {Qt::Key_Q, "q"}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(text));
            QCoreApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), "1.") << edit->objectName().toStdString();
    }

    // The indication modes of a profile with a voltage output.
    m.line.state().SetVoltageOutput(true);
    // Profile 1 with a voltage output gives four modes, and none is chosen until the device's mode
    // is applied.
    m.form().FillIndicationModes(1);
    EXPECT_EQ(Items(modes), (QStringList{"давление", "расход", "% от диапазона", "В"}));
    EXPECT_EQ(modes->currentIndex(), -1);
    m.form().FillIndicationModes(7);
    EXPECT_EQ(modes->count(), 0);
}

// -------------------------------------------------------- sensor inputs

struct SensorCase {
    const char* name;
    uint8_t slot;
    const char* sensor;
    // An empty text clears the combo before the sensor is chosen.
    const char* scheme; // chosen before; "" for none
    const char* input;  // chosen before (the user-defined sensor)
    // Preset characteristic, as for the input.
    const char* characteristic;
    // Expected: the combos, the texts of lower, upper, minimum span, R0,
    // Rc0, line resistance, the PV unit, and the enabled inputs.
    const char* schemeAfter;
    const char* inputAfter;
    const char* characteristicAfter;
    // An "x" marks an edit the sensor change left as typed. An empty text marks one it cleared.
    QStringList texts;
    const char* unit;
    // Object names in the fixed order EnabledInputs checks, so the expected lists must follow that
    // order.
    QStringList enabled;
};

QStringList SensorTexts(TParametersPage& page) {
    return {page.TedaSensorInfoLowerLimit->text(), page.TedaSensorInfoUpperLimit->text(),
            page.TedaSensorInfoMinSpan->text(),    page.TedaR0Impedance->text(),
            page.TedaRc0Impedance->text(),         page.TedaWireImpedance->text()};
}

QStringList EnabledInputs(TParametersPage& page) {
    QStringList names;
    // The casts give the braced list one element type, QWidget*.
    for (QWidget* w :
         {static_cast<QWidget*>(page.TcmbxSchemeConnectType),
          static_cast<QWidget*>(page.TedaWireImpedance),
          static_cast<QWidget*>(page.TedaRc0Impedance),
          static_cast<QWidget*>(page.TedaSensorInfoLowerLimit),
          static_cast<QWidget*>(page.TcmbxSensorType), static_cast<QWidget*>(page.TedaR0Impedance)})
        if (w->isEnabled())
            names << w->objectName();
    return names;
}

TEST(ParametersSensorTest, NominalValuesAndInputsBySensor) {
    ModelLine m({{"E199", 1}, {"F95F", 2}, {"E19A-ext", 3}});
    TParametersPage& page = m.page();

    // The read's own run keeps the device's values; the next run writes.
    m.Read();
    EXPECT_EQ(m.line.state().SensorEditsFilled(), 0);
    // The read shows the device's own line resistance and upper limit. Only the scheme handler's
    // next run overwrites them with the sensor's nominal values.
    EXPECT_EQ(page.TedaWireImpedance->text(), "0.5000");
    EXPECT_EQ(page.TedaSensorInfoUpperLimit->text(), "850");
    EXPECT_TRUE(page.TedaWireImpedance->isEnabled()); // Pt100, two-wire
    page.TcmbxSchemeConnectTypeChange();
    EXPECT_EQ(page.TedaWireImpedance->text(), "0.0000");
    EXPECT_EQ(page.TedaSensorInfoUpperLimit->text(), "600");

    // Object names used to build the expected enabled lists.
    const QString scheme = "TcmbxSchemeConnectType", wire = "TedaWireImpedance",
                  rc0 = "TedaRc0Impedance", limits = "TedaSensorInfoLowerLimit",
                  description = "TcmbxSensorType", r0 = "TedaR0Impedance";
    const SensorCase cases[] = {
        {"Pt100, no scheme",
         1,
         "Pt100",
         "",
         "",
         "",
         "3-х проводная",
         "R, 3-х проводка",
         "платина, a=0,00385",
         {"-200", "600", "10", "100", "100", "0.0000"},
         "°C",
         {scheme}},
        {"Pt100, two-wire",
         1,
         "Pt100",
         "2-х проводная",
         "",
         "",
         "2-х проводная",
         "R, 2-х проводка",
         "платина, a=0,00385",
         {"-200", "600", "10", "100", "100", "0.0000"},
         "°C",
         {scheme, wire}},
        {"0...320 Ом in table A",
         1,
         "0...320 Ом",
         "3-х проводная",
         "",
         "",
         "3-х проводная",
         "R, 3-х проводка",
         "нет",
         {"0.0000", "320", "32", "x", "100", "0.0000"},
         "Ом",
         {scheme, limits}},
        {"ТПР(B) in table A",
         1,
         "ТПР(B)",
         "3-х проводная",
         "",
         "",
         "",
         "ТП",
         "ТПР(B)",
         {"280", "1800", "10", "x", "100", "0.0000"},
         "°C",
         {rc0}},
        {"user sensor, ТПР(B)",
         1,
         "Пользовательский",
         "2-х проводная",
         "ТП",
         "ТПР(B)",
         "",
         "ТП",
         "ТПР(B)",
         {"290", "1800", "x", "x", "100", "0.0000"},
         "°C",
         {description, r0}},
        {"user sensor, resistance with a thermocouple grade",
         1,
         "Пользовательский",
         "",
         "R, 2-х проводка",
         "ТХА(K)",
         "",
         "R, 2-х проводка",
         "ТХА(K)",
         {"", "", "x", "x", "100", "0.0000"},
         "°C",
         {description, r0}},
        {"ТПР(B) in table B",
         2,
         "ТПР(B)",
         "",
         "",
         "",
         "",
         "",
         "",
         {"300", "1800", "100", "x", "x", "0.0000"},
         "°C",
         {}},
        {"0...320 Ом in table B",
         2,
         "0...320 Ом",
         "",
         "",
         "",
         "3-х проводная",
         "",
         "",
         {"0.0000", "320", "10", "x", "x", "0.0000"},
         "Ом",
         {scheme}},
        {"level, extended set",
         3,
         "Уровень",
         "",
         "",
         "",
         "2-х проводная",
         "Уровень",
         "нет",
         {"0.0000", "4000", "1.6", "x", "100", "0.0000"},
         "мм",
         {limits}},
    };
    // The read above was of slot 1, so slot 1 cases need no new read.
    uint8_t selected = 1;
    for (const SensorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is switched and read only when the slot changes, so each slot's cases build on
        // one read.
        if (c.slot != selected) {
            ASSERT_TRUE(m.line.Select(c.slot));
            m.Read();
            selected = c.slot;
        }
        // What the user typed is overwritten.
        for (QLineEdit* edit : {page.TedaSensorInfoLowerLimit, page.TedaSensorInfoUpperLimit,
                                page.TedaSensorInfoMinSpan, page.TedaR0Impedance,
                                page.TedaRc0Impedance, page.TedaWireImpedance})
            edit->setText("x");
        // Presets that the sensor handler may replace. The "…After" fields show what it kept.
        m.form().SelectComboItemByText(page.TcmbxSchemeConnectType, c.scheme);
        m.form().SelectComboItemByText(page.TcmbxSensorType, c.input);
        m.form().SelectComboItemByText(page.TcmbxHCXType, c.characteristic);
        // The unit is cleared so the unit check proves the handler chose it.
        page.TcmbxVarSlot0->setCurrentIndex(-1);
        Choose(page.TcmbxDeviceType, c.sensor);
        EXPECT_EQ(page.TcmbxSchemeConnectType->currentText(), c.schemeAfter);
        // For the second table, the input and characteristic lists are not checked.
        if (c.slot != 2) {
            EXPECT_EQ(page.TcmbxSensorType->currentText(), c.inputAfter);
            EXPECT_EQ(page.TcmbxHCXType->currentText(), c.characteristicAfter);
        }
        EXPECT_EQ(SensorTexts(page), c.texts);
        // The PV range follows the sensor's lower and upper limits.
        EXPECT_EQ(page.TedaPV_lower->text(), c.texts[0]);
        EXPECT_EQ(page.TedaPV_upper->text(), c.texts[1]);
        EXPECT_EQ(page.TcmbxVarSlot0->currentText(), c.unit);
        EXPECT_EQ(page.TlblPV_lower_EngCode->text(), c.unit);
        EXPECT_EQ(EnabledInputs(page), c.enabled);
        EXPECT_EQ(m.line.state().SensorEditsFilled(), 0);
    }
    // The level row: a single scheme, writable grey limits.
    EXPECT_EQ(page.TcmbxSchemeConnectType->count(), 1);
    EXPECT_FALSE(page.TedaSensorInfoUpperLimit->isReadOnly());
    EXPECT_EQ(ControlColor(page.TedaSensorInfoUpperLimit), clBtnFace);

    // No unit is chosen while the page is being read.
    page.ParametersReadDone = false;
    page.TcmbxVarSlot0->setCurrentIndex(-1);
    page.TlblPV_lower_EngCode->setText("-");
    page.SelectDefaultUnitForInput(3, 12);
    EXPECT_EQ(page.TcmbxVarSlot0->currentIndex(), -1);
    EXPECT_EQ(page.TlblPV_lower_EngCode->text(), "-");
    page.ParametersReadDone = true;
    // Input 3 with characteristic 12 maps to 39, which the list shows as мА.
    page.SelectDefaultUnitForInput(3, 12);
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "мА");
    EXPECT_EQ(page.TlblPV_lower_EngCode->text(), "мА");
    // Input 6 with 12 has no default unit, so the current unit stays.
    page.SelectDefaultUnitForInput(6, 12);
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "мА");

    // Without a selected line nothing is looked up: the inputs stay closed.
    m.form().TlbxDevicesList->setCurrentRow(-1);
    page.TcmbxDeviceTypeChange();
    EXPECT_TRUE(EnabledInputs(page).isEmpty());
    page.SelectDefaultUnitForInput(10, 12);
    EXPECT_EQ(page.TcmbxVarSlot0->currentText(), "мА");
}

// A pressure model's read leaves the limit edits read-only; a temperature
// transmitter's sensor that opens them opens them for typing.
TEST(ParametersSensorTest, LimitsTakeTypingAfterAPressureModel) {
    ModelLine m({{"E0CA", 1}, {"E199", 2}});
    TParametersPage& page = m.page();
    m.Read();
    // A pressure model's read makes the limit edits read-only.
    ASSERT_TRUE(page.TedaSensorInfoUpperLimit->isReadOnly());
    ASSERT_TRUE(m.line.Select(2));
    m.Read();
    Choose(page.TcmbxDeviceType, "0...320 Ом");
    for (QLineEdit* edit : {page.TedaSensorInfoLowerLimit, page.TedaSensorInfoUpperLimit,
                            page.TedaSensorInfoMinSpan}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_EQ(ControlColor(edit), clWindow);
        edit->clear();
        // Typing changes the text only if the sensor change cleared read-only as well as enabling
        // the edit.
        QTest::keyClicks(edit, "25");
        EXPECT_EQ(edit->text(), "25");
    }
}

// The warning boxes of the write's check, in order.
TEST(ParametersSensorTest, UnitWarningBoxes) {
    ModelLine m({{"F95F", 1}, {"E0CA", 2}});
    TParametersPage& page = m.page();
    m.Read();
    // The table-B device with a thermocouple sensor: мВ and a root transfer function each clash
    // with it.
    Choose(page.TcmbxDeviceType, "ТХА(K)");
    page.TcmbxVarSlot0->setEnabled(true);
    m.form().SelectComboItemByText(page.TcmbxVarSlot0, "мВ");
    m.form().SelectComboItemByText(page.TcmbxPV_transfer_func, "Корнеизвлекающая");
    ASSERT_NE(page.TcmbxPV_transfer_func->currentIndex(), -1);
    // A false result means the write's check would stop.
    EXPECT_FALSE(page.CheckUnitsMatchSensor(1));
    ASSERT_EQ(m.line.boxes().Count(), 2u);
    // The boxes are shown in order: the unit first, then the transfer function. Each has no
    // caption and the OK-and-warning type.
    const auto& shown = m.line.boxes().Shown();
    EXPECT_EQ(shown[0].text, "Внимание!!! Единицы измерения первичной переменной \"мВ\" не "
                             "соответствуют типу датчика \"ТХА(K)\"!");
    EXPECT_TRUE(shown[1].text.startsWith("Внимание!!! Передаточная функция \""));
    for (const MessageBoxRequest& box : shown) {
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
    }
    m.line.boxes().Clear();
    ASSERT_TRUE(m.line.Select(2));
    // The pressure device draws no warning, as in the pressure device row of the decision table.
    EXPECT_TRUE(page.CheckUnitsMatchSensor(2));
    EXPECT_EQ(m.line.boxes().Count(), 0u);
}

} // namespace
