/*
 * Implements the parameters dialog: the exchange repeat count, automatic RTS flow control and two
 * automation flags of the main form. Each program-issued show reads the count and the RTS setting
 * from the HART ini file, and the two flags from the main form. Save checks the typed count,
 * rewrites the ini file whole and only then pushes the values into the main form, reloading its
 * ini when the count changed. TUpDown is a pair of arrow buttons that steps a number kept in a
 * line edit within fixed bounds.
 */
#include "Parameters.h"

#include "MessageBoxCentered.h"
#include "OmbrelSettings.h"
#include "Ombrel_PRG.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/SystemError.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

// The constructor sets this pointer; the destructor clears it only while it still points at that
// dialog.
TTParametersForm* TParametersForm = nullptr;

namespace ombrel {

// count is written whenever the text parses, even out of range, so after OutOfRange the caller
// holds the parsed number. For example, a count above kMaxCountOfRepeat is stored and then
// reported as OutOfRange.
RepeatCountCheck CheckRepeatCountText(const std::string& text, int32_t& count) {
    const std::optional<int32_t> number = ParseIniInteger(text);
    if (!number)
        return RepeatCountCheck::NotANumber;
    count = *number;
    if (count < kMinCountOfRepeat || count > kMaxCountOfRepeat)
        return RepeatCountCheck::OutOfRange;
    return RepeatCountCheck::Ok;
}

} // namespace ombrel

// ------------------------------------------------------------------ TUpDown

TUpDown::TUpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(minimum) {
    // With no margins or spacing, the two arrow buttons stack flush in the widget's height.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // Auto-repeat keeps stepping while a button is held. NoFocus leaves the keyboard focus in
        // the edit.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        column->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void TUpDown::setPosition(int position) {
    // After this call the edit always shows the clamped position.
    position_ = std::clamp(position, minimum_, maximum_);
    buddy_->setText(QString::number(position_));
}

void TUpDown::step(int delta) {
    // From the number in the edit when there is one, else from the position.
    const std::optional<int32_t> typed = ombrel::ParseIniInteger(buddy_->text().toStdString());
    // The typed number is clamped, and the sum is clamped again by setPosition. With text "99" and
    // the up arrow, the result is the maximum. Text that does not parse falls back to the last
    // position.
    setPosition((typed ? std::clamp<int>(*typed, minimum_, maximum_) : position_) + delta);
}

// --------------------------------------------------------- the dialog

TTParametersForm::TTParametersForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    // Registered at once, so code reaching the dialog through the global sees it from construction
    // on.
    TParametersForm = this;
    setObjectName("TParametersForm");
    setWindowTitle("Параметры");

    TpnlParameters = new QWidget(this);
    TpnlParameters->setObjectName("TpnlParameters");

    TlblCountRepeat = new QLabel("Количество попыток при ошибке обмена:", TpnlParameters);
    TlblCountRepeat->setObjectName("TlblCountRepeat");
    TedaCountRepeat = new QLineEdit("1", TpnlParameters);
    TedaCountRepeat->setObjectName("TedaCountRepeat");
    TedaCountRepeat->installEventFilter(this);
    TudCountRepeat = new TUpDown(TedaCountRepeat, ombrel::kMinCountOfRepeat,
                                 ombrel::kMaxCountOfRepeat, TpnlParameters);
    TudCountRepeat->setObjectName("TudCountRepeat");
    // The edit text set here is replaced by LoadSettings on each show; the position stays as set
    // until a step.
    TudCountRepeat->setPosition(1);

    auto box = [this](QCheckBox** member, const char* name, const char* caption) {
        *member = new QCheckBox(QString::fromUtf8(caption), TpnlParameters);
        (*member)->setObjectName(QString::fromLatin1(name));
        // The caption on the left of the box.
        (*member)->setLayoutDirection(Qt::RightToLeft);
    };
    box(&TchbxAutoAdditionalDeviceStatus, "TchbxAutoAdditionalDeviceStatus",
        "Автоматически отображать  доп. статусы");
    box(&TchbxAutoRTS, "TchbxAutoRTS", "Автоматическое управление потоком");
    box(&TchbxAutoReadDeviceParametres, "TchbxAutoReadDeviceParametres",
        "Автоматическое считывание параметров");

    TspbSave = new QPushButton("Сохранить", TpnlParameters);
    TspbSave->setObjectName("TspbSave");
    TspbSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    TspbSave->setAutoDefault(false);

    // LayOut measures size hints, so it runs only after every widget and caption exists.
    LayOut();
    connect(TspbSave, &QPushButton::clicked, this, &TTParametersForm::TspbSaveClick);
}

