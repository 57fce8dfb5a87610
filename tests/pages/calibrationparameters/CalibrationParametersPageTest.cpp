// The sensor calibration-parameter page end to end: the real library, the
// simulated transmitters on a pseudo-terminal, the page in service mode.
#include "CalibrationParametersPage.h"
#include "CalibrationPages.h"

#include "NumberFormat.h"
#include "ProgramLine.h"
#include "StandardDialogs.h"
#include "TempDir.h"
#include "TextCodec.h"

#include "platform/Cp1251.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::ProgramLine;
namespace vr = ombrel::verill;

namespace {

using Bytes = std::vector<uint8_t>;

// One transmitter at address 0 in service mode with editing, selected.
struct ServiceLine {
    ProgramLine line;
    // The simulator's index of the added transmitter. Stored and the injected answers use it to
    // reach this device, not the polling address.
    std::size_t device;

    // Adds the model at polling address 0 and starts with the two switches. It then identifies and
    // selects it. Clearing the request log and the box record last means each test sees only what
    // its own clicks cause, not the identify and select traffic.
    explicit ServiceLine(const char* model) : device(line.AddModel(model, 0)) {
        line.Start({"/tun", "/editing"});
        EXPECT_TRUE(line.Identify(0));
        EXPECT_TRUE(line.Select(0));
        line.sim().Log().Clear();
        line.boxes().Clear();
    }
    TCalibrationParametersPage& page() { return *line.form().CalibrationParametersPage(); }
    // Returns the simulated device's bytes for one page by value: a snapshot that later
    // comparisons hold against what a write left behind. at() throws for a page number the device
    // does not hold.
    Bytes Stored(uint8_t number) {
        return line.sim().WithDevice(
            device, [number](hartsim::Device& d) { return d.maker122.pressurePages.at(number); });
    }
    // Reads all pages, then clears the log and boxes so that a following write's requests alone
    // show in Sent.
    void Read() {
        page().TsbReadDeviceParametersVerillClick();
        line.sim().Log().Clear();
        line.boxes().Clear();
    }
    // The commands sent, 125 and 126 with their page number.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const hartsim::LoggedRequest& r : line.sim().Requests()) {
            std::string text = std::to_string(r.number);
            // The page number is the first data byte of 125 and 126. For example, a read of page 2
            // becomes "125/2", while command 0 stays "0".
            if ((r.number == 125 || r.number == 126) && !r.data.empty())
                text += "/" + std::to_string(r.data[0]);
            out.push_back(text);
        }
        return out;
    }
    // Grid coordinates include the header row and column. Row 0 shows column letters and column 0
    // shows row names, so grid cell (r + 1, c + 1) is table cell (r, c).
    QString Cell(int row, int column) {
        return page().AdvStringGridVerill->item(row, column)->text();
    }
};

// A file dialog that answers with a path and the first filter.
struct FilePresenter {
    // Every request the page made, in order. An empty list proves the page refused before opening
    // any dialog.
    std::vector<FileDialogRequest> asked;
    FileDialogPresenter previous;
    explicit FilePresenter(const std::string& path) {
        // Answers as a confirming user would: records the request, puts the fixed path in, picks
        // filter index 1 and returns true.
        previous = SetFileDialogPresenter([this, path](FileDialogRequest& r) {
            asked.push_back(r);
            r.fileName = QString::fromStdString(path);
            r.filterIndex = 1;
            return true;
        });
    }
    // Puts the earlier presenter back, so the object's scope bounds the scripted dialog. The tests
    // open a block for each use.
    ~FilePresenter() { SetFileDialogPresenter(std::move(previous)); }
};

