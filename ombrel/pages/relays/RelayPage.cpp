// The relay page. The one-relay device (0xE30D) keeps its settings in four
// buffers of its device object (commands 149 to 156), the two-relay device
// (0xE330) one record per relay (command 164, written by 165 to 167) and
// reports the state of both relays (command 172).
//
// Both writes send only the changed fields (RelayWrite.h plans them), go on
// after a failed command and put back what the device refused; the one-relay
// write reads the page again when its last command went well, the two-relay
// write does not. A write that sends nothing says why: no changes, or
// entries that no read of the device filled.
#include "RelayPage.h"

#include "DeviceAction.h"
#include "DevicePredicates.h"
#include "FloatKeyFilter.h"
#include "Ombrel_PRG.h"
#include "RelayLamps.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both the status-bar text while a read runs and the caption of the read button.
const char* const kReadStatus = "Чтение параметров";
// Both the write button's caption and the status-bar text the one-relay write shows from command
// 150 on.
const char* const kWriteStatus = "Запись параметров";
// What a relay-type label shows before any read and after its relay's controls are cleared.
const char* const kNotRead = "n/a";

// The code of a list's selected text in its value table; empty without a
// selection or for a text the table lacks.
std::optional<uint8_t> SelectedCode(const QComboBox* combo, const CHARTDevice::Table& table) {
    // A list with no selection, as the clearing methods leave it, gives no code, so the planners
    // treat that entry as absent.
    if (combo->currentIndex() < 0)
        return std::nullopt;
    const uint8_t code = CHARTDevice::TextToCodeIn(table, ToCp1251(combo->currentText()));
    // A code of 255 counts as a text the table lacks, so a row whose code is 255 also yields
    // nothing.
    if (code == 255)
        return std::nullopt;
    return code;
}

// Both writers' numbers reach the edits through RelayValueText, with kOneRelayDecimals or
// kTwoRelayDecimals as decimals.
QString ValueText(float value, int decimals) {
    return QString::fromStdString(ombrel::RelayValueText(value, decimals));
}

// Gathers the one-relay device's four buffers into one value that the planner compares the page
// with. The brace order must follow the field order of OneRelayValues, the same order
// StoreOneRelayValues writes back: test mode, set action, error action, delay, set type, setpoint
// 1, setpoint 2, hysteresis.
ombrel::OneRelayValues OneRelayValuesOf(const CHARTDevice& device) {
    const CHARTDevice::S_RelaySettingParameters& s = device.FRelaySettingParameters;
    return {device.FRelayTestMode,
            device.FRelayActivation[0],
            device.FRelayActivation[1],
            device.FRelayActivationDelay,
            s.SetType,
            s.Setpoint1,
            s.Setpoint2,
            s.Hysteresis};
}

// The inverse of OneRelayValuesOf. The write calls it before each command, because the device's
// writers send from these buffers and not from arguments.
void StoreOneRelayValues(CHARTDevice& device, const ombrel::OneRelayValues& v) {
    device.FRelayTestMode = v.testMode;
    device.FRelayActivation[0] = v.setAction;
    device.FRelayActivation[1] = v.errAction;
    device.FRelayActivationDelay = v.delay;
    device.FRelaySettingParameters = {v.setType, v.setpoint1, v.setpoint2, v.hysteresis};
}

// Maps a planned write command to the device writer that sends it from the buffers
// StoreOneRelayValues filled: 150 test mode, 152 both activations, 154 set type with both
// setpoints and hysteresis, 156 delay. Any other number returns 0 and sends nothing.
int32_t SendOneRelay(CHARTDevice& d, uint8_t command) {
    switch (command) {
    case 150:
        return d.WriteRelayTestMode();
    case 152:
        return d.WriteRelayActivationFromSetting();
    case 156:
        return d.WriteRelayActivationDelay();
    case 154:
        return d.WriteRelaySettingParameters();
    default:
        return 0;
    }
}

// Sends one command for relay c.relay with the values of that relay's device record, so the caller
// must have copied the page's fields into FRelayParameters[c.relay] first: 165 setpoint type and
// value, 166 hysteresis and delay, 167 states on error and at power-up. Any other number returns
// 0.
int32_t SendTwoRelay(CHARTDevice& d, const ombrel::TwoRelayCommand& c) {
    const S_RelayParameters& r = d.FRelayParameters[c.relay];
    switch (c.command) {
    case 165:
        return d.C165_WriteSetPointparameters(c.relay, r.SetpointType, r.Setpoint);
    case 166:
        return d.C166_WriteHysteresisActivationDelay(c.relay, r.Hysteresis, r.ActivationDelay);
    case 167:
        return d.C167_WriteAlarmRelayActivationPowerUpState(c.relay, r.StateOnError,
                                                            r.StateAtPowerUp);
    default:
        return 0;
    }
}

} // namespace

