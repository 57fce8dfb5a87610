// The field-device status lamps: colours by bit, the cold-start lamp's three
// seconds on the monotonic clock, the clock, and the description panel that
// opens after the pointer rests on the lamps.
#include "FieldDeviceStatus.h"
#include "PanelsTestAccess.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using ombrel::LampLight;

// A monotonic clock that moves only when the test says so.
class FakeClock {
public:
    FakeClock() {
        hooks_.now = [](void* c) { return static_cast<FakeClock*>(c)->now; };
        hooks_.context = this;
        platform::SetClockHooks(&hooks_);
    }
    ~FakeClock() { platform::SetClockHooks(nullptr); }
    uint64_t now = 100000;

private:
    platform::ClockHooks hooks_{};
};

class StatusLampsTest : public panelstest::WindowFixture {};

// Lamp colours as "fill/outline": R red, Y yellow, F button face, K black, G gray.
std::string Colours(TShape* lamp) {
    auto code = [](const QColor& c) {
        if (c == clRed)
            return 'R';
        if (c == clYellow)
            return 'Y';
        if (c == clBtnFace)
            return 'F';
        if (c == clBlack)
            return 'K';
        if (c == clGray)
            return 'G';
        return '?';
    };
    return {code(lamp->brushColor()), '/', code(lamp->penColor())};
}

std::vector<std::string> AllColours(TTMainForm& form) {
    std::vector<std::string> out;
    for (TShape* lamp : form.StatusLamps())
        out.push_back(Colours(lamp));
    return out;
}

const std::string Off = "F/G", Red = "R/K", Yellow = "Y/K";

} // namespace

TEST(FieldDeviceStatus, LampTableAndPointerRules) {
    // Bit 7 first; red for faults, yellow for states.
    const char* names[] = {
        "DeviceMalfunction",           "ConfigurationChanged",    "ColdStart",
        "MoreStatusAvailable",         "LoopCurrentFixed",        "LoopCurrentSaturated",
        "NonPrimaryVariableOutLimits", "PrimaryVariableOutLimits"};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_STREQ(ombrel::kFieldStatusLamps[i].name, names[i]);
        EXPECT_EQ(ombrel::kFieldStatusLamps[i].mask, 0x80 >> i);
    }
    EXPECT_EQ(ombrel::FieldStatusLampLights(0x20)[ombrel::kColdStartLamp], LampLight::Yellow);

    EXPECT_FALSE(ombrel::ColdStartLampExpired(102999, 100000));
    EXPECT_TRUE(ombrel::ColdStartLampExpired(103000, 100000));
    // A clock reading before the lamp was lit never puts it out.
    EXPECT_FALSE(ombrel::ColdStartLampExpired(99000, 100000));

    // The strip: right of panel 0 (60), left of panel 0 + 1 (235), 2 pixels
    // inside a 19 pixel bar.
    EXPECT_TRUE(ombrel::IsOverStatusLampStrip(61, 3, 60, 175, 19));
    EXPECT_TRUE(ombrel::IsOverStatusLampStrip(234, 16, 60, 175, 19));
    EXPECT_FALSE(ombrel::IsOverStatusLampStrip(60, 10, 60, 175, 19));
    EXPECT_FALSE(ombrel::IsOverStatusLampStrip(235, 10, 60, 175, 19));
    EXPECT_FALSE(ombrel::IsOverStatusLampStrip(100, 2, 60, 175, 19));
    EXPECT_FALSE(ombrel::IsOverStatusLampStrip(100, 17, 60, 175, 19));

    // A lamp highlights one pixel in from its edges.
    EXPECT_TRUE(ombrel::IsInsideLampFace(1, 1, 11, 11));
    EXPECT_TRUE(ombrel::IsInsideLampFace(10, 10, 11, 11));
    EXPECT_FALSE(ombrel::IsInsideLampFace(0, 5, 11, 11));
    EXPECT_FALSE(ombrel::IsInsideLampFace(5, 0, 11, 11));
    EXPECT_FALSE(ombrel::IsInsideLampFace(11, 5, 11, 11));
    EXPECT_FALSE(ombrel::IsInsideLampFace(5, 11, 11, 11));
}

