// The layout for the selected device: the plan for each device type, its
// revisions and the modes, and the plan applied to the window, which always
// gets the whole state so that nothing one device hid stays hidden.
#include "ModelLayout.h"
#include "MonitorPage.h"
#include "PanelsTestAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace ombrel;

// Yields std::nullopt both when the plan has no entry for the name and when its entry leaves
// visibility unset, so a control that the plan omits fails a check against false instead of
// passing as hidden.
std::optional<bool> Visible(const ControlPlan& plan, const char* name) {
    auto it = plan.find(name);
    return it == plan.end() ? std::nullopt : it->second.visible;
}

// Gives "-" when the name is missing or its entry sets no caption, so each row can state "no
// caption" and "this caption" in one comparison.
std::string Caption(const ControlPlan& plan, const char* name) {
    auto it = plan.find(name);
    return it == plan.end() || !it->second.caption ? std::string("-") : *it->second.caption;
}

} // namespace

// Each row is run through ComputeModelLayout alone, with no window, and the three plans it returns
// (pages, monitor relay, menu and lamps) are checked against the row's columns.
TEST(ModelLayout, PlanForEachTypeRevisionAndMode) {
    // The table rows are positional, so the fields of Row must stay in the order of the columns
    // below; inserting a field shifts the meaning of every row.
    struct Row {
        uint32_t type;
        uint8_t deviceRev, hardwareRev;
        // These fill serviceMode, editingMode and voltageOutput of ModelLayoutInputs, in that
        // order.
        bool service, editing, voltage;
        // Pages.
        bool orn47kr;
        const char* verill; // its caption, or nullptr when hidden
        // setPoint covers both the set-point and the common parameter groups, relayGroups covers
        // both relay groups, and voltageLayout swaps the loop current tab for the unified signal
        // tab and changes two captions.
        bool relayTab, setPoint, relayGroups, voltageLayout;
        // Monitor.
        bool fixedValues, relayCheck, monitorRelay, withDelay, relay2, relayStatus;
        // Menu and lamps.
        bool additionalEnabled, f962Hidden;
    } rows[] = {
        // clang-format off
        // The columns in the order of Row, 1 for true.
        {0xE19A, 1, 1,  1, 1, 0,  0, nullptr,         0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  1, 0},
        {0xE0CB, 1, 1,  0, 0, 0,  0, nullptr,         0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  1, 0},
        {0xE0CB, 1, 1,  1, 0, 0,  0, "ОРН-58/Ж2-Т",   0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  1, 0},
        {0xE0CB, 2, 1,  1, 0, 0,  0, "ОРН-58/Ж2-Т",   0, 0, 0, 0,  1, 0, 0, 0, 0, 0,  1, 0},
        {0xE0E7, 3, 2,  1, 1, 0,  0, "ВЕРИЛЛ-36",     0, 0, 0, 0,  1, 0, 0, 0, 0, 0,  1, 0},
        {0xE0E7, 3, 1,  1, 1, 0,  0, nullptr,         0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  1, 0},
        {0xE0E7, 1, 1,  1, 0, 0,  0, nullptr,         0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0},
        {0xE0E8, 1, 1,  0, 0, 0,  0, nullptr,         0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0},
        {0xF962, 1, 1,  1, 0, 0,  1, nullptr,         0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 1},
        {0xF962, 1, 1,  0, 1, 0,  0, nullptr,         0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 1},
        {0xE30D, 1, 1,  0, 0, 1,  0, nullptr,         1, 1, 0, 0,  1, 0, 1, 1, 0, 0,  1, 0},
        {0xE330, 1, 1,  0, 0, 1,  0, nullptr,         1, 0, 1, 1,  1, 1, 1, 0, 1, 1,  1, 0},
        {0xE330, 1, 1,  0, 0, 0,  0, nullptr,         1, 0, 1, 0,  1, 1, 1, 0, 1, 1,  1, 0},
        {0xE30E, 1, 1,  0, 0, 0,  0, nullptr,         0, 0, 0, 0,  1, 0, 0, 0, 0, 0,  1, 0},
        {0xF95F, 1, 1,  0, 0, 0,  0, nullptr,         0, 0, 0, 0,  1, 0, 0, 0, 0, 0,  1, 0},
        // clang-format on
    };
    for (const Row& r : rows) {
        ModelLayoutInputs in;
        in.type = r.type;
        in.revisions.device = r.deviceRev;
        in.revisions.hardware = r.hardwareRev;
        in.serviceMode = r.service;
        in.editingMode = r.editing;
        in.voltageOutput = r.voltage;
        const ModelLayout l = ComputeModelLayout(in);
        // A label for failure messages, with the type in hex: for example the row with type
        // 0xE330, revisions 1 and 1, and only the voltage flag set reads "E330 dev 1 hw 1 tun 0
        // edit 0 volt 1". snprintf cuts anything past 63 characters.
        const std::string where = [&] {
            char b[64];
            std::snprintf(b, sizeof b, "%X dev %d hw %d tun %d edit %d volt %d", r.type,
                          r.deviceRev, r.hardwareRev, r.service, r.editing, r.voltage);
            return std::string(b);
        }();

        // The tabs every device has.
        for (const char* tab :
             {"TtbshtDeviceInformantion", "TtbshtDeviceParameters", "TtbshtMonitor"})
            EXPECT_EQ(Visible(l.pages, tab), true) << where << " " << tab;
        // The ORN47KR tab has a fixed caption whenever it is shown; in this table only the 0xF962
        // row with the service flag shows it.
        EXPECT_EQ(Visible(l.pages, "TtbshtORN47KR"), r.orn47kr) << where;
        EXPECT_EQ(Caption(l.pages, "TtbshtORN47KR"), r.orn47kr ? "ОРН-47KR" : "-") << where;
        // The Verill tab and the file-structure group box carry the same caption from the row;
        // 0xE0CB and 0xE0E7 with revisions 3 and 2 get one, while 0xE0E7 with hardware revision 1
        // gets none.
        EXPECT_EQ(Visible(l.pages, "TtbshtVerill"), r.verill != nullptr) << where;
        EXPECT_EQ(Caption(l.pages, "TtbshtVerill"), r.verill ? r.verill : "-") << where;
        EXPECT_EQ(Caption(l.pages, "TgrbxFileStructureVerill"), r.verill ? r.verill : "-") << where;
        // The service tab's inputs follow the editing mode.
        EXPECT_EQ(l.pages.at("TcmbxVerillADCGain0").enabled, r.editing) << where;
        EXPECT_EQ(l.pages.at("TsbWriteFile").enabled, r.editing) << where;
        EXPECT_EQ(l.pages.at("TedaVerillS3").readOnly, !r.editing) << where;
        // The grid's writability is a separate field of the layout, not a plan entry.
        EXPECT_EQ(l.verillGridWritable, r.editing) << where;

        EXPECT_EQ(Visible(l.pages, "TtbshtRelay"), r.relayTab) << where;
        EXPECT_EQ(Visible(l.pages, "TgrbxParametersSetPoint"), r.setPoint) << where;
        EXPECT_EQ(Visible(l.pages, "TgrbxParametersCommon"), r.setPoint) << where;
        EXPECT_EQ(Visible(l.pages, "TgrbxParametersRelay1"), r.relayGroups) << where;
        EXPECT_EQ(Visible(l.pages, "TgrbxParametersRelay2"), r.relayGroups) << where;
        // The loop current tab and its specific group are shown exactly when the unified signal
        // tab is not. The voltage flag alone does not choose this: the 0xE30D row has it set and
        // still gets the current layout.
        EXPECT_EQ(Visible(l.pages, "TtbshtLoopCurrent"), !r.voltageLayout) << where;
        EXPECT_EQ(Visible(l.pages, "TgrbxCurrentLoopDeviceParametresSpecific"), !r.voltageLayout)
            << where;
        EXPECT_EQ(Visible(l.pages, "TtbshtUnifiedSignal"), r.voltageLayout) << where;
        // The monitor's label and the graph button switch their captions together with the layout.
        EXPECT_EQ(Caption(l.pages, "TlblMonitorPhysicalQuantity"),
                  r.voltageLayout ? "Напряжение" : "Ток")
            << where;
        EXPECT_EQ(Caption(l.pages, "TbtnAddPhysicalQuantityGraph"),
                  r.voltageLayout ? "Напр." : "Ток")
            << where;

        const ControlPlan& m = l.monitorRelay;
        EXPECT_EQ(Visible(m, "TgrbxFixedValues"), r.fixedValues) << where;
        EXPECT_EQ(Visible(m, "TchbEnableMonitorRelay"), r.relayCheck) << where;
        // Every row expects the relay box unticked. at() requires the entry even on rows where the
        // box is hidden.
        EXPECT_EQ(m.at("TchbEnableMonitorRelay").checked, false) << where;
        EXPECT_EQ(Visible(m, "TgrbxMonitorRelay"), r.monitorRelay) << where;
        for (const char* shape :
             {"TshpRelaySet1", "TshpRelayErr1", "TshpRelayOn1", "TshpRelayDelayTimer1"})
            EXPECT_EQ(Visible(m, shape), r.monitorRelay) << where << " " << shape;
        // The delay shape and its label appear only for 0xE30D in this table.
        EXPECT_EQ(Visible(m, "TshpRelaySetWithDelay1"), r.withDelay) << where;
        EXPECT_EQ(Visible(m, "Label11"), r.withDelay) << where;
        // The second relay's shapes and labels appear only for 0xE330.
        for (const char* shape : {"TshpRelaySet2", "TshpRelayErr2", "TshpRelayOn2",
                                  "TshpRelayDelayTimer2", "Label34", "Label35"})
            EXPECT_EQ(Visible(m, shape), r.relay2) << where << " " << shape;
        EXPECT_EQ(Visible(m, "TgrbxRelayStatus"), r.relayStatus) << where;

        const ControlPlan& ml = l.menuAndLamps;
        // Enabling is separate from visibility: 0xE0E8 and 0xE0E7 with revision 1 keep the item
        // visible but disabled, while 0xF962 hides it.
        EXPECT_EQ(ml.at("TMainMenuShowAdditionalDeviceStatus").enabled, r.additionalEnabled)
            << where;
        EXPECT_EQ(Visible(ml, "TMainMenuShowAdditionalDeviceStatus"), !r.f962Hidden) << where;
        EXPECT_EQ(Visible(ml, "TMainMenuResetConfigurationChangedFlag"), !r.f962Hidden) << where;
        EXPECT_EQ(ml.at("RzSpinPollingAddress").enabled, !r.f962Hidden) << where;
        EXPECT_EQ(ml.at("TsbPollingAddressWrite").enabled, !r.f962Hidden) << where;
        // These lamps and description lines go together with the menu items for 0xF962.
        for (const char* name :
             {"TshpColdStartOuter", "TshpConfigurationChangedOuter", "TshpMoreStatusAvailableOuter",
              "TlblColdStartDescription", "TlblMoreStatusAvailableDescription",
              "TshpConfigurationChangedVertical", "TshpMoreStatusAvailableHorisontal"})
            EXPECT_EQ(Visible(ml, name), !r.f962Hidden) << where << " " << name;

        // Every control of every plan gets a visibility, or its state is
        // fully given otherwise: nothing is left to the previous device.
        for (const ControlPlan* plan : {&l.pages, &l.monitorRelay, &l.menuAndLamps})
            for (const auto& [name, state] : *plan)
                EXPECT_TRUE(state.visible || state.enabled || state.readOnly || state.caption)
                    << where << " " << name;
    }
}