// A read on a freshly selected transmitter decodes page 0 into the sensor fields, page 1 into
// coefficients and ADC combos, and page 2 into the grid. No box is shown.
TEST(CalibrationParametersPageTest, ReadShowsTheThreePages) {
    ServiceLine s("E0CB-v1");
    TCalibrationParametersPage& p = s.page();
    p.TsbReadDeviceParametersVerillClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    const std::vector<std::string> sent = s.Sent();
    // Only the first four requests are compared, so further requests after the page reads do not
    // fail the test.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 4),
              (std::vector<std::string>{"0", "125/0", "125/1", "125/2"}));
    EXPECT_EQ(p.LabelSoftwareVersionValue->text(), "1");
    EXPECT_EQ(p.TedaSensorVerillSN->text(), "1234567");
    EXPECT_EQ(p.TcmbxSensorVerillType->currentText(), "Емкостной");
    EXPECT_EQ(p.TcmbxSensorVerillTypeMeasuredPressure->currentText(), "ДД");
    EXPECT_EQ(p.TedaVerillMaterials->text(), "316L");
    EXPECT_EQ(p.TedaVerillTempMin->text(), "-40");
    EXPECT_EQ(p.TedaVerillTempMax->text(), "85");
    EXPECT_EQ(p.TedaVerillMinPressure->text(), "-100");
    EXPECT_EQ(p.TedaVerillMaxUpLimit->text(), "1600");
    EXPECT_EQ(p.TedaVerillMinValueRange->text(), "0.16");
    EXPECT_EQ(p.TedaVerillM1->text(), "-1.25");
    EXPECT_EQ(p.TedaVerillS2->text(), "2.5E-5");
    EXPECT_EQ(p.TcmbxVerillADCGain0->currentText(), "8");
    EXPECT_EQ(p.TcmbxVerillADCGain1->currentText(), "16");
    EXPECT_EQ(p.TcmbxVerillCurrentControl->currentText(), "420 мкА");
    // The expected text comes from the same formatter, because 2 + 1/7 has no short decimal form
    // and its shown digits are the formatter's choice.
    EXPECT_EQ(s.Cell(3, 2),
              QString::fromStdString(ombrel::FormatCalibrationFloat(2.0f + 1.0f / 7.0f)));
    EXPECT_EQ(s.Cell(0, 1), "A");
    EXPECT_EQ(s.Cell(10, 0), "ABCDEF9");
    // A successful read enables the write. The gain combo is enabled only because the line was
    // started in editing mode.
    EXPECT_TRUE(p.TsbWriteDeviceParametersVerill->isEnabled());
    EXPECT_TRUE(p.TcmbxVerillADCGain0->isEnabled()); // editing mode
}

// A write of what a read showed gives the device back its pages: the bytes
// the page does not show as the device held them, every float to its last
// bit; only the ADC bytes lose the bits the page does not carry.
TEST(CalibrationParametersPageTest, UnchangedWriteKeepsWhatTheDeviceHeld) {
    ServiceLine s("E0CB-v1");
    // A float that seven digits do not recover.
    s.line.sim().WithDevice(s.device, [](hartsim::Device& d) {
        // 16777215 is exactly representable but needs eight digits. With seven significant digits
        // it would come back as 16777220, so equality after the round trip shows the page carries
        // full precision.
        const float value = 16777215.0f;
        std::memcpy(d.maker122.pressurePages[2].data() + 4, &value, 4);
    });
    // Snapshots of all three pages before the read. They are the expected state after a write of
    // unchanged values.
    const Bytes before[] = {s.Stored(0), s.Stored(1), s.Stored(2)};
    s.Read();
    s.page().TsbWriteDeviceParametersVerillClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    const std::vector<std::string> sent = s.Sent();
    // Each page is read again just before it is written, page by page: 125/n then 126/n for n = 0,
    // 1, 2.
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 6),
              (std::vector<std::string>{"125/0", "126/0", "125/1", "126/1", "125/2", "126/2"}));
    EXPECT_EQ(s.Stored(0), before[0]);
    Bytes page1 = before[1];
    // Positions are counted as in a page block, whose byte 0 is the page number. The stored vector
    // lacks that byte, hence the "- 1". The two ADC bytes take the values the page's own encoding
    // produces.
    page1[25 - 1] = 0x83;
    page1[26 - 1] = 0x04;
    EXPECT_EQ(s.Stored(1), page1);
    EXPECT_EQ(s.Stored(2), before[2]);
}

