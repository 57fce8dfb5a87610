/*
 * Runs the modem window. It builds its widgets in code, owns a HartModem protocol object and
 * drives it from buttons and two timers. The main window gets calls to share the port setting,
 * lock the settings groups and lock the port buttons. A search probes the modem and, on success,
 * reads the parameters, the value and the temperature once; after that, the timers' readings act
 * only while measuring is on. Parameters pass through the protocol object's memory: ShowParams
 * decodes the block there, and writing encodes the edits into it before WriteParams.
 */
#include "FormHartModem.h"

#include "Chart.h"
#include "FloatKeyFilter.h"
#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"
#include "VclControls.h"
#include "platform/SerialPorts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

TTFormHartModem* TFormHartModem = nullptr;

namespace {

// The value is read once a second and the temperature every ten seconds; both timers run from
// construction, and their readings return at once while FMeasuring is off.
constexpr int kValueIntervalMs = 1000;
constexpr int kTemperatureIntervalMs = 10000;
// Used by both SetPort calls: at start and when the user picks a port here.
constexpr int kModemBaudRate = 9600;
// The settings path buffer of the port.
constexpr int32_t kIniPathCapacity = 260;
// Shown for a reading that gives no number, and in the value edit after a failed search.
const char* const kNotAvailable = "n/a";

// The range edits' limits.
constexpr long kRangeLow = -1999;
// ClampRangeText pulls whole-number text in the range edits to these limits.
constexpr long kRangeHigh = 9999;

// Sets the object name and returns the widget, so creating and naming fit in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// With a port given, the protocol object uses it; without one, HartModem is default-constructed.
TTFormHartModem::TTFormHartModem(QWidget* owner, std::unique_ptr<modem::ModemPort> port)
    : QWidget(owner, Qt::Window) {
    TFormHartModem = this;
    setObjectName("TFormHartModem");
    setWindowTitle("Модем RM-45/T2");
    // Every step below uses the widgets that Build creates.
    Build();

    // 1. The protocol object at address 1.
    FModem = port ? std::make_unique<HartModem>(std::move(port)) : std::make_unique<HartModem>();
    FModem->SetAddress(1);
    // Starts true because no reading has failed yet.
    FLastReadOk = true;
    // 2. The port takes its time-outs from the shared HART.ini. A path too
    //    long for the port's buffer is refused there, and the port keeps its
    //    built-in time-outs.
    SetIniFile((DataFolder + "HART.ini").c_str(), kIniPathCapacity);
    // 3.
    if (ComboBoxPortNameModem->count() == 0)
        ListSerialPorts();
    // 4. The modem starts on the HART port.
    SetPort(TMainForm ? TMainForm->TcmbHARTPortName->currentText().toStdString() : std::string(),
            kModemBaudRate);
    // 5. The timers tick from the start; they act only while measuring.
    TimerModemUpdate->setInterval(kValueIntervalMs);
    TimerUpdateTemperature->setInterval(kTemperatureIntervalMs);
    // Starts both timers; Stop halts them and Measure starts them again.
    EnableTimers(true);
    // 6.
    StatusBar->setPanelText(0, "Состояние модема:");
    // This text stays until a search succeeds.
    StatusBar->setPanelText(1, "Модем не найден!");
    StatusBar->setPanelText(2, "Температура:");
    // 7.
    FillUnitTable();
    // 8.
    RzGroupBoxparam->setEnabled(false);
    // The parameter and measuring groups wait for a search to find the modem.
    RzGroupBoxIzm->setEnabled(false);
    // The main window has not locked the settings yet; EnableSettings changes this.
    FSettingsLocked = false;
}

TTFormHartModem::~TTFormHartModem() {
    if (TFormHartModem == this)
        TFormHartModem = nullptr;
}

void TTFormHartModem::Build() {
    resize(457, 358);
    auto* page = new QVBoxLayout(this);

    RzGroupBoxIzm = Named(new QGroupBox("Измеренное значение"), "RzGroupBoxIzm");
    auto* measuring = new QHBoxLayout(RzGroupBoxIzm);
    EditValue = Named(new QLineEdit(kNotAvailable), "EditValue");
    EditValue->setReadOnly(true);
    EditValue->setAlignment(Qt::AlignCenter);
    QFont valueFont = EditValue->font();
    valueFont.setBold(true);
    valueFont.setPixelSize(16);
    EditValue->setFont(valueFont);
    LabelUnit = Named(new QLabel, "LabelUnit");
    QFont unitFont = LabelUnit->font();
    unitFont.setBold(true);
    LabelUnit->setFont(unitFont);
    RzBitBtnUpdateRunModem = Named(new QPushButton("Измерение"), "RzBitBtnUpdateRunModem");
    RzBitBtnUpdateStopModem = Named(new QPushButton("Остановить"), "RzBitBtnUpdateStopModem");
    // EnablePortCommand records the wanted state for LockPortCommands; the stop button goes
    // through setEnabled only, so locking leaves it alone.
    EnablePortCommand(RzBitBtnUpdateRunModem, false);
    RzBitBtnUpdateStopModem->setEnabled(false);
    measuring->addWidget(EditValue, 1);
    measuring->addWidget(LabelUnit);
    measuring->addWidget(RzBitBtnUpdateRunModem);
    measuring->addWidget(RzBitBtnUpdateStopModem);
    page->addWidget(RzGroupBoxIzm);

    RzGroupBoxparam = Named(new QGroupBox("Параметры"), "RzGroupBoxparam");
    auto* params = new QGridLayout(RzGroupBoxparam);
    RzGroupBox4 = Named(new QGroupBox("Параметры отображения"), "RzGroupBox4");
    auto* display = new QGridLayout(RzGroupBox4);
    SpinnerDigits = Named(new QSpinBox, "SpinnerDigits");
    // The change handlers clamp to these same ranges.
    SpinnerDigits->setRange(0, 4);
    SpinnerDigits1 = Named(new QSpinBox, "SpinnerDigits1");
    SpinnerDigits1->setRange(0, 99);
    ComboBoxUnit = Named(new QComboBox, "ComboBoxUnit");
    display->addWidget(new QLabel("Знаков после запятой:"), 0, 0);
    display->addWidget(SpinnerDigits, 0, 1);
    display->addWidget(new QLabel("Количество усреднений:"), 1, 0);
    display->addWidget(SpinnerDigits1, 1, 1);
    display->addWidget(new QLabel("Единицы измерения:"), 2, 0);
    display->addWidget(ComboBoxUnit, 2, 1);
    RzGroupBox3 = Named(new QGroupBox("Диапазон преобразования"), "RzGroupBox3");
    auto* range = new QGridLayout(RzGroupBox3);
    EditMin = Named(new QLineEdit, "EditMin");
    EditMax = Named(new QLineEdit, "EditMax");
    range->addWidget(new QLabel("Минимум:"), 0, 0);
    range->addWidget(EditMin, 0, 1);
    range->addWidget(new QLabel("Максимум:"), 1, 0);
    range->addWidget(EditMax, 1, 1);
    RzBitBtnReadParam = Named(new QPushButton("Прочитать"), "RzBitBtnReadParam");
    RzBitBtnWriteParam = Named(new QPushButton("Записать"), "RzBitBtnWriteParam");
    EnablePortCommand(RzBitBtnReadParam, false);
    EnablePortCommand(RzBitBtnWriteParam, false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtnReadParam);
    buttons->addWidget(RzBitBtnWriteParam);
    params->addWidget(RzGroupBox4, 0, 0);
    params->addWidget(RzGroupBox3, 0, 1);
    params->addLayout(buttons, 1, 0, 1, 2);
    page->addWidget(RzGroupBoxparam);

    RzGroupBoxS = Named(new QGroupBox("Параметры связи"), "RzGroupBoxS");
    auto* connection = new QHBoxLayout(RzGroupBoxS);
    ComboBoxPortNameModem = Named(new QComboBox, "ComboBoxPortNameModem");
    RzBitBtnSearchModem = Named(new QPushButton("Поиск"), "RzBitBtnSearchModem");
    EnablePortCommand(RzBitBtnSearchModem, true);
    connection->addWidget(new QLabel("Порт:"));
    connection->addWidget(ComboBoxPortNameModem, 1);
    connection->addWidget(RzBitBtnSearchModem);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(RzGroupBoxS);
    bottom->addStretch(1);
    page->addLayout(bottom);
    page->addStretch(1);

    StatusBar = Named(new TStatusBar, "StatusBar");
    // A panel holds the longest text it shows in this font, at least at its
    // layout width (the text runs 6 pixels inside the panel's width).
    const QFontMetrics metrics = StatusBar->fontMetrics();
    auto fit = [&](int width, std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(text)) + 8);
        return width;
    };
    // Example: if the longer modem-state text measures 130 pixels, panel 1 is 138 wide instead of
    // 120.
    StatusBar->setPanels({fit(120, {"Состояние модема:"}),
                          fit(120, {"Связь установлена!", "Модем не найден!"}),
                          fit(90, {"Температура:"}), 60, 50});
    page->addWidget(StatusBar);

    TimerModemUpdate = Named(new QTimer(this), "TimerModemUpdate");
    TimerUpdateTemperature = Named(new QTimer(this), "TimerUpdateTemperature");

    // Filters the characters typed into both range edits.
    FRangeKeys = new FloatKeyFilter(this);
    FRangeKeys->Install(EditMin);
    FRangeKeys->Install(EditMax);

    connect(RzBitBtnSearchModem, &QPushButton::clicked, this,
            &TTFormHartModem::RzBitBtnSearchModemClick);
    connect(RzBitBtnUpdateRunModem, &QPushButton::clicked, this,
            &TTFormHartModem::RzBitBtnUpdateRunModemClick);
    connect(RzBitBtnUpdateStopModem, &QPushButton::clicked, this,
            &TTFormHartModem::RzBitBtnUpdateStopModemClick);
    connect(RzBitBtnReadParam, &QPushButton::clicked, this,
            &TTFormHartModem::RzBitBtnReadParamClick);
    connect(RzBitBtnWriteParam, &QPushButton::clicked, this,
            &TTFormHartModem::RzBitBtnWriteParamClick);
    // activated fires only on the user's choice, so SetPort selecting an item does not call back
    // here.
    connect(ComboBoxPortNameModem, &QComboBox::activated, this,
            &TTFormHartModem::ComboBoxPortNameModemChange);
    connect(SpinnerDigits, &QSpinBox::valueChanged, this, &TTFormHartModem::SpinnerDigitsChange);
    connect(SpinnerDigits1, &QSpinBox::valueChanged, this, &TTFormHartModem::SpinnerDigits1Change);
    // textChanged also fires on setText, so the values ShowParams puts in are clamped too.
    connect(EditMin, &QLineEdit::textChanged, this, &TTFormHartModem::EditMinChange);
    connect(EditMax, &QLineEdit::textChanged, this, &TTFormHartModem::EditMaxChange);
    connect(TimerModemUpdate, &QTimer::timeout, this, &TTFormHartModem::TimerModemUpdateTimer);
    connect(TimerUpdateTemperature, &QTimer::timeout, this,
            &TTFormHartModem::TimerUpdateTemperatureTimer);
}

