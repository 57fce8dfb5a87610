/*
 * Builds a window of status lamps, each a circle shape with a label, created from
 * ombrel::kAdditionalLamps. The first kLeftColumnLampCount lamps go on Panel1; the rest go on the
 * TtbshtWSK page of a tab widget whose tabs are hidden. The constructor sizes the window so every
 * text fits in bold, then FormCreate aligns the lamps, resets them and hides every left-column
 * lamp but DeviceConfigLocked. ShowDisplay applies later updates: visibility, page choice, and,
 * unless a restart is required, red or yellow lighting with a bold label. Lamps, LampLabels and
 * the constructor's arrays list the members in one order, so index i means the same lamp
 * everywhere.
 */
#include "AdditionalDeviceStatus.h"

#include "Ombrel_PRG.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

// Set by the constructor. The destructor clears it only while it still points at the object being
// destroyed, so destroying an older instance leaves a newer one's registration in place.
TTFormAdditionalDeviceStatus* TFormAdditionalDeviceStatus = nullptr;

namespace {

// The designed client size; FitColumnsToTexts keeps it as the minimum width and the fixed height.
constexpr int kClientWidth = 891;
constexpr int kClientHeight = 327;
constexpr int kLampSide = 13;
constexpr int kLabelLeft = 24;
constexpr int kMargin = 8;
// What the page control's frame takes of its width.
constexpr int kPageFrame = 8;

// Touches the font only when the weight actually changes, so repeated updates with the same state
// set nothing.
void SetBold(QLabel* label, bool bold) {
    QFont font = label->font();
    if (font.bold() != bold) {
        font.setBold(bold);
        label->setFont(font);
    }
}

} // namespace