namespace {

// An empty subclass that gives the window tests their own suite name over the shared fixture,
// which supplies Create().
class ModelLayoutWindowTest : public panelstest::WindowFixture {};

} // namespace

// One form goes through several devices in turn; after each call the test checks that whatever the
// previous device hid or disabled has been set again.
TEST_F(ModelLayoutWindowTest, EachSelectionSetsTheWholeState) {
    // Created without "/tun", so the service mode is off throughout this test.
    TTMainForm& form = Create();
    PanelsTestAccess access(form);

    // An 0xF962 takes away the menu items, the address write and three lamps
    // with their description lines; the next device brings them back.
    form.ShowModelMenuAndLamps(0xF962);
    EXPECT_FALSE(form.TMainMenuShowAdditionalDeviceStatus->isVisible());
    EXPECT_FALSE(form.TMainMenuShowAdditionalDeviceStatus->isEnabled());
    EXPECT_FALSE(form.TMainMenuResetConfigurationChangedFlag->isVisible());
    EXPECT_FALSE(form.RzSpinPollingAddress->isEnabled());
    EXPECT_FALSE(form.TsbPollingAddressWrite->isEnabled());
    EXPECT_TRUE(form.TshpColdStartOuter->isHidden());
    EXPECT_TRUE(form.TlblMoreStatusAvailableDescription->isHidden());
    EXPECT_TRUE(form.StatusVerticalLines()[1]->isHidden());
    // Not every lamp goes with 0xF962: the malfunction lamp stays.
    EXPECT_FALSE(form.TshpDeviceMalfunctionOuter->isHidden());

    // 0xE0E8 brings the menu items back but leaves the status item disabled, as in its table row.
    form.ShowModelMenuAndLamps(0xE0E8);
    EXPECT_TRUE(form.TMainMenuShowAdditionalDeviceStatus->isVisible());
    EXPECT_FALSE(form.TMainMenuShowAdditionalDeviceStatus->isEnabled());
    EXPECT_TRUE(form.TMainMenuResetConfigurationChangedFlag->isVisible());

    form.ShowModelMenuAndLamps(0xE19A);
    EXPECT_TRUE(form.TMainMenuShowAdditionalDeviceStatus->isVisible());
    EXPECT_TRUE(form.TMainMenuShowAdditionalDeviceStatus->isEnabled());
    EXPECT_TRUE(form.RzSpinPollingAddress->isEnabled());
    EXPECT_TRUE(form.TsbPollingAddressWrite->isEnabled());
    // After 0xE19A, every lamp, description label and vertical line that 0xF962 hid is shown
    // again.
    for (TShape* lamp : form.StatusLamps())
        EXPECT_FALSE(lamp->isHidden()) << lamp->objectName().toStdString();
    for (QLabel* label : form.StatusDescriptionLabels())
        EXPECT_FALSE(label->isHidden()) << label->objectName().toStdString();
    for (TShape* line : form.StatusVerticalLines())
        EXPECT_FALSE(line->isHidden());

    // An 0xE330 with a voltage output, then an 0xE30D: the current layout
    // comes back.
    access.SetVoltageOutput(true);
    form.ShowModelPages(0xE330);
    EXPECT_FALSE(form.IsTabSheetVisible(form.TtbshtLoopCurrent));
    EXPECT_TRUE(form.IsTabSheetVisible(form.TtbshtUnifiedSignal));
    EXPECT_TRUE(form.IsTabSheetVisible(form.TtbshtRelay));
    // The voltage output is still set, yet 0xE30D gets the loop current tab back; the type takes
    // part in the choice.
    form.ShowModelPages(0xE30D);
    EXPECT_TRUE(form.IsTabSheetVisible(form.TtbshtLoopCurrent));
    EXPECT_FALSE(form.IsTabSheetVisible(form.TtbshtUnifiedSignal));
    EXPECT_TRUE(form.IsTabSheetVisible(form.TtbshtRelay));
    EXPECT_TRUE(form.IsTabSheetVisible(form.TtbshtDeviceInformantion));
    EXPECT_TRUE(form.IsTabSheetVisible(form.TtbshtMonitor));
    form.ShowModelPages(0xE19A);
    EXPECT_FALSE(form.IsTabSheetVisible(form.TtbshtRelay));
    // Without "/tun" no service tab, whatever the type.
    for (int type : {0xF962, 0xE0CB}) {
        // With the service mode off, neither type shows a service tab, although the table gives
        // both of them one under "/tun".
        form.ShowModelPages(type);
        EXPECT_FALSE(form.IsTabSheetVisible(form.TtbshtORN47KR));
        EXPECT_FALSE(form.IsTabSheetVisible(form.TtbshtVerill));
    }

    // The monitor's relay group: an 0xE330 unticks the box and shows it,
    // the next device hides it again.
    form.MonitorPage()->TchbEnableMonitorRelay->setChecked(true);
    // The box was ticked just before; 0xE330 both shows it and unticks it.
    form.ShowMonitorRelayGroups(0xE330);
    EXPECT_FALSE(form.MonitorPage()->TchbEnableMonitorRelay->isChecked());
    EXPECT_FALSE(form.MonitorPage()->TchbEnableMonitorRelay->isHidden());
    EXPECT_FALSE(form.MonitorPage()->TgrbxMonitorRelay->isHidden());
    EXPECT_FALSE(form.MonitorPage()->TshpRelayOn2->isHidden());
    EXPECT_TRUE(form.MonitorPage()->TshpRelaySetWithDelay1->isHidden());
    EXPECT_TRUE(form.MonitorPage()->Label11->isHidden());
    // 0xE30D hides the box but keeps the group, adds the delay shape and label, and hides the
    // second relay.
    form.ShowMonitorRelayGroups(0xE30D);
    EXPECT_TRUE(form.MonitorPage()->TchbEnableMonitorRelay->isHidden());
    EXPECT_FALSE(form.MonitorPage()->TgrbxMonitorRelay->isHidden());
    EXPECT_FALSE(form.MonitorPage()->TshpRelaySetWithDelay1->isHidden());
    EXPECT_FALSE(form.MonitorPage()->Label11->isHidden());
    EXPECT_TRUE(form.MonitorPage()->TshpRelayOn2->isHidden());
    EXPECT_TRUE(form.MonitorPage()->Label34->isHidden());
    form.ShowMonitorRelayGroups(0xE30E);
    EXPECT_TRUE(form.MonitorPage()->TgrbxMonitorRelay->isHidden());
}

