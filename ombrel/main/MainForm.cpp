// TTMainForm: construction, the window frame, the connection tab, the menu
// and the status bar.
#include "Ombrel_PRG.h"

#include "DeviceInformationPage.h"
#include "FloatKeyFilter.h"
#include "FocusKeeper.h"
#include "IdentityRows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor and cleared by the destructor only while it still points at that window.
TTMainForm* TMainForm = nullptr;

const QString TTMainForm::kDesignCaption = QStringLiteral("Ombrel - Версия 13.0");
const QString TTMainForm::kServiceSuffix = QStringLiteral(" (3.36)");

namespace {

// The client area of the window (status bar included), and the status bar.
constexpr int kClientWidth = 832;
// Together with kClientWidth, gives the fixed window size once the menu bar's height is added.
constexpr int kClientHeight = 547;
// Matches the lamps' geometry: an 11-pixel lamp at y 5 ends at 16, inside the 19-pixel bar.
constexpr int kStatusBarHeight = 19;

// Returns the same widget, so creating and naming fit in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The application's style with a tab's text margins halved.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        // Only the horizontal tab spacing is halved, with integer division, so 13 becomes 6. Every
        // other metric passes through unchanged.
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

} // namespace

// Exact, case-sensitive matches only. Unknown arguments are ignored and repeats change nothing.
CommandLineSwitches ParseCommandLineSwitches(const QStringList& arguments) {
    CommandLineSwitches s;
    for (const QString& a : arguments) {
        if (a == QLatin1String("/tun"))
            s.serviceMode = true;
        else if (a == QLatin1String("/editing"))
            s.editingMode = true;
    }
    return s;
}

// With CustomizeWindowHint, only the listed buttons appear, so the window has no maximize button.
TTMainForm::TTMainForm(const QStringList& arguments, QWidget* owner)
    : QMainWindow(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint),
      FArguments(arguments) {
    // The other forms reach the main window through its global instance,
    // from its own start-up on.
    TMainForm = this;
    setObjectName("TMainForm");
    setWindowTitle(kDesignCaption);
    FFloatKeyFilter = new FloatKeyFilter(this);

    // The order matters. BuildFrame creates the tab sheets that the later builders fill.
    // ConnectHandlers uses the menu actions, the connection widgets and FDeviceInformationPage, so
    // it runs after every builder. InstallFloatKeyFilters needs the edits to exist.
    BuildFrame();
    BuildMenu();
    BuildStatusBar();
    BuildConnectionPage();
    BuildPages();
    BuildStatusDescription();
    ConnectHandlers();
    InstallFloatKeyFilters();

    // The height adds the menu bar to the client area; a 21-pixel menu bar gives 568.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    // Settles the layout geometry before FormCreate runs.
    if (layout())
        layout()->activate();

    // FormCreate runs last, once every widget and connection exists.
    FormCreate();
}

TTMainForm::~TTMainForm() {
    // The exchange thread is finished before the graph series are freed and FormDestroy runs.
    FinishExchangeThread();
    FreeGraphSeries();
    FormDestroy();
    if (TMainForm == this)
        TMainForm = nullptr;
}

// ------------------------------------------------------------------ frame