TEST(CalibrationParametersPageTest, TypedValuesAreWrittenAtTheirFields) {
    ServiceLine s("E0E7-v3");
    s.Read();
    TCalibrationParametersPage& p = s.page();
    // -41 as 16 bits is 0xFFD7. The checks below find 0xD7 then 0xFF, so the low byte is stored
    // first.
    p.TedaVerillTempMin->setText("-41");
    // 16777215 is the largest 24-bit value, so all three serial bytes become 0xFF. One more is
    // refused in the bad-text test.
    p.TedaSensorVerillSN->setText("16777215");
    // Two material characters followed by zero bytes: the rest of the field is cleared, not left
    // from the read.
    p.TedaVerillMaterials->setText("AB");
    // 0.7 has no exact float. Comparing with 0.7f checks that the text is converted to the nearest
    // single-precision value.
    p.TedaVerillM0->setText("0.7");
    p.TcmbxVerillADCGain0->setCurrentIndex(-1); // keeps the device's gain code
    p.TcmbxVerillCurrentControl->setCurrentIndex(1);
    // Grid cell (10, 6) is table row 9, column 5. The lower-case exponent is accepted and gives
    // -2500.
    p.AdvStringGridVerill->item(10, 6)->setText("-2.5e3");
    p.TsbWriteDeviceParametersVerillClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    const Bytes p0 = s.Stored(0);
    EXPECT_EQ(p0[80 - 1], 0xD7);
    EXPECT_EQ(p0[81 - 1], 0xFF);
    EXPECT_EQ(Bytes(p0.begin() + 87, p0.begin() + 90), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(p0.begin() + 16, p0.begin() + 20), (Bytes{0x41, 0x42, 0x00, 0x00}));
    const Bytes p1 = s.Stored(1);
    float m0 = 0;
    std::memcpy(&m0, p1.data(), 4);
    EXPECT_EQ(m0, 0.7f);
    EXPECT_EQ(p1[25 - 1], 0x43); // gain code 3 kept, 210 uA
    float cell = 0;
    // TablePosition counts the page byte at 0, so one is taken off to index the stored vector.
    std::memcpy(&cell, s.Stored(2).data() + vr::TablePosition(9, 5) - 1, 4);
    EXPECT_EQ(cell, -2500.0f);
}

// Every text is checked before anything is sent; the first bad one gets
// the box and the focus.
TEST(CalibrationParametersPageTest, BadTextsStopTheWriteBeforeItSends) {
    ServiceLine s("E0CB-v1");
    s.Read();
    TCalibrationParametersPage& p = s.page();
    struct Case {
        const char* what;
        QLineEdit* edit;
        QString text;
    };
    // Each case breaks one rule. 65537 exceeds 16 bits, 16777216 is 2^24, a serial cannot be
    // negative, a coefficient cannot be empty, a comma is not a decimal point, materials hold at
    // most 63 bytes and only code-page-1251 characters, and NAN is refused as text.
    const Case cases[] = {
        {"temperature beyond 16 bits", p.TedaVerillTempMin, "65537"},
        {"serial beyond 24 bits", p.TedaSensorVerillSN, "16777216"},
        {"negative serial", p.TedaSensorVerillSN, "-1"},
        {"empty coefficient", p.TedaVerillM0, ""},
        {"comma", p.TedaVerillMaxUpLimit, "1,5"},
        {"materials beyond 63 bytes", p.TedaVerillMaterials, QString(64, 'x')},
        {"materials outside code page 1251", p.TedaVerillMaterials, "日本"},
        {"NAN", p.TedaVerillS3, "NAN"},
    };
    // The original text is put back after each case, so every click meets exactly one bad field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept = c.edit->text();
        c.edit->setText(c.text);
        p.TsbWriteDeviceParametersVerillClick();
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().text, "Неверные данные в выделенном поле.");
        // Not even the 125 reads that precede each page write are sent, so every check runs before
        // any exchange.
        EXPECT_TRUE(s.Sent().empty());
        // A refused write leaves no exchange marked busy and the read button usable.
        EXPECT_EQ(s.line.state().ExchangeBusy(), 0);
        EXPECT_TRUE(p.TsbReadDeviceParametersVerill->isEnabled());
        c.edit->setText(kept);
        s.line.boxes().Clear();
    }
    // A bad grid cell is refused the same way, and the grid's current cell moves to it.
    p.AdvStringGridVerill->item(4, 2)->setText("1,5");
    p.TsbWriteDeviceParametersVerillClick();
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(p.AdvStringGridVerill->currentRow(), 4);
    EXPECT_EQ(p.AdvStringGridVerill->currentColumn(), 2);
    EXPECT_TRUE(s.Sent().empty());
}

