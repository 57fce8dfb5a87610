// The calibration-data page end to end: the real library, the simulated
// 0xF962 on a pseudo-terminal, the page in service mode.
#include "CalibrationDataPage.h"
#include "CalibrationData.h"
#include "DeviceInformationPage.h"

#include "NumberFormat.h"
#include "ProgramLine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using testsupport::ProgramLine;
namespace ok = ombrel::orn47kr;

namespace {

using Bytes = std::vector<uint8_t>;

struct DataLine {
    testsupport::EnvGuard env;
    ProgramLine line;
    std::size_t device;

    DataLine() : device(line.AddModel("F962", 0)) {
        env.Set("OMBREL_FAST_WAITS", "1"); // the library's second before 126's answer
        // The settings as the program installs them: the unit list they give.
        const std::string install =
            "bash '" OMBREL_SCRIPTS_DIR "/install-ombrel-ini.sh' '" + line.dataFolder() + "'";
        EXPECT_EQ(std::system(install.c_str()), 0);
        line.Start({"/tun"});
        EXPECT_TRUE(line.Identify(0));
        EXPECT_TRUE(line.Select(0));
        line.sim().Log().Clear();
        line.boxes().Clear();
    }
    TCalibrationDataPage& page() { return *line.form().CalibrationDataPage(); }
    Bytes Stored(uint8_t number) { return Stored(number, device); }
    Bytes Stored(uint8_t number, std::size_t which) {
        return line.sim().WithDevice(which, [number](hartsim::Device& d) {
            return d.maker122.calibrationDataPages.at(number);
        });
    }
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const hartsim::LoggedRequest& r : line.sim().Requests()) {
            std::string text = std::to_string(r.number);
            if ((r.number == 125 || r.number == 126) && !r.data.empty())
                text += "/" + std::to_string(r.data[0]);
            out.push_back(text);
        }
        return out;
    }
    void Read() {
        page().TsbReadDeviceParametersORN47KRClick();
        line.sim().Log().Clear();
        line.boxes().Clear();
    }
};

float FloatAt(const Bytes& page, std::size_t at) {
    float value = 0;
    std::memcpy(&value, page.data() + at, 4);
    return value;
}

// The values of a blank transmitter.
void ExpectStartUpValues(TCalibrationDataPage& p) {
    EXPECT_EQ(p.TedaSerialDeviceORN47KR->text(), "0");
    EXPECT_EQ(p.TedaSerialSensorORN47KR->text(), "0");
    EXPECT_EQ(p.TcmbxUnit->currentText(), "кПа");
    EXPECT_EQ(p.TcmbxBlockingReedSwitch->currentText(), "Заблокирован");
    EXPECT_EQ(p.TcmbxORN47KRADCGain0->currentText(), "8");
    EXPECT_EQ(p.TedaCoeffCurrentScale->text(), "2621");
    EXPECT_EQ(p.TedaORN47KRS1->text(), "1");
    EXPECT_EQ(p.AdvStringGridORN47KR->item(1, 2)->text(), "1.0");
    EXPECT_EQ(p.AdvStringGridORN47KR->item(3, 2)->text(), "0.0");
    EXPECT_EQ(p.TedadPCode->text(), "");
}

TEST(CalibrationDataPageTest, StartsWithItsDefaults) {
    DataLine s;
    TCalibrationDataPage& p = s.page();
    EXPECT_EQ(p.TcmbxUnit->count(), 10);
    ExpectStartUpValues(p);
    EXPECT_EQ(p.AdvStringGridORN47KR->item(1, 0)->text(), "ABCDEF0");
}