// ------------------------------------------------------------ controls

TRelayPage::TRelayPage(TTMainForm& form, QWidget* sheet) : TDevicePage(form, sheet, "TRelayPage") {
    // The edits exist only after Build, so Build must run before the key filters go in. Only the
    // six edits of the two relays get the float filter.
    Build();
    for (QLineEdit* edit :
         {TeditSetpointValueRelay1, TeditActivationDelayRelay1, TeditHysteresisRelay1,
          TeditSetpointValueRelay2, TeditActivationDelayRelay2, TeditHysteresisRelay2})
        Form.FloatKeys()->Install(edit);
    connect(TsbRelayParametersRead, &QPushButton::clicked, this,
            &TRelayPage::TsbRelayParametersReadClick);
    connect(TsbRelayParametersWrite, &QPushButton::clicked, this,
            &TRelayPage::TsbRelayParametersWriteClick);
    // activated fires only on a user's choice, not on setCurrentIndex or SelectComboItemByText, so
    // a read that selects a set type calls TcmbxRelaySetTypeChange itself.
    connect(TcmbxRelaySetType, &QComboBox::activated, this, &TRelayPage::TcmbxRelaySetTypeChange);
    // Every showing of the sheet may read the device, as TtbshtRelayShow decides.
    OnSheetShow([this] { TtbshtRelayShow(); });
}

// Lays out the one-relay boxes and both relay boxes in one row, then the actions and the status
// lamps below them. Each Build method creates its boxes, so it must run before those boxes are
// added.
void TRelayPage::Build() {
    auto* page = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    page->addLayout(groups);
    BuildOneRelayGroups();
    groups->addWidget(TgrbxParametersCommon, 0, Qt::AlignTop);
    groups->addWidget(TgrbxParametersSetPoint, 0, Qt::AlignTop);
    BuildRelayGroup(1);
    BuildRelayGroup(2);
    groups->addWidget(TgrbxParametersRelay1, 0, Qt::AlignTop);
    groups->addWidget(TgrbxParametersRelay2, 0, Qt::AlignTop);
    groups->addStretch(1);

    GroupBox3 = Named(new QGroupBox(" Действия "), "GroupBox3");
    auto* actions = new QHBoxLayout(GroupBox3);
    TsbRelayParametersRead = Named(new QPushButton(kReadStatus), "TsbRelayParametersRead");
    TsbRelayParametersWrite = Named(new QPushButton(kWriteStatus), "TsbRelayParametersWrite");
    actions->addWidget(TsbRelayParametersRead);
    actions->addWidget(TsbRelayParametersWrite);
    // The relays' status lamps beside the actions, below the two relays.
    auto* bottom = new QHBoxLayout;
    page->addLayout(bottom);
    bottom->addWidget(GroupBox3, 0, Qt::AlignTop);
    // Creates TgrbxRelayStatus and its eight lamps; adding the box before this call would add a
    // null widget.
    BuildStatusGroup();
    bottom->addWidget(TgrbxRelayStatus, 0, Qt::AlignTop);
    bottom->addStretch(1);
    page->addStretch(1);
}

void TRelayPage::BuildOneRelayGroups() {
    TgrbxParametersCommon = Named(new QGroupBox("Общее"), "TgrbxParametersCommon");
    auto* common = new QFormLayout(TgrbxParametersCommon);
    TcmbxRelayTestMode = Named(new QComboBox, "TcmbxRelayTestMode");
    TcmbxRelaySetAction = Named(new QComboBox, "TcmbxRelaySetAction");
    TcmbxRelayErrAction = Named(new QComboBox, "TcmbxRelayErrAction");
    TedaRelayActivationDelay = Named(new QLineEdit, "TedaRelayActivationDelay");
    common->addRow("Режим тестирования", TcmbxRelayTestMode);
    common->addRow("Срабатывание от уставки", TcmbxRelaySetAction);
    common->addRow("Срабатывание от флага ошибки", TcmbxRelayErrAction);
    common->addRow("Задержка срабатывания реле", TedaRelayActivationDelay);

    TgrbxParametersSetPoint = Named(new QGroupBox("Параметры уставки"), "TgrbxParametersSetPoint");
    auto* setpoint = new QFormLayout(TgrbxParametersSetPoint);
    TcmbxRelaySetType = Named(new QComboBox, "TcmbxRelaySetType");
    TedaRelaySet1 = Named(new QLineEdit, "TedaRelaySet1");
    TedaRelaySet2 = Named(new QLineEdit, "TedaRelaySet2");
    TedaRelayHysteresis = Named(new QLineEdit, "TedaRelayHysteresis");
    setpoint->addRow("Тип уставки", TcmbxRelaySetType);
    setpoint->addRow("Значение уставки 1", TedaRelaySet1);
    setpoint->addRow("Значение уставки 2", TedaRelaySet2);
    setpoint->addRow("Гистерезис", TedaRelayHysteresis);
}

