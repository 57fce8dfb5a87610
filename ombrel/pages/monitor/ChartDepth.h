// The monitor graph's 3D view, drawn in the chart's own scene: the plot area
// is the front of a box whose back wall lies an oblique offset to the right
// and up; the walls and the floor carry the grid, and each shown line series
// is a band of the box's depth behind its line. The axes stay at the front.
#pragma once

#include <QColor>
#include <QGraphicsObject>

#include <optional>

class QCategoryAxis;
class QChart;
class QDateTimeAxis;

class TChartDepthItem : public QGraphicsObject {
    Q_OBJECT
public:
    // A child of the chart, behind its series, hidden until shown.
    TChartDepthItem(QChart* chart, QDateTimeAxis* timeAxis, QCategoryAxis* valueAxis, int depth);

    // The back wall's colour; none gives the default wall.
    void SetWallColour(std::optional<QColor> colour);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart* FChart;
    QDateTimeAxis* FTimeAxis;
    QCategoryAxis* FValueAxis;
    int FDepth;
    std::optional<QColor> FWallColour;
};
