/*
 * Builds and runs the loop-current page. It lays out the fixed-current presets and, for each
 * range, a calibration group (a two-press procedure plus coefficients A and B) and a trim group,
 * then points the named members at the built widgets so the handlers can reach them. Showing the
 * tab reads the selected device's output type through a device action, enables the presets that
 * type allows, applies the planned group visibility and resets every procedure. A two-press
 * procedure is handled through a Procedure view that refers to its range's armed flag and bound
 * device: BeginPress checks the guards and binds the device on the first press, Arm puts it into
 * waiting, and EndProcedure returns it to idle and restores the output type.
 */
#include "LoopCurrentPage.h"
#include "LoopCurrentTexts.h"

#include "DeviceAction.h"
#include "FloatKeyFilter.h"
#include "Ombrel_PRG.h"
#include "VclControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <tuple>

namespace lc = ombrel::loopcurrent;
using lc::CurrentRange;
using namespace ombrel::loopcurrent::texts;

namespace {

// The caption every start button goes back to when a procedure ends or is reset; Arm swaps in
// another caption while a procedure waits.
const char* const kStart = "Запуск";

using P = TLoopCurrentPage;

// Joins a prefix and a suffix into an object name, e.g. Name("TsbX", "Y") gives "TsbXY".
std::string Name(const char* stem, const char* suffix) {
    return std::string(stem) + suffix;
}

} // namespace

// ------------------------------------------------------------ controls

TLoopCurrentPage::TLoopCurrentPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TLoopCurrentPage") {
    // Build fills the named members that ConnectHandlers dereferences, so Build must run first;
    // the sheet's show then runs TtbshtLoopCurrentShow each time.
    Build();
    ConnectHandlers();
    OnSheetShow([this] { TtbshtLoopCurrentShow(); });
}

void TLoopCurrentPage::Build() {
    // Two columns: the fixed-current group at its natural width on the left, and the ranges with
    // stretch factor 1 taking the spare width.
    auto* page = new QHBoxLayout(this);
    BuildFixedCurrentGroup(page);
    // The calibrations, and the trims below them, beside the fixed current.
    auto* ranges = new QVBoxLayout;
    auto* calibrations = new QVBoxLayout;
    auto* adjustments = new QVBoxLayout;
    page->addLayout(ranges, 1);
    ranges->addLayout(calibrations);
    ranges->addLayout(adjustments);
    // The stretch keeps the calibration and trim groups packed at the top of the column.
    ranges->addStretch(1);
    // Each range adds its calibration group to the upper box and its trim group to the lower one,
    // in kRanges order.
    for (CurrentRange range : lc::kRanges)
        BuildRange(range, calibrations, adjustments);
    // This must come after every range is built, because it copies pointers out of FRanges.
    NameRangeControls();
    // Starts with the typed-current edit disabled and greyed, as if a preset were chosen.
    TrdbtnPresetClick();
}

