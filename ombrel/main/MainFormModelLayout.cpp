// TTMainForm: the tabs, groups, menu items and status lamps that fit the
// selected device, and the monitor page's relay group that they show.
#include "Ombrel_PRG.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

void TTMainForm::BuildMonitorRelayGroup() {
    TgrbxMonitorRelay = new QGroupBox("Состояние реле");
    TgrbxMonitorRelay->setObjectName("TgrbxMonitorRelay");
    auto* grid = new QGridLayout(TgrbxMonitorRelay);
    TchbEnableMonitorRelay = new QCheckBox("Вкл.");
    TchbEnableMonitorRelay->setObjectName("TchbEnableMonitorRelay");
    grid->addWidget(TchbEnableMonitorRelay, 0, 0);
    Label34 = new QLabel("Реле №1");
    Label34->setObjectName("Label34");
    Label35 = new QLabel("Реле №2");
    Label35->setObjectName("Label35");
    grid->addWidget(Label34, 0, 1);
    grid->addWidget(Label35, 0, 2);

    auto lamp = [](const char* name) {
        auto* shape = new TShape(TShape::Kind::Circle);
        shape->setObjectName(QString::fromLatin1(name));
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
    Label11 = new QLabel("Уставка с задержкой");
    Label11->setObjectName("Label11");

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

    if (auto* page = qobject_cast<QBoxLayout*>(TtbshtMonitor->layout()))
        page->insertWidget(page->count() - 1, TgrbxMonitorRelay);
    else
        TgrbxMonitorRelay->setParent(TtbshtMonitor);
}

// ----------------------------------------------------------------- layout

ombrel::ModelLayout TTMainForm::SelectedModelLayout(int deviceType) {
    ombrel::ModelLayoutInputs in;
    in.type = static_cast<uint32_t>(deviceType);
    const uint8_t slot = SelectedSlot();
    if (slot < std::size(FDevices))
        in.revisions = RevisionsOf(slot);
    in.serviceMode = FServiceMode != 0;
    in.editingMode = FEditingMode != 0;
    in.voltageOutput = FVoltageOutput;
    return ombrel::ComputeModelLayout(in);
}

void TTMainForm::ApplyControlPlan(const ombrel::ControlPlan& plan) {
    for (const auto& [name, state] : plan) {
        const QString objectName = QString::fromStdString(name);
        const QString caption = state.caption ? QString::fromStdString(*state.caption) : QString();
        if (auto* action = findChild<QAction*>(objectName)) {
            if (state.caption)
                action->setText(caption);
            if (state.enabled)
                action->setEnabled(*state.enabled);
            if (state.visible)
                action->setVisible(*state.visible);
            continue;
        }
        auto* widget = findChild<QWidget*>(objectName);
        if (!widget)
            continue; // a control of a page that does not have it
        const int tab = TPageControlWork->indexOf(widget);
        if (tab >= 0) {
            if (state.caption)
                TPageControlWork->setTabText(tab, caption);
            if (state.enabled)
                widget->setEnabled(*state.enabled);
            if (state.visible)
                TPageControlWork->setTabVisible(tab, *state.visible);
            continue;
        }
        if (state.checked)
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                button->setChecked(*state.checked);
        if (state.caption) {
            if (auto* label = qobject_cast<QLabel*>(widget))
                label->setText(caption);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                button->setText(caption);
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                group->setTitle(caption);
        }
        if (state.enabled)
            widget->setEnabled(*state.enabled);
        if (state.readOnly)
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->setReadOnly(*state.readOnly);
        if (state.visible)
            widget->setVisible(*state.visible);
    }
}

void TTMainForm::ShowModelPages(int deviceType) {
    const ombrel::ModelLayout layout = SelectedModelLayout(deviceType);
    ApplyControlPlan(layout.pages);
    // The sensor-coefficient grid, for the rows and columns it has now.
    auto* grid = findChild<QTableWidget*>("AdvStringGridVerill");
    if (grid && layout.verillGridWritable) {
        for (int row = 1; row < grid->rowCount(); ++row) {
            for (int column = 1; column < grid->columnCount(); ++column) {
                QTableWidgetItem* cell = grid->item(row, column);
                if (!cell) {
                    cell = new QTableWidgetItem;
                    grid->setItem(row, column, cell);
                }
                cell->setFlags(*layout.verillGridWritable ? cell->flags() | Qt::ItemIsEditable
                                                          : cell->flags() & ~Qt::ItemIsEditable);
            }
        }
    }
}

void TTMainForm::ShowMonitorRelayGroups(int deviceType) {
    ApplyControlPlan(SelectedModelLayout(deviceType).monitorRelay);
}

void TTMainForm::ShowModelMenuAndLamps(int deviceType) {
    ApplyControlPlan(SelectedModelLayout(deviceType).menuAndLamps);
    // The status bar repaints with the lamps it now shows.
    QCoreApplication::processEvents();
    TMainFormStatusBar->update();
    QCoreApplication::processEvents();
}
