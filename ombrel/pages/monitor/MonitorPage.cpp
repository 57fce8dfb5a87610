/*
 * Builds and runs a page that monitors one device: each poll's six values go to edits with units
 * and colours, to graph series and to a numbered row in a report table, and each row can also go
 * to an archive file. The constructor lays out a scrolling left column of controls and, on the
 * right, the table over the graph, then wires the buttons. Start checks that the exchange is idle,
 * optionally creates the archive, sets the form's monitor mode and starts the exchange thread;
 * ShowMonitorSample takes a device slot after a poll, and Stop or a failed write stops the thread,
 * resets the mode and closes the file. The archive handle, header flag, record counter and saving
 * flag live on the main form and are shared with it. The fixed-value buttons find which variable
 * to fix, write it, and start or stop monitoring around that write.
 */
#include "MonitorPage.h"

#include "ArchiveFile.h"
#include "CommandResult.h"
#include "DeviceAction.h"
#include "FileSettings.h"
#include "FormHartModem.h"
#include "MonitorSample.h"
#include "Ombrel_PRG.h"
#include "RelayLamps.h"
#include "TextCodec.h"
#include "TypedKey.h"

#include "platform/Clock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>

namespace {

// Pause between rounds of event processing while TsbFixedPVOffClick waits for the exchange thread
// to end.
constexpr uint32_t kWaitForStopMs = 50;
// The widest unit texts and value of the edits, for the widths the font gives.
constexpr const char* kWidestUnits[] = {"мм вод. ст.", "нет единиц"};
constexpr const char* kWidestValue = "-000000.000";

// Red is the low byte, green the next and blue the third; the top byte is ignored. For example,
// 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
QColor ColourOfRgb(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The caption of the label that a form row gives a field.
QString LabelTextOf(QWidget* window, const QWidget* field) {
    // A null field has no label, so the caption is empty.
    if (!field)
        return {};
    // Takes the first QLabel under the window whose buddy is the field; returns empty when there
    // is none.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label->text();
    return {};
}

// The report table's columns: least width and alignment; a column grows to
// show its caption and its cells whole.
struct Column {
    int width;
    Qt::Alignment alignment;
};
constexpr int kDefaultColumnWidth = 50;
// Ten entries, one per header caption set in Build: number, time, six values, error and status.
// AlignRow and FitTableColumns index it from 0 to 9.
constexpr Column kColumns[10] = {
    {30, Qt::AlignLeft},
    {55, Qt::AlignCenter},
    {70, Qt::AlignCenter},
    {kDefaultColumnWidth, Qt::AlignCenter},
    {kDefaultColumnWidth, Qt::AlignCenter},
    {kDefaultColumnWidth, Qt::AlignLeft},
    {40, Qt::AlignCenter},
    {kDefaultColumnWidth, Qt::AlignCenter},
    {55, Qt::AlignCenter},
    {55, Qt::AlignCenter},
};
// What the time column shows of a row at most.
constexpr const char* kWidestTime = "00:00:00";

// Called for each row added, so that its cells line up with the header's alignment and are centred
// vertically.
void AlignRow(QTreeWidgetItem* item) {
    for (int i = 0; i < 10; ++i)
        item->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
}

} // namespace

// ArchiveWrite is a member, so CreateArchiveFile and WriteArchiveRow write through whatever it
// holds. Build must run before ConnectHandlers, which connects to the widgets that Build creates.
TMonitorPage::TMonitorPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TMonitorPage") {
    ArchiveWrite = ombrel::WriteArchiveBytes;
    Build();
    ConnectHandlers();
}

// ------------------------------------------------------------------ build