// relay is 1 or 2 here, unlike the 0 and 1 of Relay and StatusLamps. Every object name takes the
// number as a suffix, for example "TeditSetpointValueRelay2" for relay 2.
void TRelayPage::BuildRelayGroup(int relay) {
    const QString n = QString::number(relay);
    // The QByteArray that name returns lives to the end of each full statement below, long enough
    // for the constData passed to Named.
    auto name = [&n](const char* base) { return (QString::fromLatin1(base) + n).toLatin1(); };
    auto* group =
        Named(new QGroupBox("Параметры реле №" + n), name("TgrbxParametersRelay").constData());
    auto* rows = new QFormLayout(group);
    // Where the two relays side by side leave a value too little room, its
    // caption goes above it.
    rows->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto* kind = Named(new QLabel(kNotRead), name("TlblTypeRelay").constData());
    auto* powerUp = Named(new QComboBox, name("TcmbxStateRelayPowerUp").constData());
    auto* onError = Named(new QComboBox, name("TcmbxActivationAlarmRelay").constData());
    auto* type = Named(new QComboBox, name("TcmbxTypeSetpointRelay").constData());
    auto* setpoint = Named(new QLineEdit, name("TeditSetpointValueRelay").constData());
    auto* delay = Named(new QLineEdit, name("TeditActivationDelayRelay").constData());
    auto* hysteresis = Named(new QLineEdit, name("TeditHysteresisRelay").constData());
    rows->addRow("Тип реле:", kind);
    rows->addRow("Состояние реле при включении питания:", powerUp);
    rows->addRow(relay == 1 ? "Состояние реле при ошибке:" : "Состояние реле при ошибки:", onError);
    rows->addRow("Тип уставки:", type);
    rows->addRow("Значение уставки:", setpoint);
    rows->addRow("Задержка включения:", delay);
    rows->addRow("Гистерезис:", hysteresis);
    // Relay 1 fills the first set of members, and any other number fills the second.
    if (relay == 1) {
        TgrbxParametersRelay1 = group;
        TlblTypeRelay1 = kind;
        TcmbxStateRelayPowerUp1 = powerUp;
        TcmbxActivationAlarmRelay1 = onError;
        TcmbxTypeSetpointRelay1 = type;
        TeditSetpointValueRelay1 = setpoint;
        TeditActivationDelayRelay1 = delay;
        TeditHysteresisRelay1 = hysteresis;
    } else {
        TgrbxParametersRelay2 = group;
        TlblTypeRelay2 = kind;
        TcmbxStateRelayPowerUp2 = powerUp;
        TcmbxActivationAlarmRelay2 = onError;
        TcmbxTypeSetpointRelay2 = type;
        TeditSetpointValueRelay2 = setpoint;
        TeditActivationDelayRelay2 = delay;
        TeditHysteresisRelay2 = hysteresis;
    }
}

