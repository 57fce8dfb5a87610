// TTMainForm: the eight field-device status lamps of the status bar, the
// description panel that opens over them, and the status bar's clock.
#include "Ombrel_PRG.h"

#include "FieldDeviceStatus.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

#include <algorithm>

namespace {

using ombrel::kFieldStatusLamps;
using ombrel::LampLight;

// The description panel's labels (top edges, bit 7 first) and the columns of
// their connectors, 15 pixels apart like the lamps.
constexpr int kLabelTops[8] = {3, 18, 35, 50, 65, 82, 98, 114};
// Connector x positions, one per label. Example: label 0's horizontal line starts at x 51 and
// reaches kLabelLeft 168, so it is 117 pixels wide.
constexpr int kLineColumns[8] = {51, 66, 82, 96, 110, 125, 140, 155};
constexpr int kLabelLeft = 168;
// The room a label keeps from the panel's right border.
constexpr int kLabelGap = 4;

// Red and Yellow map to their colours. Off, and any other value, falls through to the button face,
// the same fill ResetFieldDeviceStatusLamps gives an unlit lamp.
QColor FillOf(LampLight light) {
    switch (light) {
    case LampLight::Red:
        return clRed;
    case LampLight::Yellow:
        return clYellow;
    case LampLight::Off:
        break;
    }
    return clBtnFace;
}

// The label takes the width of its text in the new weight, so a bold text
// is not cut.
void SetBold(QLabel* label, bool bold) {
    // Only a real change of weight touches the font and resizes the label, so calling this
    // repeatedly on every pointer move does no relayout.
    QFont font = label->font();
    if (font.bold() != bold) {
        font.setBold(bold);
        label->setFont(font);
        label->adjustSize();
    }
}

// The system's long time format without its time-zone part.
QString LongTimeText(const QTime& time) {
    // The format is walked character by character. Each single quote toggles the quoted state, and
    // the quote characters themselves are kept, so a 't' inside literal text survives. Each
    // unquoted 't' is dropped, and trimmed() removes the space left around it. Example: "HH:mm:ss
    // t" gives "HH:mm:ss".
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        kept += c;
    }
    return QLocale::system().toString(time, kept.trimmed());
}

// Calls the main window's handler when the pointer moves over a watched
// control.
class PointerMoveWatcher : public QObject {
public:
    // The form is the QObject parent, so Qt deletes the watcher together with the form.
    PointerMoveWatcher(TTMainForm* form) : QObject(form), form_(form) {}

    void Watch(QWidget* widget) {
        if (!widget)
            return;
        // Mouse tracking makes moves without a pressed button reach the filter. A null widget,
        // such as a group box findChild did not find, is skipped.
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

protected:
    // The filter never swallows an event; the base class result is passed on, so the watched
    // widget still handles its own mouse move.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove)
            form_->TpnlFieldDeviceStatusDescriptionMouseMove();
        return QObject::eventFilter(watched, event);
    }

private:
    TTMainForm* form_;
};

} // namespace