void TMonitorPage::Build() {
    // Two columns: the actions, values, settings, relay lamps and fixed value
    // on the left; the report table, as wide as the column, over the graph
    // on the right. The left column scrolls by itself where its groups are
    // taller than the page (the relay devices), so that the table and the
    // graph keep their room.
    auto* page = new QHBoxLayout(this);
    // The left column sits in its own widget so that the scroll area can hold it.
    auto* controls = new QWidget;
    auto* left = new QVBoxLayout(controls);
    left->setContentsMargins(0, 0, 0, 0);
    BuildControls(left);
    auto* leftScroll = new QScrollArea;
    leftScroll->setFrameShape(QFrame::NoFrame);
    // The controls follow the viewport's width and never scroll sideways. The minimum width is
    // their size hint plus the scroll bar's width, so a vertical bar never cuts into them.
    leftScroll->setWidgetResizable(true);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftScroll->setWidget(controls);
    leftScroll->setMinimumWidth(controls->minimumSizeHint().width() +
                                style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    page->addWidget(leftScroll);
    auto* right = new QVBoxLayout;
    // Stretch 1 gives the right column all spare width; the left column keeps its minimum.
    page->addLayout(right, 1);

    TgbDataTable = Named(new QGroupBox(" Отчёт "), "TgbDataTable");
    auto* reportRow = new QVBoxLayout(TgbDataTable);
    TlvDataTable = Named(new QTreeWidget, "TlvDataTable");
    TlvDataTable->setRootIsDecorated(false);
    TlvDataTable->setUniformRowHeights(true);
    TlvDataTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    TlvDataTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TlvDataTable->setHeaderLabels({"№", "Время", "1", "2", "3", "4", "5", "6", "Ошибка", "Статус"});
    // The last section does not stretch, so the widths that FitTableColumns sets stay exact.
    TlvDataTable->header()->setStretchLastSection(false);
    for (int i = 0; i < 10; ++i)
        TlvDataTable->headerItem()->setTextAlignment(i, kColumns[i].alignment);
    // On the empty table only the captions and the kColumns minimums count.
    FitTableColumns();
    reportRow->addWidget(TlvDataTable);
    right->addWidget(TgbDataTable, 1);
    BuildGraph(right);
}

// Widths only grow: each column takes the largest of its present width, its fitted width and its
// kColumns minimum. ClearMonitorData sets every width to 0 first so that they can shrink back.
void TMonitorPage::FitTableColumns() {
    const QFontMetrics metrics(TlvDataTable->font());
    // The time column always gets room for kWidestTime plus the focus frame on both sides and two
    // average characters. Rows use the format H:mm:ss, so an early "9:05:03" would otherwise leave
    // the column too narrow for "10:00:00".
    const int timeWidth = metrics.horizontalAdvance(QString::fromLatin1(kWidestTime)) +
                          TlvDataTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) * 2 +
                          metrics.averageCharWidth() * 2;
    for (int i = 0; i < 10; ++i) {
        const int before = TlvDataTable->columnWidth(i);
        // The caption and the rows in view.
        TlvDataTable->resizeColumnToContents(i);
        int width = std::max({TlvDataTable->columnWidth(i), before, kColumns[i].width});
        // Column 1 is the time.
        if (i == 1)
            width = std::max(width, timeWidth);
        TlvDataTable->setColumnWidth(i, width);
    }
}