// A grid with a header row for the two relays, the row captions in column 0 and one lamp per row
// in columns 1 and 2.
void TRelayPage::BuildStatusGroup() {
    TgrbxRelayStatus = Named(new QGroupBox("Состояние реле"), "TgrbxRelayStatus");
    auto* grid = new QGridLayout(TgrbxRelayStatus);
    grid->addWidget(new QLabel("Реле №1"), 0, 1);
    grid->addWidget(new QLabel("Реле №2"), 0, 2);
    auto lamp = [](const char* name) {
        auto* shape = Named(new TShape(TShape::Kind::Circle), name);
        shape->setFixedSize(15, 15);
        return shape;
    };
    // The eight lamps must exist before the loop below, which reaches them through StatusLamps.
    TshpRelaySetPoint1 = lamp("TshpRelaySetPoint1");
    TshpRelayErrActivated1 = lamp("TshpRelayErrActivated1");
    TshpRelayActivated1 = lamp("TshpRelayActivated1");
    TshpRelayDelayTimerActiveted1 = lamp("TshpRelayDelayTimerActiveted1");
    TshpRelaySetPoint2 = lamp("TshpRelaySetPoint2");
    TshpRelayErrActivated2 = lamp("TshpRelayErrActivated2");
    TshpRelayActivated2 = lamp("TshpRelayActivated2");
    TshpRelayDelayTimerActiveted2 = lamp("TshpRelayDelayTimerActiveted2");
    // The captions follow the lamp order of StatusLamps: setpoint, error, relay on, delay timer.
    const char* const labels[ombrel::kRelayLampRows] = {"Уставка", "Ошибка", "Реле вкл.",
                                                        "Таймер задержки"};
    // Indexing the four-element arrays of StatusLamps needs kRelayLampRows to be at most 4.
    for (int row = 0; row < ombrel::kRelayLampRows; ++row) {
        grid->addWidget(new QLabel(labels[row]), row + 1, 0);
        grid->addWidget(StatusLamps(0)[row], row + 1, 1, Qt::AlignCenter);
        grid->addWidget(StatusLamps(1)[row], row + 1, 2, Qt::AlignCenter);
    }
}

// Takes 0 for relay 1, and any other index gives relay 2's controls.
TRelayPage::RelayControls TRelayPage::Relay(int relay) const {
    if (relay == 0)
        return {TlblTypeRelay1,          TcmbxStateRelayPowerUp1,  TcmbxActivationAlarmRelay1,
                TcmbxTypeSetpointRelay1, TeditSetpointValueRelay1, TeditActivationDelayRelay1,
                TeditHysteresisRelay1};
    return {TlblTypeRelay2,          TcmbxStateRelayPowerUp2,  TcmbxActivationAlarmRelay2,
            TcmbxTypeSetpointRelay2, TeditSetpointValueRelay2, TeditActivationDelayRelay2,
            TeditHysteresisRelay2};
}

// Lamps in row order for relay 0, and for any other index those of relay 2.
std::array<TShape*, 4> TRelayPage::StatusLamps(int relay) const {
    if (relay == 0)
        return {TshpRelaySetPoint1, TshpRelayErrActivated1, TshpRelayActivated1,
                TshpRelayDelayTimerActiveted1};
    return {TshpRelaySetPoint2, TshpRelayErrActivated2, TshpRelayActivated2,
            TshpRelayDelayTimerActiveted2};
}

// Fills the one-relay lists from the value tables of a default device object; both activation
// lists take the same FRelayActions table.
void TRelayPage::FillValueCombos() {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    FillFromTable(TcmbxRelayTestMode, device.FRelayTestModes.size(),
                  [&](uint32_t i) { return device.RelayTestModeIndexToText(i); });
    FillFromTable(TcmbxRelaySetAction, device.FRelayActions.size(),
                  [&](uint32_t i) { return device.RelayActionIndexToText(i); });
    FillFromTable(TcmbxRelayErrAction, device.FRelayActions.size(),
                  [&](uint32_t i) { return device.RelayActionIndexToText(i); });
    FillFromTable(TcmbxRelaySetType, device.FRelaySetTypes.size(),
                  [&](uint32_t i) { return device.RelaySetTypeIndexToText(i); });
    // The relay-type labels keep the room of the longest type they show, so
    // that the layout makes room for it before a read fills them.
    int widest = 0;
    // The width is measured with the font of relay 1's label and is applied to both labels.
    for (const auto& row : device.FRelayTypes)
        widest =
            std::max(widest, TlblTypeRelay1->fontMetrics().horizontalAdvance(FromCp1251(row.Text)));
    for (QLabel* kind : {TlblTypeRelay1, TlblTypeRelay2})
        kind->setMinimumWidth(widest);
}

// Each relay's status byte lights or dims every row's lamp as RelayLampLit decides for that byte
// and row.
void TRelayPage::ShowRelayStatus(uint8_t relay1, uint8_t relay2) {
    const uint8_t status[2] = {relay1, relay2};
    for (int relay = 0; relay < 2; ++relay)
        for (int row = 0; row < ombrel::kRelayLampRows; ++row)
            ShowRelayLamp(StatusLamps(relay)[row], ombrel::RelayLampLit(status[relay], row));
}

// Covers the six inputs of each relay but not the type label, which only a read sets. The dual
// read and write turn them off while they exchange, so no entry changes midway.
void TRelayPage::EnableRelayControls(bool on) {
    for (int relay = 0; relay < 2; ++relay) {
        const RelayControls c = Relay(relay);
        for (QWidget* input : std::initializer_list<QWidget*>{c.powerUp, c.onError, c.setpointType,
                                                              c.setpoint, c.delay, c.hysteresis})
            input->setEnabled(on);
    }
}

