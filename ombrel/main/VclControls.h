// Small widgets that stand in for controls of the original form library
// where Qt has no direct counterpart: the shape (lamps and connector lines)
// the status bar with fixed-width panels on which other controls sit, the
// list box whose click is the user's choice of a line, and the number of
// lines a drop-down list shows when open.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QListWidget>
#include <QStatusBar>
#include <QString>
#include <QWidget>

#include <vector>

// The colours the forms name.
inline const QColor clBtnFace{240, 240, 240};
inline const QColor clWindow{255, 255, 255};
inline const QColor clGray{128, 128, 128};
inline const QColor clBlack{0, 0, 0};
inline const QColor clRed{255, 0, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clPurple{128, 0, 128};

// The colour of an input control (the Color of the original controls): the
// background of an edit, a combo box or a list. ControlColor reads it back.
void SetControlColor(QWidget* control, const QColor& color);
QColor ControlColor(const QWidget* control);

// The number of lines a drop-down list shows when open (DropDownCount); a
// longer list scrolls. Holds on every style, also on those that would open a
// list without free text as a menu of all its items.
void SetDropDownCount(QComboBox* combo, int lines);

// A filled shape with an outline: a circle (the largest that fits, centred)
// or a rectangle. Reports pointer movement over it (mouse tracking is on);
// while something handles that report, the move stops at the shape.
class TShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Circle };

    explicit TShape(Kind kind, QWidget* parent = nullptr);

    Kind shape() const { return kind_; }
    QColor brushColor() const { return brush_; }
    QColor penColor() const { return pen_; }
    void setBrushColor(const QColor& c);
    void setPenColor(const QColor& c);

signals:
    void mouseMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Kind kind_;
    QColor brush_ = clWindow;
    QColor pen_ = clBlack;
};

// A status bar of fixed-width panels, each with a text; the last panel takes
// the rest of the width. Controls that belong on a panel are its children,
// placed by the form. Reports pointer movement over it.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void setPanels(const std::vector<int>& widths);
    int panelCount() const { return static_cast<int>(widths_.size()); }
    int panelWidth(int panel) const;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    void setPanelAlignment(int panel, Qt::Alignment alignment);

signals:
    void mouseMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::vector<int> widths_;
    std::vector<QString> texts_;
    std::vector<Qt::Alignment> alignments_;
};

// A list box that reports the user's choice of a line as Click: a mouse click
// on a line (also on the line already selected), or a key that moves the
// selection to another line. A selection that the program sets gives none.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
