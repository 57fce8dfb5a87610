// The model layout reaches controls by their object names and skips a name
// it does not find: every name a plan gives, for every device type and in
// both modes, names a control of the window of the kind the plan treats it
// as, so a misspelt name fails here instead of doing nothing.
#include "ModelLayout.h"
#include "ProgramLine.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

struct Device {
    uint32_t type;
    ombrel::DeviceRevisions revisions;
    bool voltageOutput;
};

const Device kDevices[] = {
    {0xE0CA, {7, 1, 1, 1}, false}, {0xE0CA, {7, 1, 1, 2}, false}, {0xE0CB, {7, 1, 1, 1}, false},
    {0xE0CB, {7, 2, 1, 1}, false}, {0xE0E7, {7, 2, 1, 1}, false}, {0xE0E7, {7, 3, 1, 2}, false},
    {0xE0E8, {7, 1, 1, 1}, false}, {0xE1F1, {7, 1, 1, 1}, false}, {0xE1F2, {7, 1, 1, 1}, false},
    {0xE330, {5, 1, 1, 1}, false}, {0xE330, {5, 1, 1, 1}, true},  {0xF962, {7, 1, 1, 1}, false},
    {0xE199, {7, 1, 1, 1}, false}, {0xE19A, {7, 2, 1, 1}, false}, {0xE19B, {7, 1, 1, 1}, false},
    {0xE30D, {7, 1, 1, 1}, false}, {0xE319, {7, 1, 1, 1}, false}, {0xE30E, {7, 1, 1, 1}, false},
    {0xF95F, {7, 1, 1, 1}, false}, {0x1F00, {7, 1, 1, 1}, false}, {0, {0, 0, 0, 0}, false},
};

// The name's control exists and takes what the plan sets of it.
void ExpectControl(TTMainForm& form, const std::string& name, const ombrel::ControlState& state,
                   const std::string& where) {
    const QString objectName = QString::fromStdString(name);
    if (form.findChild<QAction*>(objectName)) {
        EXPECT_FALSE(state.readOnly || state.checked) << where << name;
        return;
    }
    auto* widget = form.findChild<QWidget*>(objectName);
    ASSERT_NE(widget, nullptr) << where << ": no control named " << name;
    if (form.TPageControlWork->indexOf(widget) >= 0)
        return; // a tab sheet: visibility and caption are its tab's
    if (state.readOnly) {
        EXPECT_NE(qobject_cast<QLineEdit*>(widget), nullptr) << where << name << " is no edit";
    }
    if (state.checked) {
        EXPECT_NE(qobject_cast<QAbstractButton*>(widget), nullptr)
            << where << name << " is no button";
    }
    if (state.caption) {
        EXPECT_TRUE(qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                    qobject_cast<QGroupBox*>(widget))
            << where << name << " takes no caption";
    }
}

} // namespace

TEST(LayoutNames, EveryNameOfEveryPlanIsAControl) {
    testsupport::ProgramLine line;
    line.Start({"/tun", "/editing"});
    TTMainForm& form = line.form();
    for (const Device& d : kDevices) {
        for (bool service : {false, true}) {
            ombrel::ModelLayoutInputs in;
            in.type = d.type;
            in.revisions = d.revisions;
            in.serviceMode = service;
            in.editingMode = service;
            in.voltageOutput = d.voltageOutput;
            const std::string where = QString("type 0x%1%2, service %3: ")
                                          .arg(d.type, 4, 16, QChar('0'))
                                          .arg(d.voltageOutput ? " (voltage)" : "")
                                          .arg(service)
                                          .toStdString();
            const ombrel::ModelLayout layout = ombrel::ComputeModelLayout(in);
            for (const ombrel::ControlPlan* plan :
                 {&layout.pages, &layout.monitorRelay, &layout.menuAndLamps})
                for (const auto& [name, state] : *plan)
                    ExpectControl(form, name, state, where);
            const ombrel::ModelPagesLayout pages =
                d.type ? ombrel::ComputeModelPagesLayout(in) : ombrel::NoDevicePagesLayout();
            for (const auto& [name, state] : pages.controls)
                ExpectControl(form, name, state, where);
            for (const ombrel::ListFill& fill : pages.lists)
                EXPECT_NE(form.findChild<QComboBox*>(QString::fromStdString(fill.combo)), nullptr)
                    << where << "no list named " << fill.combo;
        }
    }
}
