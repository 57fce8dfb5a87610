// TMonitorPage: the graph of the monitored values and its tool panel.
#include "MonitorPage.h"

#include "ChartDepth.h"

#include "Ombrel_PRG.h"
#include "StandardDialogs.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <stdexcept>

namespace {

// A filled square in the button's text colour shows a series' colour.
constexpr const char* kColourMark = "■";

// A button's text colour is where the page keeps the colour of a series or of the background;
// creation and the colour dialogs read it back from there.
QColor TextColour(const QPushButton* button) {
    return button->palette().color(QPalette::ButtonText);
}

void SetTextColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

// A tool button as narrow as its caption or picture allows.
// A tool button as wide as the text it shows at its widest.
void FitToolButton(QPushButton* button, const QString& widest) {
    const QFontMetrics metrics(button->font());
    const int height = button->sizeHint().height();
    // Width is the larger of the height, which gives a square, and the text plus half the height
    // as padding: a height of 24 with 30 px of text gives 42.
    button->setFixedWidth(std::max(height, metrics.horizontalAdvance(widest) + height / 2));
}

// A null hint leaves no tooltip. The width is fitted to the caption given here, so an empty
// caption yields a square button.
QPushButton* ToolButton(const char* name, const char* caption, const char* hint) {
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QString::fromLatin1(name));
    if (hint)
        button->setToolTip(QString::fromUtf8(hint));
    FitToolButton(button, button->text());
    return button;
}

} // namespace

