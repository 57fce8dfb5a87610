/*
 * Gives every device page its frame: it scrolls inside its tab sheet, runs a queued handler when
 * the sheet is shown, and offers helpers for combo boxes, coefficient grids, device keys and the
 * boxes that end a write. TPageReads records which groups a read filled, per slot and selection,
 * and TShownFloats keeps the exact floats behind shown texts. Device keys tie a procedure to one
 * identity at one slot, checked against the main window's device objects.
 */
#include "DevicePage.h"

#include "DeviceIdentity.h"
#include "FocusKeeper.h"
#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <clocale>
#include <cmath>

TDevicePage::TDevicePage(TTMainForm& form, QWidget* sheet, const char* name)
    : QWidget(sheet), Form(form), FSheet(sheet) {
    setObjectName(QString::fromLatin1(name));
    // The page keeps the size its texts need: where the window is smaller,
    // it scrolls instead of cutting captions short.
    auto* scroll = new QScrollArea(sheet);
    scroll->setObjectName(QString::fromLatin1(name) + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the page stretches to the viewport when the sheet is larger and scrolls only
    // when the sheet is smaller than it.
    scroll->setWidgetResizable(true);
    scroll->setWidget(this);
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
    FScroll = scroll;
    // The sheet is watched rather than the page, because its Show event is what a tab change
    // delivers.
    sheet->installEventFilter(this);
    FFocusKeeper = new TFocusKeeper(this);
}

void TDevicePage::OnSheetShow(std::function<void()> handler) {
    FShowHandler = std::move(handler);
}

bool TDevicePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FSheet && event->type() == QEvent::Show) {
        // The page opens at its top, whatever part of it was shown last; so
        // does a part of it that scrolls by itself.
        FScroll->horizontalScrollBar()->setValue(0);
        FScroll->verticalScrollBar()->setValue(0);
        for (QScrollArea* part : findChildren<QScrollArea*>())
            part->verticalScrollBar()->setValue(0);
        // The show event comes while the tab stack has its updates switched
        // off: the handler's read would run with the bar on the new tab and
        // the old page still painted. It runs once the change is on the
        // screen.
        if (FShowHandler && !FShowQueued) {
            // Several shows that arrive before the queued call runs schedule it only once.
            FShowQueued = true;
            QMetaObject::invokeMethod(this, &TDevicePage::RunShowHandler, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TDevicePage::focusNextPrevChild(bool next) {
    // Disabling the focused control moves the focus on through here (its
    // parent enabled): the focus is held for it instead, and the page does
    // not scroll to the next control.
    if (FFocusKeeper->HoldDisabledFocus())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void TDevicePage::RunShowHandler() {
    // Cleared first, so a show that arrives while the handler runs queues it again.
    FShowQueued = false;
    // A sheet hidden again in between (another tab chosen) reads nothing.
    if (!FSheet->isVisible())
        return;
    // repaint paints at once, so the new tab is on the screen before the handler starts.
    FSheet->window()->repaint();
    FShowHandler();
}

void TDevicePage::UseDecimalPoint() {
    // Sets both the Qt default locale and the C library's numeric locale for the whole process, so
    // Qt and C conversions alike use '.'.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

void TDevicePage::FillFromTable(QComboBox* combo, std::size_t rows,
                                const std::function<std::string(uint32_t)>& text) {
    // Item i is table row i, so a combo index maps straight back to its row.
    for (uint32_t i = 0; i < rows; ++i)
        combo->addItem(FromCp1251(text(i)));
    combo->setCurrentIndex(-1);
}

void TPageReads::Begin(uint8_t slot, uint32_t selection) {
    // Slots beyond the 64 entries are ignored; Begin stamps the selection and empties the groups.
    if (slot < std::size(entries_))
        entries_[slot] = {selection, 0};
}

void TPageReads::Filled(uint8_t slot, uint32_t groups) {
    if (slot < std::size(entries_))
        entries_[slot].groups |= groups;
}

void TPageReads::Forget(uint8_t slot, uint32_t groups) {
    // Clears only the given bits: groups 0b101 with Forget(0b100) leave 0b001.
    if (slot < std::size(entries_))
        entries_[slot].groups &= ~groups;
}

uint32_t TPageReads::Of(uint8_t slot, uint32_t selection) const {
    // A selection number that differs from the stamp gives 0, so a read from an earlier selection
    // never lets a write through.
    if (slot >= std::size(entries_) || entries_[slot].selection != selection)
        return 0;
    return entries_[slot].groups;
}

std::optional<float> TShownFloats::ValueOf(std::size_t input, const QString& text) const {
    // Only an unchanged text with a finite shown value returns that value; any other text, or an
    // unchanged one whose entry is empty or not finite, is parsed as typed.
    if (shown_[input].text == text)
        if (const std::optional<float> value = Value(input))
            return value;
    return ombrel::ParseFloatText(text.toStdString());
}

std::optional<float> TShownFloats::Value(std::size_t input) const {
    // input must be below the count given at construction.
    const Entry& e = shown_[input];
    if (e.valid && std::isfinite(e.value))
        return e.value;
    return std::nullopt;
}

QLineEdit* TDevicePage::CentredEdit(const char* name) {
    auto* edit = Named(new QLineEdit, name);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

void TDevicePage::LayOutHeadedGrid(QTableWidget* grid, int columns, int rows) {
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            // Row 0 and column 0 are heads: only enabled, so neither selectable nor editable, on
            // the button colour; the corner cell stays blank.
            if (row == 0 || column == 0) {
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(palette().button());
            }
            grid->setItem(row, column, cell);
        }
    }
    for (int row = 1; row < rows; ++row)
        grid->item(row, 0)->setText(QString("ABCDEF%1").arg(row - 1));
    for (int column = 1; column < columns; ++column)
        grid->item(0, column)->setText(QString(QChar('A' + column - 1)));
    // The columns fit their headings and the numbers they show.
    const QFontMetrics metrics = grid->fontMetrics();
    grid->setColumnWidth(0,
                         std::max(55, metrics.horizontalAdvance(QStringLiteral("ABCDEF0")) + 12));
    const int number =
        std::max(90, metrics.horizontalAdvance(QStringLiteral("-8.888888E-88")) + 12);
    for (int column = 1; column < columns; ++column)
        grid->setColumnWidth(column, number);
    // Every cell in view: the grid never scrolls inside its page, nor keeps
    // empty room beside or below its cells.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame counts on both sides, and the header lengths sum all sections, so the fixed size
    // holds exactly every cell.
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(grid->horizontalHeader()->length() + frame,
                       grid->verticalHeader()->length() + frame);
}

TDevicePage::DeviceKey TDevicePage::KeyOf(uint8_t slot) const {
    DeviceKey key;
    // An out-of-range slot gives the default key, slot 255, which is unbound.
    if (slot >= TTMainForm::kSlotCount)
        return key;
    key.slot = slot;
    key.id = ombrel::IdentityKeyOf(Form.Device(slot).FUniqueIdentifier);
    return key;
}

bool TDevicePage::SameDevice(const DeviceKey& key) const {
    // FFound must still be set by the last search or selection, and the stored five identity bytes
    // must match the slot's current record.
    return key.slot < TTMainForm::kSlotCount && Form.Device(key.slot).FFound &&
           KeyOf(key.slot) == key;
}

bool TDevicePage::HoldOrLetGo(DeviceKey& key, const QString& gone, const char* caption,
                              unsigned icon) {
    if (!key.Bound())
        return false;
    if (SameDevice(key))
        return true;
    // Once unbound, every later call stops at the Bound() test, so the box appears once.
    key = {};
    if (!gone.isEmpty())
        MessageBoxCentered(&Form, gone, QString::fromUtf8(caption), MB_OK | icon);
    return false;
}

bool TDevicePage::IsSelected(const DeviceKey& key) const {
    return key.Bound() && key.slot == Form.SelectedSlot() && SameDevice(key);
}

void TDevicePage::SelectionMade(uint8_t slot) {
    const DeviceKey key = KeyOf(slot);
    // Reselecting the same identity at the same slot gives another == false, so the page keeps
    // what it shows; FSelectedDevice is updated before DeviceSelected runs.
    const bool another = key.slot == ombrel::kNoSlot || key != FSelectedDevice;
    FSelectedDevice = key;
    DeviceSelected(another);
}

void TDevicePage::ReportNotRead() {
    MessageBoxCentered(&Form,
                       "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
                       "Прочитайте параметры и повторите запись.",
                       "Запись параметров", MB_OK | MB_ICONWARNING);
}

void TDevicePage::ReportWriteEnd(bool written, uint32_t unread) {
    if (!written) {
        ReportNothingWritten(unread);
        return;
    }
    // A write that sent something and left nothing unread ends without a box.
    if (unread)
        MessageBoxCentered(&Form,
                           "Параметры прибора не прочитаны. Часть значений в прибор не записана.\n"
                           "Прочитайте параметры и повторите запись.",
                           "Запись параметров", MB_OK | MB_ICONWARNING);
}

void TDevicePage::ReportNothingWritten(uint32_t unread) {
    // Any unread group gives the refusal box instead of the no-changes box.
    if (unread) {
        ReportNotRead();
        return;
    }
    MessageBoxCentered(&Form, "Нет изменений на странице. Запись в прибор не проводилась.",
                       "Нет изменений на странице.", MB_OK | MB_ICONINFORMATION);
}

QString TDevicePage::DeviceChangedText(const DeviceKey& key) {
    return QString("По адресу %1 теперь другой прибор: "
                   "команды процедуры ему не отправлены.")
        .arg(key.slot);
}

void TDevicePage::ReportDeviceChanged(const DeviceKey& key, const char* caption) {
    MessageBoxCentered(&Form, DeviceChangedText(key), QString::fromUtf8(caption),
                       MB_OK | MB_ICONWARNING);
}