// From top to bottom: actions, values, period and archive side by side, relay group, fixed value.
// The closing stretch keeps the groups at the top.
void TMonitorPage::BuildControls(QBoxLayout* column) {
    TgrbxMonitorEvent = Named(new QGroupBox(" Действия "), "TgrbxMonitorEvent");
    auto* actions = new QHBoxLayout(TgrbxMonitorEvent);
    TsbMonitorStart = Named(new QPushButton("СТАРТ"), "TsbMonitorStart");
    TsbMonitorStop = Named(new QPushButton("СТОП"), "TsbMonitorStop");
    TsbClearMonitorData = Named(new QPushButton("Очистить"), "TsbClearMonitorData");
    for (QPushButton* b : {TsbMonitorStart, TsbMonitorStop, TsbClearMonitorData})
        actions->addWidget(b);
    column->addWidget(TgrbxMonitorEvent);

    BuildValues(column);

    auto* settings = new QHBoxLayout;
    TgrbxPeriodOfPolling = Named(new QGroupBox(" Период опроса "), "TgrbxPeriodOfPolling");
    auto* period = new QHBoxLayout(TgrbxPeriodOfPolling);
    TedaPeriodOfPolling = Named(new QLineEdit("1"), "TedaPeriodOfPolling");
    // Five characters at most; the width of six zeros plus 12 pixels fits them.
    TedaPeriodOfPolling->setMaxLength(5);
    TedaPeriodOfPolling->setAlignment(Qt::AlignCenter);
    TedaPeriodOfPolling->setMaximumWidth(
        TedaPeriodOfPolling->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    // Key presses reach eventFilter, which checks typed characters with
    // TedaPeriodOfPollingKeyPress.
    TedaPeriodOfPolling->installEventFilter(this);
    // The up-down's arrows only: the edit beside it holds the number.
    TudPeriodOfPolling = Named(new QSpinBox, "TudPeriodOfPolling");
    // Range 1 to 32767. TedaPeriodOfPollingChange sets this value with the box's signals blocked.
    TudPeriodOfPolling->setRange(1, 32767);
    TudPeriodOfPolling->setValue(1);
    TudPeriodOfPolling->setGroupSeparatorShown(false);
    // With keyboard tracking off, valueChanged fires on arrows and commits, not on each keystroke.
    // At 18 pixels wide only the arrows show.
    TudPeriodOfPolling->setKeyboardTracking(false);
    TudPeriodOfPolling->setFixedWidth(18);
    TlblPeriodOfPolling = Named(new QLabel("с"), "TlblPeriodOfPolling");
    // Both circles are created hidden in the period row.
    shpObmen = Named(new TShape(TShape::Kind::Circle), "shpObmen");
    shpObmenIn = Named(new TShape(TShape::Kind::Circle), "shpObmenIn");
    shpObmen->hide();
    shpObmenIn->hide();
    period->addWidget(TedaPeriodOfPolling);
    period->addWidget(TudPeriodOfPolling);
    period->addWidget(TlblPeriodOfPolling);
    period->addWidget(shpObmen);
    period->addWidget(shpObmenIn);
    settings->addWidget(TgrbxPeriodOfPolling);

    TgrbxArchive = Named(new QGroupBox(" Архивация "), "TgrbxArchive");
    auto* archive = new QHBoxLayout(TgrbxArchive);
    TspbShowFileSettings = Named(new QPushButton("Настройки"), "TspbShowFileSettings");
    TchbxArch = Named(new QCheckBox("Вкл."), "TchbxArch");
    archive->addWidget(TspbShowFileSettings);
    archive->addWidget(TchbxArch);
    settings->addWidget(TgrbxArchive);
    column->addLayout(settings);

    // The relay lamps above the fixed value, so that they stay in view
    // where the column scrolls.
    BuildRelayGroup();
    column->addWidget(TgrbxMonitorRelay);

    TgrbxFixedValues = Named(new QGroupBox("Фиксированное значение"), "TgrbxFixedValues");
    auto* fixed = new QGridLayout(TgrbxFixedValues);
    TedaFixValue = Named(new QLineEdit, "TedaFixValue");
    TsbFixedPVOn = Named(new QPushButton("Установить"), "TsbFixedPVOn");
    TsbFixedPVOff = Named(new QPushButton("Выйти из режима"), "TsbFixedPVOff");
    fixed->addWidget(TedaFixValue, 0, 0);
    fixed->addWidget(TsbFixedPVOn, 0, 1);
    fixed->addWidget(TsbFixedPVOff, 0, 2);
    column->addWidget(TgrbxFixedValues);
    column->addStretch(1);
}

// Table-driven: each Line holds the addresses of the member pointers to fill, so one loop creates
// a caption, an edit and a unit label for each of grid rows 0 to 5.
void TMonitorPage::BuildValues(QBoxLayout* column) {
    TgrbxMonitorValues = Named(new QGroupBox(" Значения "), "TgrbxMonitorValues");
    auto* grid = new QGridLayout(TgrbxMonitorValues);
    struct Line {
        QLabel** caption;
        const char* captionName;
        const char* captionText;
        QLineEdit** edit;
        const char* editName;
        QLabel** unit;
        const char* unitName;
    } lines[] = {
        {&TlblMonitorPV, "TlblMonitorPV", "Основная переменная", &TedaMonitorPV_Val,
         "TedaMonitorPV_Val", &TlblMonitorPV_EngCode, "TlblMonitorPV_EngCode"},
        {&TlblMonitorSV, "TlblMonitorSV", "2-я переменная", &TedaMonitorSV_Val, "TedaMonitorSV_Val",
         &TlblMonitorSV_EngCode, "TlblMonitorSV_EngCode"},
        {&TlblMonitorTV, "TlblMonitorTV", "3-я переменная", &TedaMonitorTV_Val, "TedaMonitorTV_Val",
         &TlblMonitorTV_EngCode, "TlblMonitorTV_EngCode"},
        {&TlblMonitorFV, "TlblMonitorFV", "4-я переменная", &TedaMonitorQV_Val, "TedaMonitorQV_Val",
         &TlblMonitorQV_EngCode, "TlblMonitorQV_EngCode"},
        {&TlblMonitorLoopCurrentPercent, "TlblMonitorLoopCurrentPercent", "Процент от диапазона",
         &TedaMonitorLoopCurrentPercent_Val, "TedaMonitorLoopCurrentPercent_Val",
         &TlblMonitorLoopCurrentPercent_EngCode, "TlblMonitorLoopCurrentPercent_EngCode"},
        {&TlblMonitorPhysicalQuantity, "TlblMonitorPhysicalQuantity", "Ток",
         &TedaMonitorLoopCurrent_Val, "TedaMonitorLoopCurrent_Val", &TlblMonitorLoopCurrent_EngCode,
         "TlblMonitorLoopCurrent_EngCode"},
    };
    const QFontMetrics metrics(TgrbxMonitorValues->font());
    int unitWidth = 0;
    for (const char* unit : kWidestUnits)
        unitWidth = std::max(unitWidth, metrics.horizontalAdvance(QString::fromUtf8(unit)));
    // Every value edit is as wide as kWidestValue plus 12 pixels. Every unit label is as wide as
    // the wider of the two unit texts.
    const int valueWidth = metrics.horizontalAdvance(QString::fromLatin1(kWidestValue)) + 12;
    int line = 0;
    for (const Line& l : lines) {
        *l.caption = Named(new QLabel(l.captionText), l.captionName);
        *l.edit = Named(new QLineEdit, l.editName);
        (*l.edit)->setAlignment(Qt::AlignCenter);
        (*l.edit)->setFixedWidth(valueWidth);
        *l.unit = Named(new QLabel, l.unitName);
        (*l.unit)->setFixedWidth(unitWidth);
        grid->addWidget(*l.caption, line, 0);
        grid->addWidget(*l.edit, line, 1);
        grid->addWidget(*l.unit, line, 2);
        ++line;
    }
    // Created hidden in the row below the six lines, with the unit width. UnitLabels leaves it
    // out.
    TlblMonitorFV_EngCode = Named(new QLabel, "TlblMonitorFV_EngCode");
    TlblMonitorFV_EngCode->setFixedWidth(unitWidth);
    TlblMonitorFV_EngCode->hide();
    grid->addWidget(TlblMonitorFV_EngCode, line, 2);
    // Only these three edits get mouse tracking and the filter. eventFilter maps them to the
    // status of variables 0, 3 and 4.
    for (QLineEdit* edit :
         {TedaMonitorPV_Val, TedaMonitorLoopCurrentPercent_Val, TedaMonitorLoopCurrent_Val}) {
        edit->setMouseTracking(true);
        edit->installEventFilter(this);
    }
    column->addWidget(TgrbxMonitorValues);
}

// Row 0 holds the enable box and the two relay headings. Rows 1 to 5 hold lamps: relay 1 in column
// 1 and relay 2 in column 2. The set-point-with-delay row has relay 1 only.
void TMonitorPage::BuildRelayGroup() {
    TgrbxMonitorRelay = Named(new QGroupBox("Состояние реле"), "TgrbxMonitorRelay");
    auto* grid = new QGridLayout(TgrbxMonitorRelay);
    // The lamps' rows close together: the group shares the left column with
    // the values and the fixed value.
    grid->setVerticalSpacing(0);
    // Top and bottom margins are halved; the sides keep theirs.
    const QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(margins.left(), margins.top() / 2, margins.right(),
                             margins.bottom() / 2);
    TchbEnableMonitorRelay = Named(new QCheckBox("Вкл."), "TchbEnableMonitorRelay");
    grid->addWidget(TchbEnableMonitorRelay, 0, 0);
    Label34 = Named(new QLabel("Реле №1"), "Label34");
    Label35 = Named(new QLabel("Реле №2"), "Label35");
    grid->addWidget(Label34, 0, 1);
    grid->addWidget(Label35, 0, 2);

    // Unlit look: a 13-by-13 circle with a button-face fill and a gray outline. ShowRelayLamp
    // changes it later.
    auto lamp = [](const char* name) {
        auto* shape = Named(new TShape(TShape::Kind::Circle), name);
        shape->setFixedSize(13, 13);
        shape->setBrushColor(clBtnFace);
        shape->setPenColor(clGray);
        return shape;
    };
    TshpRelaySet1 = lamp("TshpRelaySet1");
    TshpRelaySetWithDelay1 = lamp("TshpRelaySetWithDelay1");
    TshpRelayErr1 = lamp("TshpRelayErr1");
    TshpRelayOn1 = lamp("TshpRelayOn1");
    TshpRelayDelayTimer1 = lamp("TshpRelayDelayTimer1");
    TshpRelaySet2 = lamp("TshpRelaySet2");
    TshpRelayErr2 = lamp("TshpRelayErr2");
    TshpRelayOn2 = lamp("TshpRelayOn2");
    TshpRelayDelayTimer2 = lamp("TshpRelayDelayTimer2");
    Label11 = Named(new QLabel("Уставка с задержкой"), "Label11");

    struct Row {
        QLabel* label;
        TShape* relay1;
        TShape* relay2;
    } rows[] = {
        {new QLabel("Уставка"), TshpRelaySet1, TshpRelaySet2},
        {Label11, TshpRelaySetWithDelay1, nullptr},
        {new QLabel("Ошибка"), TshpRelayErr1, TshpRelayErr2},
        {new QLabel("Реле вкл."), TshpRelayOn1, TshpRelayOn2},
        {new QLabel("Таймер задержки"), TshpRelayDelayTimer1, TshpRelayDelayTimer2},
    };
    int line = 1;
    for (const Row& row : rows) {
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.relay1, line, 1, Qt::AlignCenter);
        if (row.relay2)
            grid->addWidget(row.relay2, line, 2, Qt::AlignCenter);
        ++line;
    }
}