// Builds the graph group: chart, axes, 3D item and all tool buttons. The line series are created
// later by CreateGraphSeries, which takes each series' name from its toggle button and its colour
// from its colour button, so those buttons must exist first. Each series' SeriesIndex is its
// position in the tables below.
void TMonitorPage::BuildGraph(QBoxLayout* column) {
    TgbGraph = Named(new QGroupBox(" График "), "TgbGraph");
    auto* graph = new QVBoxLayout(TgbGraph);

    FChart = new QChart;
    FChart->legend()->setAlignment(Qt::AlignTop);
    FChart->legend()->setVisible(true);
    FChart->setMargins(QMargins(4, 0, 2, 1));
    // The chart uses the whole view; the group's frame is its border.
    FChart->layout()->setContentsMargins(0, 0, 0, 0);
    FChart->setBackgroundRoundness(0);
    FTimeAxis = new QDateTimeAxis;
    FTimeAxis->setFormat("h:mm:ss");
    FTimeAxis->setTitleText("Время");
    // The value axis's labels are the program's own ("#,##0.####"), put at
    // round values by RelabelValueAxis.
    FValueAxis = new QCategoryAxis;
    FValueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // QCategoryAxis derives from QValueAxis, so every range change (auto scale, shift, zoom)
    // rebuilds the labels.
    connect(FValueAxis, &QValueAxis::rangeChanged, this, &TMonitorPage::RelabelValueAxis);
    FChart->addAxis(FTimeAxis, Qt::AlignBottom);
    FChart->addAxis(FValueAxis, Qt::AlignLeft);
    // Both axes stay hidden until UpdateGraphAxes finds a visible series.
    FTimeAxis->setVisible(false);
    FValueAxis->setVisible(false);
    TChartGraph = Named(new QChartView(FChart), "TChartGraph");
    FDepthItem = new TChartDepthItem(FChart, FTimeAxis, FValueAxis, k3DDepth);
    // The 3D grid is read from the axes at paint time, so range and category changes must repaint
    // the item.
    connect(FTimeAxis, &QDateTimeAxis::rangeChanged, FDepthItem, [this] { FDepthItem->update(); });
    connect(FValueAxis, &QCategoryAxis::categoriesChanged, FDepthItem,
            [this] { FDepthItem->update(); });
    // The data are drawn from 1 % to 99 % of the chart's height.
    connect(FChart, &QChart::geometryChanged, this, &TMonitorPage::UpdateChartMargins);
    TChartGraph->setMinimumHeight(150);
    graph->addWidget(TChartGraph, 1);

    // The series' buttons in two rows, the axis tools in a third.
    auto* seriesRows = new QGridLayout;
    // Row i of this table and members[i] both become FSeries[i], which the kPV...kModem handlers
    // index through SeriesIndex, so the orders of the three must agree.
    struct Pair {
        QPushButton** toggle;
        const char* toggleName;
        const char* caption;
        const char* toggleHint;
        QPushButton** colour;
        const char* colourName;
        QColor initial;
        const char* colourHint;
    } pairs[kSeriesCount] = {
        {&TbtnAddPVGraph, "TbtnAddPVGraph", "Основ.", "Добавить/удалить график для ИК",
         &TbtnPVGraphColor, "TbtnPVGraphColor", QColor(0, 0, 0), "Установить цвет графика ИК"},
        {&TbtnAddSVGraph, "TbtnAddSVGraph", "Вторая",
         "Добавить/удалить график для верхней граници тревоги", &TbtnSVGraphColor,
         "TbtnSVGraphColor", QColor(255, 0, 255),
         "Установить цвет графика верхней граници тревоги"},
        {&TbtnAddTVGraph, "TbtnAddTVGraph", "Третья", "Добавить/удалить график для Среднего",
         &TbtnTVGraphColor, "TbtnTVGraphColor", QColor(0, 128, 128),
         "Установить цвет графика Среднего"},
        {&TbtnAddQVGraph, "TbtnAddQVGraph", "Четвертая", nullptr, &TbtnQVGraphColor,
         "TbtnQVGraphColor", QColor(0, 255, 0), nullptr},
        {&TbtnAddPhysicalQuantityGraph, "TbtnAddPhysicalQuantityGraph", "Ток",
         "Добавить/удалить график для ТП", &TbtnLoopCurrentGraphColor, "TbtnLoopCurrentGraphColor",
         QColor(255, 0, 0), "Установить цвет графика ТП"},
        {&TbtnAddLoopCurrentPercentGraph, "TbtnAddLoopCurrentPercentGraph", "%",
         "Добавить/удалить график для нижней граници тревоги", &TbtnLoopCurrentPercentGraphColor,
         "TbtnLoopCurrentPercentGraphColor", QColor(0, 0, 255),
         "Установить цвет графика нижней граници тревоги"},
        {&TbtnAddModemGraph, "TbtnAddModemGraph", "RM-45", nullptr, &TbtnModemGraphColor,
         "TbtnModemGraphColor", QColor(0, 128, 0), nullptr},
    };
    // Pointers to the members, so that FSeries sees the series once CreateGraphSeries sets them
    // and null after FreeGraphSeries.
    QLineSeries** members[kSeriesCount] = {&FPVSeries,   &FSVSeries,          &FTVSeries,
                                           &FQVSeries,   &FLoopCurrentSeries, &FPercentSeries,
                                           &FModemSeries};
    for (int i = 0; i < kSeriesCount; ++i) {
        const Pair& p = pairs[i];
        *p.toggle = ToolButton(p.toggleName, p.caption, p.toggleHint);
        (*p.toggle)->setCheckable(true);
        *p.colour = ToolButton(p.colourName, kColourMark, p.colourHint);
        // The initial colour lives only in the button text until CreateGraphSeries copies it to
        // the series.
        SetTextColour(*p.colour, p.initial);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(1);
        pair->addWidget(*p.toggle);
        pair->addWidget(*p.colour);
        // With kSeriesPerRow series per row, index i goes to row i / kSeriesPerRow, column i %
        // kSeriesPerRow.
        seriesRows->addLayout(pair, i / kSeriesPerRow, i % kSeriesPerRow, Qt::AlignLeft);
        FSeries[i].member = members[i];
        FSeries[i].toggle = p.toggle;
        FSeries[i].colour = p.colour;
        const auto index = static_cast<SeriesIndex>(i);
        // The index is captured by value, so each pair of buttons keeps its own series.
        connect(*p.toggle, &QPushButton::clicked, this, [this, index] { ToggleSeries(index); });
        connect(*p.colour, &QPushButton::clicked, this,
                [this, index] { ChooseSeriesColour(index); });
    }
    // On a voltage output the current's series reads "Напр.".
    FitToolButton(TbtnAddPhysicalQuantityGraph, QStringLiteral("Напр."));
    graph->addLayout(seriesRows);

    auto* moves = new QHBoxLayout;
    moves->setSpacing(2);
    struct Tool {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        // A pointer to member, so each row connects straight to its handler.
        void (TMonitorPage::*handler)();
    } toolButtons[] = {
        {&TbtnWindowMoveUP, "TbtnWindowMoveUP", "↑", "Сместить окно вверх",
         &TMonitorPage::TbtnWindowMoveUPClick},
        {&TbtnWindowMoveDOWN, "TbtnWindowMoveDOWN", "↓", "Сместить окно вниз",
         &TMonitorPage::TbtnWindowMoveDOWNClick},
        {&TbtnWindowMoveLeft, "TbtnWindowMoveLeft", "←", "Сместить окно влево",
         &TMonitorPage::TbtnWindowMoveLeftClick},
        {&TbtnWindowMoveRight, "TbtnWindowMoveRight", "→", "Сместить окно вправо",
         &TMonitorPage::TbtnWindowMoveRightClick},
        {&TbtnVerticalScaleInc, "TbtnVerticalScaleInc", "⇕+",
         "Увеличить масштаб по вертикальной оси", &TMonitorPage::TbtnVerticalScaleIncClick},
        {&TbtnVerticalScaleDec, "TbtnVerticalScaleDec", "⇕−",
         "Уменьшить масштаб по вертикальной оси", &TMonitorPage::TbtnVerticalScaleDecClick},
        {&TbtnHorizontalScaleInc, "TbtnHorizontalScaleInc", "⇔+",
         "Увеличить масштаб по горизонтальной оси", &TMonitorPage::TbtnHorizontalScaleIncClick},
        {&TbtnHorizontalScaleDec, "TbtnHorizontalScaleDec", "⇔−",
         "Уменьшить масштаб по горизонтальной оси", &TMonitorPage::TbtnHorizontalScaleDecClick},
        {&TbtnGraphAutoScale, "TbtnGraphAutoScale", "A", "Автомасштаб графиков",
         &TMonitorPage::TbtnGraphAutoScaleClick},
        {&TbtnVerticalAutoScale, "TbtnVerticalAutoScale", "⇕", "Автомасштаб по вертикальной оси",
         &TMonitorPage::TbtnVerticalAutoScaleClick},
        {&TbtnHorizontalAutoScale, "TbtnHorizontalAutoScale", "⇔",
         "Автомасштаб по горизонтальной оси", &TMonitorPage::TbtnHorizontalAutoScaleClick},
        {&TbtnGraphClearAll, "TbtnGraphClearAll", "",
         "Удалить все уже добавленные на графики данные", &TMonitorPage::TbtnGraphClearAllClick},
        {&TbtnGraphPrint, "TbtnGraphPrint", "", "Печать графиков",
         &TMonitorPage::TbtnGraphPrintClick},
    };
    for (const Tool& t : toolButtons) {
        *t.button = ToolButton(t.name, t.caption, t.hint);
        connect(*t.button, &QPushButton::clicked, this, t.handler);
        moves->addWidget(*t.button);
    }
    // These two were created with empty captions, so FitToolButton made them square (max(height,
    // height / 2)); the icons fill them.
    TbtnGraphClearAll->setIcon(QIcon(QStringLiteral(":/monitor/graph-clear.png")));
    TbtnGraphPrint->setIcon(QIcon(QStringLiteral(":/monitor/graph-print.png")));
    moves->addStretch(1);
    graph->addLayout(moves);

    // The background and the 3D switch close the second row of series.
    auto* view = new QHBoxLayout;
    TbtnChartBackground =
        ToolButton("TbtnChartBackground", kColourMark, "Установить цвет графика AVG");
    connect(TbtnChartBackground, &QPushButton::clicked, this,
            &TMonitorPage::TbtnChartBackgroundClick);
    // The background button starts in clBtnFace; until a colour is chosen, FBackgroundChosen stays
    // false and the plot background is not switched on.
    SetTextColour(TbtnChartBackground, clBtnFace);
    TlblBackground = Named(new QLabel("Фон"), "TlblBackground");
    TlblBackground->setToolTip("Цвет фона графика");
    TchbView3D = Named(new QCheckBox("3D"), "TchbView3D");
    TchbView3D->setToolTip("Трехмерный вид графиков");
    connect(TchbView3D, &QCheckBox::clicked, this, &TMonitorPage::TchbView3DClick);
    view->addWidget(TbtnChartBackground);
    view->addWidget(TlblBackground);
    view->addSpacing(8);
    view->addWidget(TchbView3D);
    view->addStretch(1);
    // Row 1 holds kSeriesCount - kSeriesPerRow series, so this layout starts at the first free
    // column and spans to the last one (column span -1).
    seriesRows->addLayout(view, 1, kSeriesCount - kSeriesPerRow, 1, -1);
    column->addWidget(TgbGraph, 2);
}

