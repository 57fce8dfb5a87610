// The monitor page: start and stop of the polling, the six values with their
// units and status colours, the report table, the poll period, the fixed
// primary value, the relay-status lamps of the relay devices, the archive
// file and the graph of the values over time.
//
// Uses of the main window: the selected slot and its device object, the
// exchange thread in monitoring mode, the device-action frame and the
// monitor's state that the window keeps (MonitorMode, the poll period, the
// archive settings and the open archive).
#pragma once

#include "DevicePage.h"
#include "GraphAxes.h"
#include "VclControls.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

class QBoxLayout;
class QCategoryAxis;
class TChartDepthItem;
class QCheckBox;
class QChart;
class QChartView;
class QDateTimeAxis;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class TMonitorPage : public TDevicePage {
    Q_OBJECT
public:
    TMonitorPage(TTMainForm& form, QWidget* sheet);

    // " Действия "
    QGroupBox* TgrbxMonitorEvent = nullptr;
    QPushButton* TsbMonitorStart = nullptr;
    QPushButton* TsbMonitorStop = nullptr;
    QPushButton* TsbClearMonitorData = nullptr;
    // " Значения "
    QGroupBox* TgrbxMonitorValues = nullptr;
    QLabel* TlblMonitorPV = nullptr;
    QLabel* TlblMonitorSV = nullptr;
    QLabel* TlblMonitorTV = nullptr;
    QLabel* TlblMonitorFV = nullptr;
    QLabel* TlblMonitorLoopCurrentPercent = nullptr;
    QLabel* TlblMonitorPhysicalQuantity = nullptr;
    QLineEdit* TedaMonitorPV_Val = nullptr;
    QLineEdit* TedaMonitorSV_Val = nullptr;
    QLineEdit* TedaMonitorTV_Val = nullptr;
    QLineEdit* TedaMonitorQV_Val = nullptr;
    QLineEdit* TedaMonitorLoopCurrentPercent_Val = nullptr;
    QLineEdit* TedaMonitorLoopCurrent_Val = nullptr;
    QLabel* TlblMonitorPV_EngCode = nullptr;
    QLabel* TlblMonitorSV_EngCode = nullptr;
    QLabel* TlblMonitorTV_EngCode = nullptr;
    QLabel* TlblMonitorQV_EngCode = nullptr;
    QLabel* TlblMonitorFV_EngCode = nullptr; // never written
    QLabel* TlblMonitorLoopCurrentPercent_EngCode = nullptr;
    QLabel* TlblMonitorLoopCurrent_EngCode = nullptr;
    // " Отчёт ": "№", "Время", six values, "Ошибка", "Статус".
    QGroupBox* TgbDataTable = nullptr;
    QTreeWidget* TlvDataTable = nullptr;
    // " Период опроса "
    QGroupBox* TgrbxPeriodOfPolling = nullptr;
    QLineEdit* TedaPeriodOfPolling = nullptr;
    QSpinBox* TudPeriodOfPolling = nullptr;
    QLabel* TlblPeriodOfPolling = nullptr;
    TShape* shpObmen = nullptr;
    TShape* shpObmenIn = nullptr;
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
    // "Фиксированное значение"
    QGroupBox* TgrbxFixedValues = nullptr;
    QLineEdit* TedaFixValue = nullptr;
    QPushButton* TsbFixedPVOn = nullptr;
    QPushButton* TsbFixedPVOff = nullptr;
    // " Архивация "
    QGroupBox* TgrbxArchive = nullptr;
    QPushButton* TspbShowFileSettings = nullptr;
    QCheckBox* TchbxArch = nullptr;
    // " График " and its tool panel.
    QGroupBox* TgbGraph = nullptr;
    QChartView* TChartGraph = nullptr;
    QPushButton* TbtnAddPVGraph = nullptr;
    QPushButton* TbtnAddSVGraph = nullptr;
    QPushButton* TbtnAddTVGraph = nullptr;
    QPushButton* TbtnAddQVGraph = nullptr;
    QPushButton* TbtnAddPhysicalQuantityGraph = nullptr;
    QPushButton* TbtnAddLoopCurrentPercentGraph = nullptr;
    QPushButton* TbtnAddModemGraph = nullptr;
    QPushButton* TbtnPVGraphColor = nullptr;
    QPushButton* TbtnSVGraphColor = nullptr;
    QPushButton* TbtnTVGraphColor = nullptr;
    QPushButton* TbtnQVGraphColor = nullptr;
    QPushButton* TbtnLoopCurrentGraphColor = nullptr;
    QPushButton* TbtnLoopCurrentPercentGraphColor = nullptr;
    QPushButton* TbtnModemGraphColor = nullptr;
    QPushButton* TbtnWindowMoveUP = nullptr;
    QPushButton* TbtnWindowMoveDOWN = nullptr;
    QPushButton* TbtnWindowMoveLeft = nullptr;
    QPushButton* TbtnWindowMoveRight = nullptr;
    QPushButton* TbtnVerticalScaleInc = nullptr;
    QPushButton* TbtnVerticalScaleDec = nullptr;
    QPushButton* TbtnHorizontalScaleInc = nullptr;
    QPushButton* TbtnHorizontalScaleDec = nullptr;
    QPushButton* TbtnGraphAutoScale = nullptr;
    QPushButton* TbtnVerticalAutoScale = nullptr;
    QPushButton* TbtnHorizontalAutoScale = nullptr;
    QPushButton* TbtnGraphClearAll = nullptr;
    QPushButton* TbtnGraphPrint = nullptr;
    QPushButton* TbtnChartBackground = nullptr;
    QLabel* TlblBackground = nullptr;
    QCheckBox* TchbView3D = nullptr;