// A reselection of the same device keeps what is shown. Another device clears both the one-relay
// and the two-relay controls, so no value read from the old device stays ready to be written to
// the new one.
void TRelayPage::DeviceSelected(bool another) {
    if (!another)
        return;
    ClearOneRelayControls();
    ClearRelayControls(0);
    ClearRelayControls(1);
}

void TRelayPage::ClearOneRelayControls() {
    for (QComboBox* combo :
         {TcmbxRelayTestMode, TcmbxRelaySetAction, TcmbxRelayErrAction, TcmbxRelaySetType})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit :
         {TedaRelayActivationDelay, TedaRelaySet1, TedaRelaySet2, TedaRelayHysteresis})
        edit->clear();
}

// Clearing leaves each list without a selection and each edit empty, so SelectedCode and ParseEdit
// give nothing and the planner has no entry to compare with.
void TRelayPage::ClearRelayControls(int relay) {
    const RelayControls c = Relay(relay);
    c.kind->setText(kNotRead);
    for (QComboBox* combo : {c.powerUp, c.onError, c.setpointType})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit : {c.setpoint, c.delay, c.hysteresis})
        edit->clear();
}

// Turns codes into texts with the tables of Form.Device(0), the same tables TwoRelayPage uses to
// turn the texts back into codes, so a shown record maps back to its own codes.
void TRelayPage::ShowRelayRecord(int relay, const S_RelayParameters& record) {
    const RelayControls c = Relay(relay);
    const CHARTDevice& tables = Form.Device(0);
    c.kind->setText(FromCp1251(CHARTDevice::CodeToTextIn(tables.FRelayTypes, record.RelayKind)));
    Form.SelectComboItemByText(c.powerUp, FromCp1251(CHARTDevice::CodeToTextIn(
                                              tables.FRelayPowerUpStates, record.StateAtPowerUp)));
    Form.SelectComboItemByText(c.onError, FromCp1251(CHARTDevice::CodeToTextIn(
                                              tables.FAlarmRelayActivations, record.StateOnError)));
    Form.SelectComboItemByText(
        c.setpointType,
        FromCp1251(CHARTDevice::CodeToTextIn(tables.FSetpointRelayTypes, record.SetpointType)));
    c.setpoint->setText(ValueText(record.Setpoint, ombrel::kTwoRelayDecimals));
    c.delay->setText(ValueText(record.ActivationDelay, ombrel::kTwoRelayDecimals));
    c.hysteresis->setText(ValueText(record.Hysteresis, ombrel::kTwoRelayDecimals));
}

// ---------------------------------------------------------------- read

void TRelayPage::TtbshtRelayShow() {
    // Reads on showing only when the form's auto-read setting is on.
    if (Form.AutoReadDeviceParametres())
        TsbRelayParametersReadClick();
}

void TRelayPage::TsbRelayParametersReadClick() {
    UseDecimalPoint();
    TtbshtRelayParametersShow();
}

// Does nothing while another exchange runs or when the selected slot is out of range. Only the
// one-relay and two-relay types are read; for any other type the status panel is set and cleared
// with nothing sent.
void TRelayPage::TtbshtRelayParametersShow() {
    if (!Form.CheckExchangeIdle())
        return;
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    Form.TMainFormStatusBar->setPanelText(3, kReadStatus);
    const uint32_t type = Form.Device(slot).GetDevID();
    if (type == ombrel::kTypeE30D)
        ReadRelayParametersSingle(slot);
    else if (type == ombrel::kTypeE330)
        ReadRelayParametersDual(slot);
    Form.TMainFormStatusBar->setPanelText(3, QString());
    // Reading selects the set type without firing activated, so the enabling of setpoint 2 is
    // brought up to date here.
    if (type == ombrel::kTypeE30D)
        TcmbxRelaySetTypeChange();
}