// --------------------------------------------------------------- series

void TMonitorPage::CreateGraphSeries() {
    // Existing series are skipped, so a repeated call creates only the missing ones.
    for (Series& s : FSeries) {
        if (*s.member)
            continue;
        auto* series = new QLineSeries;
        series->setName((*s.toggle)->text());
        // The chart gives a new series its theme's pen; the colour follows.
        FChart->addSeries(series);
        series->setColor(TextColour(*s.colour));
        // Both axes are attached, so mapToPosition in the 3D item maps points through the same
        // ranges the flat chart uses.
        series->attachAxis(FTimeAxis);
        series->attachAxis(FValueAxis);
        // The 3D view's bands follow the points, colour and visibility.
        auto repaint = [this] { FDepthItem->update(); };
        // pointAdded covers AddPoint; pointsRemoved covers the clearing of points by the clear-all
        // button.
        connect(series, &QXYSeries::pointAdded, FDepthItem, repaint);
        connect(series, &QXYSeries::pointsRemoved, FDepthItem, repaint);
        connect(series, &QXYSeries::pointsReplaced, FDepthItem, repaint);
        connect(series, &QXYSeries::colorChanged, FDepthItem, repaint);
        connect(series, &QAbstractSeries::visibleChanged, FDepthItem, repaint);
        // A series created while its toggle is off exists but stays hidden.
        series->setVisible((*s.toggle)->isChecked());
        *s.member = series;
    }
}

