// Every page fits the main window's fixed client area at the font the
// program runs with: each device of the demo line, in the normal and the
// service mode, each of its visible tabs on a fresh start before anything is
// read, after the read of another device and after its own read. A page
// never scrolls sideways and opens scrolled to its top; no caption, list
// item or value is cut; no group gets less room than its contents need; the
// tab bar shows every tab whole; the grids show all their cells and the
// monitor's report its leading columns. A screenshot of every page goes to
// the test output.
#include "ProgramLine.h"
#include "UserActions.h"

#include "hartsim/Models.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace testsupport;

namespace {

QString Plain(QString text) {
    return text.remove('&');
}

QString Where(const QWidget* w) {
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            name = QString("%1 in %2").arg(w->metaObject()->className(), p->objectName());
    return name.isEmpty() ? w->metaObject()->className() : name;
}

// The widest line of the text in the widget's font.
int Widest(const QWidget* w, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// What is cut or squeezed in one visible widget.
void CheckWidget(QWidget* w, QStringList& faults) {
    auto fault = [&](const QString& what) { faults << Where(w) + ": " + what; };
    // Inside its parent: nothing sticks out of the widget that holds it
    // (a scroll area's viewport shows a larger page by scrolling).
    if (QWidget* parent = w->parentWidget();
        parent && !qobject_cast<QScrollArea*>(parent->parentWidget()) && !w->isWindow() &&
        !parent->rect().contains(w->geometry()) && parent->inherits("QTabBar") == false &&
        !qobject_cast<QAbstractScrollArea*>(parent) &&
        !qobject_cast<QAbstractScrollArea*>(parent->parentWidget()))
        fault(QString("sticks out of its parent (%1,%2 %3x%4 in %5x%6)")
                  .arg(w->x())
                  .arg(w->y())
                  .arg(w->width())
                  .arg(w->height())
                  .arg(parent->width())
                  .arg(parent->height()));
    // Never less room than the layout needs.
    if (QLayout* layout = w->layout(); layout && !qobject_cast<QAbstractScrollArea*>(w)) {
        const QSize need = layout->totalMinimumSize();
        const int needHeight =
            layout->hasHeightForWidth()
                ? std::max(need.height(), layout->totalHeightForWidth(w->width()))
                : need.height();
        if (w->width() < need.width() || w->height() < needHeight)
            fault(QString("%1x%2, its contents need %3x%4")
                      .arg(w->width())
                      .arg(w->height())
                      .arg(need.width())
                      .arg(needHeight));
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return;
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                fault("wrapped text cut: " + label->text());
        } else if (label->minimumSizeHint().width() > label->width() ||
                   label->fontMetrics().height() > label->height()) {
            fault(QString("text cut (%1 of %2): %3")
                      .arg(label->width())
                      .arg(label->minimumSizeHint().width())
                      .arg(label->text()));
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (!box->title().isEmpty() && box->minimumSizeHint().width() > box->width())
            fault("title cut: " + box->title());
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->sizeHint().width() > button->width())
            fault("text cut: " + button->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (!button->text().isEmpty() &&
            Widest(button, Plain(button->text())) + icon + 8 > button->width())
            fault("text cut: " + button->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i)
            if (Widest(combo, combo->itemText(i)) + 2 > field.width()) {
                fault(QString("list item cut (%1 of %2): %3")
                          .arg(field.width())
                          .arg(Widest(combo, combo->itemText(i)))
                          .arg(combo->itemText(i)));
                break;
            }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
            return;
        // An up-down control (a spin box of its arrows only) shows no text.
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) && edit->width() == 0)
            return;
        const QMargins margins = edit->textMargins();
        const int frame =
            edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const int room =
            edit->contentsRect().width() - margins.left() - margins.right() - frame - 4;
        if (Widest(edit, edit->text()) > room)
            fault(QString("value cut (%1 of %2): %3")
                      .arg(room)
                      .arg(Widest(edit, edit->text()))
                      .arg(edit->text()));
    }
}