void TTMainForm::BuildFrame() {
    TpnlMainPanel = Named(new QWidget(this), "TpnlMainPanel");
    auto* panelLayout = new QVBoxLayout(TpnlMainPanel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    TPageControlWork = Named(new QTabWidget(TpnlMainPanel), "TPageControlWork");
    // Captions are shown whole; with many tabs the bar scrolls instead.
    TPageControlWork->setElideMode(Qt::ElideNone);
    // Tabs keep their natural width instead of stretching across the bar.
    TPageControlWork->tabBar()->setExpanding(false);
    TPageControlWork->setUsesScrollButtons(true);
    // Narrower tab margins, so that the tabs of the device with the most
    // pages fit the window's fixed width.
    auto* tabStyle = new CompactTabStyle;
    // QWidget::setStyle does not take ownership, so parenting the style to the tab bar frees it
    // together with the bar.
    tabStyle->setParent(TPageControlWork->tabBar());
    TPageControlWork->tabBar()->setStyle(tabStyle);
    panelLayout->addWidget(TPageControlWork);
    setCentralWidget(TpnlMainPanel);

    struct Sheet {
        QWidget** member;
        const char* name;
        const char* caption;
    };
    // The order of this table is the order of the tabs.
    const Sheet sheets[] = {
        {&TtbshtDeviceConnection, "TtbshtDeviceConnection", "Связь с приборами"},
        {&TtbshtDeviceInformantion, "TtbshtDeviceInformantion", "Информация о приборе"},
        {&TtbshtDeviceParameters, "TtbshtDeviceParameters", "Параметры"},
        {&TtbshtDeviceParametersSpecific, "TtbshtDeviceParametersSpecific", "Специфические"},
        {&TtbshtMonitor, "TtbshtMonitor", "Монитор"},
        {&TtbshtLoopCurrent, "TtbshtLoopCurrent", "Токовый выход"},
        {&TtbshtRelay, "TtbshtRelay", "Реле"},
        {&TtbshtUnifiedSignal, "TtbshtUnifiedSignal", "Унифицированный сигнал"},
        {&TtbshtVerill, "TtbshtVerill", "ВЕРИЛЛ-36"},
        {&TtbshtORN47KR, "TtbshtORN47KR", "ОРН-47KR"},
    };
    for (const Sheet& s : sheets) {
        *s.member = Named(new QWidget, s.name);
        TPageControlWork->addTab(*s.member, QString::fromUtf8(s.caption));
    }
}

void TTMainForm::SetTabSheetVisible(QWidget* sheet, bool visible) {
    // A widget that is not a sheet of the tab widget gives index -1 and is ignored.
    int index = TPageControlWork->indexOf(sheet);
    if (index >= 0)
        TPageControlWork->setTabVisible(index, visible);
}

bool TTMainForm::IsTabSheetVisible(QWidget* sheet) const {
    // A widget that is not a sheet of the tab widget counts as not visible.
    int index = TPageControlWork->indexOf(sheet);
    return index >= 0 && TPageControlWork->isTabVisible(index);
}

void TTMainForm::BuildMenu() {
    TMainMenu = menuBar();
    TMainMenu->setObjectName("TMainMenu");
    // Each action is owned by the window, named after its member, and appended to the given menu.
    auto item = [this](QMenu* menu, QAction** member, const char* name, const char* caption) {
        *member = new QAction(QString::fromUtf8(caption), this);
        (*member)->setObjectName(QString::fromLatin1(name));
        menu->addAction(*member);
    };
    QMenu* file = TMainMenu->addMenu("&Файл");
    item(file, &N3, "N3", "Открыть рабочую папку программы");
    item(file, &TMainMenuExit, "TMainMenuExit", "&Выход");
    QMenu* commands = TMainMenu->addMenu("&Команды");
    item(commands, &TMainMenuPerformDeviceReset, "TMainMenuPerformDeviceReset",
         "Пере&загрузить прибор");
    item(commands, &TMainMenuResetConfigurationChangedFlag,
         "TMainMenuResetConfigurationChangedFlag", "Сбросить флаг первичной конфигурации");
    item(commands, &TMainMenuShowAdditionalDeviceStatus, "TMainMenuShowAdditionalDeviceStatus",
         "Дополнительные статусы прибора");
    QMenu* settings = TMainMenu->addMenu("&Настройки");
    item(settings, &TMainMenuParameters, "TMainMenuParameters", "Пара&метры");
    QMenu* modem = TMainMenu->addMenu("&Модем RM-45/T2");
    item(modem, &RM45T21, "RM45T21", "RM-45/T2");
    QMenu* help = TMainMenu->addMenu("П&омощь");
    item(help, &TMainMenuDocumantation, "TMainMenuDocumantation", "Руководство оператора");
    item(help, &TMainMenuAbout, "TMainMenuAbout", "О программе");
}

void TTMainForm::BuildStatusBar() {
    TMainFormStatusBar = Named(new TStatusBar(this), "TMainFormStatusBar");
    TMainFormStatusBar->setFixedHeight(kStatusBarHeight);
    // The clock's panel fits the longest time it shows, with its margins.
    const int clock =
        TMainFormStatusBar->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 ")) + 6;
    // Four panels: the clock (at least 60 pixels), then 175, 430 and 50 pixels.
    TMainFormStatusBar->setPanels({std::max(60, clock), 175, 430, 50});
    TMainFormStatusBar->setPanelAlignment(0, Qt::AlignHCenter);
    setStatusBar(TMainFormStatusBar);

    // The progress bar is a child of the status bar and runs from 0 to 100.
    TProgressBarExchange = Named(new QProgressBar(TMainFormStatusBar), "TProgressBarExchange");
    TProgressBarExchange->setTextVisible(false);
    TProgressBarExchange->setRange(0, 100);
    TProgressBarExchange->setValue(0);

    // Bit 7 first, the same order as kFieldStatusLamps and StatusLamps.
    TShape** lamps[] = {&TshpDeviceMalfunctionOuter,
                        &TshpConfigurationChangedOuter,
                        &TshpColdStartOuter,
                        &TshpMoreStatusAvailableOuter,
                        &TshpLoopCurrentFixedOuter,
                        &TshpLoopCurrentSaturatedOuter,
                        &TshpNonPrimaryVariableOutLimitsOuter,
                        &TshpPrimaryVariableOutLimitsOuter};
    const char* lampNames[] = {"TshpDeviceMalfunctionOuter",
                               "TshpConfigurationChangedOuter",
                               "TshpColdStartOuter",
                               "TshpMoreStatusAvailableOuter",
                               "TshpLoopCurrentFixedOuter",
                               "TshpLoopCurrentSaturatedOuter",
                               "TshpNonPrimaryVariableOutLimitsOuter",
                               "TshpPrimaryVariableOutLimitsOuter"};
    // Every lamp starts unlit, with a button-face fill and a grey outline, 11 by 11 pixels at y 5
    // and x 0.
    for (std::size_t i = 0; i < 8; ++i) {
        *lamps[i] = Named(new TShape(TShape::Kind::Circle, TMainFormStatusBar), lampNames[i]);
        (*lamps[i])->setBrushColor(clBtnFace);
        (*lamps[i])->setPenColor(clGray);
        (*lamps[i])->setGeometry(0, 5, 11, 11);
    }

    // The description panel belongs to the window, not to the status bar, so it can lie over the
    // pages. It stays hidden until it is shown.
    TpnlFieldDeviceStatusDescription = Named(new QFrame(this), "TpnlFieldDeviceStatusDescription");
    TpnlFieldDeviceStatusDescription->setFrameStyle(QFrame::Box | QFrame::Plain);
    TpnlFieldDeviceStatusDescription->setLineWidth(2);
    TpnlFieldDeviceStatusDescription->resize(714, 135);
    TpnlFieldDeviceStatusDescription->setAutoFillBackground(true);
    TpnlFieldDeviceStatusDescription->hide();
}

std::array<TShape*, 8> TTMainForm::StatusLamps() const {
    // Must keep the order of kFieldStatusLamps, so that element i of FieldStatusLampLights applies
    // to element i here.
    return {TshpDeviceMalfunctionOuter,
            TshpConfigurationChangedOuter,
            TshpColdStartOuter,
            TshpMoreStatusAvailableOuter,
            TshpLoopCurrentFixedOuter,
            TshpLoopCurrentSaturatedOuter,
            TshpNonPrimaryVariableOutLimitsOuter,
            TshpPrimaryVariableOutLimitsOuter};
}

// -------------------------------------------------------- connection tab

void TTMainForm::BuildConnectionPage() {
    auto* page = new QHBoxLayout(TtbshtDeviceConnection);
    // A search or an address write leaves the focus where it was.
    new TFocusKeeper(TtbshtDeviceConnection);

    // Left: the device list, the port and the search.
    auto* left = new QVBoxLayout;
    // The left and right halves get equal stretch, so each takes half the width.
    page->addLayout(left, 1);
    TlbxDevicesList = Named(new TListBox, "TlbxDevicesList");
    left->addWidget(TlbxDevicesList, 1);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel("Порт:"));
    TcmbHARTPortName = Named(new QComboBox, "TcmbHARTPortName");
    TcmbHARTPortName->setEditable(false);
    SetDropDownCount(TcmbHARTPortName, 12);
    portRow->addWidget(TcmbHARTPortName, 1);
    left->addLayout(portRow);
    BroadcastCheckBox =
        Named(new QCheckBox("Поиск механически активированного прибора"), "BroadcastCheckBox");
    left->addWidget(BroadcastCheckBox);
    // The stop button lies exactly over the search button.
    auto* searchCell = new QGridLayout;
    TsbSearchDevices = Named(new QPushButton("Поиск приборов"), "TsbSearchDevices");
    TsbStopSearch = Named(new QPushButton("Остановить"), "TsbStopSearch");
    searchCell->addWidget(TsbSearchDevices, 0, 0);
    // Both buttons share one grid cell. The stop button is raised so that it lies on top while
    // both are visible.
    searchCell->addWidget(TsbStopSearch, 0, 0);
    TsbStopSearch->raise();
    left->addLayout(searchCell);

    // Right: the identity of the selected device, its address and the
    // visual search.
    auto* right = new QVBoxLayout;
    page->addLayout(right, 1);
    TgrbxDeviceInformation = Named(new QGroupBox, "TgrbxDeviceInformation");
    auto* identity = new QFormLayout(TgrbxDeviceInformation);
    // The label slots and names follow the caption order of AddIdentityRows.
    AddIdentityRows(identity,
                    {&TlblDeviceExTypeValue, &TlblSerialNumberValue, &TlblHARTVersionValue,
                     &TlblDeviceVersionValue, &TlblPOVersionValue, &TlblModulesVersionValue,
                     &TlblHardInterfaceValue},
                    {"TlblDeviceExTypeValue", "TlblSerialNumberValue", "TlblHARTVersionValue",
                     "TlblDeviceVersionValue", "TlblPOVersionValue", "TlblModulesVersionValue",
                     "TlblHardInterfaceValue"});
    auto* addressRow = new QHBoxLayout;
    TedaDeviceFullAddress = Named(new QLineEdit, "TedaDeviceFullAddress");
    // The full address can be read and selected, not edited.
    TedaDeviceFullAddress->setReadOnly(true);
    addressRow->addWidget(TedaDeviceFullAddress, 1);
    addressRow->addWidget(new QLabel("HEX"));
    identity->addRow("Полный адрес", addressRow);
    right->addWidget(TgrbxDeviceInformation);

    TgrbxPollingAddress = Named(new QGroupBox, "TgrbxPollingAddress");
    auto* pollingRow = new QHBoxLayout(TgrbxPollingAddress);
    RzSpinPollingAddress = Named(new QSpinBox, "RzSpinPollingAddress");
    // Polling addresses from 0 to 63.
    RzSpinPollingAddress->setRange(0, 63);
    TsbPollingAddressWrite = Named(new QPushButton("Записать"), "TsbPollingAddressWrite");
    pollingRow->addWidget(RzSpinPollingAddress, 1);
    pollingRow->addWidget(TsbPollingAddressWrite);
    right->addWidget(TgrbxPollingAddress);

    TgrbxVisualSearch = Named(new QGroupBox("Визуальный поиск прибора"), "TgrbxVisualSearch");
    auto* visualRow = new QHBoxLayout(TgrbxVisualSearch);
    TcmbxTypeVisualSearch = Named(new QComboBox, "TcmbxTypeVisualSearch");
    TsbWriteVisualSearch = Named(new QPushButton("Записать"), "TsbWriteVisualSearch");
    visualRow->addWidget(TcmbxTypeVisualSearch, 1);
    visualRow->addWidget(TsbWriteVisualSearch);
    right->addWidget(TgrbxVisualSearch);
    right->addStretch(1);
}

