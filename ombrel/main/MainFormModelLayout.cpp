// TTMainForm: the tabs, groups, menu items and status lamps that fit the
// selected device.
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

// ----------------------------------------------------------------- layout

ombrel::ModelLayout TTMainForm::SelectedModelLayout(int deviceType) {
    // The type comes from the caller, not from the slot; with no device selected, the revisions
    // keep ModelLayoutInputs' defaults.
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

// Each entry names a control by its object name, and each optional field acts only when it is set,
// so a plan changes only what it lists.
void TTMainForm::ApplyControlPlan(const ombrel::ControlPlan& plan) {
    for (const auto& [name, state] : plan) {
        const QString objectName = QString::fromStdString(name);
        const QString caption = state.caption ? QString::fromStdString(*state.caption) : QString();
        // Actions are looked up first: a name that matches a QAction takes only caption, enabled
        // and visible, and its other fields are ignored.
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
        // A widget that is a page of TPageControlWork gets its caption and visibility on its tab,
        // so hiding it hides the tab; the fields below do not apply to it.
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
        // Checked, caption and readOnly act only on widget kinds that have them; a caption tries a
        // label, then a button, then a group box, and is dropped for any other kind.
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
        // The Window colour maps to clWindow, and any other value maps to clBtnFace.
        if (state.colour)
            SetControlColor(widget,
                            *state.colour == ombrel::ControlColour::Window ? clWindow : clBtnFace);
        if (state.hint)
            widget->setToolTip(QString::fromStdString(*state.hint));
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
    // When verillGridWritable is unset, the grid is left as it is. The loops start at 1, so the
    // first row and the first column keep their flags.
    if (grid && layout.verillGridWritable) {
        for (int row = 1; row < grid->rowCount(); ++row) {
            for (int column = 1; column < grid->columnCount(); ++column) {
                QTableWidgetItem* cell = grid->item(row, column);
                // A missing cell is created so that every cell can take the flag; a 3×3 grid, for
                // example, gets the four cells from (1,1) to (2,2).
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