void TLoopCurrentPage::BuildFixedCurrentGroup(QBoxLayout* page) {
    TgrbxFixedLoopCurrent =
        Named(new QGroupBox(" Режим фиксированного тока "), "TgrbxFixedLoopCurrent");
    auto* grid = new QGridLayout(TgrbxFixedLoopCurrent);
    const auto& presets = lc::Presets();
    // Presets fill the grid column by column, nine to a column: index i goes to row i % 9, column
    // i / 9, so preset 10 lands at row 1, column 1 and preset 16 at row 7, column 1.
    for (std::size_t i = 0; i < lc::kPresetCount; ++i) {
        FPresets[i] =
            Named(new QRadioButton(QString::fromUtf8(presets[i].caption)), presets[i].name);
        grid->addWidget(FPresets[i], static_cast<int>(i % 9), static_cast<int>(i / 9));
    }
    // These named members alias FPresets by table index, so the order of lc::Presets() decides
    // which button each name points to.
    Trdbtnm_0_1mA = FPresets[0];
    Trdbtn3_8mA = FPresets[1];
    Trdbtn4_0mA = FPresets[2];
    Trdbtn8_0mA = FPresets[3];
    Trdbtn10_0mA = FPresets[4];
    Trdbtn12_0mA = FPresets[5];
    Trdbtn15_0mA = FPresets[6];
    Trdbtn16_0mA = FPresets[7];
    Trdbtn20_0mA = FPresets[8];
    Trdbtn20_8mA = FPresets[9];
    Trdbtn22_5mA = FPresets[10];
    Trdbtn0_0mA = FPresets[11];
    Trdbtn1_25mA = FPresets[12];
    Trdbtn2_5mA = FPresets[13];
    Trdbtn3_75mA = FPresets[14];
    Trdbtn5_0mA = FPresets[15];
    Trdbtn5_25mA = FPresets[16];
    TrdbtnCustom = Named(new QRadioButton("Другой"), "TrdbtnCustom");
    // The edit only matters while "TrdbtnCustom" is checked; the handlers switch its enabled state
    // and colour.
    TedaFixedLoopCurrent = Named(new QLineEdit("0.0"), "TedaFixedLoopCurrent");
    // Rows 9 and 10 lie below the nine preset rows, so the custom choice and the two buttons span
    // both columns.
    grid->addWidget(TrdbtnCustom, 9, 0);
    grid->addWidget(TedaFixedLoopCurrent, 9, 1);
    TsbSetFixedLoopCurrent = Named(new QPushButton("Установить"), "TsbSetFixedLoopCurrent");
    TsbResetFixedLoopCurrent =
        Named(new QPushButton("Выйти из режима"), "TsbResetFixedLoopCurrent");
    grid->addWidget(TsbSetFixedLoopCurrent, 10, 0);
    grid->addWidget(TsbResetFixedLoopCurrent, 10, 1);
    page->addWidget(TgrbxFixedLoopCurrent, 0, Qt::AlignTop);
}

void TLoopCurrentPage::BuildRange(CurrentRange range, QBoxLayout* calibrations,
                                  QBoxLayout* adjustments) {
    // kNames and FRanges are both indexed by IndexOf(range), so a range's names and its controls
    // share one index.
    const RangeNames& n = kNames[lc::IndexOf(range)];
    RangeControls& c = FRanges[lc::IndexOf(range)];
    const QString rangeText = QString::fromUtf8(lc::RangeOf(range).name);
    auto button = [](const QString& caption, const std::string& name) {
        return Named(new QPushButton(caption), name.c_str());
    };
    auto edit = [](const std::string& name) { return Named(new QLineEdit, name.c_str()); };
    // A group's controls in rows of two.
    auto rows = [](QGroupBox* group, std::initializer_list<QWidget*> cells) {
        auto* grid = new QGridLayout(group);
        int i = 0;
        for (QWidget* cell : cells) {
            grid->addWidget(cell, i / 2, i % 2);
            ++i;
        }
    };
    // The controls of a two-press procedure in its group: the point buttons
    // and edits (names: points, edits and the point), the start and abort
    // buttons (names: run and the range).
    struct ProcedureSlots {
        // The members are references into RangeControls, so the procedure lambda writes each new
        // widget straight into the range's fields.
        QPushButton*& low;
        QLineEdit*& editLow;
        QPushButton*& high;
        QLineEdit*& editHigh;
        QPushButton*& start;
        QPushButton*& abort;
    };
    auto procedure = [&](QGroupBox* group, const char* points, const char* edits, const char* run,
                         ProcedureSlots p) {
        // A point button and its edit share the point suffix; the start button is run + suffix and
        // the abort is run + "Abort" + suffix. The grid rows are low, high, then start with abort.
        p.low = button(n.lowLabel, Name(points, n.lowPoint));
        p.editLow = edit(Name(edits, n.lowPoint));
        p.high = button(n.highLabel, Name(points, n.highPoint));
        p.editHigh = edit(Name(edits, n.highPoint));
        p.start = button(kStart, Name(run, n.suffix));
        p.abort = button("Отмена", Name(run, "Abort") + n.suffix);
        rows(group, {p.low, p.editLow, p.high, p.editHigh, p.start, p.abort});
    };

    // The calibration: the procedure's buttons and edits, the coefficients.
    c.output = Named(new QGroupBox(" Токовый выход " + rangeText + " мА "),
                     Name("TgrbxOutputCurrent", n.suffix).c_str());
    c.calibration =
        Named(new QGroupBox(" Градуировка тока "), Name("TgrbxCalibration", n.suffix).c_str());
    // The calibration fills the cal* fields of the range's controls.
    procedure(c.calibration, "TsbFixedLoopCurrent", "TedaLoopCurrent",
              "TsbFixedLoopCurrentCalibration",
              {c.calLow, c.calEditLow, c.calHigh, c.calEditHigh, c.calStart, c.calAbort});

    c.coeff = Named(new QGroupBox(" Градуировочные коэффициенты "),
                    Name("TgrbxCalibrCoeff", n.suffix).c_str());
    c.coeffA = edit(Name("TedaCalibrCoeffA", n.suffix));
    c.coeffB = edit(Name("TedaCalibrCoeffB", n.suffix));
    c.coeffRead = button("Чтение", Name("TsbCalibrCoeffRead", n.suffix));
    c.coeffWrite = button("Запись", Name("TsbCalibrCoeffWrite", n.suffix));
    // The two labels have no member and no name; the group's grid is their only owner.
    rows(c.coeff, {new QLabel("Коэффициент A"), c.coeffA, new QLabel("Коэффициент B"), c.coeffB,
                   c.coeffRead, c.coeffWrite});

    // The calibration procedure and the coefficients sit side by side in the output group, which
    // goes into the upper box.
    auto* output = new QHBoxLayout(c.output);
    output->addWidget(c.calibration);
    output->addWidget(c.coeff);
    calibrations->addWidget(c.output);

    // The trim.
    c.adjustment = Named(new QGroupBox("Подстройка тока " + rangeText + " мА "),
                         Name("TgrbxAdjustmentOutputCurrent", n.suffix).c_str());
    // The trim uses the same layout with its own prefixes and fills the adj* fields; its group
    // goes into the lower box.
    procedure(c.adjustment, "TsbAdjustmentFixedLoopCurrent", "TedaAdjustmentLoopCurrent",
              "TsbFixedLoopCurrentAdjustment",
              {c.adjLow, c.adjEditLow, c.adjHigh, c.adjEditHigh, c.adjStart, c.adjAbort});
    adjustments->addWidget(c.adjustment);

    // The trim edits filter their keys as every number edit does.
    Form.FloatKeys()->Install(c.adjEditLow);
    Form.FloatKeys()->Install(c.adjEditHigh);

    // Hidden in the form; the point and abort buttons act only while a
    // procedure runs.
    c.output->hide();
    c.adjustment->hide();
    // BeginPress and Arm enable the abort buttons; ResetProcedures and EndProcedure disable the
    // point and abort buttons again.
    for (QPushButton* b : {c.calLow, c.calHigh, c.calAbort, c.adjLow, c.adjHigh, c.adjAbort})
        b->setEnabled(false);
}