void TTMainForm::BuildStatusDescription() {
    // These are pointers to the label members, so the loop can store each new label into its
    // member. The order follows kFieldStatusLamps, kLabelTops and kLineColumns index by index.
    QLabel** labels[] = {&TlblDeviceMalfunctionDescription,
                         &TlblConfigurationChangedDescription,
                         &TlblColdStartDescription,
                         &TlblMoreStatusAvailableDescription,
                         &TlblLoopCurrentFixedDescription,
                         &TlblLoopCurrentSaturateDescription,
                         &TlblNonPrimaryVariableOutLimitsDescriprion,
                         &TlblTshpPrimaryVariableOutLimitsDescription};
    QFrame* panel = TpnlFieldDeviceStatusDescription;
    for (std::size_t i = 0; i < kFieldStatusLamps.size(); ++i) {
        const ombrel::FieldStatusLamp& lamp = kFieldStatusLamps[i];
        auto* label = new QLabel(QString::fromUtf8(lamp.text), panel);
        label->setObjectName(QString::fromLatin1(lamp.label));
        label->adjustSize();
        label->move(kLabelLeft, kLabelTops[i]);
        *labels[i] = label;

        // Both connectors start at the label's vertical middle. The horizontal one runs left from
        // the label to the lamp's column. The vertical one runs from there down to the panel's
        // bottom edge. Example: top 3, height 15 gives middle 10, and the vertical line is panel
        // height minus 10 tall.
        const int middle = kLabelTops[i] + label->height() / 2;
        // StatusHorizontalLines and StatusVerticalLines find these shapes by exactly these object
        // names, spelling included, so the names must stay identical in both places.
        auto* horizontal = new TShape(TShape::Kind::Rectangle, panel);
        horizontal->setObjectName(QStringLiteral("Tshp%1Horisontal").arg(lamp.name));
        horizontal->setGeometry(kLineColumns[i], middle, kLabelLeft - kLineColumns[i], 1);
        auto* vertical = new TShape(TShape::Kind::Rectangle, panel);
        vertical->setObjectName(QStringLiteral("Tshp%1Vertical").arg(lamp.name));
        vertical->setGeometry(kLineColumns[i], middle, 1, panel->height() - middle);
        for (TShape* line : {horizontal, vertical}) {
            line->setBrushColor(clBlack);
            line->setPenColor(clBlack);
        }
    }

    // The panel holds every label whole, also in the bold of its lamp under
    // the pointer.
    int right = 0;
    // Each label is measured in bold and then set back to normal. right ends up as the rightmost
    // bold edge of all eight labels.
    for (QLabel** label : labels) {
        SetBold(*label, true);
        right = std::max(right, (*label)->geometry().right());
        SetBold(*label, false);
    }
    // geometry().right() is the last pixel, hence +1, then the gap, then the frame. Example: right
    // 300, gap 4, frame 1 gives 306. The panel only ever grows, never shrinks.
    const int width = right + 1 + kLabelGap + panel->frameWidth();
    if (width > panel->width())
        panel->resize(width, panel->height());

    TsbCloseFieldDeviceStatusDescription = new QPushButton(panel);
    TsbCloseFieldDeviceStatusDescription->setObjectName("TsbCloseFieldDeviceStatusDescription");
    TsbCloseFieldDeviceStatusDescription->setIcon(
        style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    TsbCloseFieldDeviceStatusDescription->setFlat(true);
    // A 28 by 25 button placed 4 pixels in from the top and right edges. It is placed after the
    // resize, so it follows the final panel width.
    TsbCloseFieldDeviceStatusDescription->setGeometry(panel->width() - 28 - 4, 4, 28, 25);

    // The clock ticks every second. The description panel appears 750 ms after the pointer reaches
    // the lamp strip.
    TTimerCurrentTime = new QTimer(this);
    TTimerCurrentTime->setObjectName("TTimerCurrentTime");
    TTimerCurrentTime->setInterval(1000);
    TTimerFieldDeviceStatusDescription = new QTimer(this);
    TTimerFieldDeviceStatusDescription->setObjectName("TTimerFieldDeviceStatusDescription");
    TTimerFieldDeviceStatusDescription->setInterval(750);

    connect(TTimerCurrentTime, &QTimer::timeout, this, &TTMainForm::TTimerCurrentTimeTimer);
    connect(TTimerFieldDeviceStatusDescription, &QTimer::timeout, this,
            &TTMainForm::TTimerFieldDeviceStatusDescriptionTimer);
    connect(TsbCloseFieldDeviceStatusDescription, &QPushButton::clicked, this,
            &TTMainForm::TsbCloseFieldDeviceStatusDescriptionClick);
    connect(TMainFormStatusBar, &TStatusBar::mouseMoved, this,
            &TTMainForm::TMainFormStatusBarMouseMove);
    // This order must match StatusLamps(): handler i is connected to lamp i, and each handler
    // passes its own fixed index to StatusLampMouseMove.
    void (TTMainForm::*lampHandlers[])(int, int) = {
        &TTMainForm::TshpDeviceMalfunctionOuterMouseMove,
        &TTMainForm::TshpConfigurationChangedOuterMouseMove,
        &TTMainForm::TshpColdStartOuterMouseMove,
        &TTMainForm::TshpMoreStatusAvailableOuterMouseMove,
        &TTMainForm::TshpLoopCurrentFixedOuterMouseMove,
        &TTMainForm::TshpLoopCurrentSaturatedOuterMouseMove,
        &TTMainForm::TshpNonPrimaryVariableOutLimitsOuterMouseMove,
        &TTMainForm::TshpPrimaryVariableOutLimitsOuterMouseMove};
    const std::array<TShape*, 8> lamps = StatusLamps();
    for (std::size_t i = 0; i < lamps.size(); ++i)
        connect(lamps[i], &TShape::mouseMoved, this, lampHandlers[i]);

    // The pages and the panel itself put the panel away.
    auto* watcher = new PointerMoveWatcher(this);
    // A mouse move over any watched widget reaches TpnlFieldDeviceStatusDescriptionMouseMove and
    // hides the panel. The panel itself is watched too, so moving over the open panel closes it.
    watcher->Watch(TPageControlWork);
    for (int i = 0; i < TPageControlWork->count(); ++i) {
        QWidget* sheet = TPageControlWork->widget(i);
        watcher->Watch(sheet);
        // A page that scrolls covers its sheet: its scroll area, the area's
        // viewport and the page in it stand for the sheet.
        for (QScrollArea* scroll :
             sheet->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
            watcher->Watch(scroll);
            watcher->Watch(scroll->viewport());
            watcher->Watch(scroll->widget());
        }
    }
    // Group boxes are found by object name. A name with no match yields null, which Watch ignores.
    for (const char* name :
         {"TgrbxDeviceInformationEvent", "TgrbxDeviceParamtersEvent", "TgrbxSetPrimaryVariableZero",
          "TgrbxDeviceParamtersSpecificEvent", "TgrbxResetToFactorySettings", "TgrbxCalibrationKXC",
          "TgrbxTestIndication", "GroupBox3", "TgrbxUnifiedSignalEvent",
          "TgrbxDeviceParamtersVerill", "TgrbxDeviceActionORN47KR"})
        watcher->Watch(findChild<QGroupBox*>(QString::fromLatin1(name)));
    watcher->Watch(panel);

    // The clock starts only after every timer and handler is connected.
    TTimerCurrentTime->start();
}

// The same order as the labels array in BuildStatusDescription, so index i means the same lamp
// here as in StatusLamps.
std::array<QLabel*, 8> TTMainForm::StatusDescriptionLabels() const {
    return {TlblDeviceMalfunctionDescription,
            TlblConfigurationChangedDescription,
            TlblColdStartDescription,
            TlblMoreStatusAvailableDescription,
            TlblLoopCurrentFixedDescription,
            TlblLoopCurrentSaturateDescription,
            TlblNonPrimaryVariableOutLimitsDescriprion,
            TlblTshpPrimaryVariableOutLimitsDescription};
}

std::array<TShape*, 8> TTMainForm::StatusVerticalLines() const {
    // The shapes are looked up by name on every call, so BuildStatusDescription must have run
    // first. A shape that is not found leaves a null entry.
    std::array<TShape*, 8> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = TpnlFieldDeviceStatusDescription->findChild<TShape*>(
            QStringLiteral("Tshp%1Vertical").arg(kFieldStatusLamps[i].name));
    return lines;
}

std::array<TShape*, 8> TTMainForm::StatusHorizontalLines() const {
    std::array<TShape*, 8> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = TpnlFieldDeviceStatusDescription->findChild<TShape*>(
            QStringLiteral("Tshp%1Horisontal").arg(kFieldStatusLamps[i].name));
    return lines;
}

// ------------------------------------------------------------- the lamps

void TTMainForm::ShowFieldDeviceStatus(uint8_t slot) {
    // A slot outside FDevices is ignored.
    if (slot >= std::size(FDevices))
        return;
    ShowFieldDeviceStatusValue(static_cast<int32_t>(FDevices[slot].GetFieldDeviceStatus()));
}

// The value is kept in FLastFieldDeviceStatus. Then every lamp is reset and lit again from the
// status bits, so a lamp whose bit cleared goes grey.
void TTMainForm::ShowFieldDeviceStatusValue(int32_t status) {
    FLastFieldDeviceStatus = status;
    // The reset skips the cold-start lamp while FColdStartLit is set, so that lamp stays lit until
    // the clock timer expires it, even when the new status has its bit clear. Each time the lamp
    // is lit again, FColdStartTime restarts its period.
    ResetFieldDeviceStatusLamps();
    const std::array<LampLight, 8> lights = ombrel::FieldStatusLampLights(status);
    const std::array<TShape*, 8> lamps = StatusLamps();
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        if (lights[i] == LampLight::Off)
            continue;
        lamps[i]->setBrushColor(FillOf(lights[i]));
        lamps[i]->setPenColor(clBlack);
        if (i == ombrel::kColdStartLamp) {
            FColdStartLit = 1;
            FColdStartTime = platform::MonotonicMs();
        }
    }
    // Lets the new colours paint before control returns to the caller.
    QCoreApplication::processEvents();
}