// The spin box writes its number into the edit, and the edit's textChanged runs
// TedaPeriodOfPollingChange. That handler blocks the box's signals while it sets the box back, so
// the two never loop.
void TMonitorPage::ConnectHandlers() {
    connect(TsbMonitorStart, &QPushButton::clicked, this, &TMonitorPage::TsbMonitorStartClick);
    connect(TsbMonitorStop, &QPushButton::clicked, this, &TMonitorPage::TsbMonitorStopClick);
    connect(TsbClearMonitorData, &QPushButton::clicked, this,
            &TMonitorPage::TsbClearMonitorDataClick);
    connect(TedaPeriodOfPolling, &QLineEdit::textChanged, this,
            &TMonitorPage::TedaPeriodOfPollingChange);
    connect(TudPeriodOfPolling, &QSpinBox::valueChanged, this,
            [this](int value) { TedaPeriodOfPolling->setText(QString::number(value)); });
    connect(TsbFixedPVOn, &QPushButton::clicked, this, &TMonitorPage::TsbFixedPVOnClick);
    connect(TsbFixedPVOff, &QPushButton::clicked, this, &TMonitorPage::TsbFixedPVOffClick);
    connect(TspbShowFileSettings, &QPushButton::clicked, this,
            &TMonitorPage::TspbShowFileSettingsClick);
    connect(TchbxArch, &QCheckBox::clicked, this, &TMonitorPage::TchbxArchClick);
}