// ------------------------------------------------------ the main window's calls

void TTFormHartModem::EnableTimers(bool on) {
    // When switching on, only an idle timer is started, so a running one keeps its rhythm;
    // switching off stops both.
    for (QTimer* timer : {TimerModemUpdate, TimerUpdateTemperature}) {
        if (!on)
            timer->stop();
        else if (!timer->isActive())
            timer->start();
    }
}

bool TTFormHartModem::IsLastReadOk() const {
    return FLastReadOk;
}

void TTFormHartModem::UpdateMeasuredValue() {
    float value = 0;
    bool taken = false;
    // If the modem is not found, measuring is off or the read fails, the edit keeps its last text.
    if (!Reading(&HartModem::ReadMeasuredValue, value, taken))
        return;
    // A reply without a number shows as such and gives the graph nothing.
    std::optional<float> shown;
    if (taken) {
        // Formatted with the decimals read from the modem (FDigits); text that does not parse back
        // to a number shows n/a.
        const std::string text = FormatValue(value, 6, FDigits);
        shown = ombrel::ParseFloatText(text);
        EditValue->setText(shown ? QString::fromStdString(text) : QString(kNotAvailable));
    } else {
        EditValue->setText(kNotAvailable);
    }
    // False for every reading that shows n/a.
    FLastValueTaken = shown.has_value();
    if (!shown)
        return;
    // The graph takes the value as rounded for display.
    FLastShownValue = *shown;
    // Fed to the graph only while the main window's modem graph button is down.
    if (TMainForm && TMainForm->ModemGraphButtonDown())
        TMainForm->ShowModemSample(*shown);
}