// What a write of the start-up values leaves in the device: the blank
// transmitter's pages, each with its checksum.
void ExpectStartUpValuesStored(DataLine& s, std::size_t which) {
    const Bytes page0 = s.Stored(0, which);
    const float floats0[] = {1, 1, 0, 160, 0, 160, 0, 1, 0, 2621, 0};
    for (std::size_t i = 0; i < std::size(floats0); ++i)
        EXPECT_EQ(FloatAt(page0, 4 * i), floats0[i]) << "page 0 float " << i;
    EXPECT_EQ(Bytes(page0.begin() + 44, page0.begin() + 52), (Bytes{0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(page0[52], ok::CalibrationDataChecksum(page0.data(), 52));
    Bytes record = s.Stored(1, which);
    const Bytes page2 = s.Stored(2, which);
    record.insert(record.end(), page2.begin(), page2.end());
    const float coefficients[] = {0, 0, 0, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(coefficients); ++i)
        EXPECT_EQ(FloatAt(record, 4 * i), coefficients[i]) << "coefficient " << i;
    EXPECT_EQ(record[24], 3);
    EXPECT_EQ(record[25], 0);
    for (std::size_t cell = 0; cell < 16; ++cell)
        EXPECT_EQ(FloatAt(record, 26 + 4 * cell), cell == 1 ? 1.0f : 0.0f) << "cell " << cell;
    EXPECT_EQ(record[90], ok::CalibrationDataChecksum(record.data(), 90));
}

// The write of what the page shows now: pages 0, 1 and 2, no box.
void WriteStartUpValues(DataLine& s) {
    s.line.sim().Log().Clear();
    s.line.boxes().Clear();
    s.page().TsbWriteDeviceParametersORN47KRClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    EXPECT_EQ(s.Sent(), (std::vector<std::string>{"126/0", "0", "126/1", "126/2"}));
}

// The page as a read that reached no page leaves it: no input shows a value.
void ExpectNothingShown(TCalibrationDataPage& p) {
    QStringList shown;
    for (QLineEdit* edit : p.findChildren<QLineEdit*>())
        if (!edit->text().isEmpty())
            shown << edit->objectName();
    for (QComboBox* combo : p.findChildren<QComboBox*>())
        if (combo->currentIndex() >= 0)
            shown << combo->objectName();
    for (int row = 1; row <= ok::kTableSize; ++row)
        for (int column = 1; column <= ok::kTableSize; ++column)
            if (!p.AdvStringGridORN47KR->item(row, column)->text().isEmpty())
                shown << QString("cell %1,%2").arg(row).arg(column);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
}

// A write of the emptied page: stopped at the first empty field, nothing
// sent, the transmitter's pages as they were.
void ExpectWriteRefused(DataLine& s, std::size_t which) {
    const Bytes before[] = {s.Stored(0, which), s.Stored(1, which), s.Stored(2, which)};
    s.line.sim().Log().Clear();
    s.line.boxes().Clear();
    s.page().TsbWriteDeviceParametersORN47KRClick();
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().text, "Неверный данные в выделенном поле.");
    EXPECT_TRUE(s.Sent().empty());
    EXPECT_EQ(s.Stored(0, which), before[0]);
    EXPECT_EQ(s.Stored(1, which), before[1]);
    EXPECT_EQ(s.Stored(2, which), before[2]);
}

// Before any read, a selection leaves the start-up values, and a write
// commissions the transmitter then selected with them. After a read, the
// selection of another device (an 0xF962 or not) empties the page, and it
// stays empty when the transmitter read is selected again: nothing of one
// transmitter, and no start-up value, goes to a transmitter after a read.
TEST(CalibrationDataPageTest, AnotherSelectionAfterAReadEmptiesThePage) {
    DataLine s;
    const std::size_t second = s.line.AddModel("F962", 1);
    s.line.sim().WithDevice(second, [](hartsim::Device& d) {
        for (auto& [number, page] : d.maker122.calibrationDataPages)
            std::fill(page.begin(), page.end(), 0xA5);
    });
    s.line.AddModel("E30D", 2);
    ASSERT_TRUE(s.line.Identify(1));
    ASSERT_TRUE(s.line.Identify(2));
    TCalibrationDataPage& p = s.page();
    ASSERT_TRUE(s.line.Select(1));
    ExpectStartUpValues(p);
    WriteStartUpValues(s);
    ExpectStartUpValuesStored(s, second);
    EXPECT_EQ(s.line.state().Device(1).FTransducerInformation.limitsUnitsCode, 1);

    for (const uint8_t other : {1, 2}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(s.line.Select(0));
        s.Read();
        ASSERT_EQ(p.TedaSerialDeviceORN47KR->text(), "123456");
        ASSERT_FALSE(p.TedadPCode->text().isEmpty());
        ASSERT_TRUE(s.line.Select(other));
        ExpectNothingShown(p);
        ASSERT_TRUE(s.line.Select(0));
        ExpectNothingShown(p);
        ExpectWriteRefused(s, s.device);
    }
}

// Another transmitter put at the address of the one read finds the page
// empty, whether the page hears of it from its line clicked again without a
// search, from the information page's read, or from the command 0 of its
// own write; a write then sends it nothing.
TEST(CalibrationDataPageTest, SwappedTransmitterFindsThePageEmpty) {
    enum class Meeting { Click, InformationRead, OwnWrite };
    const std::pair<Meeting, const char*> meetings[] = {
        {Meeting::Click, "its line clicked"},
        {Meeting::InformationRead, "the information page's read"},
        {Meeting::OwnWrite, "the write's command 0"},
    };
    for (const auto& [meeting, name] : meetings) {
        SCOPED_TRACE(name);
        DataLine s;
        s.line.state().SetAutoReadDeviceParametres(false);
        s.Read();
        TCalibrationDataPage& p = s.page();
        ASSERT_EQ(p.TedaSerialDeviceORN47KR->text(), "123456");

        if (meeting == Meeting::OwnWrite) {
            // Between page 0 and page 1 another transmitter answers command 0.
            hartsim::Fault another;
            another.command = 0;
            another.count = 1;
            another.mutateData = [](std::vector<uint8_t>& data) { data[11] ^= 0x5A; };
            s.line.sim().AddFault(s.device, another);
            p.TsbWriteDeviceParametersORN47KRClick();
            // Page 0 went to the transmitter read; pages 1 and 2 go to no
            // other, and the box says why.
            EXPECT_EQ(s.Sent(), (std::vector<std::string>{"126/0", "0"}));
            ASSERT_EQ(s.line.boxes().Count(), 1u);
            EXPECT_TRUE(s.line.boxes().Last().text.contains("другой прибор"));
            s.line.boxes().Clear();
        } else {
            s.line.SwapModel(s.device, "F962", 0x5A5A5A);
            if (meeting == Meeting::InformationRead) {
                s.line.form().DeviceInformationPage()->TsbDeviceInformationReadClick();
                EXPECT_EQ(s.line.boxes().Count(), 0u);
                ExpectNothingShown(p);
            }
            ASSERT_TRUE(s.line.Select(0));
        }
        ExpectNothingShown(p);
        ExpectWriteRefused(s, s.device);
    }
}

// The same swap with an identification that fails: the identity record,
// and the address the long frames go to, are the first transmitter's still.
// The page keeps what it shows, and its write reaches no other transmitter.
TEST(CalibrationDataPageTest, FailedIdentificationKeepsThePageAndReachesNoOther) {
    DataLine s;
    s.line.state().SetAutoReadDeviceParametres(false);
    s.Read();
    TCalibrationDataPage& p = s.page();
    s.line.SwapModel(s.device, "F962", 0x5A5A5A);
    const Bytes before[] = {s.Stored(0), s.Stored(1), s.Stored(2)};
    hartsim::Fault silent;
    silent.command = 0;
    silent.silent = true;
    s.line.sim().AddFault(s.device, silent);

    ASSERT_TRUE(s.line.Select(0));
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(p.TedaSerialDeviceORN47KR->text(), "123456");
    EXPECT_EQ(p.TedaSerialSensorORN47KR->text(), "654321");

    s.line.sim().Log().Clear();
    p.TsbWriteDeviceParametersORN47KRClick();
    const auto sent = s.line.sim().Requests();
    ASSERT_FALSE(sent.empty());
    for (const hartsim::LoggedRequest& r : sent)
        EXPECT_EQ(r.outcome, hartsim::LoggedRequest::Outcome::NotAddressed) << r.number;
    EXPECT_EQ(s.Stored(0), before[0]);
    EXPECT_EQ(s.Stored(1), before[1]);
    EXPECT_EQ(s.Stored(2), before[2]);
}

TEST(CalibrationDataPageTest, ReadShowsTheAdcCodesAndThePages) {
    DataLine s;
    TCalibrationDataPage& p = s.page();
    p.TsbReadDeviceParametersORN47KRClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    EXPECT_EQ(s.Sent(), (std::vector<std::string>{"122", "125/0", "125/1", "125/2"}));
    EXPECT_EQ(p.TedaCoeffCorrPORN47KR->text(), "1");
    EXPECT_EQ(p.TedaMaxDiapTransform->text(), "160");
    EXPECT_EQ(p.TedaCoeffCurrentScale->text(), "2621");
    EXPECT_EQ(p.TedaTimeDamping->text(), "0.5");
    EXPECT_EQ(p.TedaSerialDeviceORN47KR->text(), "123456");
    EXPECT_EQ(p.TedaSerialSensorORN47KR->text(), "654321");
    EXPECT_EQ(p.TcmbxUnit->currentText(), "кПа");
    EXPECT_EQ(p.TcmbxBlockingReedSwitch->currentText(), "Заблокирован");
    EXPECT_EQ(p.TedaORN47KRM1->text(), "-1.25");
    EXPECT_EQ(p.TedaORN47KRS2->text(), "2.5E-5");
    EXPECT_EQ(p.TcmbxORN47KRADCGain0->currentText(), "8"); // 0x23
    EXPECT_EQ(p.TcmbxORN47KRADCGain1->currentText(), "1");
    EXPECT_EQ(p.AdvStringGridORN47KR->item(3, 2)->text(), "2"); // row 2, column B: 1.5 * 2 - 1
    // The ADC codes and the values they give, each sent as a float.
    EXPECT_EQ(p.TedadPCode->text(),
              QString::fromStdString(ombrel::FormatCalibrationFloat(4182016.0f)));
    EXPECT_EQ(p.TedadP->text(), QString::fromStdString(ombrel::FormatCalibrationFloat(101.3f)));
    EXPECT_EQ(s.line.state().Device(0).FTransducerInformation.limitsUnitsCode, 1);
}

// A write of what a read showed: page 0, command 0, pages 1 and 2, each
// with its checksum, and the device holds what it held.
TEST(CalibrationDataPageTest, WriteSendsTheChecksummedPages) {
    DataLine s;
    const Bytes before[] = {s.Stored(0), s.Stored(1), s.Stored(2)};
    s.Read();
    s.page().TedaSerialSensorORN47KR->setText("16777215");
    s.page().TcmbxUnit->setCurrentIndex(s.page().TcmbxUnit->findText("МПа"));
    s.page().TsbWriteDeviceParametersORN47KRClick();
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    EXPECT_EQ(s.Sent(), (std::vector<std::string>{"126/0", "0", "126/1", "126/2"}));
    const auto requests = testsupport::RequestsOf(s.line.sim(), 126);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].data.size(), 1u + 53);
    EXPECT_EQ(requests[1].data.size(), 1u + 64);
    EXPECT_EQ(requests[2].data.size(), 1u + 27);

    Bytes page0 = before[0];
    page0[47] = page0[48] = page0[49] = 0xFF;
    page0[50] = 2;
    page0[52] = ok::CalibrationDataChecksum(page0.data(), 52);
    EXPECT_EQ(s.Stored(0), page0);
    // The gain byte goes as its code; the rest as the device held it.
    Bytes page1 = before[1];
    page1[24] = 0x03;
    Bytes record = page1;
    record.insert(record.end(), before[2].begin(), before[2].end());
    const uint8_t sum = ok::CalibrationDataChecksum(record.data(), 90);
    EXPECT_EQ(s.Stored(1), page1);
    const Bytes page2 = s.Stored(2);
    EXPECT_EQ(page2[90 - 64], sum);
    EXPECT_EQ(Bytes(page2.begin(), page2.begin() + 26),
              Bytes(before[2].begin(), before[2].begin() + 26));
    EXPECT_EQ(Bytes(page2.begin() + 27, page2.end()),
              Bytes(before[2].begin() + 27, before[2].end()));
    EXPECT_EQ(s.line.state().Device(0).FTransducerInformation.limitsUnitsCode, 2);
}