void TRelayPage::ReadRelayParametersSingle(uint8_t slot) {
    TDeviceAction action(Form, DeviceActionOptions()
                                   .Status(kReadStatus)
                                   .Steps(6)
                                   .ReportConnectError()
                                   .MoreStatus(false)
                                   .Target(slot));
    if (!action.Begin())
        return;
    // What an earlier read showed (perhaps of another device) never stays
    // on view, ready to be written to this one.
    ClearOneRelayControls();
    // Starts a fresh record of filled groups for this slot under the current selection number;
    // each Filled below adds one group, and PageRead gives them back to the write.
    FReads.Begin(slot, Form.SelectionNumber());
    CHARTDevice& device = Form.Device(slot);
    // A command counts as read only when the device answered it with its
    // data: an answer "not implemented" passes the check but fills nothing.
    bool filled = false;
    // Wraps a read method in a command that returns 1 only when the device answered with data and
    // leaves that in filled. filled belongs to the latest command, so each check right after its
    // Command is needed.
    auto reading = [&filled](int32_t (CHARTDevice::*read)()) {
        return [&filled, read](CHARTDevice& d) { return (filled = (d.*read)() != 0) ? 1 : 0; };
    };
    auto show = [this](QComboBox* combo, const CHARTDevice::Table& table, uint8_t code) {
        Form.SelectComboItemByText(combo, FromCp1251(CHARTDevice::CodeToTextIn(table, code)));
    };
    // A group counts as read only when both the exchange's check and the data hold; otherwise its
    // controls stay cleared and its bit unset.
    if (action.Command(reading(&CHARTDevice::ReadRelayTestMode)) && filled) {
        show(TcmbxRelayTestMode, device.FRelayTestModes, device.FRelayTestMode);
        FReads.Filled(slot, ombrel::kReadRelayTestMode);
    }
    if (action.Command(reading(&CHARTDevice::ReadRelayActivation)) && filled) {
        show(TcmbxRelaySetAction, device.FRelayActions, device.FRelayActivation[0]);
        show(TcmbxRelayErrAction, device.FRelayActions, device.FRelayActivation[1]);
        FReads.Filled(slot, ombrel::kReadRelayActivation);
    }
    if (action.Command(reading(&CHARTDevice::ReadRelayActivationDelay)) && filled) {
        TedaRelayActivationDelay->setText(
            ValueText(device.FRelayActivationDelay, ombrel::kOneRelayDecimals));
        FReads.Filled(slot, ombrel::kReadRelayDelay);
    }
    if (action.Command(reading(&CHARTDevice::ReadRelaySettingParameters)) && filled) {
        const CHARTDevice::S_RelaySettingParameters& s = device.FRelaySettingParameters;
        show(TcmbxRelaySetType, device.FRelaySetTypes, s.SetType);
        TedaRelaySet1->setText(ValueText(s.Setpoint1, ombrel::kOneRelayDecimals));
        TedaRelaySet2->setText(ValueText(s.Setpoint2, ombrel::kOneRelayDecimals));
        TedaRelayHysteresis->setText(ValueText(s.Hysteresis, ombrel::kOneRelayDecimals));
        FReads.Filled(slot, ombrel::kReadRelaySetting);
    }
    action.Finish();
}

void TRelayPage::ReadRelayParametersDual(uint8_t slot) {
    TDeviceAction action(Form, DeviceActionOptions()
                                   .Status(kReadStatus)
                                   .Steps(6)
                                   .ReportConnectError()
                                   .MoreStatus(false)
                                   .Target(slot));
    if (!action.Begin())
        return;
    QCoreApplication::processEvents();
    ClearRelayControls(0);
    ClearRelayControls(1);
    // The filled groups restart even if the connection check below fails, so nothing from an
    // earlier read stays writable.
    FReads.Begin(slot, Form.SelectionNumber());
    if (action.Connected()) {
        EnableRelayControls(false);
        CHARTDevice& device = Form.Device(slot);
        // Relay 2 is read only while the action is still Ok, so a failed read of relay 1 ends the
        // loop.
        for (uint8_t relay = 0; relay < 2 && action.Ok(); ++relay) {
            S_RelayParameters record{};
            // C164 takes the relay to read from the index in the record it fills.
            record.RelayIndex = relay;
            bool filled = false;
            const bool ok = action.Command([&](CHARTDevice& d) {
                uint32_t length = 0;
                filled = d.C164_ReadRelayParameters(&record, sizeof record, &length) != 0;
                return filled ? 1 : 0;
            });
            if (ok && filled) {
                ShowRelayRecord(relay, record);
                // The device's record is replaced only by a filled answer, so a failed read keeps
                // the last-read record the write compares with.
                device.FRelayParameters[relay] = record;
                FReads.Filled(slot, relay == 0 ? ombrel::kReadRelay1 : ombrel::kReadRelay2);
            }
        }
        uint8_t status[2] = {};
        bool filled = false;
        // The status lamps change only on an answer with data; otherwise they keep their last
        // state.
        if (action.Command([&](CHARTDevice& d) {
                filled = d.C172_ReadRelayStatus(&status[0], &status[1]) != 0;
                return filled ? 1 : 0;
            }) &&
            filled)
            Form.ShowRelayStatus(status[0], status[1]);
        action.Step();
    }
    action.Finish();
    // Runs even when the connection failed, so the controls are never left turned off.
    EnableRelayControls(true);
}