QScrollArea* ScrollOf(QWidget* sheet) {
    return sheet->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// The shown tab sheet: no sideways scrolling, nothing cut.
QStringList Faults(QWidget* sheet) {
    QStringList faults;
    if (QScrollArea* scroll = ScrollOf(sheet);
        scroll && scroll->horizontalScrollBar()->maximum() > 0)
        faults << QString("the page scrolls sideways by %1 pixels")
                      .arg(scroll->horizontalScrollBar()->maximum());
    for (QWidget* w : sheet->findChildren<QWidget*>())
        if (w->isVisibleTo(sheet))
            CheckWidget(w, faults);
    return faults;
}

// Where a section of a header lies outside the view's room.
void SectionFaults(const QString& name, const char* what, const QHeaderView* header, int sections,
                   int room, QStringList& faults) {
    for (int section = 0; section < sections; ++section) {
        const int start = header->sectionViewportPosition(section);
        const int end = start + header->sectionSize(section);
        if (start < 0 || end > room)
            faults << QString("%1: %2 %3 at %4..%5 outside its view of %6")
                          .arg(name)
                          .arg(what)
                          .arg(section)
                          .arg(start)
                          .arg(end)
                          .arg(room);
    }
}

// The monitor's report shows its leading columns whole without scrolling
// sideways (number, time and the four variables); every grid shows all its
// rows and columns without scrolling at all.
QStringList ColumnFaults(QWidget* sheet) {
    QStringList faults;
    if (auto* report = sheet->findChild<QTreeView*>("TlvDataTable");
        report && report->isVisibleTo(sheet)) {
        constexpr int kLeading = 6;
        if (report->header()->count() < kLeading)
            faults << QString("TlvDataTable: fewer than %1 columns").arg(kLeading);
        else
            SectionFaults("TlvDataTable", "column", report->header(), kLeading,
                          report->viewport()->width(), faults);
    }
    for (QTableView* grid : sheet->findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(sheet))
            continue;
        const QString name = grid->objectName();
        SectionFaults(name, "column", grid->horizontalHeader(), grid->horizontalHeader()->count(),
                      grid->viewport()->width(), faults);
        SectionFaults(name, "row", grid->verticalHeader(), grid->verticalHeader()->count(),
                      grid->viewport()->height(), faults);
    }
    return faults;
}

QStringList TabBarFaults(QTabWidget* pages) {
    QStringList faults;
    QTabBar* bar = pages->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabVisible(i) && !bar->rect().contains(bar->tabRect(i)))
            faults << "tab cut: " + bar->tabText(i);
    return faults;
}

void ScrollAllToTheEnd(QWidget& form) {
    for (QScrollArea* scroll : form.findChildren<QScrollArea*>()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    }
}

// The service pages read with their button; the others read when shown.
const std::map<QString, QString> kReadButtons = {
    {"TtbshtVerill", "TsbReadDeviceParametersVerill"},
    {"TtbshtORN47KR", "TsbReadDeviceParametersORN47KR"},
};

// The demo line's devices, the settings as the program installs them (code
// page 1251: its unit lists and device names are the ones shown), the
// program started on it (service: with "/tun") and every device found.
void StartDemo(ProgramLine& line, bool service, std::vector<uint8_t>& polls) {
    std::vector<hartsim::DeviceSpec> demo;
    std::string error;
    ASSERT_TRUE(hartsim::DemoDeviceSpecs(std::nullopt, demo, error)) << error;
    for (const hartsim::DeviceSpec& spec : demo) {
        line.Add(spec);
        polls.push_back(spec.profile.pollingAddress);
    }
    std::filesystem::remove(line.dataFolder() + "Ombrel.ini");
    const std::string install =
        "bash '" OMBREL_SCRIPTS_DIR "/install-ombrel-ini.sh' '" + line.dataFolder() + "'";
    ASSERT_EQ(std::system(install.c_str()), 0);
    line.Start(service ? QStringList{"/tun"} : QStringList{});
    line.form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line.form()));
    for (uint8_t poll : polls)
        ASSERT_TRUE(line.Identify(poll)) << int(poll);
}