    // The last row of the report table (a sample's or an error's).
    QTreeWidgetItem* FMonitorListItem = nullptr;

    // The six value edits and their unit labels: PV, SV, TV, QV, percent of
    // range, loop current.
    std::array<QLineEdit*, 6> ValueEdits() const;
    std::array<QLabel*, 6> UnitLabels() const;
    // The five lamps of relay 1, bit 0 first.
    std::array<TShape*, 5> Relay1Lamps() const;

    // The page's part of the window's start-up: the poll period and the
    // archive switch from the settings, the modem graph's buttons hidden.
    void FormCreate(int periodOfPolling, bool saveToFile);
    // Puts the slot's last poll into the edits, table, graph and archive.
    void ShowMonitorSample(uint8_t slot);
    // A row for a failed exchange while monitoring.
    void AddErrorRow(uint32_t code, uint32_t status);
    // Empties the edits, unit labels, table and graph.
    void ClearMonitorData();
    // The stop's clean-up: the idle controls and the archive closed.
    void FinishMonitor();
    // Lights the relay lamps from the two status bytes of command 172.
    void ShowRelayStatus(uint8_t relay1, uint8_t relay2);
    // Whether the relay status is polled with the values.
    bool RelayPollingEnabled() const;
    // Command 79 for the selected device: the value of TedaFixValue fixed
    // (on) or released. False when refused or failed; shows no box of its
    // own but the number check's.
    bool SetFixedDeviceVariable(uint8_t deviceVariableCode, bool on);
    // Creates the archive file (name in: the chosen path; out: the path
    // created) and writes its first line; false with the box shown.
    bool CreateArchiveFile(QString& name, bool addDate);
    // A character typed into the period edit: the digits, backspace, '#',
    // '$', '%' and the apostrophe stay; any other becomes 0 and is not typed.
    void TedaPeriodOfPollingKeyPress(QChar& key);

    // The graph.
    void CreateGraphSeries();
    void FreeGraphSeries();
    void AddModemSample(float value);
    void ResetModemGraphButton();
    // Axes visible exactly while a series is shown.
    void UpdateGraphAxes();
    // Moves an axis window by percent of its width (vertical: the value
    // axis, else the time axis).
    void ShiftAxisWindow(bool vertical, double percent);
    void ShiftLeftAxisWindow(double percent);
    void ShiftBottomAxisWindow(double percent);
    bool View3D() const { return FView3D; }

    // Seams of the tests: the clock of the samples and of the archive's
    // name, and the write of the archive's lines (0 or an errno value).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    std::function<int(std::FILE*, std::string_view)> ArchiveWrite;

public slots:
    void TsbMonitorStartClick();
    // Stops monitoring and puts the page's controls back.
    void TsbMonitorStopClick();
    // The "Очистить" button.
    void TsbClearMonitorDataClick();
    void TedaPeriodOfPollingChange();
    void TsbFixedPVOnClick();
    void TsbFixedPVOffClick();
    void TspbShowFileSettingsClick();
    void TchbxArchClick();

