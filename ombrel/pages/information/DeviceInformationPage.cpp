// The device-information page: the read and the write of tag, descriptor,
// date, message, the number of response preambles and the long tag of the
// selected device, and the page's own controls.
//
// The write sends only what differs from the device object's buffers of the
// last read (DeviceInfoWrite.h plans it), in the order 59, 22, 17, 18, and
// reads the page again when it wrote something.
#include "DeviceInformationPage.h"

#include "DeviceAction.h"
#include "DeviceInfoWrite.h"
#include "IdentityRows.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QValidator>

#include <cstring>

namespace {

const char* const kWriteStatus = "Запись параметров";

// An edit's text in code page 1251. A character the code page cannot hold
// becomes DEL (0x7F), which every character check of the page refuses, so
// it is reported instead of being written as '?'.
std::string FieldText(const QString& text) {
    std::string out;
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const std::string bytes = ToCp1251(one);
        out += bytes.size() == 1 && FromCp1251(bytes) == one ? bytes[0] : '\x7F';
    }
    return out;
}

// Turns the letters typed into a tag, descriptor or message field to upper
// case, as the field shows and packs them.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The preamble field: only what its key handler admits is typed; a pasted
// text must be digits too.
class PreambleKeys : public QObject {
public:
    PreambleKeys(TDeviceInformationPage* page, QLineEdit* edit) : QObject(edit), page_(page) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QChar typed = key->text().at(0);
        // Keys that type nothing (Delete, Enter, Escape) edit as usual.
        if (!typed.isPrint() && typed != QChar(8))
            return false;
        page_->TedaDevCountPreamblesKeyPress(typed);
        return typed.isNull();
    }

private:
    TDeviceInformationPage* page_;
};

QString InvalidCharactersText(const char* fieldName) {
    return QString("В поле ввода \"%1\" введены недопустимые символы.\n"
                   "Более подробно смотри руководство оператора.")
        .arg(QString::fromUtf8(fieldName));
}

} // namespace

// ------------------------------------------------------------ controls

TDeviceInformationPage::TDeviceInformationPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TDeviceInformationPage") {
    Build();
    for (QLineEdit* edit : {TedaDevTag, TedaDevDescription, TedaDevNote})
        edit->setValidator(new UpperCaseValidator(edit));
    new PreambleKeys(this, TedaDevCountPreambles);
    TedaDevCountPreambles->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), TedaDevCountPreambles));
    connect(TsbDeviceInformationRead, &QPushButton::clicked, this,
            &TDeviceInformationPage::TsbDeviceInformationReadClick);
    connect(TsbDeviceInformationWrite, &QPushButton::clicked, this,
            &TDeviceInformationPage::TsbDeviceInformationWriteClick);
    OnSheetShow([this] { TtbshtDeviceInformantionShow(); });
    TdtpDevDate->setDate(QDate::currentDate());
}