// --------------------------------------------------------------- write

void TRelayPage::TsbRelayParametersWriteClick() {
    UseDecimalPoint();
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    const uint32_t type = Form.Device(slot).GetDevID();
    if (type == ombrel::kTypeE30D)
        WriteRelayParametersSingle(slot);
    else if (type == ombrel::kTypeE330)
        WriteRelayParametersDual(slot);
    // Both writes can leave text in status panel 3, so it is cleared after either.
    Form.TMainFormStatusBar->setPanelText(3, QString());
}

// Unlike the reads there is no status text; the one-relay write sets panel 3 itself at command
// 150.
DeviceActionOptions TRelayPage::WriteOptions(uint8_t slot) {
    return DeviceActionOptions().Steps(3).ReportConnectError().MoreStatus(false).Target(slot);
}

// The groups that a read of this slot filled under the current selection number, the bits
// FReads.Begin and Filled recorded.
uint32_t TRelayPage::PageRead(uint8_t slot) const {
    return FReads.Of(slot, Form.SelectionNumber());
}

// On false the action has already finished or never began, so the caller must return without
// calling Finish again. On success one progress step is counted.
bool TRelayPage::BeginWrite(TDeviceAction& action) {
    if (!action.Begin())
        return false;
    if (!action.Connected()) {
        action.Finish();
        return false;
    }
    action.Step();
    return true;
}

// Nothing when ReadFloatFromEdit cannot read the edit, so the planner treats the entry as absent.
std::optional<float> TRelayPage::ParseEdit(QLineEdit* edit) {
    float value = 0;
    if (Form.ReadFloatFromEdit(edit, value))
        return value;
    return std::nullopt;
}

ombrel::OneRelayEntries TRelayPage::OneRelayPage() {
    const CHARTDevice& tables = Form.Device(0);
    ombrel::OneRelayEntries page;
    page.testMode = SelectedCode(TcmbxRelayTestMode, tables.FRelayTestModes);
    page.setAction = SelectedCode(TcmbxRelaySetAction, tables.FRelayActions);
    page.errAction = SelectedCode(TcmbxRelayErrAction, tables.FRelayActions);
    page.setType = SelectedCode(TcmbxRelaySetType, tables.FRelaySetTypes);
    // Every edit is parsed, so each one that does not parse says so.
    auto parse = [this](QLineEdit* edit) { return ParseEdit(edit); };
    page.delay = parse(TedaRelayActivationDelay);
    page.setpoint1 = parse(TedaRelaySet1);
    page.setpoint2 = parse(TedaRelaySet2);
    page.hysteresis = parse(TedaRelayHysteresis);
    return page;
}

// Sends the changed one-relay groups one command at a time from the device buffers. Each command's
// fields are stored before it goes out and put back from the pre-write values when it fails, so
// the buffers keep what the device holds.
void TRelayPage::WriteRelayParametersSingle(uint8_t slot) {
    TDeviceAction action(Form, WriteOptions(slot));
    if (!BeginWrite(action))
        return;
    CHARTDevice& device = Form.Device(slot);
    const ombrel::OneRelayValues last = OneRelayValuesOf(device);
    const ombrel::OneRelayEntries page = OneRelayPage();
    ombrel::OneRelayWritePlan plan = ombrel::PlanOneRelayWrite(page, last);
    // Only what a read of this device filled is written.
    const uint32_t read = PageRead(slot);
    // For example, a page whose only change is the hysteresis plans 154; if no read filled
    // kReadRelaySetting, 154 is dropped, nothing is sent and the report below names the unread
    // entry.
    std::erase_if(plan.commands,
                  [read](uint8_t command) { return !ombrel::OneRelayCommandRead(command, read); });

    bool sent = false;
    bool lastOk = false;
    ombrel::OneRelayValues current = last;
    for (uint8_t command : plan.commands) {
        // The status text shows from command 150 and is cleared at 156 or 154, following the
        // plan's order.
        if (command == 150)
            Form.TMainFormStatusBar->setPanelText(3, kWriteStatus);
        if (command == 156 || command == 154)
            Form.TMainFormStatusBar->setPanelText(3, QString());
        // current keeps the fields of earlier commands, failed ones already put back, so each
        // store changes only this command's fields.
        current = ombrel::WithOneRelayFields(current, plan.values, command);
        StoreOneRelayValues(device, current);
        // Always sends even after an earlier failure, so one refused command does not stop the
        // others.
        lastOk = action.Always([command](CHARTDevice& d) { return SendOneRelay(d, command); });
        sent = true;
        if (!lastOk) {
            current = ombrel::WithOneRelayFields(current, last, command);
            StoreOneRelayValues(device, current);
        }
    }
    action.Finish();

    // lastOk holds only the final command's result, so the page is read again only when that
    // command went well, whatever happened to earlier ones.
    if (sent) {
        if (lastOk)
            TtbshtRelayParametersShow();
        return;
    }
    // Reached only when no command was sent; the argument lists entries the page holds that no
    // read filled, and ReportNothingWritten turns that into its message.
    ReportNothingWritten(ombrel::OneRelayUnreadEntries(page, read));
}