    void TbtnAddPVGraphClick();
    void TbtnAddSVGraphClick();
    void TbtnAddTVGraphClick();
    void TbtnAddQVGraphClick();
    void TbtnAddPhysicalQuantityGraphClick();
    void TbtnAddLoopCurrentPercentGraphClick();
    void TbtnAddModemGraphClick();
    void TbtnPVGraphColorClick();
    void TbtnSVGraphColorClick();
    void TbtnTVGraphColorClick();
    void TbtnQVGraphColorClick();
    void TbtnLoopCurrentGraphColorClick();
    void TbtnLoopCurrentPercentGraphColorClick();
    void TbtnModemGraphColorClick();
    void TbtnChartBackgroundClick();
    void TbtnWindowMoveUPClick();
    void TbtnWindowMoveDOWNClick();
    void TbtnWindowMoveLeftClick();
    void TbtnWindowMoveRightClick();
    void TbtnVerticalScaleIncClick();
    void TbtnVerticalScaleDecClick();
    void TbtnHorizontalScaleIncClick();
    void TbtnHorizontalScaleDecClick();
    void TbtnGraphAutoScaleClick();
    void TbtnVerticalAutoScaleClick();
    void TbtnHorizontalAutoScaleClick();
    void TbtnGraphClearAllClick();
    void TchbView3DClick();
    void TbtnGraphPrintClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One series of the graph with the range of its points.
    struct Series {
        QLineSeries** member;
        QPushButton** toggle;
        QPushButton** colour;
        double minX = std::numeric_limits<double>::infinity();
        double maxX = -std::numeric_limits<double>::infinity();
        double minY = std::numeric_limits<double>::infinity();
        double maxY = -std::numeric_limits<double>::infinity();
    };
    enum SeriesIndex { kPV, kSV, kTV, kQV, kCurrent, kPercent, kModem, kSeriesCount };
    // The series' buttons stand in rows of four.
    static constexpr int kSeriesPerRow = 4;

    void Build();
    void BuildValues(QBoxLayout* column);
    void BuildControls(QBoxLayout* column);
    // Widens the report table's columns to their captions and the cells of
    // the rows in view (never below their least width).
    void FitTableColumns();
    void BuildRelayGroup();
    void BuildGraph(QBoxLayout* column);
    void ConnectHandlers();

    // The idle or monitoring state of the controls.
    void SetMonitoring(bool on);
    // The variable that the fixed value goes to: 0, or on 0xE330 the one
    // command 50 assigns to PV; nothing when that read failed or was refused
    // (its box shown, also the port's error when the port did not open).
    std::optional<uint8_t> FixedVariableCode();
    void WriteArchiveRow();
    void CloseArchive();
    // The status hint of an edit from the slot of FMonitorVariables.
    void ShowStatusHint(QLineEdit* edit, int slot);

    void AddPoint(SeriesIndex series, double x, double y);
    void ToggleSeries(SeriesIndex series);
    void ChooseSeriesColour(SeriesIndex series);
    void ZoomAxis(bool vertical, bool zoomIn);
    void SetAxisWindow(bool vertical, ombrel::AxisWindow window);
    ombrel::AxisWindow AxisWindowOf(bool vertical) const;
    // The automatic axes follow the points of the shown series.
    void AutoScaleAxes();
    // The value axis's labels for its current window.
    void RelabelValueAxis();
    // The plot area inset by 1 % of the chart's height at the top and the
    // bottom, and moved away from the upper right corner in the 3D view.
    void UpdateChartMargins();
    // How far the 3D view's back wall lies behind the plot area (pixels).
    static constexpr int k3DDepth = 15;

    std::array<Series, kSeriesCount> FSeries;
    QLineSeries* FPVSeries = nullptr;
    QLineSeries* FSVSeries = nullptr;
    QLineSeries* FTVSeries = nullptr;
    QLineSeries* FQVSeries = nullptr;
    QLineSeries* FModemSeries = nullptr;
    QLineSeries* FLoopCurrentSeries = nullptr;
    QLineSeries* FPercentSeries = nullptr;
    QChart* FChart = nullptr;
    QDateTimeAxis* FTimeAxis = nullptr;
    QCategoryAxis* FValueAxis = nullptr;
    bool FTimeAxisAuto = true;
    bool FValueAxisAuto = true;
    bool FView3D = false;
    bool FBackgroundChosen = false;
    TChartDepthItem* FDepthItem = nullptr;
};