TEST(CalibrationDataPageTest, RefusedInputsSendNothing) {
    DataLine s;
    s.Read();
    TCalibrationDataPage& p = s.page();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"serial beyond 24 bits", [&] { p.TedaSerialDeviceORN47KR->setText("16777217"); },
         [&] { p.TedaSerialDeviceORN47KR->setText("1"); }},
        {"negative serial", [&] { p.TedaSerialSensorORN47KR->setText("-1"); },
         [&] { p.TedaSerialSensorORN47KR->setText("1"); }},
        {"no unit", [&] { p.TcmbxUnit->setCurrentIndex(-1); },
         [&] { p.TcmbxUnit->setCurrentIndex(0); }},
        {"no gain", [&] { p.TcmbxORN47KRADCGain1->setCurrentIndex(-1); },
         [&] { p.TcmbxORN47KRADCGain1->setCurrentIndex(0); }},
        {"empty float", [&] { p.TedaCoeffCorrPORN47KR->setText(""); },
         [&] { p.TedaCoeffCorrPORN47KR->setText("1"); }},
        {"comma in a cell", [&] { p.AdvStringGridORN47KR->item(2, 3)->setText("1,5"); },
         [&] { p.AdvStringGridORN47KR->item(2, 3)->setText("1.5"); }},
    };
    const uint8_t unitBefore = s.line.state().Device(0).FTransducerInformation.limitsUnitsCode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        p.TsbWriteDeviceParametersORN47KRClick();
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        EXPECT_EQ(s.line.boxes().Last().text, "Неверный данные в выделенном поле.");
        EXPECT_TRUE(s.Sent().empty());
        EXPECT_TRUE(p.TsbWriteDeviceParametersORN47KR->isEnabled());
        EXPECT_EQ(s.line.state().Device(0).FTransducerInformation.limitsUnitsCode, unitBefore);
        c.mend();
        s.line.boxes().Clear();
    }
}