// A refused write of page 0 ends the whole write. Pages 1 and 2 are neither read nor written, and
// the page stays usable.
TEST(CalibrationParametersPageTest, RefusedPage0LeavesPages1And2Alone) {
    ServiceLine s("E0CB-v1");
    s.Read();
    const Bytes page1 = s.Stored(1);
    hartsim::Fault refuse;
    refuse.command = 126;
    // Response code 7 is given to command 126. The box count below shows it is reported once.
    refuse.responseCodes = {7};
    s.line.sim().AddFault(s.device, refuse);
    s.page().TsbWriteDeviceParametersVerillClick();
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.Sent(), (std::vector<std::string>{"125/0", "126/0"}));
    EXPECT_EQ(s.Stored(1), page1);
    EXPECT_EQ(s.line.state().ExchangeBusy(), 0);
    EXPECT_TRUE(s.page().TsbWriteDeviceParametersVerill->isEnabled());
}

// A page the device does not support is shown empty, and no write sends a
// page that was not read.
TEST(CalibrationParametersPageTest, UnsupportedPageIsNeitherShownNorWritten) {
    // Response code 64 to the second 125 (after = 1 skips the page 0 read) and to that one only
    // (count = 1).
    ServiceLine s("E0CB-v1");
    hartsim::Fault unsupported;
    unsupported.command = 125;
    unsupported.after = 1; // page 1
    unsupported.count = 1;
    unsupported.responseCodes = {64};
    s.line.sim().AddFault(s.device, unsupported);
    s.page().TsbReadDeviceParametersVerillClick();
    EXPECT_EQ(s.line.boxes().Count(), 1u); // "Команда не поддерживается."
    // Page 1's coefficient field stays empty. Page 0 and page 2 are still shown because the read
    // goes on past the refused page.
    EXPECT_EQ(s.page().TedaVerillM0->text(), "");
    EXPECT_EQ(s.page().TedaVerillTempMin->text(), "-40");
    EXPECT_FALSE(s.Cell(1, 1).isEmpty()); // page 2 was still read
    // The same one-shot refusal is armed again, so it now meets the page 1 read that the write
    // makes.
    s.line.sim().ClearFaults(s.device);
    s.line.sim().AddFault(s.device, unsupported);
    // All six coefficients are given a valid text. Empty ones would stop the write at the text
    // check before anything is sent.
    for (QLineEdit* edit : {s.page().TedaVerillM0, s.page().TedaVerillM1, s.page().TedaVerillS0,
                            s.page().TedaVerillS1, s.page().TedaVerillS2, s.page().TedaVerillS3})
        edit->setText("1");
    s.line.sim().Log().Clear();
    const Bytes page1 = s.Stored(1);
    s.page().TsbWriteDeviceParametersVerillClick();
    // The write stops at the refused read of page 1: no 126/1, and page 2 is neither read nor
    // written.
    EXPECT_EQ(s.Sent(), (std::vector<std::string>{"125/0", "126/0", "125/1"}));
    EXPECT_EQ(s.Stored(1), page1);
}

