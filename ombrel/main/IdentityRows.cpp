/*
 * Creates the identity value labels under fixed captions and hands each label back to the caller
 * through its pointer slot.
 */
#include "IdentityRows.h"

#include <QFormLayout>
#include <QLabel>

void AddIdentityRows(QFormLayout* rows, const std::array<QLabel**, 7>& labels,
                     const std::array<const char*, 7>& labelNames) {
    static const char* const kCaptions[7] = {
        "Расширенный тип прибора :", "Заводской номер :", "Версия HART - протокола :",
        "Версия прибора :",          "Версия ПО :",       "Версия модулей :",
        "Физический интерфейс :"};
    // Captions, label slots and names are matched by index, so callers must pass the slots and
    // names in caption order.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(labelNames[i]));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setMinimumWidth(160);
        *labels[i] = label;
        // The caption is added as UTF-8 text; the form layout takes ownership of the new label.
        rows->addRow(QString::fromUtf8(kCaptions[i]), label);
    }
}