// Selects the device and shows each of its visible tabs in turn, each opened
// after the others were scrolled to their ends, and checks what it shows.
// read: the service pages' read buttons are pressed too (the other pages
// read when shown while the automatic reading is on). state: the screenshots'
// name ends with it.
void CheckEveryTab(ProgramLine& line, uint8_t poll, bool service, bool read, const QString& state) {
    TTMainForm& form = line.form();
    QTabWidget* pages = form.TPageControlWork;
    ClickTab(pages, form.TtbshtDeviceConnection);
    ASSERT_TRUE(line.Select(poll));
    for (int tab = 0; tab < pages->count(); ++tab) {
        if (!pages->isTabVisible(tab))
            continue;
        QWidget* sheet = pages->widget(tab);
        const QString where = QString("%1%2 device %3, %4, %5")
                                  .arg(service ? "/tun " : "")
                                  .arg(poll)
                                  .arg(pages->tabText(tab))
                                  .arg(sheet->objectName())
                                  .arg(state.isEmpty() ? "read" : state);
        SCOPED_TRACE(where.toStdString());
        ClickTab(pages, form.TtbshtDeviceConnection);
        ScrollAllToTheEnd(form);
        ClickTab(pages, sheet);
        ASSERT_EQ(pages->currentWidget(), sheet);
        QScrollArea* scroll = ScrollOf(sheet);
        // The page and every part of it that scrolls by itself.
        for (QScrollArea* part : sheet->findChildren<QScrollArea*>())
            EXPECT_EQ(part->verticalScrollBar()->value(), 0)
                << part->objectName().toStdString() << " did not open at its top";
        if (read && kReadButtons.count(sheet->objectName()))
            if (auto* button = form.findChild<QPushButton*>(kReadButtons.at(sheet->objectName())))
                Click(button);
        // The layouts settle as the user sees the page.
        QTest::qWait(50);
        const QStringList faults = Faults(sheet) + ColumnFaults(sheet) + TabBarFaults(pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        const QString name = QString("fit-%1-%2%3%4")
                                 .arg(poll)
                                 .arg(sheet->objectName())
                                 .arg(service ? "-tun" : "")
                                 .arg(state.isEmpty() ? "" : "-" + state);
        if (scroll && scroll->verticalScrollBar()->maximum() > 0) {
            std::printf("scrolls down: %s\n", where.toUtf8().constData());
            // The whole page as well, below what the window shows.
            SaveScreenshot(*scroll->widget(), name + "-whole.png");
        }
        SaveScreenshot(form, name + ".png");
        line.boxes().Clear();
    }
}

} // namespace

// Each device in turn: its pages before their read, as the read of the
// device before left them, then after their read.
TEST(PageFit, EveryPageOfEveryDemoDeviceInBothModes) {
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "service mode" : "normal mode");
        ProgramLine line(1);
        std::vector<uint8_t> polls;
        ASSERT_NO_FATAL_FAILURE(StartDemo(line, service, polls));
        for (uint8_t poll : polls) {
            line.state().SetAutoReadDeviceParametres(false);
            ASSERT_NO_FATAL_FAILURE(CheckEveryTab(line, poll, service, false, "other"));
            line.state().SetAutoReadDeviceParametres(true);
            ASSERT_NO_FATAL_FAILURE(CheckEveryTab(line, poll, service, true, ""));
        }
    }
}

// The pages as a fresh start shows them with the automatic reading off:
// nothing read yet.
TEST(PageFit, EveryPageOfEveryDemoDeviceBeforeItsFirstRead) {
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "service mode" : "normal mode");
        std::vector<hartsim::DeviceSpec> demo;
        std::string error;
        ASSERT_TRUE(hartsim::DemoDeviceSpecs(std::nullopt, demo, error)) << error;
        for (const hartsim::DeviceSpec& spec : demo) {
            ProgramLine line(1);
            std::vector<uint8_t> polls;
            const uint8_t poll = spec.profile.pollingAddress;
            ASSERT_NO_FATAL_FAILURE(StartDemo(line, service, polls));
            line.state().SetAutoReadDeviceParametres(false);
            ASSERT_NO_FATAL_FAILURE(CheckEveryTab(line, poll, service, false, "unread"));
        }
    }
}