void TTFormHartModem::SetPort(const std::string& portName, int baudRate) {
    if (!FModem)
        return;
    FModem->SetPort(portName, baudRate);
    // The combo follows only a name it lists; an empty or unlisted name leaves its selection as it
    // is.
    const int index = ComboBoxPortNameModem->findText(QString::fromStdString(portName));
    if (index >= 0)
        ComboBoxPortNameModem->setCurrentIndex(index);
}

void TTFormHartModem::EnableSettings(bool enable) {
    RzGroupBoxS->setEnabled(enable);
    RzGroupBoxparam->setEnabled(enable);
    // Remembered so that EnableGroups, a search and Stop do not enable these groups again while
    // the main window holds them.
    FSettingsLocked = !enable;
}

void TTFormHartModem::LockPortCommands(bool locked) {
    FPortCommandsLocked = locked;
    // Unlocking restores each button to the state last asked of it.
    for (auto [button, wanted] : FPortCommandWanted)
        button->setEnabled(wanted && !locked);
}

// ------------------------------------------------------------- internals

void TTFormHartModem::EnablePortCommand(QPushButton* button, bool enable) {
    // Recorded even while locked, so the button comes on when the lock lifts.
    FPortCommandWanted[button] = enable;
    button->setEnabled(enable && !FPortCommandsLocked);
}