void TTParametersForm::LayOut() {
    // The dialog is drawn for 272 by 138 pixels and grows where the desktop's
    // font needs more, so that no caption is cut, its own in the title bar
    // included.
    constexpr int kWidth = 272;
    constexpr int kHeight = 138;
    constexpr int kMargin = 8;
    constexpr int kEditWidth = 26;
    constexpr int kUpDownWidth = 16;

    // Rows are at least 22 pixels tall and grow when the edit's font needs more.
    const int rowHeight = std::max(22, TedaCountRepeat->sizeHint().height());
    const int labelWidth = TlblCountRepeat->sizeHint().width();
    TlblCountRepeat->setGeometry(kMargin, 8, labelWidth, rowHeight);
    const int editLeft = kMargin + labelWidth + 2;
    TedaCountRepeat->setGeometry(editLeft, 8, kEditWidth, rowHeight);
    TudCountRepeat->setGeometry(editLeft + kEditWidth, 8, kUpDownWidth, rowHeight);

    // The width is the largest of the base width, the width the title caption needs and the count
    // row. Each checkbox may then widen it to its hint plus both margins.
    int width = std::max(
        {kWidth, CaptionWindowWidth(*this), editLeft + kEditWidth + kUpDownWidth + kMargin});
    QCheckBox* const boxes[] = {TchbxAutoAdditionalDeviceStatus, TchbxAutoRTS,
                                TchbxAutoReadDeviceParametres};
    for (QCheckBox* b : boxes)
        width = std::max(width, kMargin + b->sizeHint().width() + kMargin);
    int top = 8 + rowHeight + 6;
    for (QCheckBox* b : boxes) {
        const int height = std::max(20, b->sizeHint().height());
        // Across the dialog: the caption on the left, the box at the right edge.
        b->setGeometry(kMargin, top, width - 2 * kMargin, height);
        top += height;
    }

    const QSize button(std::max(100, TspbSave->sizeHint().width()),
                       std::max(26, TspbSave->sizeHint().height()));
    // For example, with 22-pixel rows and 20-pixel boxes, top ends at 96, and 96 + 8 + 26 + 8
    // gives exactly kHeight, 138.
    const int height = std::max(kHeight, top + kMargin + button.height() + kMargin);
    // The button sits in the bottom-right corner, kMargin from both edges.
    TspbSave->setGeometry(width - kMargin - button.width(), height - kMargin - button.height(),
                          button.width(), button.height());
    TpnlParameters->setGeometry(0, 0, width, height);
    setFixedSize(width, height);
}

TTParametersForm::~TTParametersForm() {
    // Another dialog may have taken the global since, and that one stays registered.
    if (TParametersForm == this)
        TParametersForm = nullptr;
}