// All five relay-1 lamps in grid-row order, including the set-point-with-delay lamp that
// ShowRelayStatus leaves out.
std::array<TShape*, 5> TMonitorPage::Relay1Lamps() const {
    return {TshpRelaySet1, TshpRelaySetWithDelay1, TshpRelayErr1, TshpRelayOn1,
            TshpRelayDelayTimer1};
}

void TMonitorPage::FormCreate(int periodOfPolling, bool saveToFile) {
    TchbxArch->setChecked(saveToFile);
    TudPeriodOfPolling->setValue(periodOfPolling);
    TedaPeriodOfPolling->setText(QString::number(TudPeriodOfPolling->value()));
    TbtnAddModemGraph->hide();
    TbtnModemGraphColor->hide();
}

// Same order as UnitLabels, sample.values and the graph series in ShowMonitorSample. Entry i is
// table column i + 2.
std::array<QLineEdit*, 6> TMonitorPage::ValueEdits() const {
    return {TedaMonitorPV_Val,
            TedaMonitorSV_Val,
            TedaMonitorTV_Val,
            TedaMonitorQV_Val,
            TedaMonitorLoopCurrentPercent_Val,
            TedaMonitorLoopCurrent_Val};
}

std::array<QLabel*, 6> TMonitorPage::UnitLabels() const {
    return {TlblMonitorPV_EngCode,
            TlblMonitorSV_EngCode,
            TlblMonitorTV_EngCode,
            TlblMonitorQV_EngCode,
            TlblMonitorLoopCurrentPercent_EngCode,
            TlblMonitorLoopCurrent_EngCode};
}

// --------------------------------------------------------- start and stop

void TMonitorPage::SetMonitoring(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{TsbMonitorStart, TspbShowFileSettings, TchbxArch,
                                         TedaPeriodOfPolling, TudPeriodOfPolling})
        w->setEnabled(!on);
    TsbMonitorStop->setEnabled(on);
}

// Nothing starts when the exchange is busy, no device row is selected, the archive cannot be
// created, or the row has no slot. In the last case an archive just created is closed again. The
// archive is made before the thread starts, so the first sample already has its file.
void TMonitorPage::TsbMonitorStartClick() {
    if (!Form.CheckExchangeIdle())
        return;
    const int index = Form.TlbxDevicesList->currentRow();
    if (index < 0)
        return;
    if (Form.EnableSavingToFile()) {
        // The form's archive path is the starting name. CreateArchiveFile replaces it in place
        // with the name it resolves.
        Form.ArchiveFileName() = Form.ArchivePath();
        if (!CreateArchiveFile(Form.ArchiveFileName(), Form.AddDateToFileName() != 0))
            return;
    }
    if (Form.DeviceSlotOfListIndex(index) == ombrel::kNoSlot) {
        CloseArchive();
        return;
    }
    // The monitor mode is set before the thread starts. The fixed-value button stays disabled
    // until Stop.
    Form.MonitorMode() = 1;
    if (TFormHartModem)
        TFormHartModem->EnableSettings(false);
    Form.StartExchangeThread();
    SetMonitoring(true);
    TsbFixedPVOn->setEnabled(false);
}

// The thread is stopped before FinishMonitor resets the mode, enables the controls, clears the
// header flag so that the next archive gets its header, and closes the file.
void TMonitorPage::TsbMonitorStopClick() {
    Form.StopExchangeThread();
    FinishMonitor();
    // At start-up the modem tool does not exist yet.
    if (TFormHartModem)
        TFormHartModem->EnableSettings(true);
    TsbFixedPVOn->setEnabled(true);
}

void TMonitorPage::FinishMonitor() {
    Form.MonitorMode() = 0;
    SetMonitoring(false);
    Form.ArchiveHeaderWritten() = 0;
    CloseArchive();
}

// The handle is cleared, so a second call and the check in WriteArchiveRow both see no file.
void TMonitorPage::CloseArchive() {
    std::FILE*& handle = Form.ArchiveHandle();
    if (handle)
        std::fclose(handle);
    handle = nullptr;
}

// ------------------------------------------------------------- one sample