TEST(CalibrationParametersPageTest, SaveAndLoadTheCoefficientFile) {
    ServiceLine s("E0CB-v1");
    TCalibrationParametersPage& p = s.page();
    testsupport::TempDir dir;
    {
        FilePresenter files(dir.file("calib"));
        // Before any read there is nothing to save: the box appears and the dialog is never asked
        // for.
        p.TsbWriteFileClick(); // nothing read yet
        EXPECT_TRUE(files.asked.empty());
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().text, "Нет данных для записи!");
    }
    s.Read();
    {
        // The path has no extension. With filter index 1 the page appends ".coe", as the file name
        // field shows below.
        FilePresenter files(dir.file("calib"));
        p.TsbWriteFileClick();
        ASSERT_EQ(files.asked.size(), 1u);
        EXPECT_EQ(files.asked[0].title, "Save file");
        EXPECT_TRUE(files.asked[0].save);
        // The proposed name begins with SN and the serial that the read showed.
        EXPECT_TRUE(files.asked[0].fileName.startsWith("SN1234567_"));
        EXPECT_EQ(files.asked[0].filter, "Файл данных (*.coe)|*.coe|Все файлы (*.*)|*.*");
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().text, "Файл успешно сохранен!");
        EXPECT_EQ(p.TedaFileName->text(), QString::fromStdString(dir.file("calib.coe")));
    }
    // The file is written in code page 1251 with CRLF line ends. It is converted to UTF-8 only to
    // search it here.
    const std::string saved = platform::Cp1251ToUtf8(testsupport::ReadFile(dir.file("calib.coe")));
    EXPECT_NE(saved.find("Серийный номер=1234567\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Макс.Верх.Предел=1600\r\n"), std::string::npos);

    // Another sensor's file, loaded and written to the device.
    testsupport::WriteFile(
        dir.file("other.coe"),
        platform::Utf8ToCp1251(
            "[Набор коэффициентов от:]\r\nДата сохранения=03.01.2025 14:05:09\r\n"
            "[Сенсор]\r\nСерийный номер=42\r\nМодель=0\r\nВерсия ПО=9\r\n"
            "[M]\r\n0=0.699999988079071\r\n[ABCDEF9]\r\n0=1\r\n1=2\r\n"));
    s.line.boxes().Clear();
    {
        FilePresenter files(dir.file("other.coe"));
        p.TsbReadFileClick();
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().text, "Файл успешно прочитан!");
    }
    EXPECT_EQ(p.TedaSensorVerillSN->text(), "42");
    // Модель=0 selects the other sensor type than the one the read showed.
    EXPECT_EQ(p.TcmbxSensorVerillType->currentText(), "Резистивный");
    EXPECT_EQ(p.LabelSoftwareVersionValue->text(), "9");
    // The file's 0.699999988079071 is the double value of 0.7f. It is shown as the shortest text
    // that gives that float back.
    EXPECT_EQ(p.TedaVerillM0->text(), "0.7");
    // Keys missing from the file leave what the read put on the page.
    EXPECT_EQ(p.TedaVerillTempMin->text(), "-40"); // not in the file
    EXPECT_EQ(s.Cell(10, 2), "2");
    EXPECT_EQ(p.TDateTimePickerVerill->dateTime(), QDateTime(QDate(2025, 1, 3), QTime(14, 5, 9)));
    s.line.boxes().Clear();
    s.line.sim().Log().Clear();
    p.TsbWriteDeviceParametersVerillClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    const Bytes p0 = s.Stored(0);
    // Serial 42 goes out low byte first as 42, 0, 0. The byte at block position 14 receives the
    // file's model value 0.
    EXPECT_EQ(Bytes(p0.begin() + 87, p0.begin() + 90), (Bytes{42, 0, 0}));
    EXPECT_EQ(p0[14 - 1], 0);
    float m0 = 0;
    std::memcpy(&m0, s.Stored(1).data(), 4);
    EXPECT_EQ(m0, 0.7f);
}