// removeSeries hands ownership back to the caller, so the delete is needed. Setting the member to
// null makes AddPoint ignore the series and lets CreateGraphSeries build a new one.
void TMonitorPage::FreeGraphSeries() {
    for (Series& s : FSeries) {
        if (!*s.member)
            continue;
        FChart->removeSeries(*s.member);
        delete *s.member;
        *s.member = nullptr;
    }
}

void TMonitorPage::AddPoint(SeriesIndex index, double x, double y) {
    Series& s = FSeries[index];
    // With no series, the point is dropped and the bounds stay as they were.
    if (!*s.member)
        return;
    (*s.member)->append(x, y);
    // Running bounds spare AutoScaleAxes a scan of the points. After a clear they are +inf/-inf,
    // so the first point sets all four.
    s.minX = std::min(s.minX, x);
    s.maxX = std::max(s.maxX, x);
    s.minY = std::min(s.minY, y);
    s.maxY = std::max(s.maxY, y);
}

void TMonitorPage::AddModemSample(float value) {
    // x is in milliseconds since the epoch, the unit AxisWindowOf and AutoScaleAxes convert the
    // time axis with.
    AddPoint(kModem, static_cast<double>(Now().toMSecsSinceEpoch()), value);
    AutoScaleAxes();
}

// Hides the series and unchecks its button without going through ToggleSeries, then hides the axes
// if no series is left visible.
void TMonitorPage::ResetModemGraphButton() {
    if (FModemSeries)
        FModemSeries->setVisible(false);
    TbtnAddModemGraph->setChecked(false);
    UpdateGraphAxes();
}