ombrel::TwoRelayEntries TRelayPage::TwoRelayPage() {
    const CHARTDevice& tables = Form.Device(0);
    ombrel::TwoRelayEntries page;
    for (int relay = 0; relay < 2; ++relay) {
        const RelayControls c = Relay(relay);
        // Codes come from the tables of Form.Device(0), the same ones ShowRelayRecord uses to show
        // them.
        page.setpointType[relay] = SelectedCode(c.setpointType, tables.FSetpointRelayTypes);
        page.stateOnError[relay] = SelectedCode(c.onError, tables.FAlarmRelayActivations);
        page.stateAtPowerUp[relay] = SelectedCode(c.powerUp, tables.FRelayPowerUpStates);
    }
    auto parse = [this](QLineEdit* edit) { return ParseEdit(edit); };
    // In the order the write takes them.
    page.setpoint[0] = parse(TeditSetpointValueRelay1);
    page.setpoint[1] = parse(TeditSetpointValueRelay2);
    page.delay[0] = parse(TeditActivationDelayRelay1);
    page.hysteresis[0] = parse(TeditHysteresisRelay1);
    page.delay[1] = parse(TeditActivationDelayRelay2);
    page.hysteresis[1] = parse(TeditHysteresisRelay2);
    return page;
}

// Like the one-relay write, but per relay record: each command first copies its fields from the
// planned record into the device record, which SendTwoRelay sends, and copies them back from the
// pre-write record when it fails. The page is not read again afterwards.
void TRelayPage::WriteRelayParametersDual(uint8_t slot) {
    TDeviceAction action(Form, WriteOptions(slot));
    if (!BeginWrite(action))
        return;
    EnableRelayControls(false);
    CHARTDevice& device = Form.Device(slot);
    // Copies of both records before any command, so a failed command can restore just its own
    // fields.
    const std::array<S_RelayParameters, 2> last = {device.FRelayParameters[0],
                                                   device.FRelayParameters[1]};
    const ombrel::TwoRelayEntries page = TwoRelayPage();
    ombrel::TwoRelayWritePlan plan = ombrel::PlanTwoRelayWrite(page, last);
    const uint32_t read = PageRead(slot);
    std::erase_if(plan.commands, [read](const ombrel::TwoRelayCommand& c) {
        return !ombrel::TwoRelayCommandRead(c, read);
    });
    for (const ombrel::TwoRelayCommand& c : plan.commands) {
        S_RelayParameters& record = device.FRelayParameters[c.relay];
        ombrel::TakeTwoRelayFields(record, plan.records[c.relay], c.command);
        if (!action.Always([c](CHARTDevice& d) { return SendTwoRelay(d, c); }))
            ombrel::TakeTwoRelayFields(record, last[c.relay], c.command);
    }
    // The controls come back before Finish here, the reverse of the dual read.
    EnableRelayControls(true);
    action.Finish();
    // An empty plan after dropping unread commands means nothing was sent, and the report gives
    // the reason.
    if (plan.commands.empty())
        ReportNothingWritten(ombrel::TwoRelayUnreadEntries(page, read));
}

void TRelayPage::TcmbxRelaySetTypeChange() {
    const std::optional<uint8_t> code =
        SelectedCode(TcmbxRelaySetType, Form.Device(0).FRelaySetTypes);
    // Set-type codes 1 and 2 turn setpoint 2 off; any other code, no selection or a text the table
    // lacks leaves it on.
    TedaRelaySet2->setEnabled(!(code && (*code == 1 || *code == 2)));
}