// The named controls of each range, in the order of RangeControls.
void TLoopCurrentPage::NameRangeControls() {
    // std::tie assigns the tuple element by element, so each list must follow the order of Fields.
    // The compiler only catches a wrong type: two QPushButton* names swapped would compile and
    // bind the wrong buttons.
    std::tie(TgrbxOutputCurrent4_20mA, TgrbxCalibration4_20mA, TgrbxCalibrCoeff4_20mA,
             TsbFixedLoopCurrentCalibration4_20mA, TsbFixedLoopCurrentCalibrationAbort4_20mA,
             TsbFixedLoopCurrent4mA, TsbFixedLoopCurrent20mA, TedaLoopCurrent4mA,
             TedaLoopCurrent20mA, TedaCalibrCoeffA4_20mA, TedaCalibrCoeffB4_20mA,
             TsbCalibrCoeffRead4_20mA, TsbCalibrCoeffWrite4_20mA,
             TgrbxAdjustmentOutputCurrent4_20mA, TsbFixedLoopCurrentAdjustment4_20mA,
             TsbFixedLoopCurrentAdjustmentAbort4_20mA, TsbAdjustmentFixedLoopCurrent4mA,
             TsbAdjustmentFixedLoopCurrent20mA, TedaAdjustmentLoopCurrent4mA,
             TedaAdjustmentLoopCurrent20mA) = Fields(FRanges[lc::IndexOf(CurrentRange::Range4_20)]);
    std::tie(TgrbxOutputCurrent0_5mA, TgrbxCalibration0_5mA, TgrbxCalibrCoeff0_5mA,
             TsbFixedLoopCurrentCalibration0_5mA, TsbFixedLoopCurrentCalibrationAbort0_5mA,
             TsbFixedLoopCurrent0_1mA, TsbFixedLoopCurrent5mA, TedaLoopCurrent0_1mA,
             TedaLoopCurrent5mA, TedaCalibrCoeffA0_5mA, TedaCalibrCoeffB0_5mA,
             TsbCalibrCoeffRead0_5mA, TsbCalibrCoeffWrite0_5mA, TgrbxAdjustmentOutputCurrent0_5mA,
             TsbFixedLoopCurrentAdjustment0_5mA, TsbFixedLoopCurrentAdjustmentAbort0_5mA,
             TsbAdjustmentFixedLoopCurrent0_1mA, TsbAdjustmentFixedLoopCurrent5mA,
             TedaAdjustmentLoopCurrent0_1mA, TedaAdjustmentLoopCurrent5mA) =
        Fields(FRanges[lc::IndexOf(CurrentRange::Range0_5)]);
    std::tie(TgrbxOutputCurrent0_20mA, TgrbxCalibration0_20mA, TgrbxCalibrCoeff0_20mA,
             TsbFixedLoopCurrentCalibration0_20mA, TsbFixedLoopCurrentCalibrationAbort0_20mA,
             TsbFixedLoopCurrent0mA, TsbFixedLoopCurrent020mA, TedaLoopCurrent0mA,
             TedaLoopCurrent020mA, TedaCalibrCoeffA0_20mA, TedaCalibrCoeffB0_20mA,
             TsbCalibrCoeffRead0_20mA, TsbCalibrCoeffWrite0_20mA,
             TgrbxAdjustmentOutputCurrent0_20mA, TsbFixedLoopCurrentAdjustment0_20mA,
             TsbFixedLoopCurrentAdjustmentAbort0_20mA, TsbAdjustmentFixedLoopCurrent0mA,
             TsbAdjustmentFixedLoopCurrent020mA, TedaAdjustmentLoopCurrent0mA,
             TedaAdjustmentLoopCurrent020mA) =
        Fields(FRanges[lc::IndexOf(CurrentRange::Range0_20)]);
}