// The click has already flipped the button's checked state. If the series does not exist yet, the
// throw lands in the catch, which unchecks the button so it never shows "on" for nothing.
void TMonitorPage::ToggleSeries(SeriesIndex index) {
    QPushButton* toggle = *FSeries[index].toggle;
    try {
        QLineSeries* series = *FSeries[index].member;
        if (!series)
            throw std::logic_error("no series");
        series->setVisible(toggle->isChecked());
        UpdateGraphAxes();
        // After the set of visible series changes, the auto-scaled axes are refitted to it.
        AutoScaleAxes();
    } catch (...) {
        toggle->setChecked(false);
    }
}

void TMonitorPage::UpdateGraphAxes() {
    bool shown = false;
    for (const Series& s : FSeries)
        shown = shown || (*s.member && (*s.member)->isVisible());
    FTimeAxis->setVisible(shown);
    FValueAxis->setVisible(shown);
}

void TMonitorPage::TbtnAddPVGraphClick() {
    ToggleSeries(kPV);
}
void TMonitorPage::TbtnAddSVGraphClick() {
    ToggleSeries(kSV);
}
void TMonitorPage::TbtnAddTVGraphClick() {
    ToggleSeries(kTV);
}
void TMonitorPage::TbtnAddQVGraphClick() {
    ToggleSeries(kQV);
}
void TMonitorPage::TbtnAddPhysicalQuantityGraphClick() {
    ToggleSeries(kCurrent);
}
void TMonitorPage::TbtnAddLoopCurrentPercentGraphClick() {
    ToggleSeries(kPercent);
}
void TMonitorPage::TbtnAddModemGraphClick() {
    ToggleSeries(kModem);
}

// --------------------------------------------------------------- colours

void TMonitorPage::ChooseSeriesColour(SeriesIndex index) {
    // The dialog opens at the button's current colour; a cancel changes nothing. A series not
    // created yet picks up the new colour from the button when CreateGraphSeries runs.
    TColorDialog* dialog = Form.CraphColorDialog;
    QPushButton* button = *FSeries[index].colour;
    dialog->Color = TextColour(button);
    if (!dialog->Execute())
        return;
    SetTextColour(button, dialog->Color);
    if (QLineSeries* series = *FSeries[index].member)
        series->setColor(dialog->Color);
}

void TMonitorPage::TbtnPVGraphColorClick() {
    ChooseSeriesColour(kPV);
}
void TMonitorPage::TbtnSVGraphColorClick() {
    ChooseSeriesColour(kSV);
}
void TMonitorPage::TbtnTVGraphColorClick() {
    ChooseSeriesColour(kTV);
}
void TMonitorPage::TbtnQVGraphColorClick() {
    ChooseSeriesColour(kQV);
}
void TMonitorPage::TbtnLoopCurrentGraphColorClick() {
    ChooseSeriesColour(kCurrent);
}
void TMonitorPage::TbtnLoopCurrentPercentGraphColorClick() {
    ChooseSeriesColour(kPercent);
}
void TMonitorPage::TbtnModemGraphColorClick() {
    ChooseSeriesColour(kModem);
}

void TMonitorPage::TbtnChartBackgroundClick() {
    TColorDialog* dialog = Form.CraphColorDialog;
    dialog->Color = TextColour(TbtnChartBackground);
    if (!dialog->Execute())
        return;
    SetTextColour(TbtnChartBackground, dialog->Color);
    // The flat background is shown only while 3D is off; the 3D item takes the same colour for its
    // back wall. FBackgroundChosen lets TchbView3DClick restore the flat background later.
    FChart->setPlotAreaBackgroundBrush(dialog->Color);
    FChart->setPlotAreaBackgroundVisible(!FView3D);
    FDepthItem->SetWallColour(dialog->Color);
    FBackgroundChosen = true;
}

// ------------------------------------------------------------------ axes

