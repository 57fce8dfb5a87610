/*
 * Builds the about box in code: a logo drawn at run time, a read-only version line, two underlined
 * labels that act as links, and an OK button that only hides the dialog. While it lives, the
 * dialog is the global frmAbout. Clicks on the link labels reach it through its event filter. The
 * web label goes to ShellOpen, the e-mail label's address goes to the clipboard, and either label
 * then turns purple. Each show the program asks for puts both links back to blue and, in service
 * mode, extends the version line.
 */
#include "UnitAbout.h"

#include "Ombrel_PRG.h"
#include "ShellOpen.h"

#include <QClipboard>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmAbout* frmAbout = nullptr;

const QString TfrmAbout::kWebAddress = QStringLiteral("https://tanvor.example/");
const QString TfrmAbout::kEmailAddress = QStringLiteral("info@tanvor.example");

namespace {

// The dialog's size; setFixedSize keeps the user from resizing it.
constexpr int kClientWidth = 487;
constexpr int kClientHeight = 392;

// The maker's logo: its name drawn on a transparent ground, so that it
// blends with the dialog's background.
QPixmap MakerLogo() {
    // The logo label is later fixed to this 300 by 90 size; the ring spans x 8 to 72 and the text
    // box runs from 84 to the right edge at 300.
    QPixmap logo(300, 90);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 70, 140), 4));
    p.drawEllipse(QRect(8, 13, 64, 64));
    QFont font = p.font();
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 70, 140));
    p.drawText(QRect(84, 0, 216, 90), Qt::AlignVCenter | Qt::AlignLeft, "TANVOR");
    return logo;
}

// Gives only the look of a link: QLabel's own link handling is not used, and clicks come through
// the dialog's event filter.
QLabel* LinkLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      FVersionText(QStringLiteral("Версия 13")), FWebAddress(kWebAddress),
      FEmailAddress(kEmailAddress) {
    frmAbout = this;
    setObjectName("frmAbout");
    setWindowTitle("О программе");
    setFixedSize(kClientWidth, kClientHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    TimgTANVOR = new QLabel;
    TimgTANVOR->setObjectName("TimgTANVOR");
    TimgTANVOR->setPixmap(MakerLogo());
    // Fixed to the pixmap, so the layout neither stretches nor crops the logo.
    TimgTANVOR->setFixedSize(TimgTANVOR->pixmap().size());
    column->addWidget(TimgTANVOR, 0, Qt::AlignHCenter);
    column->addStretch(1);

    TedVersion = new QLineEdit(FVersionText);
    TedVersion->setObjectName("TedVersion");
    TedVersion->setReadOnly(true);
    TedVersion->setAlignment(Qt::AlignCenter);
    TedVersion->setFrame(false);
    QPalette face = TedVersion->palette();
    // Base is painted in the dialog's face colour, so the frameless read-only edit looks like
    // plain text yet still lets the version be selected and copied.
    face.setColor(QPalette::Base, clBtnFace);
    TedVersion->setPalette(face);
    column->addWidget(TedVersion);

    TlbYa = LinkLabel(FWebAddress, "TlbYa");
    TlblYaEmail = LinkLabel(FEmailAddress, "TlblYaEmail");
    TlbYa->installEventFilter(this);
    TlblYaEmail->installEventFilter(this);
    column->addWidget(TlbYa);
    column->addWidget(TlblYaEmail);
    column->addStretch(1);

    TbtnOK = new QPushButton("OK");
    TbtnOK->setObjectName("TbtnOK");
    TbtnOK->setDefault(true);
    column->addWidget(TbtnOK, 0, Qt::AlignHCenter);
    connect(TbtnOK, &QPushButton::clicked, this, &TfrmAbout::TbtnOKClick);

    SetTextColour(TlbYa, clBlue);
    SetTextColour(TlblYaEmail, clBlue);
}

TfrmAbout::~TfrmAbout() {
    // Cleared only when the global still points at this dialog, so a newer instance's entry is
    // left alone.
    if (frmAbout == this)
        frmAbout = nullptr;
}

void TfrmAbout::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, such as restoring the window; it keeps the
    // purple of visited links.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Releasing the left button counts as the click. Returning true keeps that release from the
    // label, and every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == TlbYa) {
            TlbYaClick();
            return true;
        }
        if (watched == TlblYaEmail) {
            TlblYaEmailClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::FormShow() {
    SetTextColour(TlbYa, clBlue);
    SetTextColour(TlblYaEmail, clBlue);
    // With no main window or outside service mode, the text set in the constructor stays.
    if (TMainForm && TMainForm->FServiceMode)
        TedVersion->setText(QStringLiteral("Версия 13.0 ") + TMainForm->FServiceVersionSuffix);
}

void TfrmAbout::TbtnOKClick() {
    // Hidden, not destroyed: the same object is shown again next time.
    hide();
}

void TfrmAbout::TlbYaClick() {
    // Nothing is reported when no browser opens it.
    ShellOpen(QUrl(FWebAddress));
    SetTextColour(TlbYa, clPurple);
}

void TfrmAbout::TlblYaEmailClick() {
    QGuiApplication::clipboard()->setText(FEmailAddress);
    SetTextColour(TlblYaEmail, clPurple);
}