void TLoopCurrentPage::ConnectHandlers() {
    // Every preset shares one handler. setChecked, as in FormCreate, does not emit clicked, so
    // these handlers run only on a click.
    for (QRadioButton* preset : FPresets)
        connect(preset, &QRadioButton::clicked, this, &TLoopCurrentPage::TrdbtnPresetClick);
    connect(TrdbtnCustom, &QRadioButton::clicked, this, &TLoopCurrentPage::TrdbtnCustomClick);
    // clicked carries a bool that the handlers do not take; Qt allows a slot with fewer arguments,
    // so the member pointer connects directly.
    auto on = [this](QPushButton* b, void (TLoopCurrentPage::*handler)()) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    on(TsbSetFixedLoopCurrent, &P::TsbSetFixedLoopCurrentClick);
    on(TsbResetFixedLoopCurrent, &P::TsbResetFixedLoopCurrentClick);
    on(TsbFixedLoopCurrent4mA, &P::TsbFixedLoopCurrent4mAClick);
    on(TsbFixedLoopCurrent20mA, &P::TsbFixedLoopCurrent20mAClick);
    on(TsbFixedLoopCurrent0_1mA, &P::TsbFixedLoopCurrent0_1mAClick);
    on(TsbFixedLoopCurrent5mA, &P::TsbFixedLoopCurrent5mAClick);
    on(TsbFixedLoopCurrent0mA, &P::TsbFixedLoopCurrent0mAClick);
    on(TsbFixedLoopCurrent020mA, &P::TsbFixedLoopCurrent020mAClick);
    on(TsbAdjustmentFixedLoopCurrent4mA, &P::TsbAdjustmentFixedLoopCurrent4mAClick);
    on(TsbAdjustmentFixedLoopCurrent20mA, &P::TsbAdjustmentFixedLoopCurrent20mAClick);
    on(TsbAdjustmentFixedLoopCurrent0_1mA, &P::TsbAdjustmentFixedLoopCurrent0_1mAClick);
    on(TsbAdjustmentFixedLoopCurrent5mA, &P::TsbAdjustmentFixedLoopCurrent5mAClick);
    on(TsbAdjustmentFixedLoopCurrent0mA, &P::TsbAdjustmentFixedLoopCurrent0mAClick);
    on(TsbAdjustmentFixedLoopCurrent020mA, &P::TsbAdjustmentFixedLoopCurrent020mAClick);
    on(TsbCalibrCoeffRead4_20mA, &P::TsbCalibrCoeffRead4_20mAClick);
    on(TsbCalibrCoeffRead0_5mA, &P::TsbCalibrCoeffRead0_5mAClick);
    on(TsbCalibrCoeffRead0_20mA, &P::TsbCalibrCoeffRead0_20mAClick);
    on(TsbCalibrCoeffWrite4_20mA, &P::TsbCalibrCoeffWrite4_20mAClick);
    on(TsbCalibrCoeffWrite0_5mA, &P::TsbCalibrCoeffWrite0_5mAClick);
    on(TsbCalibrCoeffWrite0_20mA, &P::TsbCalibrCoeffWrite0_20mAClick);
    on(TsbFixedLoopCurrentCalibration4_20mA, &P::TsbFixedLoopCurrentCalibration4_20mAClick);
    on(TsbFixedLoopCurrentCalibration0_5mA, &P::TsbFixedLoopCurrentCalibration0_5mAClick);
    on(TsbFixedLoopCurrentCalibration0_20mA, &P::TsbFixedLoopCurrentCalibration0_20mAClick);
    on(TsbFixedLoopCurrentCalibrationAbort4_20mA,
       &P::TsbFixedLoopCurrentCalibrationAbort4_20mAClick);
    on(TsbFixedLoopCurrentCalibrationAbort0_5mA, &P::TsbFixedLoopCurrentCalibrationAbort0_5mAClick);
    on(TsbFixedLoopCurrentCalibrationAbort0_20mA,
       &P::TsbFixedLoopCurrentCalibrationAbort0_20mAClick);
    on(TsbFixedLoopCurrentAdjustment4_20mA, &P::TsbFixedLoopCurrentAdjustment4_20mAClick);
    on(TsbFixedLoopCurrentAdjustment0_5mA, &P::TsbFixedLoopCurrentAdjustment0_5mAClick);
    on(TsbFixedLoopCurrentAdjustment0_20mA, &P::TsbFixedLoopCurrentAdjustment0_20mAClick);
    on(TsbFixedLoopCurrentAdjustmentAbort4_20mA, &P::TsbFixedLoopCurrentAdjustmentAbort4_20mAClick);
    on(TsbFixedLoopCurrentAdjustmentAbort0_5mA, &P::TsbFixedLoopCurrentAdjustmentAbort0_5mAClick);
    on(TsbFixedLoopCurrentAdjustmentAbort0_20mA, &P::TsbFixedLoopCurrentAdjustmentAbort0_20mAClick);
}