TEST_F(StatusLampsTest, LampsShowTheStatusByte) {
    FakeClock clock;
    TTMainForm& form = Create();
    PanelsTestAccess access(form);
    struct Case {
        int32_t status;
        std::vector<std::string> lamps; // bit 7 first
    } cases[] = {
        {0x00, {Off, Off, Off, Off, Off, Off, Off, Off}},
        {0xFF, {Red, Yellow, Yellow, Yellow, Yellow, Red, Red, Red}},
        // Only the low byte counts.
        {0x180, {Red, Off, Off, Off, Off, Off, Off, Off}},
        {0x41, {Off, Yellow, Off, Off, Off, Off, Off, Red}},
        {0x14, {Off, Off, Off, Yellow, Off, Red, Off, Off}},
        // The library's function cannot be reached.
        {-1, {Red, Yellow, Yellow, Yellow, Yellow, Red, Red, Red}},
    };
    for (const Case& c : cases) {
        access.ShowStatusValue(c.status);
        EXPECT_EQ(access.LastFieldDeviceStatus(), c.status);
        EXPECT_EQ(AllColours(form), c.lamps) << c.status;
        // The next case starts after the cold-start lamp's time.
        clock.now += 5000;
        form.TTimerCurrentTimeTimer();
    }

    // Without the library a device object's status is -1: all eight lit.
    form.ShowFieldDeviceStatus(7);
    EXPECT_EQ(access.LastFieldDeviceStatus(), -1);
    EXPECT_EQ(AllColours(form), cases[1].lamps);
    EXPECT_EQ(access.ColdStartLit(), 1);
}

TEST_F(StatusLampsTest, ColdStartLampStaysThreeSecondsAfterItsLastStatus) {
    FakeClock clock;
    TTMainForm& form = Create();
    PanelsTestAccess access(form);
    TShape* coldStart = form.TshpColdStartOuter;

    access.ShowStatusValue(0xA0); // malfunction and cold start
    EXPECT_EQ(Colours(coldStart), Yellow);
    EXPECT_EQ(access.ColdStartLit(), 1);

    // Answers without bit 5 put the other lamps out, not this one.
    clock.now += 1000;
    access.ShowStatusValue(0x00);
    EXPECT_EQ(Colours(form.TshpDeviceMalfunctionOuter), Off);
    EXPECT_EQ(Colours(coldStart), Yellow);

    // Another answer with the bit starts the three seconds again.
    clock.now += 1500;
    access.ShowStatusValue(0x20);
    clock.now += 2999;
    form.TTimerCurrentTimeTimer();
    EXPECT_EQ(Colours(coldStart), Yellow);

    // A search's reset leaves it lit within its time.
    access.ShowStatusValue(0xFF);
    form.ResetFieldDeviceStatusLamps();
    std::vector<std::string> onlyColdStart(8, Off);
    onlyColdStart[2] = Yellow;
    EXPECT_EQ(AllColours(form), onlyColdStart);

    // The first tick 3000 ms or more after the last cold start puts it out.
    clock.now += 2999;
    form.TTimerCurrentTimeTimer();
    EXPECT_EQ(Colours(coldStart), Yellow);
    clock.now += 1;
    form.TTimerCurrentTimeTimer();
    EXPECT_EQ(Colours(coldStart), Off);
    EXPECT_EQ(access.ColdStartLit(), 0);
    form.ResetFieldDeviceStatusLamps();
    EXPECT_EQ(AllColours(form), std::vector<std::string>(8, Off));
}

TEST_F(StatusLampsTest, ClockShowsTheTimeInPanelZero) {
    TTMainForm& form = Create();
    ASSERT_NE(form.TTimerCurrentTime, nullptr);
    EXPECT_TRUE(form.TTimerCurrentTime->isActive());
    EXPECT_EQ(form.TTimerCurrentTime->interval(), 1000);
    form.TTimerCurrentTimeTimer();
    const QString text = form.TMainFormStatusBar->panelText(0);
    EXPECT_TRUE(text.endsWith(' ')) << text.toStdString();
    const QTime shown = QTime::fromString(text.trimmed(), "H:mm:ss");
    ASSERT_TRUE(shown.isValid()) << text.toStdString();
    EXPECT_LE(std::abs(shown.secsTo(QTime::currentTime())), 2);
}