void TTParametersForm::showEvent(QShowEvent* event) {
    // Only shows the program issues reload the settings; spontaneous ones from the window system
    // leave any edits as they are.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TTParametersForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TedaCountRepeat && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that type no character (arrows, Delete) are not filtered.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            QChar typed = key->text().at(0);
            TedaCountRepeatKeyPress(typed);
            // A non-digit comes back null, and the event is consumed so the edit never receives
            // the character.
            if (typed.isNull())
                return true;
            // The length limit binds typing only, so a longer count read
            // from the file is shown as it is.
            const int kept =
                TedaCountRepeat->text().size() - TedaCountRepeat->selectedText().size();
            if (typed != QLatin1Char('\b') && kept >= ombrel::kCountOfRepeatLength)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTParametersForm::TedaCountRepeatKeyPress(QChar& key) {
    // Digits and backspace come back unchanged; any other character is nulled, which tells
    // eventFilter to drop the key.
    if ((key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b'))
        return;
    key = QChar();
}

std::string TTParametersForm::HartIniPath() const {
    // A DataFolder set on the dialog takes precedence over the platform folder. With neither, the
    // path is empty and no file is read or written.
    const std::string folder = DataFolder.empty() ? platform::DataFolder() : DataFolder;
    return folder.empty() ? std::string() : platform::JoinPath(folder, ombrel::kHartIniName);
}

void TTParametersForm::FormShow() {
    LoadSettings();
    if (TMainForm) {
        TchbxAutoAdditionalDeviceStatus->setChecked(TMainForm->FAutoAdditionalDeviceStatus != 0);
        TchbxAutoReadDeviceParametres->setChecked(TMainForm->FAutoReadDeviceParametres != 0);
    }
}

void TTParametersForm::LoadSettings() {
    platform::IniDocument ini;
    const std::string path = HartIniPath();
    // Without a path the document stays empty, so the defaults below apply.
    if (!path.empty())
        ini.Load(path);
    const std::optional<std::string> count = ini.Get("Options", "Count_Of_Repeat");
    const std::optional<int32_t> number =
        count ? ombrel::ParseIniInteger(*count) : std::optional<int32_t>();
    // A missing or unparsable count gives 2. SaveSettings later compares the new count with this
    // value to decide whether the main form reloads its ini.
    FLoadedCountOfRepeat = number.value_or(2);
    TedaCountRepeat->setText(QString::number(FLoadedCountOfRepeat));
    TchbxAutoRTS->setChecked(ombrel::ReadRtsAuto(ini, 0) != 0);
}

bool TTParametersForm::SaveSettings() {
    const std::string path = HartIniPath();
    const int32_t rts = TchbxAutoRTS->isChecked() ? 1 : 0;

    // The file is written whole; one that exists but cannot be read or
    // written is left as it is rather than replaced.
    int error = 0;
    platform::IniDocument ini;
    if (path.empty()) {
        // An empty path is reported as ENOENT through the same message as a failed write.
        error = ENOENT;
    } else if (platform::FileExists(path)) {
        // errno is cleared so that a failure which sets none is reported as EACCES rather than as
        // some earlier error.
        errno = 0;
        if (!ini.Load(path))
            error = errno ? errno : EACCES;
        else if (::access(path.c_str(), W_OK) != 0)
            error = errno;
    }
    if (error == 0) {
        ini.Set("Options", "Count_Of_Repeat", std::to_string(FNewCountOfRepeat));
        ini.Set("CommOptions", "RTS_auto", rts ? "1" : "0");
        errno = 0;
        // A failed save that sets no errno is reported as EIO.
        if (!ini.Save(path))
            error = errno ? errno : EIO;
    }
    if (error != 0) {
        MessageBoxCentered(this,
                           QString("Не удалось записать файл настроек %1: %2")
                               .arg(QString::fromStdString(path),
                                    QString::fromStdString(
                                        platform::SystemErrorText(static_cast<uint32_t>(error)))),
                           "Ombrel", MB_OK | MB_ICONERROR);
        // The dialog stays open, and the main form keeps its values when saving fails.
        return false;
    }

    // The main form is updated only after the file is written. Its ini is reloaded only when the
    // count differs from the one this dialog loaded.
    if (TMainForm) {
        TMainForm->FRtsAuto = rts;
        if (FNewCountOfRepeat != FLoadedCountOfRepeat)
            TMainForm->ReloadHartIni();
        TMainForm->FAutoAdditionalDeviceStatus =
            TchbxAutoAdditionalDeviceStatus->isChecked() ? 1 : 0;
        TMainForm->FAutoReadDeviceParametres = TchbxAutoReadDeviceParametres->isChecked() ? 1 : 0;
    }
    return true;
}

void TTParametersForm::TspbSaveClick() {
    // CheckRepeatCountText fills FNewCountOfRepeat, which SaveSettings then writes to the file.
    const ombrel::RepeatCountCheck check =
        ombrel::CheckRepeatCountText(TedaCountRepeat->text().toStdString(), FNewCountOfRepeat);
    if (check != ombrel::RepeatCountCheck::Ok) {
        MessageBoxCentered(this,
                           check == ombrel::RepeatCountCheck::NotANumber
                               ? "Неверный данные в выделенном поле."
                               : "Значение не может быть меньше 1 и больше 20.",
                           "Ошибка", MB_OK | MB_ICONERROR);
        // The rejected text is selected, so typing replaces it whole.
        TedaCountRepeat->setFocus();
        TedaCountRepeat->selectAll();
        return;
    }
    // The dialog closes only when the settings were written.
    if (SaveSettings())
        accept();
}