void TDeviceInformationPage::Build() {
    auto* page = new QHBoxLayout(this);

    TgrbxDevInfoDeviceInformation = Named(new QGroupBox, "TgrbxDevInfoDeviceInformation");
    auto* identity = new QFormLayout(TgrbxDevInfoDeviceInformation);
    AddIdentityRows(identity,
                    {&TlblDevInfoDeviceExTypeValue, &TlblDevInfoSerialNumberValue,
                     &TlblDevInfoHARTVersionValue, &TlblDevInfoDeviceVersionValue,
                     &TlblDevInfoPOVersionValue, &TlblDevInfoModulesVersionValue,
                     &TlblDevInfoHardInterfaceValue},
                    {"TlblDevInfoDeviceExTypeValue", "TlblDevInfoSerialNumberValue",
                     "TlblDevInfoHARTVersionValue", "TlblDevInfoDeviceVersionValue",
                     "TlblDevInfoPOVersionValue", "TlblDevInfoModulesVersionValue",
                     "TlblDevInfoHardInterfaceValue"});
    page->addWidget(TgrbxDevInfoDeviceInformation, 1, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    page->addLayout(right, 1);
    TgrbxDevInformation = Named(new QGroupBox(" Информация "), "TgrbxDevInformation");
    auto* fields = new QFormLayout(TgrbxDevInformation);
    TedaDeviceName = Named(new QLineEdit, "TedaDeviceName");
    TedaDeviceName->setReadOnly(true);
    // Grey as a read-only field; the page's lock and unlock leave it so.
    SetControlColor(TedaDeviceName, clBtnFace);
    TdtpDevDate = Named(new QDateEdit, "TdtpDevDate");
    TdtpDevDate->setDateRange(QDate(1900, 1, 1), QDate(2155, 12, 31));
    TdtpDevDate->setCalendarPopup(true);
    TdtpDevDate->setDisplayFormat("dd.MM.yyyy");
    TedaDevTag = Named(new QLineEdit, "TedaDevTag");
    TedaDevTag->setMaxLength(8);
    TedaDevDescription = Named(new QLineEdit, "TedaDevDescription");
    TedaDevDescription->setMaxLength(16);
    TedaDevNote = Named(new QLineEdit, "TedaDevNote");
    TedaDevNote->setMaxLength(32);
    TedaDevCountPreambles = Named(new QLineEdit, "TedaDevCountPreambles");
    TedaDevCountPreambles->setMaxLength(2);
    TedaDevCountPreambles->setToolTip("Диапазон: 5..20");
    TedaDevLongTag = Named(new QLineEdit, "TedaDevLongTag");
    TedaDevLongTag->setMaxLength(32);
    fields->addRow("Имя прибора:", TedaDeviceName);
    fields->addRow("Дата:", TdtpDevDate);
    fields->addRow("Заголовок:", TedaDevTag);
    fields->addRow("Описание:", TedaDevDescription);
    fields->addRow("Заметки:", TedaDevNote);
    fields->addRow("Количество преамбул:", TedaDevCountPreambles);
    fields->addRow("Длинный заголовок:", TedaDevLongTag);
    right->addWidget(TgrbxDevInformation);

    TgrbxDeviceInformationEvent = Named(new QGroupBox(" Действия "), "TgrbxDeviceInformationEvent");
    auto* actions = new QHBoxLayout(TgrbxDeviceInformationEvent);
    TsbDeviceInformationRead =
        Named(new QPushButton("Чтение параметров"), "TsbDeviceInformationRead");
    TsbDeviceInformationWrite =
        Named(new QPushButton("Запись параметров"), "TsbDeviceInformationWrite");
    actions->addWidget(TsbDeviceInformationRead);
    actions->addWidget(TsbDeviceInformationWrite);
    right->addWidget(TgrbxDeviceInformationEvent);
    right->addStretch(1);
}

void TDeviceInformationPage::TedaDevCountPreamblesKeyPress(QChar& key) {
    if (!(key >= QChar('0') && key <= QChar('9')) && key != QChar(8))
        key = QChar();
}

QList<QWidget*> TDeviceInformationPage::DeviceInformationEditors() const {
    return {TdtpDevDate,           TedaDevTag,    TedaDevDescription, TedaDevNote,
            TedaDevCountPreambles, TedaDevLongTag};
}

void TDeviceInformationPage::SetDeviceInformationRowVisible(QWidget* field, bool visible) {
    if (auto* rows = qobject_cast<QFormLayout*>(TgrbxDevInformation->layout()))
        rows->setRowVisible(field, visible);
}

void TDeviceInformationPage::EnableDeviceInformationButtons(bool enabled) {
    TsbDeviceInformationRead->setEnabled(enabled);
    TsbDeviceInformationWrite->setEnabled(enabled);
    QCoreApplication::processEvents();
}

void TDeviceInformationPage::LockDeviceInformationPage() {
    for (QWidget* editor : DeviceInformationEditors()) {
        editor->setEnabled(false);
        SetControlColor(editor, clBtnFace);
    }
    EnableDeviceInformationButtons(false);
}

void TDeviceInformationPage::UnlockDeviceInformationPage() {
    for (QWidget* editor : DeviceInformationEditors())
        editor->setEnabled(true);
    EnableDeviceInformationButtons(true);
    const uint8_t slot = Form.SelectedSlot();
    if (slot < TTMainForm::kSlotCount && Form.DeviceTypeOf(slot) == ombrel::kTypeF962) {
        for (QWidget* editor : DeviceInformationEditors())
            SetDeviceInformationRowVisible(editor, false);
        TsbDeviceInformationWrite->setEnabled(false);
    } else {
        for (QWidget* editor :
             {static_cast<QWidget*>(TdtpDevDate), static_cast<QWidget*>(TedaDevTag),
              static_cast<QWidget*>(TedaDevDescription), static_cast<QWidget*>(TedaDevNote)})
            SetDeviceInformationRowVisible(editor, true);
    }
    for (QWidget* editor : DeviceInformationEditors())
        SetControlColor(editor, clWindow);
    QCoreApplication::processEvents();
}

void TDeviceInformationPage::DeviceSelected(bool another) {
    if (another)
        ClearDeviceInformationPage();
}

void TDeviceInformationPage::ClearDeviceInformationPage() {
    TedaDevLongTag->clear();
    TedaDevTag->clear();
    TedaDevDescription->clear();
    TedaDevNote->clear();
    TedaDevCountPreambles->clear();
    TdtpDevDate->setDate(QDate::currentDate());
    FDateShown = TdtpDevDate->date();
}

// ---------------------------------------------------------------- read

void TDeviceInformationPage::TtbshtDeviceInformantionShow() {
    if (Form.AutoReadDeviceParametres())
        TsbDeviceInformationReadClick();
}

void TDeviceInformationPage::TsbDeviceInformationReadClick() {
    UseDecimalPoint();
    // A port that does not open is reported: the page would stay empty
    // without a word otherwise.
    TDeviceAction action(Form, DeviceActionOptions()
                                   .Status("Чтение параметров")
                                   .Steps(4)
                                   .ReportConnectError()
                                   .MoreStatus(false));
    if (!action.Begin())
        return;
    LockDeviceInformationPage();
    ClearDeviceInformationPage();
    const uint8_t slot = action.Slot();
    CHARTDevice& device = Form.Device(slot);
    FReads.Begin(slot, Form.SelectionNumber());

    bool more = action.Connected();
    if (action.Connected()) {
        // A command counts as read only when the device answered it with
        // its data: an answer "not implemented" passes the check but fills
        // nothing, and its fields stay as the clearing left them (the
        // device object's buffers hold another read's bytes then).
        bool filled = false;
        auto reading = [&filled](auto read) {
            return [&filled, read](CHARTDevice& d) { return filled = read(d) != 0; };
        };
        const bool identified = Form.IdentifyAgain(
            action, reading([slot](CHARTDevice& d) { return d.ReadUniqueIdentifier(slot); }));
        // Another device found at the slot began a selection of its own: this
        // read belongs to it.
        FReads.Begin(slot, Form.SelectionNumber());
        uint32_t type = device.GetDevID();
        if (identified) {
            const bool rows =
                ombrel::HasPreambleAndLongTagRows(device.FUniqueIdentifier.universalRev, type);
            if (rows && filled) {
                device.FResponsePreambles = device.FUniqueIdentifier.preamblesSM;
                TedaDevCountPreambles->setText(QString::number(device.FResponsePreambles));
                FReads.Filled(slot, ombrel::kReadPreambles);
            }
            SetDeviceInformationRowVisible(TedaDevCountPreambles, rows);
        }
        if (type == ombrel::kTypeF962) {
            // The device keeps none of these texts.
            more = false;
            action.Step();
        } else {
            if (action.Command(reading([](CHARTDevice& d) { return d.ReadTagDescriptorDate(); })) &&
                filled) {
                const S_TagDescriptorDate& record = device.FTagDescriptorDate;
                const QDate date(record.date[2] + 1900, record.date[1], record.date[0]);
                if (date.isValid())
                    TdtpDevDate->setDate(date);
                else
                    MessageBoxCentered(this, "Ошибка при декодировании даты.", "Ошибка.",
                                       MB_OK | MB_ICONERROR);
                TedaDevTag->setText(FromCp1251(ombrel::TagText(record)));
                TedaDevDescription->setText(FromCp1251(ombrel::DescriptorText(record)));
                FReads.Filled(slot, ombrel::kReadTagDescriptorDate |
                                        (date.isValid() ? ombrel::kReadDate : 0u));
                FDateShown = TdtpDevDate->date();
            }
            if (action.Command(reading([](CHARTDevice& d) { return d.ReadMessage(); })) && filled) {
                TedaDevNote->setText(FromCp1251(ombrel::MessageText(device.FMessage)));
                FReads.Filled(slot, ombrel::kReadMessage);
            }
            if (action.Ok()) {
                type = device.GetDevID();
                if (ombrel::HasPreambleAndLongTagRows(device.FUniqueIdentifier.universalRev,
                                                      type)) {
                    const bool read =
                        action.Command(reading([](CHARTDevice& d) { return d.ReadLongTag(); }));
                    SetDeviceInformationRowVisible(TedaDevLongTag, true);
                    if (read && filled) {
                        TedaDevLongTag->setText(FromCp1251(ombrel::LongTagText(device.FLongTag)));
                        FReads.Filled(slot, ombrel::kReadLongTag);
                    }
                } else {
                    SetDeviceInformationRowVisible(TedaDevLongTag, false);
                }
            }
        }
    }
    if (more && action.Ok() && !Form.CheckMoreStatusAvailable(slot))
        action.Fail();
    action.Finish();
    UnlockDeviceInformationPage();
}

// --------------------------------------------------------------- write

void TDeviceInformationPage::TsbDeviceInformationWriteClick() {
    UseDecimalPoint();
    // A port that does not open is an error of its own, not "no changes".
    TDeviceAction action(Form,
                         DeviceActionOptions().Steps(4).StepBeforeFirst().ReportConnectError());
    if (!action.Begin())
        return;
    LockDeviceInformationPage();
    const uint8_t slot = action.Slot();
    CHARTDevice& device = Form.Device(slot);
    bool written = false;
    uint32_t unread = 0;
    // Only what a read of this device filled since its selection goes out:
    // a field that no read filled would blank the device's text.
    const uint32_t read = FReads.Of(slot, Form.SelectionNumber());
    if (action.Connected() && !read) {
        ReportNotRead();
        action.Fail();
    }

    if (action.Connected() && read) {
        ombrel::DeviceInfoPageValues page;
        page.preambles = FieldText(TedaDevCountPreambles->text());
        page.longTag = FieldText(TedaDevLongTag->text());
        page.message = FieldText(TedaDevNote->text());
        page.tag = FieldText(TedaDevTag->text());
        page.descriptor = FieldText(TedaDevDescription->text());
        const QDate date = TdtpDevDate->date();
        page.day = date.day();
        page.month = date.month();
        page.year = date.year();
        page.dateEdited = date != FDateShown;
        if (!(read & ombrel::kReadDate) && date == FDateShown) {
            // The device's date bytes formed no date and the picker still
            // shows the stand-in: the device's bytes stay as they are.
            const uint8_t* bytes = device.FTagDescriptorDate.date;
            page.day = bytes[0];
            page.month = bytes[1];
            page.year = bytes[2] + 1900;
        }

        const ombrel::DeviceInfoBuffers last{device.FResponsePreambles, device.FLongTag,
                                             device.FMessage, device.FTagDescriptorDate};
        const ombrel::DeviceInfoWritePlan plan = ombrel::PlanDeviceInfoWrite(
            page, last, {device.FUniqueIdentifier.universalRev, device.GetDevID()}, read);
        unread = plan.unread;

        for (ombrel::DeviceInfoField field : plan.refused) {
            switch (field) {
            case ombrel::DeviceInfoField::LongTag:
                MessageBoxCentered(this, InvalidCharactersText("Длинный заголовок"),
                                   "Недопустимые символы.", MB_OK | MB_ICONERROR);
                break;
            case ombrel::DeviceInfoField::Message:
                MessageBoxCentered(this, InvalidCharactersText("Заметки"), "Недопустимые символы.",
                                   MB_OK | MB_ICONERROR);
                break;
            case ombrel::DeviceInfoField::Tag:
                MessageBoxCentered(this, InvalidCharactersText("Заголовок"),
                                   "Недопустимые символы.", MB_OK | MB_ICONERROR);
                break;
            case ombrel::DeviceInfoField::Descriptor:
                MessageBoxCentered(this, InvalidCharactersText("Описание"), "Недопустимые символы.",
                                   MB_OK | MB_ICONERROR);
                break;
            }
        }
        if (!plan.refused.empty())
            action.Fail();

        // Each command sends its buffer; a failed one puts the old bytes
        // back, so the buffers again hold what the device holds.
        for (uint8_t command : plan.commands) {
            if (!action.Ok())
                break;
            Form.TMainFormStatusBar->setPanelText(3, kWriteStatus);
            const ombrel::DeviceInfoBuffers& next = plan.buffers;
            bool ok = false;
            switch (command) {
            case 59:
                device.FResponsePreambles = next.responsePreambles;
                ok = action.Command(
                    [](CHARTDevice& d) { return d.WriteNumberOfResponsePreambles(); });
                if (!ok)
                    device.FResponsePreambles = last.responsePreambles;
                break;
            case 22:
                device.FLongTag = next.longTag;
                ok = action.Command([](CHARTDevice& d) { return d.WriteLongTag(); });
                if (!ok)
                    device.FLongTag = last.longTag;
                break;
            case 17:
                device.FMessage = next.message;
                ok = action.Command([](CHARTDevice& d) { return d.WriteMessage(); });
                if (!ok)
                    device.FMessage = last.message;
                break;
            case 18:
                device.FTagDescriptorDate = next.tagDescriptorDate;
                ok = action.Command([](CHARTDevice& d) { return d.WriteTagDescriptorDate(); });
                if (!ok)
                    device.FTagDescriptorDate = last.tagDescriptorDate;
                break;
            default:
                break;
            }
            written = written || ok;
            Form.TMainFormStatusBar->setPanelText(3, QString());
        }
    }
    // The write's own outcome, before the more-status check.
    const bool writeOk = action.Ok();
    const bool ok = action.Finish();
    UnlockDeviceInformationPage();

    // A failed connect, a refused field or a failed command has shown its
    // own error; only a write that went well says more: what it left out
    // for want of a read, or that nothing changed, also when the more-status
    // check after it failed. A check that failed keeps the page as it is.
    if (!writeOk)
        return;
    ReportWriteEnd(written, unread);
    if (written && ok)
        TsbDeviceInformationReadClick();
}