// Copies the pointers out in tuple order; a change to this order must be made in all three
// std::tie lists of NameRangeControls.
TLoopCurrentPage::RangeFields TLoopCurrentPage::Fields(const RangeControls& c) {
    return {c.output,   c.calibration, c.coeff,      c.calStart,    c.calAbort,
            c.calLow,   c.calHigh,     c.calEditLow, c.calEditHigh, c.coeffA,
            c.coeffB,   c.coeffRead,   c.coeffWrite, c.adjustment,  c.adjStart,
            c.adjAbort, c.adjLow,      c.adjHigh,    c.adjEditLow,  c.adjEditHigh};
}

const TLoopCurrentPage::RangeControls& TLoopCurrentPage::Controls(CurrentRange range) const {
    return FRanges[lc::IndexOf(range)];
}

void TLoopCurrentPage::FormCreate(bool serviceMode) {
    // The show handler reads FServiceMode when it plans which groups are visible.
    FServiceMode = serviceMode;
    Trdbtn4_0mA->setChecked(true);
    if (serviceMode) {
        TgrbxOutputCurrent0_20mA->show();
        TgrbxOutputCurrent4_20mA->show();
        TgrbxOutputCurrent0_5mA->show();
    }
    TgrbxAdjustmentOutputCurrent4_20mA->show();
    TgrbxAdjustmentOutputCurrent0_20mA->show();
    TgrbxAdjustmentOutputCurrent0_5mA->show();
    // Clearing the flags and the saved switch settings means no procedure waits and no restore has
    // anything to write back.
    FCalibrating = {};
    FAdjusting = {};
    FOutputTypeSwitched = false;
    FSavedOutputType = FSavedAlarmLevel = 0;
    FSavedAlarmLow = FSavedAlarmHigh = 0;
}

bool TLoopCurrentPage::Calibrating(CurrentRange range) const {
    return FCalibrating[lc::IndexOf(range)];
}