int TTFormHartModem::SetIniFile(const char* path, int32_t capacity) {
    // Returns the port's result, which the constructor ignores.
    return FModem->SetIniFile(path, capacity);
}

void TTFormHartModem::ListSerialPorts() {
    ComboBoxPortNameModem->clear();
    for (const std::string& name : platform::ListSerialPorts())
        ComboBoxPortNameModem->addItem(QString::fromStdString(name));
    // No port is selected after a refill.
    ComboBoxPortNameModem->setCurrentIndex(-1);
}

// Takes the read method as a member pointer, so the value and the temperature share one path;
// taken tells whether the reply held a number. If the modem is not found or measuring is off, it
// returns false and leaves FLastReadOk as it was.
bool TTFormHartModem::Reading(bool (HartModem::*read)(float&, bool&), float& value, bool& taken) {
    if (!FModem || !FModem->IsFound() || !FMeasuring)
        return false;
    // A reading that does not get the port open leaves the flag down, and
    // the main window waits for it before each exchange.
    FLastReadOk = false;
    if (!((*FModem).*read)(value, taken))
        return false;
    FLastReadOk = true;
    return true;
}

void TTFormHartModem::UpdateTemperature() {
    float value = 0;
    bool taken = false;
    if (!Reading(&HartModem::ReadTemperature, value, taken))
        return;
    // The temperature is shown with zero decimals.
    std::string text = taken ? FormatValue(value, 6, 0) : std::string();
    // The literal splits after \xB0 because C is a hex digit and would otherwise join the escape.
    if (text.empty())
        StatusBar->setPanelText(3, kNotAvailable);
    else
        StatusBar->setPanelText(3, FromCp1251(text + " \xB0"
                                                     "C"));
}

std::string TTFormHartModem::FormatValue(float value, int precision, int decimals) {
    return ombrel::FormatFixed(value, precision, decimals);
}