void TTMainForm::ResetFieldDeviceStatusLamps() {
    const std::array<TShape*, 8> lamps = StatusLamps();
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        if (i == ombrel::kColdStartLamp && FColdStartLit)
            continue;
        lamps[i]->setBrushColor(clBtnFace);
        lamps[i]->setPenColor(clGray);
    }
    QCoreApplication::processEvents();
}

// Besides the clock text, each one-second tick checks whether the cold-start lamp has expired.
// Monotonic time keeps changes to the wall clock out of that test.
void TTMainForm::TTimerCurrentTimeTimer() {
    TMainFormStatusBar->setPanelText(0, LongTimeText(QTime::currentTime()) + QLatin1Char(' '));
    // Expiry is judged by ColdStartLampExpired from the current monotonic time and the moment the
    // lamp was lit. Clearing FColdStartLit lets later resets grey the lamp normally.
    if (FColdStartLit && ombrel::ColdStartLampExpired(platform::MonotonicMs(), FColdStartTime)) {
        TshpColdStartOuter->setBrushColor(clBtnFace);
        TshpColdStartOuter->setPenColor(clGray);
        FColdStartLit = 0;
    }
}

// ---------------------------------------------------- the description panel

void TTMainForm::ResetStatusHover() {
    // Undoes any lamp highlight: connector lines go back to 1 pixel thick and labels to normal
    // weight.
    for (TShape* line : StatusVerticalLines())
        line->resize(1, line->height());
    for (TShape* line : StatusHorizontalLines())
        line->resize(line->width(), 1);
    for (QLabel* label : StatusDescriptionLabels())
        SetBold(label, false);
    QCoreApplication::processEvents();
}

