// The monitor page: the poll period, the archive switch, the relay-status
// lamps of the relay devices, the report table of the polls and the graph.
//
// Uses of the main window: the selected slot and its device object, the
// exchange thread in monitoring mode and the settings of the archive.
#pragma once

#include "DevicePage.h"
#include "VclControls.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class TMonitorPage : public TDevicePage {
    Q_OBJECT
public:
    TMonitorPage(TTMainForm& form, QWidget* sheet);

    QSpinBox* TudPeriodOfPolling = nullptr;
    QCheckBox* TchbxArch = nullptr;
    QPushButton* TbtnAddModemGraph = nullptr;
    QPushButton* TbtnModemGraphColor = nullptr;
    // The relay status of the relay devices: relay 1 (bit order 0..4) and
    // relay 2 (no set point with delay).
    QGroupBox* TgrbxMonitorRelay = nullptr;
    QCheckBox* TchbEnableMonitorRelay = nullptr;
    TShape* TshpRelaySet1 = nullptr;
    TShape* TshpRelaySetWithDelay1 = nullptr;
    TShape* TshpRelayErr1 = nullptr;
    TShape* TshpRelayOn1 = nullptr;
    TShape* TshpRelayDelayTimer1 = nullptr;
    TShape* TshpRelaySet2 = nullptr;
    TShape* TshpRelayErr2 = nullptr;
    TShape* TshpRelayOn2 = nullptr;
    TShape* TshpRelayDelayTimer2 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label34 = nullptr;
    QLabel* Label35 = nullptr;
    // The report table: "№", "Время", six values, "Ошибка", "Статус".
    QTreeWidget* TlvDataTable = nullptr;

    // The last row of the report table.
    QTreeWidgetItem* FMonitorListItem = nullptr;

    // The five lamps of relay 1, bit 0 first.
    std::array<TShape*, 5> Relay1Lamps() const;

    // The page's part of the window's start-up: the poll period and the
    // archive switch from the settings, the modem graph's buttons hidden.
    void FormCreate(int periodOfPolling, bool saveToFile);
    // Puts the slot's last poll into the edits, table, graph and archive.
    void ShowMonitorSample(uint8_t slot);
    // A row for a failed exchange while monitoring.
    void AddErrorRow(uint32_t code, uint32_t status);
    // Empties the edits, table and graph.
    void ClearMonitorData();
    // Creates and deletes the seven series of the graph.
    void CreateGraphSeries();
    void FreeGraphSeries();
    // Lights the relay lamps from the two status bytes of command 172.
    void ShowRelayStatus(uint8_t relay1, uint8_t relay2);
    // Whether the relay status is polled with the values.
    bool RelayPollingEnabled() const;

public slots:
    // Stops monitoring and puts the page's controls back.
    void TsbMonitorStopClick();
    // The "Очистить" button.
    void TsbClearMonitorDataClick();

private:
    void Build();
    void BuildRelayGroup();

    QLineSeries* FPVSeries = nullptr;
    QLineSeries* FSVSeries = nullptr;
    QLineSeries* FTVSeries = nullptr;
    QLineSeries* FQVSeries = nullptr;
    QLineSeries* FModemSeries = nullptr;
    QLineSeries* FLoopCurrentSeries = nullptr;
    QLineSeries* FPercentSeries = nullptr;
};