void TTFormHartModem::FillUnitTable() {
    FUnits.clear();
    // The unit codes are the indices 0 to 5; the null entry, code 1, becomes degrees Celsius
    // written directly in code page 1251.
    const char* const names[] = {"мА", nullptr, "кПа", "МПа", "кгс/см2", "RH%"};
    for (uint8_t code = 0; code < std::size(names); ++code) {
        // The degree sign is code page 1251's 0xB0.
        FUnits.push_back({code, names[code] ? platform::Utf8ToCp1251(names[code])
                                            : "\xB0"
                                              "C"});
    }
    ComboBoxUnit->clear();
    for (const CTS& row : FUnits)
        ComboBoxUnit->addItem(FromCp1251(row.Text));
    // The combo lists the units in code order, with none selected.
    ComboBoxUnit->setCurrentIndex(-1);
}

std::string TTFormHartModem::UnitNameByCode(uint8_t code) const {
    for (const CTS& row : FUnits)
        if (row.Code == code)
            return row.Text;
    // An unknown code gives empty text, which clears the unit combo and label in ShowParams.
    return {};
}

uint8_t TTFormHartModem::UnitCodeByName(const std::string& name) const {
    for (const CTS& row : FUnits)
        if (row.Text == name)
            return row.Code;
    // Returns 255 for a name not in the table, the empty name included.
    return 255;
}

void TTFormHartModem::SelectComboItem(QComboBox* combo, const QString& text) {
    // Cleared first, so an empty or unlisted text (findText gives -1) leaves nothing selected.
    combo->setCurrentIndex(-1);
    if (!text.isEmpty())
        combo->setCurrentIndex(combo->findText(text));
}

void TTFormHartModem::EnableGroups(bool enable) {
    // The connection and parameter groups stay locked while the main window
    // monitors.
    RzGroupBoxS->setEnabled(enable && !FSettingsLocked);
    RzGroupBoxparam->setEnabled(enable && !FSettingsLocked);
    // The measuring group follows only the enable flag.
    RzGroupBoxIzm->setEnabled(enable);
}

void TTFormHartModem::ShowParams() {
    // Decodes the block the last successful ReadParams left in the protocol object's memory.
    const modem::ModemParams p = modem::ParamsOfBlock(FModem->memory.data() + modem::kBlockAddress);
    EditMin->setText(QString::fromStdString(ombrel::FormatGeneral(p.minimum, 15, 0)));
    EditMax->setText(QString::fromStdString(ombrel::FormatGeneral(p.maximum, 15, 0)));
    // FDigits also sets the decimals of later readings in UpdateMeasuredValue.
    FDigits = p.digits;
    SpinnerDigits->setValue(p.digits);
    SpinnerDigits1->setValue(p.averagings);
    const QString unit = FromCp1251(UnitNameByCode(p.unitCode));
    SelectComboItem(ComboBoxUnit, unit);
    LabelUnit->setText(unit);
}

char32_t TTFormHartModem::FilterNumericKey(char32_t key) {
    return ombrel::FilterFloatKey(key);
}

QString TTFormHartModem::ClampRangeText(const QString& text) {
    const std::string s = text.toStdString();
    std::string_view digits = s;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
        digits.remove_prefix(1);
    // Only an optional sign followed by digits is judged; text with a point, an empty edit or a
    // lone sign comes back unchanged.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return text;
    // However many digits: only the side of the limits matters.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // More than six significant digits count as 1000000, so stol never overflows. "-0012345" loses
    // its zeros, reads as -12345 and becomes "-1999"; "00250" stays as typed.
    const long magnitude =
        digits.size() > 6 ? 1000000 : (digits.empty() ? 0 : std::stol(std::string(digits)));
    const long value = negative ? -magnitude : magnitude;
    if (value < kRangeLow)
        return QString::number(kRangeLow);
    if (value > kRangeHigh)
        return QString::number(kRangeHigh);
    return text;
}

// -------------------------------------------------------------- handlers

