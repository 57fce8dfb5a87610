/*
 * Builds the service-mode serial-number dialog and keeps its two inputs in step with the main
 * window's FSerialNoStart and FSerialNoAuto, which it reads on each show the program asks for.
 * Ticking the box writes the choice back at once, so it holds even after Cancel. OK checks the
 * text, stores the number in the main window and has the main window write it. Only a successful
 * write counts the number up, closes the dialog and reports success.
 */
#include "UnitSerialNo.h"

#include "MessageBoxCentered.h"
#include "Ombrel_PRG.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TfrmSerialNo* frmSerialNo = nullptr;

TfrmSerialNo::TfrmSerialNo(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    frmSerialNo = this;
    setObjectName("frmSerialNo");
    setWindowTitle("Задание заводского номера");

    auto* grid = new QGridLayout(this);
    Label1 = new QLabel("Заводской номер");
    Label1->setObjectName("Label1");
    edSerialNo = new QLineEdit("0");
    edSerialNo->setObjectName("edSerialNo");
    chbAutoInc = new QCheckBox("Автоувеличение");
    chbAutoInc->setObjectName("chbAutoInc");
    btnOK = new QPushButton("OK");
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("Отмена");
    btnCancel->setObjectName("btnCancel");
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edSerialNo, 0, 1);
    grid->addWidget(chbAutoInc, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    KeepCaptionRoom(*this);
    // Comes after every widget is in the layout, so the fixed size fits them all.
    setFixedSize(sizeHint());

    connect(btnOK, &QPushButton::clicked, this, &TfrmSerialNo::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSerialNo::btnCancelClick);
    // clicked fires only on the user's click, not on setChecked in FormShow, so showing the dialog
    // never writes the choice back.
    connect(chbAutoInc, &QCheckBox::clicked, this, &TfrmSerialNo::chbAutoIncClick);
}

TfrmSerialNo::~TfrmSerialNo() {
    if (frmSerialNo == this)
        frmSerialNo = nullptr;
}

void TfrmSerialNo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmSerialNo::FormShow() {
    if (!TMainForm)
        return;
    edSerialNo->setText(QString::number(TMainForm->FSerialNoStart));
    chbAutoInc->setChecked(TMainForm->FSerialNoAuto != 0);
}

void TfrmSerialNo::chbAutoIncClick() {
    if (TMainForm)
        TMainForm->FSerialNoAuto = chbAutoInc->isChecked() ? 1 : 0;
}

void TfrmSerialNo::btnOKClick() {
    if (!TMainForm)
        return;
    // The boxes belong to no window of their own (the dialog stays open
    // behind them).
    bool isNumber = false;
    // The text is trimmed, so spaces around the digits are accepted; "12a", "0x10" or a number
    // beyond int fail the check.
    const int number = edSerialNo->text().trimmed().toInt(&isNumber, 10);
    if (!isNumber) {
        MessageBoxCentered(nullptr, "Новый заводской номер не является целым десятичным числом!",
                           "Ошибка!", MB_OK | MB_ICONERROR);
        return;
    }
    // A number the device identifier cannot hold is neither written nor
    // kept for the next opening.
    if (number < 0 || number > kMaxSerialNo) {
        MessageBoxCentered(nullptr, "Новый заводской номер должен лежать в пределах 0...16777215!",
                           "Ошибка!", MB_OK | MB_ICONERROR);
        return;
    }
    // Stored before the write, since WriteSerialNo takes it from FSerialNoStart; a failed write
    // leaves the dialog open with the number already stored.
    TMainForm->FSerialNoStart = number;
    if (!TMainForm->WriteSerialNo())
        return;
    // With count-up on, writing 1000 leaves 1001 for the next opening.
    if (TMainForm->FSerialNoAuto)
        ++TMainForm->FSerialNoStart;
    // The dialog closes before the success box is shown.
    accept();
    MessageBoxCentered(nullptr, "Новый заводской номер успешно записан в прибор!", "Внимание!",
                       MB_OK | MB_ICONINFORMATION);
}

void TfrmSerialNo::btnCancelClick() {
    reject();
}