// CustomizeWindowHint drops Qt's default title-bar buttons, so the window gets only a title and a
// close button.
TTFormAdditionalDeviceStatus::TTFormAdditionalDeviceStatus(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    // Registered before any child is built or FormCreate runs.
    TFormAdditionalDeviceStatus = this;
    setObjectName("TFormAdditionalDeviceStatus");
    setWindowTitle("Дополнительные статусы прибора");

    TpnlAdditionalDeviceStatus = new QWidget(this);
    TpnlAdditionalDeviceStatus->setObjectName("TpnlAdditionalDeviceStatus");

    Panel1 = new QWidget(TpnlAdditionalDeviceStatus);
    Panel1->setObjectName("Panel1");

    // The program selects the page: the tabs are not shown.
    TpcDeviceAdditStatuses = new QTabWidget(TpnlAdditionalDeviceStatus);
    TpcDeviceAdditStatuses->setObjectName("TpcDeviceAdditStatuses");
    TpcDeviceAdditStatuses->tabBar()->hide();
    TpcDeviceAdditStatuses->setFocusPolicy(Qt::NoFocus);
    TtbshtEmpty = new QWidget;
    TtbshtEmpty->setObjectName("TtbshtEmpty");
    TtbshtWSK = new QWidget;
    TtbshtWSK->setObjectName("TtbshtWSK");
    // The empty page is added first and the lamp page second. Pages are later chosen by widget,
    // not by index.
    TpcDeviceAdditStatuses->addTab(TtbshtEmpty, QString());
    TpcDeviceAdditStatuses->addTab(TtbshtWSK, QString());

    // Addresses of the members, so the loop can store each new widget in its member. The order
    // must match kAdditionalLamps and the lists in Lamps and LampLabels.
    TShape** shapes[] = {&TshpDeviceVariableAlert,
                         &TshpCriticalPowerFailure,
                         &TshpMaintenanceRequired,
                         &TshpSimulationActive,
                         &TshpNonVolatileMemoryDefect,
                         &TshpVolatileMemoryDefect,
                         &TshpWatchdogResetExecuted,
                         &TshpVoltageConditionsOutofRange,
                         &TshpEnvironmentalConditionsOutofRange,
                         &TshpElectronicDefect,
                         &TshpDeviceConfigLocked,
                         &TshpPowFail,
                         &TshpRAM,
                         &TshpSystem,
                         &TshpNotReady,
                         &TshpCUT_K1_K2,
                         &TshpCUT_K1_K3,
                         &TshpCUT_K3_K4,
                         &TshpCOMP_ERR,
                         &TshpTrim,
                         &TshpADCError,
                         &TshpCurrentNotStable,
                         &TshpSensorBreak,
                         &TshpP_Range_Overrange,
                         &TshpP_Limits_Overrange,
                         &TshpTsens_Limits_Overrange,
                         &TshpTdev_Limits_Overrange};
    QLabel** labels[] = {&TlblDeviceVariableAlert,
                         &TlblCriticalPowerFailure,
                         &TlblMaintenanceRequired,
                         &TlblSimulationActive,
                         &TlblNonVolatileMemoryDefect,
                         &TlblVolatileMemoryDefect,
                         &TlblWatchdogResetExecuted,
                         &TlblVoltageConditionsOutofRange,
                         &TlblEnvironmentalConditionsOutofRange,
                         &TlblElectronicDefect,
                         &TlblDeviceConfigLocked,
                         &TlblPowFail,
                         &TlblRAM,
                         &TlblSystem,
                         &TlblNotReady,
                         &TlblCUT_K1_K2,
                         &TlblCUT_K1_K3,
                         &TlblCUT_K3_K4,
                         &TlblCOMP_ERR,
                         &TlblTrim,
                         &TlblADCError,
                         &TlblCurrentNotStable,
                         &TlblSensorBreak,
                         &TlblP_Range_Overrange,
                         &TlblP_Limits_Overrange,
                         &TlblTsens_Limits_Overrange,
                         &TlblTdev_Limits_Overrange};
    // A lamp in left row 3 sits at y = 6 + 3 * 27 = 87, with its label at y = 85. A lamp in right
    // row 3 sits at y = 6 + 3 * 18 = 60. Each label starts 2 pixels above its shape.
    for (std::size_t i = 0; i < ombrel::kAdditionalLampCount; ++i) {
        const bool left = i < ombrel::kLeftColumnLampCount;
        QWidget* column = left ? Panel1 : TtbshtWSK;
        const int row = static_cast<int>(left ? i : i - ombrel::kLeftColumnLampCount);
        const int pitch = left ? 27 : 18;
        const ombrel::AdditionalLampInfo& info = ombrel::kAdditionalLamps[i];
        // Shapes and labels are children of their column widget, so Qt deletes them with it.
        auto* shape = new TShape(TShape::Kind::Circle, column);
        shape->setObjectName(QStringLiteral("Tshp%1").arg(info.name));
        shape->setGeometry(4, 6 + row * pitch, kLampSide, kLampSide);
        auto* label = new QLabel(QString::fromUtf8(info.text), column);
        label->setObjectName(QStringLiteral("Tlbl%1").arg(info.name));
        label->move(kLabelLeft, 4 + row * pitch);
        *shapes[i] = shape;
        *labels[i] = label;
    }
    // Runs after every label has its text, because the widths are measured from those texts.
    FitColumnsToTexts();

    FormCreate();
}