bool TLoopCurrentPage::Adjusting(CurrentRange range) const {
    return FAdjusting[lc::IndexOf(range)];
}

// ------------------------------------------------------ the device

lc::PageIdentity TLoopCurrentPage::IdentityOf(uint8_t slot) const {
    // Passes the slot's device type and the four revision numbers of its unique identifier to
    // lc::IdentityOf, which gives the page's view of the device.
    const S_UniqueIdentifier& id = Form.Device(slot).FUniqueIdentifier;
    return lc::IdentityOf(Form.DeviceTypeOf(slot),
                          {id.universalRev, id.deviceRev, id.softwareRev, id.hardwareRev});
}

// ------------------------------------------------------------- presets

void TLoopCurrentPage::DisableCurrentPresets() {
    for (QRadioButton* preset : FPresets)
        preset->setEnabled(false);
}

void TLoopCurrentPage::EnableCurrentPresets(uint8_t outputType) {
    // Disabling everything first makes the call exact: a preset outside the new type's set stays
    // disabled even if an earlier call enabled it.
    DisableCurrentPresets();
    const auto enabled = lc::PresetsEnabledFor(outputType);
    for (std::size_t i = 0; i < lc::kPresetCount; ++i)
        if (enabled[i])
            FPresets[i]->setEnabled(true);
}

void TLoopCurrentPage::EnableLoopCurrentButtons(bool enable) {
    // Only these nine buttons are switched; the 0-20 mA action buttons and the 0-5 mA trim start
    // are left as they are.
    for (QPushButton* b :
         {TsbResetFixedLoopCurrent, TsbSetFixedLoopCurrent, TsbCalibrCoeffRead4_20mA,
          TsbCalibrCoeffWrite4_20mA, TsbFixedLoopCurrentCalibration4_20mA,
          TsbFixedLoopCurrentAdjustment4_20mA, TsbCalibrCoeffRead0_5mA, TsbCalibrCoeffWrite0_5mA,
          TsbFixedLoopCurrentCalibration0_5mA})
        b->setEnabled(enable);
    // When the typed current is chosen, its edit is enabled and recoloured again, whatever enable
    // says.
    if (TrdbtnCustom->isChecked())
        TrdbtnCustomClick();
}

bool TLoopCurrentPage::GetFixedCurrentPreset(float& current) {
    // The first checked preset wins. All the radio buttons share one group box, so Qt's
    // auto-exclusivity keeps at most one checked, disabled ones included.
    for (std::size_t i = 0; i < lc::kPresetCount; ++i)
        if (FPresets[i]->isChecked()) {
            current = lc::Presets()[i].current;
            return true;
        }
    // With the typed current chosen, the result is ReadFloatFromEdit's; with nothing checked the
    // result is false and current is left unchanged.
    if (TrdbtnCustom->isChecked())
        return Form.ReadFloatFromEdit(TedaFixedLoopCurrent, current);
    return false;
}

void TLoopCurrentPage::TrdbtnCustomClick() {
    TedaFixedLoopCurrent->setEnabled(true);
    // An editable field gets the window colour; TrdbtnPresetClick greys it with the button-face
    // colour.
    SetControlColor(TedaFixedLoopCurrent, clWindow);
}

void TLoopCurrentPage::TrdbtnPresetClick() {
    TedaFixedLoopCurrent->setEnabled(false);
    SetControlColor(TedaFixedLoopCurrent, clBtnFace);
}

// ------------------------------------------------------------ the show