TEST_F(ModelLayoutWindowTest, ServiceTabFollowsTheEditingMode) {
    // Started with "/tun", so the service tabs can appear.
    TTMainForm& form = Create({"/tun"});
    PanelsTestAccess access(form);
    // The service tab's controls, as its page will build them: the plan
    // reaches them by name.
    auto* page = form.TtbshtVerill;
    // Built as children of the page, which owns and deletes them. The layout finds them only
    // through these object names.
    auto* edit = new QLineEdit(page);
    edit->setObjectName("TedaVerillM0");
    // The grid starts with no items. The checks below dereference item(1,1) and item(2,2), so the
    // layout must have created them; row 0 is expected to remain null.
    auto* grid = new QTableWidget(3, 3, page);
    grid->setObjectName("AdvStringGridVerill");
    auto* group = new QGroupBox(page);
    group->setObjectName("TgrbxFileStructureVerill");

    // 0xE0CB with the service mode on and the editing mode off shows the tab with its caption, but
    // the edit is read-only and the grid's cells cannot be edited.
    form.ShowModelPages(0xE0CB);
    EXPECT_TRUE(form.IsTabSheetVisible(page));
    EXPECT_EQ(form.TPageControlWork->tabText(form.TPageControlWork->indexOf(page)), "ОРН-58/Ж2-Т");
    EXPECT_EQ(group->title(), "ОРН-58/Ж2-Т");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(grid->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(2, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid->item(0, 1), nullptr); // the fixed row is not touched

    // After the modes change, the pages are laid out again, and this time the edit and the grid
    // cells become writable.
    access.SetModes(true, true);
    form.ShowModelPages(0xE0CB);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(grid->item(1, 2)->flags() & Qt::ItemIsEditable);

    // 0xF962 swaps the two service tabs, as in the table.
    form.ShowModelPages(0xF962);
    EXPECT_FALSE(form.IsTabSheetVisible(page));
    EXPECT_TRUE(form.IsTabSheetVisible(form.TtbshtORN47KR));
    EXPECT_EQ(form.TPageControlWork->tabText(form.TPageControlWork->indexOf(form.TtbshtORN47KR)),
              "ОРН-47KR");
}