// With both columns at their minimums, the width is 8 + 470 + 8 + 397 + 8 = 891, the designed
// width. A left text 460 pixels wide instead gives a left column of max(470, 24 + 460 + 4) = 488
// and a window of 909. The height stays 327 whatever the texts.
void TTFormAdditionalDeviceStatus::FitColumnsToTexts() {
    // The window is drawn for 891 by 327 pixels; a column grows, and the
    // window with it, until its longest text fits in bold, as a lit lamp
    // shows it.
    const std::array<QLabel*, ombrel::kAdditionalLampCount> labels = LampLabels();
    int leftText = 0;
    int rightText = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QFont bold = labels[i]->font();
        bold.setBold(true);
        // Two spare pixels per text, on top of the bold advance.
        const int width = QFontMetrics(bold).horizontalAdvance(labels[i]->text()) + 2;
        int& widest = i < ombrel::kLeftColumnLampCount ? leftText : rightText;
        widest = std::max(widest, width);
    }
    const int leftWidth = std::max(470, kLabelLeft + leftText + 4);
    // 891 - 494 = 397 is the designed width of the page control. The right texts also pay for the
    // page frame's 8 pixels.
    const int pagesWidth = std::max(kClientWidth - 494, kLabelLeft + rightText + 4 + kPageFrame);
    const int width = kMargin + leftWidth + kMargin + pagesWidth + kMargin;
    const int height = kClientHeight;
    setFixedSize(width, height);
    TpnlAdditionalDeviceStatus->setGeometry(0, 0, width, height);
    Panel1->setGeometry(kMargin, kMargin, leftWidth, height - 2 * kMargin);
    TpcDeviceAdditStatuses->setGeometry(2 * kMargin + leftWidth, kMargin, pagesWidth,
                                        height - 2 * kMargin);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool left = i < ombrel::kLeftColumnLampCount;
        const int columnWidth = left ? leftWidth : pagesWidth - kPageFrame;
        // Labels get the full column width now, so a text that turns bold later is not clipped.
        // Their height is 17 pixels, 4 more than a lamp.
        labels[i]->resize(columnWidth - kLabelLeft - 4, kLampSide + 4);
    }
}

TTFormAdditionalDeviceStatus::~TTFormAdditionalDeviceStatus() {
    if (TFormAdditionalDeviceStatus == this)
        TFormAdditionalDeviceStatus = nullptr;
}

// The same order as the constructor's shapes array; ResetLamps, ShowDisplay and FormCreate pair
// these entries by index with LampLabels and the display arrays.
std::array<TShape*, ombrel::kAdditionalLampCount> TTFormAdditionalDeviceStatus::Lamps() const {
    return {TshpDeviceVariableAlert,
            TshpCriticalPowerFailure,
            TshpMaintenanceRequired,
            TshpSimulationActive,
            TshpNonVolatileMemoryDefect,
            TshpVolatileMemoryDefect,
            TshpWatchdogResetExecuted,
            TshpVoltageConditionsOutofRange,
            TshpEnvironmentalConditionsOutofRange,
            TshpElectronicDefect,
            TshpDeviceConfigLocked,
            TshpPowFail,
            TshpRAM,
            TshpSystem,
            TshpNotReady,
            TshpCUT_K1_K2,
            TshpCUT_K1_K3,
            TshpCUT_K3_K4,
            TshpCOMP_ERR,
            TshpTrim,
            TshpADCError,
            TshpCurrentNotStable,
            TshpSensorBreak,
            TshpP_Range_Overrange,
            TshpP_Limits_Overrange,
            TshpTsens_Limits_Overrange,
            TshpTdev_Limits_Overrange};
}

std::array<QLabel*, ombrel::kAdditionalLampCount> TTFormAdditionalDeviceStatus::LampLabels() const {
    return {TlblDeviceVariableAlert,
            TlblCriticalPowerFailure,
            TlblMaintenanceRequired,
            TlblSimulationActive,
            TlblNonVolatileMemoryDefect,
            TlblVolatileMemoryDefect,
            TlblWatchdogResetExecuted,
            TlblVoltageConditionsOutofRange,
            TlblEnvironmentalConditionsOutofRange,
            TlblElectronicDefect,
            TlblDeviceConfigLocked,
            TlblPowFail,
            TlblRAM,
            TlblSystem,
            TlblNotReady,
            TlblCUT_K1_K2,
            TlblCUT_K1_K3,
            TlblCUT_K3_K4,
            TlblCOMP_ERR,
            TlblTrim,
            TlblADCError,
            TlblCurrentNotStable,
            TlblSensorBreak,
            TlblP_Range_Overrange,
            TlblP_Limits_Overrange,
            TlblTsens_Limits_Overrange,
            TlblTdev_Limits_Overrange};
}