// ------------------------------------------------------------- wiring

void TTMainForm::ConnectHandlers() {
    connect(N3, &QAction::triggered, this, &TTMainForm::N3Click);
    connect(TMainMenuExit, &QAction::triggered, this, &TTMainForm::TMainMenuExitClick);
    connect(TMainMenuPerformDeviceReset, &QAction::triggered, this,
            &TTMainForm::TMainMenuPerformDeviceResetClick);
    connect(TMainMenuResetConfigurationChangedFlag, &QAction::triggered, this,
            &TTMainForm::TMainMenuResetConfigurationChangedFlagClick);
    connect(TMainMenuShowAdditionalDeviceStatus, &QAction::triggered, this,
            &TTMainForm::TMainMenuShowAdditionalDeviceStatusClick);
    connect(TMainMenuParameters, &QAction::triggered, this, &TTMainForm::TMainMenuParametersClick);
    connect(RM45T21, &QAction::triggered, this, &TTMainForm::RM45T21Click);
    connect(TMainMenuDocumantation, &QAction::triggered, this,
            &TTMainForm::TMainMenuDocumantationClick);
    connect(TMainMenuAbout, &QAction::triggered, this, &TTMainForm::TMainMenuAboutClick);

    // The user's choice only, not the program's selection.
    connect(TcmbHARTPortName, &QComboBox::activated, this, &TTMainForm::TcmbHARTPortNameChange);
    // A plain clicked connection, so the handler also runs on a click made from code.
    connect(TsbSearchDevices, &QPushButton::clicked, this, &TTMainForm::TsbSearchDevicesClick);
    connect(TsbStopSearch, &QPushButton::clicked, this, &TTMainForm::TsbStopSearchClick);
    // A click on a line, or a key that moves the selection.
    connect(TlbxDevicesList, &TListBox::Click, this, &TTMainForm::TlbxDevicesListClick);
    connect(TsbPollingAddressWrite, &QPushButton::clicked, this,
            &TTMainForm::TsbPollingAddressWriteClick);
    connect(TsbWriteVisualSearch, &QPushButton::clicked, this,
            &TTMainForm::TsbWriteVisualSearchClick);
    // Installed with the other handlers, after the tab widget and its sheets exist.
    InstallTabChangeVeto();

    // The serial labels' double click, which Qt gives no signal for.
    TlblSerialNumberValue->installEventFilter(this);
    // Dereferences FDeviceInformationPage, so the information page must already be built.
    FDeviceInformationPage->TlblDevInfoSerialNumberValue->installEventFilter(this);
}

bool TTMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A double click on either serial label runs the same handler and is consumed. Every other
    // event goes on to QMainWindow.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == TlblSerialNumberValue ||
         watched == FDeviceInformationPage->TlblDevInfoSerialNumberValue)) {
        TlblDevInfoSerialNumberValueDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
