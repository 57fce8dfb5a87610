/*
 * Draws a pseudo-3D box behind the chart's series as one graphics item whose parent is the chart,
 * so chart coordinates are its own. The back wall is the plot area shifted by (FDepth, -FDepth).
 * boundingRect grows the plot area by that offset, and the constructor's plotAreaChanged hook
 * keeps the bounds and the picture in step. paint draws the walls and floor first, then dotted
 * grid lines read from the value axis's categories and the time axis's tick count, then each
 * visible line series as a band clipped to the box. The axes and series are only read here.
 */
#include "ChartDepth.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kDefaultWall(0xF4, 0xF4, 0xF4);
const QColor kGrid(0xC0, 0xC0, 0xC0);

// A band is its line's colour washed towards white, so that black shows too.
QColor BandColour(const QColor& line) {
    // Each channel moves 45 % of the way towards 255, with integer division: black (0) gives 114
    // and 200 gives 224.
    auto wash = [](int c) { return c + (255 - c) * 45 / 100; };
    return QColor(wash(line.red()), wash(line.green()), wash(line.blue()));
}

} // namespace

TChartDepthItem::TChartDepthItem(QChart* chart, QDateTimeAxis* timeAxis, QCategoryAxis* valueAxis,
                                 int depth)
    : QGraphicsObject(chart), FChart(chart), FTimeAxis(timeAxis), FValueAxis(valueAxis),
      FDepth(depth) {
    setObjectName(QStringLiteral("TChartGraph3D"));
    // Above the plot area's background, below the grid, axes and series.
    setZValue(0.5);
    setVisible(false);
    // boundingRect is derived from the plot area, so the change must be announced before the scene
    // asks for the new bounds; otherwise stale bounds are kept.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        prepareGeometryChange();
        update();
    });
}

void TChartDepthItem::SetWallColour(std::optional<QColor> colour) {
    FWallColour = colour;
    update();
}

QRectF TChartDepthItem::boundingRect() const {
    // A plot area of (10, 20, 300 x 200) with depth 15 gives (10, 5, 315 x 215), the room the back
    // wall takes up and to the right.
    return FChart->plotArea().adjusted(0, -FDepth, FDepth, 0);
}

void TChartDepthItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF front = FChart->plotArea();
    // Before the chart is laid out the plot area is empty, and nothing is drawn.
    if (front.isEmpty())
        return;
    const QPointF back(FDepth, -FDepth);
    const QColor wall = FWallColour.value_or(kDefaultWall);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The back wall, the left wall and the floor.
    painter->setPen(QPen(kGrid, 0));
    painter->setBrush(wall);
    painter->drawRect(front.translated(back));
    painter->setBrush(wall.darker(108));
    painter->drawPolygon(QPolygonF{front.topLeft(), front.topLeft() + back,
                                   front.bottomLeft() + back, front.bottomLeft()});
    painter->setBrush(wall.darker(115));
    painter->drawPolygon(QPolygonF{front.bottomLeft(), front.bottomRight(),
                                   front.bottomRight() + back, front.bottomLeft() + back});

    // The grid: the value axis's labelled values across the left and back
    // walls, the time axis's ticks across the floor and the back wall.
    painter->setPen(QPen(kGrid, 0, Qt::DotLine));
    const double valueSpan = FValueAxis->max() - FValueAxis->min();
    if (valueSpan > 0) {
        for (const QString& label : FValueAxis->categoriesLabels()) {
            const double value = FValueAxis->endValue(label);
            if (value < FValueAxis->min() || value > FValueAxis->max())
                continue;
            // The value maps linearly onto the height: with min 0, max 100, a front bottom of 300
            // and a height of 200, the value 25 gives y = 250.
            const double y =
                front.bottom() - (value - FValueAxis->min()) / valueSpan * front.height();
            const QPointF left(front.left(), y);
            painter->drawPolyline(QPolygonF{left, left + back, QPointF(front.right(), y) + back});
        }
    }
    const int ticks = FTimeAxis->tickCount();
    // The first and last ticks lie on the box's edges and are skipped. With 5 ticks, lines fall at
    // a quarter, half and three quarters of the width.
    for (int i = 1; ticks > 1 && i < ticks - 1; ++i) {
        const QPointF bottom(front.left() + front.width() * i / (ticks - 1), front.bottom());
        painter->drawPolyline(
            QPolygonF{bottom, bottom + back, QPointF(bottom.x(), front.top()) + back});
    }

    // Each shown series as a band from its line back to the back wall.
    QPainterPath box;
    // The front face's outline joined to the back wall; any part of a band beyond it is cut off.
    box.addPolygon(QPolygonF{front.bottomLeft(), front.bottomRight(), front.bottomRight() + back,
                             front.topRight() + back, front.topLeft() + back, front.topLeft(),
                             front.bottomLeft()});
    painter->setClipPath(box);
    for (QAbstractSeries* abstract : FChart->series()) {
        auto* series = qobject_cast<QLineSeries*>(abstract);
        if (!series || !series->isVisible() || series->count() < 1)
            continue;
        const QColor colour = series->color();
        painter->setPen(QPen(colour.darker(130), 0));
        painter->setBrush(BandColour(colour));
        const QList<QPointF> points = series->points();
        QPointF previous = FChart->mapToPosition(points.front(), series);
        // A lone point has no segment, so it is drawn as a line running back to the back wall.
        if (points.size() == 1)
            painter->drawLine(previous, previous + back);
        for (qsizetype i = 1; i < points.size(); ++i) {
            const QPointF next = FChart->mapToPosition(points[i], series);
            // Each segment becomes a parallelogram between the line and its copy on the back wall.
            painter->drawPolygon(QPolygonF{previous, next, next + back, previous + back});
            previous = next;
        }
    }
    painter->restore();
}