// Every shape and label keeps its y but takes the x of the first lamp.
void TTFormAdditionalDeviceStatus::FormCreate() {
    // Both columns line up with the first lamp of the left one.
    const std::array<TShape*, ombrel::kAdditionalLampCount> shapes = Lamps();
    const std::array<QLabel*, ombrel::kAdditionalLampCount> labels = LampLabels();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        shapes[i]->move(TshpDeviceVariableAlert->x(), shapes[i]->y());
        labels[i]->move(TlblDeviceVariableAlert->x(), labels[i]->y());
    }
    // When TMainForm is null, the form resets its own lamps instead.
    if (TMainForm)
        TMainForm->ResetAdditionalStatusLamps();
    else
        ResetLamps();
    // Among left-column lamps, only the index equal to ombrel::DeviceConfigLocked stays visible.
    // Right-column lamps keep their visibility but are hidden behind the empty page selected
    // below.
    for (std::size_t i = 0; i < ombrel::kLeftColumnLampCount; ++i) {
        const bool shown = i == ombrel::DeviceConfigLocked;
        shapes[i]->setVisible(shown);
        labels[i]->setVisible(shown);
    }
    TpcDeviceAdditStatuses->setCurrentWidget(TtbshtEmpty);
    // Shown by the menu command only.
    TpnlAdditionalDeviceStatus->hide();
}

// Hides only the inner panel. The window itself closes because closeEvent accepts the event, and
// the panel stays hidden until something shows it again.
void TTFormAdditionalDeviceStatus::FormClose() {
    TpnlAdditionalDeviceStatus->hide();
}

void TTFormAdditionalDeviceStatus::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Spontaneous show events come from the window system, such as restoring a minimised window, so
// only a show requested by the program moves the window. With no screen, the main window's frame
// serves as the work area.
void TTFormAdditionalDeviceStatus::showEvent(QShowEvent* event) {
    // Centred on the main window, and kept on the screen's work area: the
    // window is wider than the main window, which may stand near an edge.
    if (TMainForm && !event->spontaneous()) {
        const QRect owner = TMainForm->frameGeometry();
        QScreen* shownOn = TMainForm->screen();
        const QRect work = shownOn ? shownOn->availableGeometry() : owner;
        move(CenteredBoxPosition(owner, frameGeometry().size(), work));
    }
    QWidget::showEvent(event);
}

// Every lamp gets a grey outline on a button-face fill and a normal-weight label. Visibility is
// not changed.
void TTFormAdditionalDeviceStatus::ResetLamps() {
    const std::array<QLabel*, ombrel::kAdditionalLampCount> labels = LampLabels();
    const std::array<TShape*, ombrel::kAdditionalLampCount> shapes = Lamps();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        shapes[i]->setBrushColor(clBtnFace);
        shapes[i]->setPenColor(clGray);
        SetBold(labels[i], false);
    }
}

// Visibility and page are applied first, for every lamp, whether or not lighting follows.
void TTFormAdditionalDeviceStatus::ShowDisplay(const ombrel::AdditionalStatusDisplay& display) {
    const std::array<QLabel*, ombrel::kAdditionalLampCount> labels = LampLabels();
    const std::array<TShape*, ombrel::kAdditionalLampCount> shapes = Lamps();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        shapes[i]->setVisible(display.visible[i]);
        labels[i]->setVisible(display.visible[i]);
    }
    TpcDeviceAdditStatuses->setCurrentWidget(
        display.page == ombrel::AdditionalStatusPage::Device ? TtbshtWSK : TtbshtEmpty);
    // When a restart is required, no lamp is lit, and lamps keep whatever colour they already had.
    if (display.restartRequired)
        return;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // An Off lamp is skipped entirely, colour and label weight alike, so it keeps any earlier
        // lighting until ResetLamps or the main form resets it.
        switch (display.light[i]) {
        case ombrel::LampLight::Off:
            continue;
        case ombrel::LampLight::Red:
            shapes[i]->setBrushColor(clRed);
            shapes[i]->setPenColor(clBlack);
            break;
        case ombrel::LampLight::Yellow:
            shapes[i]->setBrushColor(clYellow);
            shapes[i]->setPenColor(clYellow);
            break;
        }
        // Reached only for Red and Yellow. A red lamp has a black outline, while a yellow lamp's
        // outline matches its fill.
        SetBold(labels[i], true);
    }
}
