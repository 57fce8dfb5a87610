#include "MonitorPage.h"

#include "CommandResult.h"
#include "Ombrel_PRG.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

TMonitorPage::TMonitorPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TMonitorPage") {
    Build();
    BuildRelayGroup();
}

void TMonitorPage::Build() {
    auto* page = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    auto* period = new QGroupBox(" Период опроса ");
    auto* periodRow = new QHBoxLayout(period);
    TudPeriodOfPolling = Named(new QSpinBox, "TudPeriodOfPolling");
    TudPeriodOfPolling->setRange(1, 32767);
    periodRow->addWidget(TudPeriodOfPolling);
    controls->addWidget(period);
    auto* archive = new QGroupBox(" Архивация ");
    auto* archiveRow = new QHBoxLayout(archive);
    TchbxArch = Named(new QCheckBox, "TchbxArch");
    archiveRow->addWidget(TchbxArch);
    controls->addWidget(archive);
    TbtnAddModemGraph = Named(new QPushButton, "TbtnAddModemGraph");
    TbtnAddModemGraph->setCheckable(true);
    TbtnModemGraphColor = Named(new QPushButton, "TbtnModemGraphColor");
    controls->addWidget(TbtnAddModemGraph);
    controls->addWidget(TbtnModemGraphColor);
    controls->addStretch(1);
    page->addLayout(controls);

    auto* report = new QGroupBox(" Отчёт ");
    auto* reportRow = new QVBoxLayout(report);
    TlvDataTable = Named(new QTreeWidget, "TlvDataTable");
    TlvDataTable->setRootIsDecorated(false);
    TlvDataTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    TlvDataTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TlvDataTable->setHeaderLabels({"№", "Время", "1", "2", "3", "4", "5", "6", "Ошибка", "Статус"});
    reportRow->addWidget(TlvDataTable);
    page->addWidget(report, 1);
}

void TMonitorPage::BuildRelayGroup() {
    TgrbxMonitorRelay = Named(new QGroupBox("Состояние реле"), "TgrbxMonitorRelay");
    auto* grid = new QGridLayout(TgrbxMonitorRelay);
    TchbEnableMonitorRelay = Named(new QCheckBox("Вкл."), "TchbEnableMonitorRelay");
    grid->addWidget(TchbEnableMonitorRelay, 0, 0);
    Label34 = Named(new QLabel("Реле №1"), "Label34");
    Label35 = Named(new QLabel("Реле №2"), "Label35");
    grid->addWidget(Label34, 0, 1);
    grid->addWidget(Label35, 0, 2);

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
    auto* page = static_cast<QBoxLayout*>(layout());
    page->insertWidget(page->count() - 1, TgrbxMonitorRelay);
}

std::array<TShape*, 5> TMonitorPage::Relay1Lamps() const {
    return {TshpRelaySet1, TshpRelaySetWithDelay1, TshpRelayErr1, TshpRelayOn1,
            TshpRelayDelayTimer1};
}

void TMonitorPage::FormCreate(int periodOfPolling, bool saveToFile) {
    TchbxArch->setChecked(saveToFile);
    TudPeriodOfPolling->setValue(periodOfPolling);
    TbtnAddModemGraph->hide();
    TbtnModemGraphColor->hide();
}

void TMonitorPage::ShowMonitorSample(uint8_t) {}

void TMonitorPage::AddErrorRow(uint32_t code, uint32_t status) {
    FMonitorListItem = new QTreeWidgetItem(TlvDataTable, ombrel::MonitorErrorRow(code, status));
}

void TMonitorPage::ClearMonitorData() {}

void TMonitorPage::CreateGraphSeries() {}

void TMonitorPage::FreeGraphSeries() {}

void TMonitorPage::ShowRelayStatus(uint8_t, uint8_t) {}

bool TMonitorPage::RelayPollingEnabled() const {
    return TchbEnableMonitorRelay->isChecked();
}

void TMonitorPage::TsbMonitorStopClick() {
    Form.StopExchangeThread();
}

void TMonitorPage::TsbClearMonitorDataClick() {
    ClearMonitorData();
}