void TMonitorPage::RelabelValueAxis() {
    constexpr int kMaxLabels = 6;
    const std::vector<double> ticks =
        ombrel::AxisTicks({FValueAxis->min(), FValueAxis->max()}, kMaxLabels);
    // Every old category is removed first; with an empty window the axis is left with no labels.
    for (const QString& label : FValueAxis->categoriesLabels())
        FValueAxis->remove(label);
    if (ticks.empty())
        return;
    // The first category starts below the window, so no line stands at its
    // lower edge unless a label does.
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    // For ticks 0, 20, ..., 100 the start value is -20, so the first category runs from -20 to 0
    // and carries the label "0" at 0.
    FValueAxis->setStartValue(ticks.front() - step);
    for (const double tick : ticks)
        FValueAxis->append(QString::fromStdString(ombrel::AxisValueLabel(tick)), tick);
}

void TMonitorPage::UpdateChartMargins() {
    // The inset is 1 % of the chart's height (400 px gives 4), kept above and below the data. In
    // 3D, the top and right margins also get the depth, for the back wall.
    const int inset = static_cast<int>(std::lround(FChart->size().height() / 100.0));
    const int depth = FView3D ? k3DDepth : 0;
    const QMargins margins(4, inset + depth, 2 + depth, 1 + inset);
    if (FChart->margins() != margins)
        FChart->setMargins(margins);
}

ombrel::AxisWindow TMonitorPage::AxisWindowOf(bool vertical) const {
    if (vertical)
        return {FValueAxis->min(), FValueAxis->max()};
    // The time window travels as milliseconds since the epoch, so the same double-based functions
    // serve both axes.
    return {static_cast<double>(FTimeAxis->min().toMSecsSinceEpoch()),
            static_cast<double>(FTimeAxis->max().toMSecsSinceEpoch())};
}

// A manual window switches that axis's auto scale off until one of the auto-scale buttons switches
// it back on.
void TMonitorPage::SetAxisWindow(bool vertical, ombrel::AxisWindow window) {
    if (vertical) {
        FValueAxisAuto = false;
        FValueAxis->setRange(window.min, window.max);
    } else {
        FTimeAxisAuto = false;
        FTimeAxis->setRange(QDateTime::fromMSecsSinceEpoch(std::llround(window.min)),
                            QDateTime::fromMSecsSinceEpoch(std::llround(window.max)));
    }
}

void TMonitorPage::ShiftAxisWindow(bool vertical, double percent) {
    // The ombrel:: qualifier selects the free function, not this member of the same name.
    SetAxisWindow(vertical, ombrel::ShiftAxisWindow(AxisWindowOf(vertical), percent));
}

void TMonitorPage::ShiftLeftAxisWindow(double percent) {
    ShiftAxisWindow(true, percent);
}

void TMonitorPage::ShiftBottomAxisWindow(double percent) {
    ShiftAxisWindow(false, percent);
}

void TMonitorPage::ZoomAxis(bool vertical, bool zoomIn) {
    SetAxisWindow(vertical, ombrel::ZoomAxisWindow(AxisWindowOf(vertical), zoomIn));
}

void TMonitorPage::AutoScaleAxes() {
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    double minY = minX;
    double maxY = -minX;
    for (const Series& s : FSeries) {
        // A series with minX > maxX has no points yet (its bounds are +inf/-inf) and is skipped.
        if (!*s.member || !(*s.member)->isVisible() || s.minX > s.maxX)
            continue;
        minX = std::min(minX, s.minX);
        maxX = std::max(maxX, s.maxX);
        minY = std::min(minY, s.minY);
        maxY = std::max(maxY, s.maxY);
    }
    // With no visible data the axes keep their current ranges.
    if (minX > maxX)
        return;
    if (FTimeAxisAuto) {
        // One instant alone gets a second on either side.
        const double pad = minX == maxX ? 1000.0 : 0.0;
        FTimeAxis->setRange(QDateTime::fromMSecsSinceEpoch(std::llround(minX - pad)),
                            QDateTime::fromMSecsSinceEpoch(std::llround(maxX + pad)));
    }
    if (FValueAxisAuto) {
        // A constant value 5 gives the range 4 to 6, since an empty value range would produce no
        // ticks.
        const double pad = minY == maxY ? 1.0 : 0.0;
        FValueAxis->setRange(minY - pad, maxY + pad);
    }
}