void TTFormHartModem::RzBitBtnSearchModemClick() {
    if (!FModem)
        return;
    RzGroupBoxS->setEnabled(false);
    RzGroupBoxparam->setEnabled(false);
    RzGroupBoxIzm->setEnabled(false);
    // Lets the disabled groups paint before the blocking probe.
    QCoreApplication::processEvents();
    if (FModem->Probe()) {
        StatusBar->setPanelText(1, "Связь установлена!");
        // The readings act only while measuring.
        FMeasuring = true;
        // The parameters are read first, since ShowParams sets the FDigits that the value reading
        // after it uses.
        RzBitBtnReadParamClick();
        UpdateMeasuredValue();
        UpdateTemperature();
        // Turned off again, so the timers read only after Measure is pressed.
        FMeasuring = false;
        EnablePortCommand(RzBitBtnUpdateRunModem, true);
        EnablePortCommand(RzBitBtnReadParam, true);
        EnablePortCommand(RzBitBtnWriteParam, true);
        RzGroupBoxparam->setEnabled(!FSettingsLocked);
        RzGroupBoxIzm->setEnabled(true);
    } else {
        StatusBar->setPanelText(1, "Модем не найден");
        // Clears the temperature shown by an earlier successful search.
        StatusBar->setPanelText(3, QString());
        EnablePortCommand(RzBitBtnUpdateRunModem, false);
        EnablePortCommand(RzBitBtnReadParam, false);
        EnablePortCommand(RzBitBtnWriteParam, false);
        EditValue->setText(kNotAvailable);
        EditMin->clear();
        EditMax->clear();
        SpinnerDigits->setValue(0);
        SpinnerDigits1->setValue(0);
    }
    // In either outcome, the connection group comes back unless the main window holds the
    // settings.
    RzGroupBoxS->setEnabled(!FSettingsLocked);
}

void TTFormHartModem::RzBitBtnReadParamClick() {
    EnableGroups(false);
    QCoreApplication::processEvents();
    // Does nothing unless measuring is on.
    UpdateMeasuredValue();
    // A failed read leaves the edits showing what they held before.
    if (FModem->ReadParams())
        ShowParams();
    EnableGroups(true);
}

void TTFormHartModem::RzBitBtnWriteParamClick() {
    EnableGroups(false);
    QCoreApplication::processEvents();
    modem::ModemParams p;
    // Min is checked before max; either one failing leaves the memory buffer untouched.
    for (auto [edit, into] : {std::pair{EditMin, &p.minimum}, std::pair{EditMax, &p.maximum}}) {
        std::optional<float> number = ombrel::ParseFloatText(edit->text().toStdString());
        if (!number) {
            // The conversion fails before anything is sent.
            MessageBoxCentered(
                this, QString("'%1' is not a valid floating point value").arg(edit->text()),
                QCoreApplication::applicationName(), MB_ICONERROR);
            EnableGroups(true);
            return;
        }
        *into = *number;
    }
    // Only the low three bits go into the block; the spin box already stops at 4.
    p.digits = static_cast<uint8_t>(SpinnerDigits->value() & 0x07);
    p.averagings = static_cast<uint8_t>(SpinnerDigits1->value());
    // No unit selected: the unit bits stay as read.
    p.unitCode = UnitCodeByName(ToCp1251(ComboBoxUnit->currentText()));
    modem::StoreParams(p, FModem->memory.data() + modem::kBlockAddress);
    if (FModem->WriteParams()) {
        MessageBoxCentered(this, "Параметры успешно записаны!", "Информация", MB_ICONQUESTION);
        // Reads the block back, so the edits show what the modem now holds.
        RzBitBtnReadParamClick();
    } else {
        MessageBoxCentered(this, "Ошибка записи параметров!", "Информация", MB_ICONQUESTION);
    }
    EnableGroups(true);
}