TEST_F(StatusLampsTest, DescriptionPanelOpensAfterThePointerRestsOnTheLamps) {
    TTMainForm& form = Create();
    QFrame* panel = form.TpnlFieldDeviceStatusDescription;
    QTimer* delay = form.TTimerFieldDeviceStatusDescription;
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->interval(), 750);
    EXPECT_FALSE(delay->isActive());
    EXPECT_TRUE(panel->isHidden());

    // The panel's lines, top to bottom, bit 7 first.
    const std::array<QLabel*, 8> labels = form.StatusDescriptionLabels();
    for (std::size_t i = 0; i < 8; ++i) {
        ASSERT_NE(labels[i], nullptr);
        EXPECT_EQ(labels[i]->parentWidget(), panel);
        EXPECT_EQ(labels[i]->objectName(), ombrel::kFieldStatusLamps[i].label);
        EXPECT_EQ(labels[i]->text(), QString::fromUtf8(ombrel::kFieldStatusLamps[i].text));
        EXPECT_EQ(labels[i]->x(), 168);
        // Each vertical line ends at the panel's bottom, over its own lamp.
        TShape* vertical = form.StatusVerticalLines()[i];
        ASSERT_NE(vertical, nullptr);
        EXPECT_EQ(vertical->geometry().bottom(), panel->height() - 1);
        const int lineX = vertical->mapTo(&form, QPoint(0, 0)).x();
        TShape* lamp = form.StatusLamps()[i];
        const int lampMiddle = lamp->mapTo(&form, QPoint(lamp->width() / 2, 0)).x();
        EXPECT_LE(std::abs(lineX - lampMiddle), 3) << i;
    }

    // Over the lamp strip: the delay starts, the panel waits for it.
    form.TMainFormStatusBarMouseMove(120, 9);
    EXPECT_TRUE(delay->isActive());
    EXPECT_TRUE(panel->isHidden());
    // Leaving the strip for the rest of the bar before 750 ms: no panel.
    form.TMainFormStatusBarMouseMove(20, 9);
    EXPECT_FALSE(delay->isActive());
    EXPECT_TRUE(panel->isHidden());

    // Resting on the strip until the delay ends opens it.
    form.TMainFormStatusBarMouseMove(120, 9);
    form.TTimerFieldDeviceStatusDescriptionTimer();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(delay->isActive());
    // Moving on the strip and over the lamps keeps it open.
    form.TMainFormStatusBarMouseMove(150, 9);
    EXPECT_FALSE(delay->isActive());
    form.TshpColdStartOuterMouseMove(5, 5);
    EXPECT_FALSE(panel->isHidden());
    // The pages put it away, and so does the panel itself.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.TPageControlWork, &move);
    EXPECT_TRUE(panel->isHidden());

    // Leaving for the pages before the delay ends stops it.
    form.TMainFormStatusBarMouseMove(120, 9);
    EXPECT_TRUE(delay->isActive());
    QMouseEvent onPanel(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &onPanel);
    EXPECT_FALSE(delay->isActive());
    EXPECT_TRUE(panel->isHidden());

    // The real pointer events reach the handlers; the close button hides.
    QMouseEvent onBar(QEvent::MouseMove, QPointF(120, 9), QPointF(120, 9), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.TMainFormStatusBar, &onBar);
    EXPECT_TRUE(delay->isActive());
    form.TTimerFieldDeviceStatusDescriptionTimer();
    EXPECT_FALSE(panel->isHidden());
    form.TsbCloseFieldDeviceStatusDescription->click();
    EXPECT_TRUE(panel->isHidden());
}

// The pointer over a bare part of a page (the page that fills its tab sheet,
// not one of its controls) puts the panel away.
TEST_F(StatusLampsTest, DescriptionPanelGoesOverABarePartOfAPage) {
    TTMainForm& form = Create();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.TPageControlWork->setCurrentWidget(form.TtbshtDeviceParameters);
    auto* scroll = form.TtbshtDeviceParameters->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* page = scroll->widget();
    // A point of the page itself, away from the panel.
    const QRect panel = form.TpnlFieldDeviceStatusDescription->geometry();
    std::optional<QPoint> bare;
    for (int y = 0; y < scroll->viewport()->height() && !bare; y += 4)
        for (int x = 0; x < scroll->viewport()->width() && !bare; x += 4)
            if (QPoint at = page->mapFrom(scroll->viewport(), QPoint(x, y));
                !page->childAt(at) && !panel.contains(page->mapTo(&form, at)))
                bare = page->mapTo(&form, at);
    ASSERT_TRUE(bare);
    form.TTimerFieldDeviceStatusDescriptionTimer();
    ASSERT_FALSE(form.TpnlFieldDeviceStatusDescription->isHidden());
    QTest::mouseMove(&form, *bare);
    EXPECT_TRUE(form.TpnlFieldDeviceStatusDescription->isHidden());
}

