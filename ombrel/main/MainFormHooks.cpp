// TTMainForm: the members that other parts of the program fill in. Each is
// wired where it belongs (menu, button, start-up, the exchange thread) and
// does nothing until its own work lands; the comment says what it will do.
#include "Ombrel_PRG.h"

#include "TextCodec.h"

#include <QComboBox>

LibraryNotifier InstallMissingLibraryNotice() {
    return SetLibraryNotifier([](const std::string& caption, const std::string& text) {
        MessageBoxCentered(nullptr, QString::fromStdString(text), QString::fromStdString(caption),
                           MB_OK | MB_ICONERROR);
    });
}

// ------------------------------------------------ services of the pages

// Lights the relay shapes of the relay and monitor pages from the two status
// bytes of command 172.
void TTMainForm::ShowRelayStatus(uint8_t, uint8_t) {}

// The unit boxes of the Parameters page for a device type. Types with a unit
// list of their own are the Parameters page's; every other type, 0 among
// them, gets all rows of the unit table in each box.
void TTMainForm::FillUnitCombos(int) {
    CHARTDevice device;
    QStringList units;
    for (uint32_t i = 0; i < device.FUnits.size(); ++i)
        units << FromCp1251(device.UnitIndexToText(i));
    for (QComboBox* combo : {TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3}) {
        combo->clear();
        combo->addItems(units);
        combo->setCurrentIndex(-1);
    }
}

void TTMainForm::SelectComboItemByText(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(-1);
    if (text.isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

// Shows and hides the per-type groups of the Parameters, Specific and
// Monitor pages for the selected device and refills their lists.
void TTMainForm::ApplyModelLayout() {}

// Refills the indication modes of the Specific page for a measurement profile.
void TTMainForm::FillIndicationModes(uint8_t) {}

// Puts the slot's last poll into the monitor's edits, table, graph and archive.
void TTMainForm::ShowMonitorSample(uint8_t) {}

// Empties the monitor's edits, table and graph.
void TTMainForm::ClearMonitorData() {}

// Creates the seven series of the monitor graph.
void TTMainForm::CreateGraphSeries() {}

// Deletes the seven series of the monitor graph.
void TTMainForm::FreeGraphSeries() {}

// Disables the fixed-current presets of the loop-current page.
void TTMainForm::DisableCurrentPresets() {}

// Prepares the sensor coefficient page (date, grid, combo items).
void TTMainForm::InitSensorCoefficientsPage() {}

// Prepares the calibration-data page; its unit box takes the unit codes of
// the eleventh unit list, so it runs after LoadSettings.
void TTMainForm::InitCalibrationDataPage() {}

// ------------------------------------------ page procedures reset at start

// Cancels the two-point sensor trim.
void TTMainForm::TsbTransducerTrimProcedureStopClick() {}

// Cancels the range and zero trims (and stops their measurement).
void TTMainForm::TsbTransducerDiapProcedureStopClick() {
    StopExchangeThread();
}

// Stops monitoring and puts the monitor's controls back.
void TTMainForm::TsbMonitorStopClick() {
    StopExchangeThread();
}

// The monitor's "Очистить" button.
void TTMainForm::TsbClearMonitorDataClick() {
    ClearMonitorData();
}