void TMonitorPage::TbtnWindowMoveUPClick() {
    // Steps are 10 % of the current window; up and right are positive.
    ShiftLeftAxisWindow(10);
}
void TMonitorPage::TbtnWindowMoveDOWNClick() {
    ShiftLeftAxisWindow(-10);
}
void TMonitorPage::TbtnWindowMoveLeftClick() {
    ShiftBottomAxisWindow(-10);
}
void TMonitorPage::TbtnWindowMoveRightClick() {
    ShiftBottomAxisWindow(10);
}
void TMonitorPage::TbtnVerticalScaleIncClick() {
    ZoomAxis(true, true);
}
void TMonitorPage::TbtnVerticalScaleDecClick() {
    ZoomAxis(true, false);
}
void TMonitorPage::TbtnHorizontalScaleIncClick() {
    ZoomAxis(false, true);
}
void TMonitorPage::TbtnHorizontalScaleDecClick() {
    ZoomAxis(false, false);
}

void TMonitorPage::TbtnGraphAutoScaleClick() {
    // The chart's own zoom is reset before both axes return to auto scale.
    FChart->zoomReset();
    FValueAxisAuto = true;
    FTimeAxisAuto = true;
    AutoScaleAxes();
}

void TMonitorPage::TbtnVerticalAutoScaleClick() {
    FValueAxisAuto = true;
    AutoScaleAxes();
}

void TMonitorPage::TbtnHorizontalAutoScaleClick() {
    FTimeAxisAuto = true;
    AutoScaleAxes();
}

void TMonitorPage::TbtnGraphClearAllClick() {
    for (Series& s : FSeries) {
        if (*s.member)
            (*s.member)->clear();
        // Bounds go back to empty, so AutoScaleAxes ignores each series until new points arrive;
        // the axis ranges stay as they are.
        s.minX = s.minY = std::numeric_limits<double>::infinity();
        s.maxX = s.maxY = -std::numeric_limits<double>::infinity();
    }
}

// The 3D view draws the walls, the floor and the grid itself; the flat
// chart's grid and background stand aside while it is on.
void TMonitorPage::TchbView3DClick() {
    // The view flips on every click rather than reading the checkbox, so FView3D and the box stay
    // in step only through this handler.
    FView3D = !FView3D;
    FDepthItem->setVisible(FView3D);
    FTimeAxis->setGridLineVisible(!FView3D);
    FValueAxis->setGridLineVisible(!FView3D);
    // The flat background returns only when 3D is off and a colour has been chosen.
    FChart->setPlotAreaBackgroundVisible(!FView3D && FBackgroundChosen);
    // The margins gain or lose the depth room at once, without waiting for a resize.
    UpdateChartMargins();
}

// ---------------------------------------------------------------- print

void TMonitorPage::TbtnGraphPrintClick() {
    try {
        QPrinter printer(QPrinter::HighResolution);
        // A cancelled print dialog returns without any message.
        if (!Form.CraphPrintDialog->Execute(printer))
            return;
        // Landscape is set after the dialog, so it holds whatever orientation was chosen there.
        printer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter;
        if (!painter.begin(&printer))
            throw std::runtime_error("the printer does not start");
        // A chart that was never shown has no size of its own yet.
        if (FChart->size().isEmpty())
            FChart->resize(1000, 600);
        // The chart's part of the scene, including the 3D item when it is shown, is scaled into
        // the page with its aspect ratio kept.
        TChartGraph->scene()->render(&painter, QRectF(painter.viewport()),
                                     FChart->sceneBoundingRect(), Qt::KeepAspectRatio);
        // Any failure, including the two throws here, ends in the same message box.
        if (!painter.end())
            throw std::runtime_error("the printer does not finish");
    } catch (...) {
        // The fourth letter of "наcтройки" is a Latin c.
        MessageBoxCentered(&Form,
                           QStringLiteral("Не удалось напечатать график. Проверьте на") +
                               QLatin1Char('c') + QStringLiteral("тройки подключения к принтеру!"),
                           "Ошибка", MB_OK | MB_ICONINFORMATION);
    }
}