TEST(CalibrationDataPageTest, RefusedAdcCodesStillReadThePages) {
    DataLine s;
    hartsim::Fault refuse;
    refuse.command = 122;
    refuse.responseCodes = {7};
    s.line.sim().AddFault(s.device, refuse);
    s.page().TsbReadDeviceParametersORN47KRClick();
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.Sent(), (std::vector<std::string>{"122", "125/0", "125/1", "125/2"}));
    EXPECT_EQ(s.page().TedadPCode->text(), "");
    EXPECT_EQ(s.page().TedaSerialSensorORN47KR->text(), "654321");
    EXPECT_EQ(s.page().TedaORN47KRM0->text(), "0.5");
}

// An answer "not supported" counts as done, yet fills nothing: the page
// stays empty, and its empty coefficients stop a write.
TEST(CalibrationDataPageTest, UnsupportedPageStaysEmptyAndUnwritten) {
    DataLine s;
    hartsim::Fault unsupported;
    unsupported.command = 125;
    unsupported.after = 1;
    unsupported.count = 1;
    unsupported.responseCodes = {64};
    s.line.sim().AddFault(s.device, unsupported);
    s.page().TsbReadDeviceParametersORN47KRClick();
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.page().TedaSerialSensorORN47KR->text(), "654321");
    EXPECT_EQ(s.page().TedaORN47KRM0->text(), "");
    ExpectWriteRefused(s, s.device);
}

} // namespace

namespace {

TEST(CalibrationDataPageTest, ShowingTheTabReadsOnlyWhenAskedTo) {
    DataLine s;
    s.line.state().SetAutoReadDeviceParametres(false);
    s.page().TtbshtORN47KRShow();
    EXPECT_TRUE(s.Sent().empty());
    s.line.state().SetAutoReadDeviceParametres(true);
    s.page().TtbshtORN47KRShow();
    EXPECT_EQ(s.Sent(), (std::vector<std::string>{"122", "125/0", "125/1", "125/2"}));
}

} // namespace