// Every move clears the highlights first. Whether the pointer is over the lamp strip is judged
// from the widths of panels 0 and 1 and the bar's height. The timer starts only when it is idle
// and the panel is hidden, so further moves do not restart the 750 ms delay. Moving anywhere else
// on the bar hides the panel.
void TTMainForm::TMainFormStatusBarMouseMove(int x, int y) {
    ResetStatusHover();
    if (ombrel::IsOverStatusLampStrip(x, y, TMainFormStatusBar->panelWidth(0),
                                      TMainFormStatusBar->panelWidth(1),
                                      TMainFormStatusBar->height())) {
        if (!TTimerFieldDeviceStatusDescription->isActive() &&
            TpnlFieldDeviceStatusDescription->isHidden())
            TTimerFieldDeviceStatusDescription->start();
    } else {
        HideFieldDeviceStatusDescription();
    }
    QCoreApplication::processEvents();
}

// x and y are relative to the lamp shape. Inside the lamp's face, that lamp's two connector lines
// thicken to 2 pixels and its label turns bold. Because ResetStatusHover runs first, at most one
// lamp is highlighted at a time.
void TTMainForm::StatusLampMouseMove(std::size_t lamp, int x, int y) {
    ResetStatusHover();
    TShape* shape = StatusLamps()[lamp];
    if (ombrel::IsInsideLampFace(x, y, shape->width(), shape->height())) {
        TShape* vertical = StatusVerticalLines()[lamp];
        TShape* horizontal = StatusHorizontalLines()[lamp];
        vertical->resize(2, vertical->height());
        horizontal->resize(horizontal->width(), 2);
        SetBold(StatusDescriptionLabels()[lamp], true);
    }
    QCoreApplication::processEvents();
}

// The eight handlers pass fixed indexes 0 to 7, in the order of the lampHandlers table.
void TTMainForm::TshpDeviceMalfunctionOuterMouseMove(int x, int y) {
    StatusLampMouseMove(0, x, y);
}
void TTMainForm::TshpConfigurationChangedOuterMouseMove(int x, int y) {
    StatusLampMouseMove(1, x, y);
}
void TTMainForm::TshpColdStartOuterMouseMove(int x, int y) {
    StatusLampMouseMove(2, x, y);
}
void TTMainForm::TshpMoreStatusAvailableOuterMouseMove(int x, int y) {
    StatusLampMouseMove(3, x, y);
}
void TTMainForm::TshpLoopCurrentFixedOuterMouseMove(int x, int y) {
    StatusLampMouseMove(4, x, y);
}
void TTMainForm::TshpLoopCurrentSaturatedOuterMouseMove(int x, int y) {
    StatusLampMouseMove(5, x, y);
}
void TTMainForm::TshpNonPrimaryVariableOutLimitsOuterMouseMove(int x, int y) {
    StatusLampMouseMove(6, x, y);
}
void TTMainForm::TshpPrimaryVariableOutLimitsOuterMouseMove(int x, int y) {
    StatusLampMouseMove(7, x, y);
}

// Reached through PointerMoveWatcher from the pages, the listed group boxes and the panel itself.
void TTMainForm::TpnlFieldDeviceStatusDescriptionMouseMove() {
    HideFieldDeviceStatusDescription();
}

// The timer stops itself after showing the panel, so it works as a one-shot delay. raise() puts
// the panel above the page widgets it overlaps.
void TTMainForm::TTimerFieldDeviceStatusDescriptionTimer() {
    TpnlFieldDeviceStatusDescription->show();
    TpnlFieldDeviceStatusDescription->raise();
    TTimerFieldDeviceStatusDescription->stop();
}

// Only hides the panel. The next move over the lamp strip can start the timer and show it again.
void TTMainForm::TsbCloseFieldDeviceStatusDescriptionClick() {
    TpnlFieldDeviceStatusDescription->hide();
}

// The pending timer is stopped first, so the panel does not pop up after the pointer has already
// left the strip.
void TTMainForm::HideFieldDeviceStatusDescription() {
    if (TTimerFieldDeviceStatusDescription->isActive())
        TTimerFieldDeviceStatusDescription->stop();
    TpnlFieldDeviceStatusDescription->hide();
}