TEST_F(StatusLampsTest, PointerOnALampHighlightsItsLine) {
    TTMainForm& form = Create();
    auto bold = [&](std::size_t i) { return form.StatusDescriptionLabels()[i]->font().bold(); };
    auto thick = [&](std::size_t i) {
        return form.StatusVerticalLines()[i]->width() == 2 &&
               form.StatusHorizontalLines()[i]->height() == 2;
    };
    auto thin = [&](std::size_t i) {
        return form.StatusVerticalLines()[i]->width() == 1 &&
               form.StatusHorizontalLines()[i]->height() == 1;
    };

    form.TshpLoopCurrentFixedOuterMouseMove(5, 5);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(bold(i), i == 4) << i;
        EXPECT_EQ(thick(i), i == 4) << i;
    }
    // The next lamp takes the highlight over.
    form.TshpPrimaryVariableOutLimitsOuterMouseMove(10, 1);
    EXPECT_TRUE(thin(4));
    EXPECT_FALSE(bold(4));
    EXPECT_TRUE(bold(7) && thick(7));
    // The outermost pixels do not highlight.
    for (auto [x, y] : {std::pair{0, 5}, {5, 0}, {11, 5}, {5, 11}}) {
        form.TshpDeviceMalfunctionOuterMouseMove(x, y);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_TRUE(thin(i) && !bold(i)) << x << "," << y;
    }
    // Moving over the status bar clears the highlight.
    form.TshpColdStartOuterMouseMove(5, 5);
    form.TMainFormStatusBarMouseMove(20, 9);
    EXPECT_TRUE(thin(2));
    EXPECT_FALSE(bold(2));

    // Each label in bold shows its whole text inside the panel, and takes
    // its regular width back after.
    const std::function<void()> onLamp[8] = {
        [&] { form.TshpDeviceMalfunctionOuterMouseMove(5, 5); },
        [&] { form.TshpConfigurationChangedOuterMouseMove(5, 5); },
        [&] { form.TshpColdStartOuterMouseMove(5, 5); },
        [&] { form.TshpMoreStatusAvailableOuterMouseMove(5, 5); },
        [&] { form.TshpLoopCurrentFixedOuterMouseMove(5, 5); },
        [&] { form.TshpLoopCurrentSaturatedOuterMouseMove(5, 5); },
        [&] { form.TshpNonPrimaryVariableOutLimitsOuterMouseMove(5, 5); },
        [&] { form.TshpPrimaryVariableOutLimitsOuterMouseMove(5, 5); }};
    const QRect inside = form.TpnlFieldDeviceStatusDescription->contentsRect();
    for (std::size_t i = 0; i < 8; ++i) {
        QLabel* label = form.StatusDescriptionLabels()[i];
        const int regular = label->width();
        onLamp[i]();
        ASSERT_TRUE(bold(i));
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << i;
        EXPECT_TRUE(inside.contains(label->geometry())) << i;
        form.TMainFormStatusBarMouseMove(20, 9);
        EXPECT_EQ(label->width(), regular) << i;
    }
}

// The pointer moved onto a lamp as the window system delivers it: the lamp's
// move does not reach the status bar under it, whose own handler would take
// the highlight off at once. On the bar beside the lamps it goes.
TEST_F(StatusLampsTest, RealPointerOnALampHighlightsItsLine) {
    TTMainForm& form = Create();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto highlighted = [&](std::size_t i) {
        return form.StatusVerticalLines()[i]->width() == 2 &&
               form.StatusHorizontalLines()[i]->height() == 2 &&
               form.StatusDescriptionLabels()[i]->font().bold();
    };
    auto plain = [&](std::size_t i) {
        return form.StatusVerticalLines()[i]->width() == 1 &&
               form.StatusHorizontalLines()[i]->height() == 1 &&
               !form.StatusDescriptionLabels()[i]->font().bold();
    };
    TShape* lamp = form.StatusLamps()[4];
    const QPoint onLamp = lamp->mapTo(&form, lamp->rect().center());
    // Beside the lamps: in the gap after this one, on the strip, and on the
    // clock's panel, off the strip.
    const QPoint inGap = lamp->mapTo(&form, QPoint(lamp->width() + 1, lamp->height() / 2));
    const QPoint onClock = form.TMainFormStatusBar->mapTo(
        &form, QPoint(form.TMainFormStatusBar->panelWidth(0) / 2, 9));
    for (const QPoint& beside : {inGap, onClock}) {
        QTest::mouseMove(&form, onLamp);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(highlighted(i), i == 4) << i;
        QTest::mouseMove(&form, beside);
        ASSERT_EQ(form.childAt(beside), form.TMainFormStatusBar);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_TRUE(plain(i)) << i;
    }
}