// A read of a second sensor whose page 2 fails leaves the first sensor's
// table in the page copy: no file joins the two. A whole read of the
// second sensor then saves its own data.
TEST(CalibrationParametersPageTest, SaveAfterAPartialReadOfAnotherSensorWritesNothing) {
    ServiceLine s("E0CB-v1");
    // A second transmitter of the same model at address 1. Its page 0 and table are changed below
    // so that its data differ from the first.
    const std::size_t second = s.line.AddModel("E0CB-v1", 1);
    s.line.sim().WithDevice(second, [](hartsim::Device& d) {
        // Working in a page block lets SetU24At use block positions. The stored page lacks the
        // page byte, so the copies in and out both shift by one.
        vr::PageBlock page0{};
        std::copy(d.maker122.pressurePages[0].begin(), d.maker122.pressurePages[0].end(),
                  page0.begin() + 1);
        vr::SetU24At(page0, vr::kSensorSerial, 7654321);
        std::copy(page0.begin() + 1, page0.end(), d.maker122.pressurePages[0].begin());
        const float cell = 42.0f;
        // 42 in the first table cell makes the second sensor's [ABCDEF0] section recognisable in
        // the saved file.
        std::memcpy(d.maker122.pressurePages[2].data() + vr::TablePosition(0, 0) - 1, &cell, 4);
    });
    ASSERT_TRUE(s.line.Identify(1));
    ASSERT_TRUE(s.line.Select(0));
    s.Read();
    ASSERT_TRUE(s.line.Select(1));
    hartsim::Fault refuse;
    refuse.command = 125;
    // after = 2 skips the reads of pages 0 and 1, so only page 2 of the second sensor is refused.
    refuse.after = 2; // page 2
    refuse.count = 1;
    refuse.responseCodes = {7};
    s.line.sim().AddFault(second, refuse);
    s.Read();
    // The page now shows the second sensor's serial with an empty table, while the page copy still
    // holds the first sensor's table.
    ASSERT_EQ(s.page().TedaSensorVerillSN->text(), "7654321");
    ASSERT_EQ(s.Cell(1, 1), "");

    TCalibrationParametersPage& p = s.page();
    testsupport::TempDir dir;
    {
        FilePresenter files(dir.file("joined.coe"));
        p.TsbWriteFileClick();
        EXPECT_TRUE(files.asked.empty());
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().text, "Нет данных для записи!");
        EXPECT_EQ(s.line.boxes().Last().caption, "Ошибка");
        EXPECT_EQ(ScriptedMessageBoxes::Icon(s.line.boxes().Last()), MB_ICONERROR);
        // The refusal comes before the dialog, so no file is created at the chosen path.
        EXPECT_FALSE(std::filesystem::exists(dir.file("joined.coe")));
    }

    s.line.sim().ClearFaults(second);
    // With the refusal cleared, a full read fills all three pages of the second sensor, and the
    // save succeeds with its own table.
    s.Read();
    {
        FilePresenter files(dir.file("second.coe"));
        p.TsbWriteFileClick();
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().text, "Файл успешно сохранен!");
    }
    const std::string saved = platform::Cp1251ToUtf8(testsupport::ReadFile(dir.file("second.coe")));
    EXPECT_NE(saved.find("Серийный номер=7654321\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[ABCDEF0]\r\n0=42\r\n"), std::string::npos);
}

TEST(CalibrationParametersPageTest, BrokenOrMissingFileChangesNothing) {
    ServiceLine s("E0CB-v1");
    s.Read();
    TCalibrationParametersPage& p = s.page();
    // A copy of the form's page-0 record. Every failed load must leave it equal.
    const auto record = s.line.form().FCalibrationPage0;
    testsupport::TempDir dir;
    // The valid serial line comes before the bad float. A load that applied entries as it went
    // would leave 42 in the serial field.
    testsupport::WriteFile(dir.file("broken.coe"),
                           platform::Utf8ToCp1251("[Сенсор]\r\nСерийный номер=42\r\n"
                                                  "Мин.Давление=1,5\r\n"));
    // Seven entries in one row section, one more than the six table columns. The text is plain
    // ASCII, so it is written without conversion.
    testsupport::WriteFile(dir.file("long.coe"),
                           "[ABCDEF0]\r\n0=1\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n5=1\r\n6=1\r\n");
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"broken.coe", "'1,5' is not a valid floating point value"},
        {"long.coe", "Раздел ABCDEF0 содержит больше 6 коэффициентов."},
        {"missing.coe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        s.line.boxes().Clear();
        FilePresenter files(dir.file(c.file));
        p.TsbReadFileClick();
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().caption, "Ошибка");
        if (c.text)
            EXPECT_EQ(s.line.boxes().Last().text, c.text);
        else
            EXPECT_TRUE(s.line.boxes().Last().text.contains("No such file"));
        // Serial, grid, record and file name are checked each time. The file name field still
        // shows the chosen path even though the load failed.
        EXPECT_EQ(p.TedaSensorVerillSN->text(), "1234567");
        EXPECT_EQ(s.Cell(1, 1), "0");
        EXPECT_EQ(s.line.form().FCalibrationPage0, record);
        EXPECT_EQ(p.TedaFileName->text(), QString::fromStdString(dir.file(c.file)));
    }
}

} // namespace