void TMonitorPage::ShowMonitorSample(uint8_t slot) {
    // A slot outside the form's range is ignored.
    if (slot >= TTMainForm::kSlotCount)
        return;
    CHARTDevice& device = Form.Device(slot);
    ombrel::MonitorSnapshot poll;
    poll.errorCode = device.GetLastErrorCode();
    poll.responseCode = device.GetResponseCode();
    poll.type = device.GetDevID();
    const S_UniqueIdentifier& id = device.FUniqueIdentifier;
    poll.revisions = {id.universalRev, id.deviceRev, id.softwareRev, id.hardwareRev};
    for (std::size_t i = 0; i < poll.variables.size(); ++i)
        poll.variables[i] = device.FMonitorVariables.Variables[i];
    poll.dynamic = device.FDynamicVariables;
    poll.percentOfRange = device.FPercentOfRange;
    poll.loopCurrent = device.FLoopCurrent;
    poll.fieldDeviceStatus = Form.LastFieldDeviceStatus();
    const ombrel::MonitorSample sample = ombrel::BuildMonitorSample(poll);

    if (!sample.accepted) {
        FMonitorListItem = new QTreeWidgetItem(
            TlvDataTable, ombrel::MonitorErrorRow(poll.errorCode, poll.fieldDeviceStatus));
        AlignRow(FMonitorListItem);
        FitTableColumns();
    } else {
        const QDateTime t = Now();
        // Milliseconds since the epoch; all six points of this sample share this x.
        const double x = static_cast<double>(t.toMSecsSinceEpoch());
        const std::array<QLineEdit*, 6> edits = ValueEdits();
        const std::array<QLabel*, 6> units = UnitLabels();
        const SeriesIndex series[6] = {kPV, kSV, kTV, kQV, kPercent, kCurrent};
        for (std::size_t i = 0; i < 6; ++i) {
            const ombrel::MonitorShownValue& v = sample.values[i];
            if (!v.shown)
                continue;
            edits[i]->setText(QString::fromStdString(v.text));
            // Without a colour in the sample, the edit keeps its previous palette.
            if (v.colour) {
                QPalette palette = edits[i]->palette();
                palette.setColor(QPalette::Base, ColourOfRgb(*v.colour));
                edits[i]->setPalette(palette);
            }
            AddPoint(series[i], x, v.value);
            units[i]->setText(FromCp1251(device.UnitCodeToText(v.unitCode)));
        }
        // Read back from the widgets, so a value not shown this time keeps its last text in the
        // row and in the captions.
        std::array<std::string, 6> labels;
        std::array<std::string, 6> texts;
        for (std::size_t i = 0; i < 6; ++i) {
            labels[i] = units[i]->text().toStdString();
            texts[i] = edits[i]->text().toStdString();
        }
        const std::array<std::string, 6> captions = ombrel::MonitorColumnCaptions(labels);
        for (std::size_t i = 0; i < 6; ++i)
            TlvDataTable->headerItem()->setText(static_cast<int>(i) + 2,
                                                QString::fromStdString(captions[i]));
        FitTableColumns();
        // The form's counter is incremented before use, so after ClearMonitorData sets it to 0 the
        // first row is numbered 1.
        const int number = ++Form.RecordCounter();
        QStringList row{QString::number(number)};
        for (const std::string& cell :
             ombrel::MonitorRowCells(poll.type, t.toString("H:mm:ss").toStdString(), texts,
                                     sample.errorCell, sample.statusCell))
            row << QString::fromStdString(cell);
        FMonitorListItem = new QTreeWidgetItem(TlvDataTable, row);
        AlignRow(FMonitorListItem);
        // Scrolling first puts the new row in view, so the fit that follows measures it.
        TlvDataTable->scrollToBottom();
        FitTableColumns();
        AutoScaleAxes();
    }
    // Runs for error rows too, because FMonitorListItem points to the newest row in both branches.
    if (Form.EnableSavingToFile())
        WriteArchiveRow();
}

// Same as the rejected-sample branch, with the code and status from the caller. The row becomes
// FMonitorListItem, so a following WriteArchiveRow writes it.
void TMonitorPage::AddErrorRow(uint32_t code, uint32_t status) {
    FMonitorListItem = new QTreeWidgetItem(TlvDataTable, ombrel::MonitorErrorRow(code, status));
    AlignRow(FMonitorListItem);
    FitTableColumns();
}

// Empties the units and the value-column captions, the edits, the rows, the record counter and the
// graph.
void TMonitorPage::ClearMonitorData() {
    const std::array<QLabel*, 6> units = UnitLabels();
    for (int i = 0; i < 6; ++i) {
        units[i]->clear();
        TlvDataTable->headerItem()->setText(i + 2, units[i]->text());
    }
    for (QLineEdit* edit : ValueEdits())
        edit->clear();
    // The rows go, and with them the last one.
    FMonitorListItem = nullptr;
    TlvDataTable->clear();
    // Zero widths let FitTableColumns, which only grows widths, fall back to the captions and
    // minimums.
    for (int i = 0; i < 10; ++i)
        TlvDataTable->setColumnWidth(i, 0);
    FitTableColumns();
    Form.RecordCounter() = 0;
    TbtnGraphClearAllClick();
}

void TMonitorPage::TsbClearMonitorDataClick() {
    ClearMonitorData();
}

// ------------------------------------------------------------ the archive