void TLoopCurrentPage::TtbshtLoopCurrentShow() {
    // The device list lies on another tab: a click on the line of the device
    // a procedure waits on shows this page again, and changes nothing for it.
    if (ProcedureWaitsOnSelected())
        return;
    // Two steps: one for the exchange and one for the check that follows. If Begin fails the page
    // is left exactly as it was, with the presets still enabled.
    TDeviceAction action(Form, DeviceActionOptions().Steps(2).MoreStatus(false));
    if (!action.Begin())
        return;
    // No preset can be clicked while the exchange runs; the enabling below decides which come
    // back.
    DisableCurrentPresets();
    const uint8_t slot = action.Slot();
    const lc::PageIdentity device = IdentityOf(slot);
    // The buffer kind picks both the read command and the parameter block that later gives the
    // output type.
    const bool withKind = lc::OutputBufferOf(device.type) == lc::OutputBuffer::WithKind;
    CHARTDevice& d = Form.Device(slot);
    EnableLoopCurrentButtons(false);

    bool ok = action.Connected();
    bool read = false;
    if (ok) {
        // Only these devices are asked; for the others ok stays true and the type is forced into
        // FParamCurrentOut, the block read below when the buffer is not WithKind.
        if (device.tanvor && device.type != ombrel::kTypeF962) {
            ok = action.Command(
                [withKind](CHARTDevice& x) {
                    return withKind ? x.ReadParamCurrentOutLUMQ() : x.ReadParamCurrentOut();
                },
                true);
            read = ok;
        } else {
            // A device that does not tell its output type is taken as 4-20 mA.
            d.FParamCurrentOut.OutputType = lc::kOutputType4_20;
        }
    }
    // Per slot: whether a read happened, whether a type was obtained, and which device it was, so
    // later code can tell whether the slot still holds the same device.
    FOutputRead[slot] = {read, ok, KeyOf(slot)};
    action.Step();
    // The extra status check runs after the step, and only after a successful exchange with a
    // device other than kTypeF962.
    if (ok && device.type != ombrel::kTypeF962)
        Form.CheckMoreStatusAvailable(slot);
    action.Finish();
    // The buttons come back after Finish whether or not the exchange succeeded.
    EnableLoopCurrentButtons(true);

    // A failed exchange leaves the type unknown. The box is shown, and the 4-20 mA presets enabled
    // on the line just below stay enabled.
    uint8_t outputType = lc::kUnknownOutputType;
    if (ok)
        outputType = withKind ? d.FParamCurrentOutLUMQ.OutputType : d.FParamCurrentOut.OutputType;
    EnableCurrentPresets(lc::kOutputType4_20);
    if (outputType == lc::kUnknownOutputType)
        MessageBoxCentered(&Form, kNoOutputType, kOutputCaption, MB_OK | MB_ICONINFORMATION);
    else
        EnableCurrentPresets(outputType);

    // Each optional field left empty means the group keeps its current visibility; the 0-20 mA
    // groups are hidden after every show.
    const lc::GroupVisibility v =
        lc::PlanGroupVisibility(device, FServiceMode, d.FParamCurrentOutLUMQ.OutputKind);
    auto apply = [](QGroupBox* group, std::optional<bool> visible) {
        if (visible)
            group->setVisible(*visible);
    };
    apply(TgrbxOutputCurrent0_5mA, v.output0_5);
    apply(TgrbxOutputCurrent4_20mA, v.output4_20);
    apply(TgrbxAdjustmentOutputCurrent0_5mA, v.adjustment0_5);
    apply(TgrbxAdjustmentOutputCurrent4_20mA, v.adjustment4_20);
    TgrbxOutputCurrent0_20mA->hide();
    TgrbxAdjustmentOutputCurrent0_20mA->hide();
    // Every procedure on every device is dropped; only the early return at the top keeps a waiting
    // one.
    ResetProcedures();
}

bool TLoopCurrentPage::ProcedureWaitsOnSelected() const {
    // True when any range has an armed calibration or trim whose bound device is on the selected
    // line.
    for (std::size_t r = 0; r < lc::kRangeCount; ++r)
        if ((FCalibrating[r] && IsSelected(FCalibrationDevice[r])) ||
            (FAdjusting[r] && IsSelected(FAdjustmentDevice[r])))
            return true;
    return false;
}

void TLoopCurrentPage::ResetProcedures() {
    for (CurrentRange range : lc::kRanges) {
        const RangeControls& c = Controls(range);
        // Point and abort buttons are disabled and start captions reset for every range, then the
        // flags and device bindings are cleared.
        for (QPushButton* b : {c.calLow, c.calHigh, c.adjLow, c.adjHigh, c.calAbort, c.adjAbort})
            b->setEnabled(false);
        c.calStart->setText(kStart);
        c.adjStart->setText(kStart);
    }
    FCalibrating = {};
    FAdjusting = {};
    FCalibrationDevice = {};
    FAdjustmentDevice = {};
}

// ---------------------------------------------- the two-press procedures

bool TLoopCurrentPage::CalibrationGuard(CurrentRange own) {
    // Only armed calibrations block, not armed trims. The first armed range in
    // CalibrationGuardOrder supplies the box text, so that order decides which message appears.
    for (CurrentRange other : lc::CalibrationGuardOrder(own))
        if (FCalibrating[lc::IndexOf(other)]) {
            MessageBoxCentered(&Form, Text(lc::CalibrationArmedText(other)), "Внимание!",
                               MB_OK | MB_ICONERROR);
            return false;
        }
    return true;
}

