#include "DevicePage.h"

#include "TextCodec.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <clocale>

TDevicePage::TDevicePage(TTMainForm& form, QWidget* sheet, const char* name)
    : QWidget(sheet), Form(form), FSheet(sheet) {
    setObjectName(QString::fromLatin1(name));
    // The page keeps the size its texts need: where the window is smaller,
    // it scrolls instead of cutting captions short.
    auto* scroll = new QScrollArea(sheet);
    scroll->setObjectName(QString::fromLatin1(name) + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(this);
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
}

void TDevicePage::OnSheetShow(std::function<void()> handler) {
    if (!FShowHandler)
        FSheet->installEventFilter(this);
    FShowHandler = std::move(handler);
}

bool TDevicePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FSheet && event->type() == QEvent::Show && FShowHandler)
        FShowHandler();
    return QWidget::eventFilter(watched, event);
}

void TDevicePage::UseDecimalPoint() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

void TDevicePage::FillFromTable(QComboBox* combo, std::size_t rows,
                                const std::function<std::string(uint32_t)>& text) {
    for (uint32_t i = 0; i < rows; ++i)
        combo->addItem(FromCp1251(text(i)));
    combo->setCurrentIndex(-1);
}

void TPageReads::Begin(uint8_t slot, uint32_t selection) {
    if (slot < std::size(entries_))
        entries_[slot] = {selection, 0};
}

void TPageReads::Filled(uint8_t slot, uint32_t groups) {
    if (slot < std::size(entries_))
        entries_[slot].groups |= groups;
}

uint32_t TPageReads::Of(uint8_t slot, uint32_t selection) const {
    if (slot >= std::size(entries_) || entries_[slot].selection != selection)
        return 0;
    return entries_[slot].groups;
}
