// The controls of the monitor, loop-current and unified-signal tabs that the
// main window's start-up prepares. The pages' own issues complete them.
#include "Ombrel_PRG.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the widget, so creating and naming a widget fit into one
// assignment.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Lays out two parts from top to bottom. The top row holds the period spin box, the archive check
// box and the modem graph's two buttons, with a trailing stretch that keeps them at the left. The
// report table below has stretch factor 1, so it takes the remaining height.
void TTMainForm::BuildMonitorPage() {
    auto* page = new QVBoxLayout(TtbshtMonitor);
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
    // Checkable, so the button stays pressed between clicks until it is clicked again.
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
    // Ten columns: the number, the time, the six values in MonitorValue order under placeholder
    // captions "1" to "6", the error and the status. The last nine match the cells that
    // MonitorRowCells returns.
    TlvDataTable->setHeaderLabels({"№", "Время", "1", "2", "3", "4", "5", "6", "Ошибка", "Статус"});
    reportRow->addWidget(TlvDataTable);
    page->addWidget(report, 1);
}

void TTMainForm::BuildLoopCurrentPage() {
    auto* page = new QVBoxLayout(TtbshtLoopCurrent);
    Trdbtn4_0mA = Named(new QRadioButton("4.0 мА"), "Trdbtn4_0mA");
    page->addWidget(Trdbtn4_0mA);
    // Creates a named group box, stores it in the member it is given and appends it to the page.
    // The calls below therefore set the groups' order on the page.
    auto group = [page](QGroupBox** member, const char* name) {
        *member = Named(new QGroupBox, name);
        page->addWidget(*member);
    };
    group(&TgrbxOutputCurrent4_20mA, "TgrbxOutputCurrent4_20mA");
    group(&TgrbxOutputCurrent0_5mA, "TgrbxOutputCurrent0_5mA");
    group(&TgrbxOutputCurrent0_20mA, "TgrbxOutputCurrent0_20mA");
    group(&TgrbxAdjustmentOutputCurrent4_20mA, "TgrbxAdjustmentOutputCurrent4_20mA");
    group(&TgrbxAdjustmentOutputCurrent0_5mA, "TgrbxAdjustmentOutputCurrent0_5mA");
    group(&TgrbxAdjustmentOutputCurrent0_20mA, "TgrbxAdjustmentOutputCurrent0_20mA");
    // The stretch keeps the groups packed at the top of the tab.
    page->addStretch(1);
    // Shown in service mode only.
    TgrbxOutputCurrent4_20mA->hide();
    // The three adjustment groups stay visible.
    TgrbxOutputCurrent0_5mA->hide();
    TgrbxOutputCurrent0_20mA->hide();
}

void TTMainForm::BuildUnifiedSignalPage() {
    // The unified-signal tab holds only the output-voltage group, pushed to the top by a stretch.
    auto* page = new QVBoxLayout(TtbshtUnifiedSignal);
    TgrbxOutputVoltage = Named(new QGroupBox, "TgrbxOutputVoltage");
    page->addWidget(TgrbxOutputVoltage);
    page->addStretch(1);
}