// The Parameters page's unit lists show twelve lines when open, and its
// captions are whole: the wrapped unit captions, the flow/level groups, the
// transfer function, the peak detector, the chamber polarity and the sensor
// description.
TEST(PageFit, ParametersCaptionsAndUnitLists) {
    ProgramLine line;
    line.Start();
    TTMainForm& form = line.form();
    for (const char* name : {"TcmbxVarSlot0", "TcmbxVarSlot1", "TcmbxVarSlot2", "TcmbxVarSlot3"}) {
        auto* units = form.findChild<QComboBox*>(name);
        ASSERT_NE(units, nullptr) << name;
        EXPECT_EQ(units->maxVisibleItems(), 12) << name;
    }
    QStringList labels;
    for (QLabel* label : form.TtbshtDeviceParameters->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Единицы измерения основной переменной"));
    EXPECT_TRUE(labels.contains("Единицы измерения четвертой переменной"));
    QStringList peakLabels;
    for (QLabel* label : form.findChild<QGroupBox*>("TgrbxPeakDetector")->findChildren<QLabel*>())
        peakLabels << label->text();
    for (const char* caption :
         {"P: абсолютный минимум", "P: абсолютный максимум", "P: пользовательский минимум",
          "P: пользовательский максимум", "T сенсора: абсолютный минимум",
          "T сенсора: абсолютный максимум", "T прибора: абсолютный максимум"})
        EXPECT_TRUE(peakLabels.contains(QString::fromUtf8(caption))) << caption;
    // The sensor type of the temperature transmitters has a caption of the
    // same words: each of these is the one of its field.
    const std::pair<const char*, const char*> fields[] = {
        {"TcmbxPV_transfer_func", "Передаточная функция"},
        {"TcmbxPolarityCameras", "Полярность камер"},
        {"TcmbxCodeSensor", "Тип сенсора"},
        {"TcmbxCodeSensorCodes", "Вид измеряемого давления"},
    };
    for (const auto& [name, caption] : fields) {
        auto* field = form.findChild<QWidget*>(name);
        ASSERT_NE(field, nullptr) << name;
        auto* rows = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        ASSERT_NE(rows, nullptr) << name;
        auto* label = qobject_cast<QLabel*>(rows->labelForField(field));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(caption)) << name;
    }
    auto* reset = form.findChild<QPushButton*>("TsbResetConversionRangePeaks");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text(), "Сброс пользовательских пиковых значений");
    const std::pair<const char*, const char*> groups[] = {
        {"TgrbxConsumptionLevel", "Параметры вычисления расхода и уровня"},
        {"TgrbxParametersConsumption", "Параметры расхода"},
        {"TgrbxParametersLevel", "Параметры уровня"},
        {"TgrbxPeakDetector", "Пиковый детектор"},
        {"TgrbxPolarityCameras", "Дифференциальный сенсор"},
        {"TgrbxDescriptionSensor", "Дополнительная информация о сенсоре"},
    };
    for (const auto& [name, title] : groups) {
        auto* group = form.findChild<QGroupBox*>(name);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(group->title(), QString::fromUtf8(title));
    }
}

// The Specific page while a trim runs: the two-point trim shows the limits
// of its points and their unit, the range trim the measured value; the page
// still fits. Each device of the demo whose page has the trim.
TEST(PageFit, SpecificPageDuringItsTrims) {
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "service mode" : "normal mode");
        ProgramLine line(1);
        std::vector<uint8_t> polls;
        ASSERT_NO_FATAL_FAILURE(StartDemo(line, service, polls));
        TTMainForm& form = line.form();
        QWidget* sheet = form.TtbshtDeviceParametersSpecific;
        for (uint8_t poll : polls) {
            SCOPED_TRACE(QString("device %1").arg(poll).toStdString());
            ClickTab(form.TPageControlWork, form.TtbshtDeviceConnection);
            ASSERT_TRUE(line.Select(poll));
            if (!form.TPageControlWork->isTabVisible(form.TPageControlWork->indexOf(sheet)))
                continue;
            ClickTab(form.TPageControlWork, sheet);
            line.WaitUntil([&] { return line.state().ExchangeBusy() == 0; });
            const std::pair<const char*, const char*> trims[] = {
                {"TsbTransducerTrimProcedureStart", "TsbTransducerTrimProcedureStop"},
                {"TsbTransducerDiapProcedureDiapStart", "TsbTransducerDiapProcedureStop"},
            };
            for (const auto& [start, stop] : trims) {
                auto* button = form.findChild<QPushButton*>(start);
                ASSERT_NE(button, nullptr);
                if (!button->isVisibleTo(sheet) || !button->isEnabled())
                    continue;
                SCOPED_TRACE(start);
                Click(button);
                QTest::qWait(300);
                const QStringList faults = Faults(sheet);
                EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
                SaveScreenshot(form, QString("fit-%1-%2%3-trim.png")
                                         .arg(poll)
                                         .arg(start)
                                         .arg(service ? "-tun" : ""));
                if (auto* cancel = form.findChild<QPushButton*>(stop); cancel->isEnabled())
                    Click(cancel);
                line.WaitUntil([&] { return line.state().ThreadRunning() == 0; });
                line.boxes().Clear();
            }
        }
    }
}