bool TMonitorPage::CreateArchiveFile(QString& name, bool addDate) {
    const QDateTime now = Now();
    name = ombrel::ArchiveFileName(name, addDate, now,
                                   [](const QString& path) { return QFileInfo::exists(path); });
    if (!name.isEmpty() && QFileInfo::exists(name)) {
        if (MessageBoxCentered(&Form, "Указанный файл архивации измерений существует. Заменить?",
                               "Создание файла", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            QCoreApplication::processEvents();
            return false;
        }
    }
    QCoreApplication::processEvents();
    std::FILE*& handle = Form.ArchiveHandle();
    // Any earlier archive is closed before the new handle replaces it.
    CloseArchive();
    // errno is cleared so that the message reports fopen's own error.
    errno = 0;
    handle = name.isEmpty() ? nullptr : std::fopen(QFile::encodeName(name).constData(), "wb");
    if (!handle) {
        const int error = name.isEmpty() ? ENOENT : errno;
        MessageBoxCentered(&Form, ombrel::ArchiveCreateErrorText(error), "Создание файла",
                           MB_OK | MB_ICONERROR);
        return false;
    }
    if (const int error = ArchiveWrite(handle, ombrel::ArchiveFirstLine(now))) {
        // A file without its first line is no archive: closed at once.
        CloseArchive();
        MessageBoxCentered(&Form, ombrel::SystemErrorText(error), "Запись заголовка в файл",
                           MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Writes the newest row; there is nothing to do without a row or an open file. The header goes
// only once per file. The first call gathers the device-name label and text, the type label and
// value, and every column caption, then sets the form's flag. ArchiveRowBytes gets the header only
// on that call. A failed write shows the error and stops monitoring, which closes the file.
void TMonitorPage::WriteArchiveRow() {
    if (!FMonitorListItem || !Form.ArchiveHandle())
        return;
    ombrel::ArchiveHeader header;
    const bool first = Form.ArchiveHeaderWritten() == 0;
    if (first) {
        // Found by object name on the form. When it is absent, its label and name stay empty.
        auto* deviceName = Form.findChild<QLineEdit*>("TedaDeviceName");
        header.deviceNameLabel = LabelTextOf(&Form, deviceName);
        header.deviceName = deviceName ? deviceName->text() : QString();
        header.typeLabel = LabelTextOf(&Form, Form.TlblDeviceExTypeValue);
        header.typeValue = Form.TlblDeviceExTypeValue->text();
        for (int i = 0; i < TlvDataTable->columnCount(); ++i)
            header.columnCaptions << TlvDataTable->headerItem()->text(i);
        Form.ArchiveHeaderWritten() = 1;
    }
    QStringList cells;
    // Cells from column 1 on; the number in column 0 is passed separately.
    for (int i = 1; i < TlvDataTable->columnCount(); ++i)
        cells << FMonitorListItem->text(i);
    const std::string bytes =
        ombrel::ArchiveRowBytes(first ? &header : nullptr, FMonitorListItem->text(0), cells);
    if (const int error = ArchiveWrite(Form.ArchiveHandle(), bytes)) {
        MessageBoxCentered(&Form, ombrel::SystemErrorText(error), "Запись заголовка в файл",
                           MB_OK | MB_ICONERROR);
        TsbMonitorStopClick();
    }
}

void TMonitorPage::TspbShowFileSettingsClick() {
    if (TFileSettingsForm)
        TFileSettingsForm->exec();
}

// Start and ShowMonitorSample read this flag as 1 or 0.
void TMonitorPage::TchbxArchClick() {
    Form.EnableSavingToFile() = TchbxArch->isChecked() ? 1 : 0;
}

// ------------------------------------------------------------- the period

void TMonitorPage::TedaPeriodOfPollingChange() {
    const QString text = TedaPeriodOfPolling->text();
    const std::optional<int> period = ombrel::PollPeriodOfText(text.toStdString());
    if (!period)
        return;
    if (text.toInt() != *period)
        TedaPeriodOfPolling->setText(QString::number(*period));
    Form.SetPeriodOfPolling(*period);
    const QSignalBlocker blocker(TudPeriodOfPolling);
    TudPeriodOfPolling->setValue(*period);
}

// Digits, backspace and the characters # $ % ' pass. Any other character becomes a null QChar,
// which eventFilter takes as a refusal.
void TMonitorPage::TedaPeriodOfPollingKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    if ((c >= u'0' && c <= u'9') || c == u'\b' || c == u'#' || c == u'$' || c == u'%' || c == u'\'')
        return;
    key = QChar();
}

bool TMonitorPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TedaPeriodOfPolling && event->type() == QEvent::KeyPress) {
        // Typed characters go through the key handler; every other key
        // (Delete, Tab, Enter, the Ctrl shortcuts) edits and moves as usual.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Each character of the event's text is checked. The first one refused swallows the whole
        // event, so none of its text reaches the edit.
        if (ombrel::TypesText(*key)) {
            for (QChar typed : key->text()) {
                TedaPeriodOfPollingKeyPress(typed);
                if (typed.isNull())
                    return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == TedaMonitorPV_Val)
            ShowStatusHint(TedaMonitorPV_Val, 0);
        else if (watched == TedaMonitorLoopCurrentPercent_Val)
            ShowStatusHint(TedaMonitorLoopCurrentPercent_Val, 3);
        else if (watched == TedaMonitorLoopCurrent_Val)
            ShowStatusHint(TedaMonitorLoopCurrent_Val, 4);
    }
    return TDevicePage::eventFilter(watched, event);
}

// The second argument indexes FMonitorVariables.Variables of the form's selected device. An empty
// hint keeps the old tooltip.
void TMonitorPage::ShowStatusHint(QLineEdit* edit, int slot) {
    const uint8_t selected = Form.SelectedSlot();
    if (selected >= TTMainForm::kSlotCount)
        return;
    CHARTDevice& device = Form.Device(selected);
    const std::string hint = ombrel::MeasurementStatusHint(
        Form.DeviceTypeOf(selected), device.FMonitorVariables.Variables[slot].status);
    if (!hint.empty())
        edit->setToolTip(QString::fromStdString(hint));
}

// --------------------------------------------------------- the fixed value

bool TMonitorPage::SetFixedDeviceVariable(uint8_t deviceVariableCode, bool on) {
    if (!Form.CheckExchangeIdle())
        return false;
    if (Form.SelectedSlot() == ombrel::kNoSlot)
        return false;
    float value = 0.0f;
    if (on && !Form.ReadFloatFromEdit(TedaFixValue, value))
        return false;
    TDeviceAction action(Form, DeviceActionOptions().MoreStatus(false));
    if (!action.Begin() || !action.Connected())
        return false;
    const bool ok = action.Unchecked([&](CHARTDevice& d) {
        return d.WriteDeviceVariable(deviceVariableCode, on ? 1 : 0, value);
    });
    action.Finish();
    return ok;
}

// For any type but kTypeE330 the code is 0, with no exchange. For that type it is the code
// assigned to the first dynamic variable; nullopt when the action cannot begin or the command
// fails.
std::optional<uint8_t> TMonitorPage::FixedVariableCode() {
    const uint8_t slot = Form.SelectedSlot();
    if (Form.DeviceTypeOf(slot) != ombrel::kTypeE330)
        return 0;
    // Command 50 is checked: a port that does not open shows its error.
    TDeviceAction action(Form, DeviceActionOptions().ReportConnectError().MoreStatus(false));
    if (!action.Begin())
        return std::nullopt;
    uint8_t pv = 0, sv = 0, tv = 0, qv = 0;
    const bool ok = action.Command(
        [&](CHARTDevice& d) { return d.C50_ReadDynamicVariableAssignments(&pv, &sv, &tv, &qv); });
    action.Finish();
    if (!ok)
        return std::nullopt;
    return pv;
}

// Monitoring starts only after the write succeeds.
void TMonitorPage::TsbFixedPVOnClick() {
    if (Form.SelectedSlot() == ombrel::kNoSlot)
        return;
    const std::optional<uint8_t> code = FixedVariableCode();
    if (!code)
        return;
    if (SetFixedDeviceVariable(*code, true))
        TsbMonitorStartClick();
}

// SetFixedDeviceVariable needs an idle exchange, so a running thread is stopped first. Events are
// processed in 50 ms sleeps until the thread has ended.
void TMonitorPage::TsbFixedPVOffClick() {
    if (Form.ThreadRunning()) {
        TsbMonitorStopClick();
        while (Form.ThreadRunning()) {
            QCoreApplication::processEvents();
            platform::SleepMs(kWaitForStopMs);
        }
    }
    if (Form.SelectedSlot() == ombrel::kNoSlot)
        return;
    const std::optional<uint8_t> code = FixedVariableCode();
    if (!code)
        return;
    SetFixedDeviceVariable(*code, false);
}

// For each relay and each of kRelayLampRows rows, ombrel::RelayLampLit picks lit or unlit from
// that relay's status byte.
void TMonitorPage::ShowRelayStatus(uint8_t relay1, uint8_t relay2) {
    // In the order of the status bits; the set point with delay has none.
    const std::array<std::array<TShape*, ombrel::kRelayLampRows>, 2> lamps = {{
        {TshpRelaySet1, TshpRelayErr1, TshpRelayOn1, TshpRelayDelayTimer1},
        {TshpRelaySet2, TshpRelayErr2, TshpRelayOn2, TshpRelayDelayTimer2},
    }};
    const uint8_t status[2] = {relay1, relay2};
    for (int relay = 0; relay < 2; ++relay)
        for (int row = 0; row < ombrel::kRelayLampRows; ++row)
            ShowRelayLamp(lamps[relay][row], ombrel::RelayLampLit(status[relay], row));
}

bool TMonitorPage::RelayPollingEnabled() const {
    return TchbEnableMonitorRelay->isChecked();
}