// The Procedure refers to the page's arrays, so writes through it by Arm, BeginPress and
// EndProcedure change FCalibrating, FAdjusting and the device arrays directly.
TLoopCurrentPage::Procedure TLoopCurrentPage::ProcedureOf(CurrentRange range, bool adjustment) {
    const std::size_t r = lc::IndexOf(range);
    const RangeControls& c = Controls(range);
    if (adjustment)
        return {FAdjusting[r], FAdjustmentDevice[r], c.adjStart,   c.adjAbort, c.adjLow,
                c.adjHigh,     c.adjEditLow,         c.adjEditHigh};
    return {FCalibrating[r], FCalibrationDevice[r], c.calStart,   c.calAbort, c.calLow,
            c.calHigh,       c.calEditLow,          c.calEditHigh};
}

DeviceActionOptions TLoopCurrentPage::PressOptions(const Procedure& p) {
    // Once armed, the action targets the bound slot, whatever line is selected; before that,
    // kNoSlot leaves the choice of slot to the action.
    return DeviceActionOptions().Steps(2).MoreStatus(false).Target(p.armed ? p.device.slot
                                                                           : ombrel::kNoSlot);
}

bool TLoopCurrentPage::BeginPress(CurrentRange range, const Procedure& p, TDeviceAction& action,
                                  float& measuredLow, float& measuredHigh) {
    const bool second = p.armed;
    // A first press needs a selected line (currentRow is -1 when none is selected); a second press
    // has its bound device.
    if (!second && Form.TlbxDevicesList->currentRow() < 0)
        return false;
    if (!Form.CheckExchangeIdle() || !CalibrationGuard(range))
        return false;
    // On a second press, either edit that does not parse ends the press with the procedure still
    // armed.
    if (second && (!Form.ReadFloatFromEdit(p.editLow, measuredLow) ||
                   !Form.ReadFloatFromEdit(p.editHigh, measuredHigh)))
        return false;
    // If the bound device is no longer in its slot, the procedure is ended, which lets the device
    // go and restores the output type, instead of going on.
    if (second && !SameDevice(p.device)) {
        EndProcedure(p);
        return false;
    }
    if (!action.Begin())
        return false;
    // The page's action buttons are locked, but this procedure's start and abort stay usable so it
    // can be finished or cancelled.
    EnableLoopCurrentButtons(false);
    p.start->setEnabled(true);
    p.abort->setEnabled(true);
    // Only the first press binds the device, taking the key of the slot the action opened.
    if (!second)
        p.device = KeyOf(action.Slot());
    return true;
}

void TLoopCurrentPage::Arm(CurrentRange range, const Procedure& p, const char* startCaption,
                           const char* closingWord, const char* boxCaption) {
    // From here until EndProcedure, the start button's caption and the armed flag mark the waiting
    // state.
    p.abort->setEnabled(true);
    p.armed = true;
    p.start->setText(startCaption);
    MessageBoxCentered(&Form, Text(lc::ProcedurePrompt(range, closingWord)), boxCaption,
                       MB_OK | MB_ICONINFORMATION);
}

TDevicePage::DeviceKey TLoopCurrentPage::EndProcedure(const Procedure& p) {
    // The key is copied first because p.device is cleared below and the caller gets this copy
    // back.
    DeviceKey device = p.device;
    // A device gone from its slot is let go with one box: the restore's when
    // the output switch was made on it.
    const bool restoreSays = FOutputTypeSwitched && FSwitchedDevice == device;
    // When the switch was made on this device, the restore shows its own box for a device that is
    // gone, so an empty text here keeps it to a single box.
    HoldOrLetGo(device, restoreSays ? QString() : DeviceChangedText(device), kOutputCaption);
    p.armed = false;
    p.device = {};
    p.low->setEnabled(false);
    p.high->setEnabled(false);
    p.abort->setEnabled(false);
    p.start->setText(kStart);
    // The restore comes after the device is let go and the controls are reset; the page's buttons
    // are unlocked only after it.
    RestoreLoopCurrentOutputType();
    EnableLoopCurrentButtons(true);
    return device;
}