void TTFormHartModem::RzBitBtnUpdateRunModemClick() {
    if (!FModem)
        return;
    if (!FModem->IsFound()) {
        // Measuring stays off; after an accepted search, the user presses Measure again.
        FMeasuring = false;
        if (MessageBoxCentered(this, "Поиск модема не производился! Произвести поиск?", "Поиск",
                               MB_YESNO | MB_ICONQUESTION) == IDYES)
            RzBitBtnSearchModemClick();
        return;
    }
    // The connection and parameter groups stay disabled while measuring; Stop gives them back.
    RzGroupBoxS->setEnabled(false);
    RzGroupBoxparam->setEnabled(false);
    QCoreApplication::processEvents();
    FMeasuring = true;
    EnablePortCommand(RzBitBtnUpdateRunModem, false);
    RzBitBtnUpdateStopModem->setEnabled(true);
    // Starts the timers again after a Stop halted them.
    EnableTimers(true);
    if (TMainForm) {
        TMainForm->ShowModemGraphButtons(true);
        // The main window's port choice and device search stay locked while the modem measures.
        TMainForm->TcmbHARTPortName->setEnabled(false);
        TMainForm->TsbSearchDevices->setEnabled(false);
    }
}

void TTFormHartModem::RzBitBtnUpdateStopModemClick() {
    if (TMainForm) {
        TMainForm->ShowModemGraphButtons(false);
        // A device search running keeps them until it ends.
        if (!TMainForm->SearchRunning()) {
            TMainForm->TcmbHARTPortName->setEnabled(true);
            TMainForm->TsbSearchDevices->setEnabled(true);
        }
    }
    // Only the constructor and Measure start the timers again.
    EnableTimers(false);
    if (!FSettingsLocked) {
        RzGroupBoxS->setEnabled(true);
        RzGroupBoxparam->setEnabled(true);
    }
    FMeasuring = false;
    EnablePortCommand(RzBitBtnUpdateRunModem, true);
    RzBitBtnUpdateStopModem->setEnabled(false);
}

void TTFormHartModem::ComboBoxPortNameModemChange() {
    const QString name = ComboBoxPortNameModem->currentText();
    if (TMainForm) {
        // Selected without the main window's change handler.
        const int index = TMainForm->TcmbHARTPortName->findText(name);
        if (index >= 0)
            TMainForm->TcmbHARTPortName->setCurrentIndex(index);
    }
    // Re-selects the same item in this combo and points the protocol object at the port.
    SetPort(name.toStdString(), kModemBaudRate);
}

void TTFormHartModem::SpinnerDigitsChange() {
    // setValue with an unchanged value emits nothing, so the handler does not recurse.
    SpinnerDigits->setValue(std::clamp(SpinnerDigits->value(), 0, 4));
}

void TTFormHartModem::SpinnerDigits1Change() {
    SpinnerDigits1->setValue(std::clamp(SpinnerDigits1->value(), 0, 99));
}

void TTFormHartModem::EditMinChange() {
    const QString clamped = ClampRangeText(EditMin->text());
    // setText fires textChanged once more, and that pass finds the text already clamped.
    if (clamped != EditMin->text())
        EditMin->setText(clamped);
}

void TTFormHartModem::EditMaxChange() {
    const QString clamped = ClampRangeText(EditMax->text());
    if (clamped != EditMax->text())
        EditMax->setText(clamped);
}

void TTFormHartModem::TimerModemUpdateTimer() {
    UpdateMeasuredValue();
}

void TTFormHartModem::TimerUpdateTemperatureTimer() {
    UpdateTemperature();
}

void TTFormHartModem::FormClose() {
    // Closing the window stops measuring, as the Stop button does.
    RzBitBtnUpdateStopModemClick();
}

void TTFormHartModem::closeEvent(QCloseEvent* event) {
    FormClose();
    // Accepting the close hides the window; the object lives on until main destroys it.
    event->accept();
}

void TTFormHartModem::showEvent(QShowEvent* event) {
    // Only a show the program asks for recentres the window on its screen's work area; restoring
    // it keeps the user's placement.
    if (!event->spontaneous()) {
        if (QScreen* shownOn = screen()) {
            const QRect work = shownOn->availableGeometry();
            move(CenteredBoxPosition(work, frameGeometry().size(), work));
        }
    }
    QWidget::showEvent(event);
}
