// The loop-current page end to end: the real window and library against the
// simulated devices on a pseudo-terminal.
#include "LoopCurrentPage.h"
#include "OutputPageData.h"
#include "ProgramLine.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

using testsupport::BE;
using testsupport::Bytes;
using testsupport::DataOf;
using testsupport::ProgramLine;
using testsupport::PutBlockFloat;
using Range = ombrel::loopcurrent::CurrentRange;

namespace {

hartsim::DeviceProfile Profile(uint16_t type, uint8_t address = 0, uint8_t revision = 7) {
    hartsim::DeviceProfile p;
    p.expandedType = type;
    p.pollingAddress = address;
    p.universalRevision = revision;
    p.deviceId = 0x400 + address;
    p.deviceRevision = 1;
    p.softwareRevision = 20;
    p.hardwareRevision = 2;
    return p;
}

// The commands a device took, in order.
std::vector<int> Commands(hartsim::Simulator& sim, int device = -1) {
    std::vector<int> out;
    for (const hartsim::LoggedRequest& r : sim.Requests())
        if (device < 0 || r.device == device)
            out.push_back(r.number);
    return out;
}

struct Page {
    ProgramLine line;
    std::vector<std::size_t> devices;

    // The devices on the line; the first one selected. Service mode.
    explicit Page(std::initializer_list<hartsim::DeviceProfile> profiles,
                  const std::function<void(std::size_t, hartsim::Device&)>& setUp = {}) {
        for (const hartsim::DeviceProfile& p : profiles) {
            devices.push_back(line.Add(p));
            if (setUp)
                line.sim().WithDevice(devices.back(),
                                      [&](hartsim::Device& d) { setUp(devices.size() - 1, d); });
        }
        line.Start({"/tun"});
        for (auto it = profiles.end(); it != profiles.begin();) {
            --it;
            EXPECT_TRUE(line.Identify(it->pollingAddress));
        }
        line.sim().Log().Clear();
    }
    TLoopCurrentPage& page() { return *line.form().LoopCurrentPage(); }
    hartsim::Simulator& sim() { return line.sim(); }
    template <typename F>
    auto Dev(std::size_t i, F f) {
        return sim().WithDevice(devices[i], f);
    }
    // Shows the page and forgets what it sent.
    void Show() {
        page().TtbshtLoopCurrentShow();
        sim().Log().Clear();
        line.boxes().Clear();
    }
    QStringList Texts() {
        QStringList out;
        for (const MessageBoxRequest& r : line.boxes().Shown())
            out << r.text;
        return out;
    }
};

// Every device at an output type code with A = 1 and B = 0.
std::function<void(std::size_t, hartsim::Device&)> OutputAndCoefficients(uint8_t type) {
    return [type](std::size_t, hartsim::Device& d) {
        d.maker122.outputType = type;
        d.maker122.calibrA = 1.0f;
        d.maker122.calibrB = 0.0f;
    };
}

std::vector<QString> EnabledPresets(TLoopCurrentPage& page) {
    std::vector<QString> out;
    for (QRadioButton* b : page.TgrbxFixedLoopCurrent->findChildren<QRadioButton*>())
        if (b->isEnabled() && b != page.TrdbtnCustom)
            out.push_back(b->objectName());
    std::sort(out.begin(), out.end());
    return out;
}

// ------------------------------------------------------------ the show

TEST(LoopCurrentPageTest, ShowReadsTheMakersDeviceAndTakesAForeignOneAs4_20) {
    Page p({Profile(0xE330, 0, 5), Profile(0x1234, 1)}, [](std::size_t i, hartsim::Device& d) {
        if (i == 0) {
            d.maker122.outputType = 0;
            d.maker122.outputKind = 0;
        }
    });
    TLoopCurrentPage& page = p.page();
    page.TtbshtLoopCurrentShow();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{128}));
    EXPECT_EQ(p.line.boxes().Count(), 0u);
    EXPECT_EQ(EnabledPresets(page).size(), 9u); // the 0-5 mA presets
    EXPECT_TRUE(page.Trdbtn5_25mA->isEnabled());
    EXPECT_FALSE(page.Trdbtn20_0mA->isEnabled());
    EXPECT_TRUE(page.TrdbtnCustom->isEnabled());
    // Output kind 0: the 0-5 mA groups; the 0-20 mA groups never.
    EXPECT_FALSE(page.TgrbxOutputCurrent0_5mA->isHidden());
    EXPECT_FALSE(page.TgrbxAdjustmentOutputCurrent0_5mA->isHidden());
    EXPECT_TRUE(page.TgrbxOutputCurrent0_20mA->isHidden());
    EXPECT_TRUE(page.TgrbxAdjustmentOutputCurrent0_20mA->isHidden());
    EXPECT_FALSE(page.TsbFixedLoopCurrent4mA->isEnabled());
    EXPECT_EQ(page.TsbFixedLoopCurrentCalibration4_20mA->text(), "Запуск");

    // The foreign device: nothing read, the 4-20 mA presets, its trim group.
    p.line.Identify(1);
    p.sim().Log().Clear();
    page.TtbshtLoopCurrentShow();
    EXPECT_TRUE(Commands(p.sim()).empty());
    EXPECT_EQ(EnabledPresets(page),
              (std::vector<QString>{"Trdbtn12_0mA", "Trdbtn16_0mA", "Trdbtn20_0mA", "Trdbtn20_8mA",
                                    "Trdbtn3_8mA", "Trdbtn4_0mA", "Trdbtn8_0mA"}));
    EXPECT_FALSE(page.TgrbxAdjustmentOutputCurrent4_20mA->isHidden());
    EXPECT_FALSE(page.TgrbxOutputCurrent4_20mA->isHidden());
    EXPECT_EQ(p.line.boxes().Count(), 0u);

    // A port that does not open: the box, the 4-20 mA presets.
    p.line.SelectPort(QString::fromStdString(p.line.dataFolder() + "no-port"));
    page.TtbshtLoopCurrentShow();
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().text, "Неудалось получить тип токового выхода.");
    EXPECT_EQ(p.line.boxes().Last().caption, "Токовый выход.");
    EXPECT_EQ(EnabledPresets(page).size(), 7u);
}

// "0.0 мА" keeps the output fixed (1e-7 mA); "Выйти из режима" sends 0.
TEST(LoopCurrentPageTest, FixedCurrentSetAndLeft) {
    Page p({Profile(0xE330, 0, 5)}, [](std::size_t, hartsim::Device& d) {
        d.maker122.outputType = 5;
        d.maker122.outputKind = 1;
    });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.Trdbtn0_0mA->setChecked(true);
    page.TsbSetFixedLoopCurrentClick();
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(1.0E-7f)}));
    EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.common.fixedCurrent; }), 1.0E-7f);
    EXPECT_EQ(p.Texts(), QStringList{"Фиксированный ток установлен."});

    p.sim().Log().Clear();
    page.TsbResetFixedLoopCurrentClick();
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(0.0f)}));
    EXPECT_EQ(p.line.boxes().Last().text, "Режим фиксированного тока отключен.");
    EXPECT_EQ(p.line.boxes().Last().caption, "Фиксированный ток");

    // "Другой" with a bad number: its box, nothing sent.
    p.sim().Log().Clear();
    page.TrdbtnCustom->setChecked(true);
    page.TedaFixedLoopCurrent->setText("1,2.3");
    page.TsbSetFixedLoopCurrentClick();
    EXPECT_TRUE(p.sim().Requests().empty());
    EXPECT_EQ(p.line.boxes().Last().text, "Неверные данные в выделенном поле.");
}

// ----------------------------------------------------- calibration

// A calibration on the two-relay device at a 4-20 mA code: no switch, page 1
// gets new A and B at bytes 35..42 and nothing else changes.
TEST(LoopCurrentPageTest, CalibrationOfThePressureBlockChangesItsCoefficientsOnly) {
    struct Case {
        const char* name;
        Range range;
        uint8_t outputType;
        uint8_t outputKind;
        std::size_t aByte, bByte; // block positions
    };
    const Case cases[] = {
        {"4-20 mA at code 3", Range::Range4_20, 3, 1, 39, 35},
        {"0-5 mA at code 0, output kind 0", Range::Range0_5, 0, 0, 31, 27},
    };
    for (const Case& c : cases) {
        Page p({Profile(0xE330, 0, 5)}, [&](std::size_t, hartsim::Device& d) {
            d.maker122.outputType = c.outputType;
            d.maker122.outputKind = c.outputKind;
            PutBlockFloat(d.maker122.pressurePages[1], c.aByte, 1.0f);
            PutBlockFloat(d.maker122.pressurePages[1], c.bByte, 0.0f);
        });
        const std::vector<uint8_t> before =
            p.Dev(0, [](hartsim::Device& d) { return d.maker122.pressurePages[1]; });
        p.Show();
        TLoopCurrentPage& page = p.page();
        QPushButton* start = c.range == Range::Range4_20 ? page.TsbFixedLoopCurrentCalibration4_20mA
                                                         : page.TsbFixedLoopCurrentCalibration0_5mA;
        QLineEdit* low =
            c.range == Range::Range4_20 ? page.TedaLoopCurrent4mA : page.TedaLoopCurrent0_1mA;
        QLineEdit* high =
            c.range == Range::Range4_20 ? page.TedaLoopCurrent20mA : page.TedaLoopCurrent5mA;
        start->click();
        EXPECT_TRUE(p.sim().Requests().empty()) << c.name; // no switch
        EXPECT_TRUE(page.Calibrating(c.range)) << c.name;
        EXPECT_EQ(start->text(), "Градуировка") << c.name;
        ASSERT_EQ(p.line.boxes().Count(), 1u) << c.name;
        EXPECT_EQ(p.line.boxes().Last().caption, "Градуировка тока") << c.name;

        const float lo = c.range == Range::Range4_20 ? 4.02f : 0.12f;
        const float hi = c.range == Range::Range4_20 ? 19.9f : 4.95f;
        low->setText(QString::number(lo));
        high->setText(QString::number(hi));
        start->click();
        EXPECT_EQ(Commands(p.sim()), (std::vector<int>{125, 125, 126, 40})) << c.name;
        EXPECT_FALSE(page.Calibrating(c.range)) << c.name;
        EXPECT_EQ(p.line.boxes().Last().text, "Градуировка тока прошла успешно.") << c.name;

        const auto expected =
            ombrel::loopcurrent::CalibratedCoefficients(c.range, 1.0f, 0.0f, lo, hi);
        ASSERT_TRUE(expected);
        std::vector<uint8_t> want = before;
        PutBlockFloat(want, c.aByte, expected->a);
        PutBlockFloat(want, c.bByte, expected->b);
        EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.maker122.pressurePages[1]; }), want)
            << c.name;
        EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.common.fixedCurrent; }), 0.0f);
    }
}

// The coefficient record of 0xE30E: values 8 and 9 change, the rest of the
// record, the serial number and the limits go back as read.
TEST(LoopCurrentPageTest, CalibrationOfTheCoefficientRecord) {
    Page p({Profile(0xE30E)}, [](std::size_t, hartsim::Device& d) {
        d.maker122.coefficients[7] = std::bit_cast<uint32_t>(1.0f);
        d.maker122.coefficients[8] = std::bit_cast<uint32_t>(0.0f);
        d.maker122.sensorType = 3;
    });
    const auto before = p.Dev(0, [](hartsim::Device& d) { return d.maker122.coefficients; });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    page.TedaLoopCurrent4mA->setText("4.1");
    page.TedaLoopCurrent20mA->setText("20.1");
    p.sim().Log().Clear();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{125, 14, 126, 40}));
    const auto expected =
        ombrel::loopcurrent::CalibratedCoefficients(Range::Range4_20, 1.0f, 0.0f, 4.1f, 20.1f);
    p.Dev(0, [&](hartsim::Device& d) {
        auto want = before;
        want[7] = std::bit_cast<uint32_t>(expected->a);
        want[8] = std::bit_cast<uint32_t>(expected->b);
        EXPECT_EQ(d.maker122.coefficients, want);
        EXPECT_EQ(d.maker122.sensorType, 3);
        const uint32_t serial = d.universal.transducerSerial;
        EXPECT_EQ(
            d.maker122.sensorSerial,
            (std::array<uint8_t, 3>{uint8_t(serial >> 16), uint8_t(serial >> 8), uint8_t(serial)}));
        EXPECT_EQ(d.maker122.lowerLimit, d.common.sensorLower);
        EXPECT_EQ(d.maker122.upperLimit, d.common.sensorUpper);
        EXPECT_EQ(d.maker122.minimumSpan, d.common.minimumSpan);
    });
}

// Another maker's type keeps A and B behind 122 and 123. Its 4-20 mA
// calibration at code 3 switches nothing; equal currents write nothing, and
// a 0-5 mA calibration that switched the output restores it.
TEST(LoopCurrentPageTest, CalibrationWith122And123AndEqualCurrents) {
    Page p({Profile(0xE19A)}, OutputAndCoefficients(3));
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    page.TedaLoopCurrent4mA->setText("3.98");
    page.TedaLoopCurrent20mA->setText("20.02");
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{122, 123, 40}));
    const auto expected =
        ombrel::loopcurrent::CalibratedCoefficients(Range::Range4_20, 1.0f, 0.0f, 3.98f, 20.02f);
    EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.maker122.calibrA; }), expected->a);
    EXPECT_EQ(page.TedaCalibrCoeffA4_20mA->text().toStdString(),
              ombrel::loopcurrent::CoefficientText(expected->a));

    // 0-5 mA: the output goes to code 0 and back to 3, with its alarms.
    p.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TsbFixedLoopCurrentCalibration0_5mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{129}));
    EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.maker122.outputType; }), 0);
    EXPECT_TRUE(page.OutputTypeSwitched());
    page.TedaLoopCurrent0_1mA->setText("2.5");
    page.TedaLoopCurrent5mA->setText("2.5");
    p.sim().Log().Clear();
    page.TsbFixedLoopCurrentCalibration0_5mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{122, 129, 40}));
    EXPECT_TRUE(p.Texts().contains("Значения измеренных токов не могут быть одинаковыми."));
    EXPECT_FALSE(p.Texts().contains("Градуировка тока прошла успешно."));
    p.Dev(0, [](hartsim::Device& d) {
        EXPECT_EQ(d.maker122.outputType, 3);
        EXPECT_EQ(d.maker122.lowAlarmCurrent, 3.6f);
        EXPECT_EQ(d.maker122.highAlarmCurrent, 22.0f);
        EXPECT_EQ(d.common.fixedCurrent, 0.0f);
    });
    EXPECT_FALSE(page.OutputTypeSwitched());
}

// Coefficients typed back as their own text write nothing; a changed B
// keeps A's full-precision bits.
TEST(LoopCurrentPageTest, CoefficientWriteSendsOnlyWhatChanged) {
    const float a = 1.0123456f;
    Page p({Profile(0xE19A)}, [&](std::size_t, hartsim::Device& d) {
        d.maker122.calibrA = a;
        d.maker122.calibrB = 0.0123456f;
    });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbCalibrCoeffRead4_20mAClick();
    EXPECT_EQ(page.TedaCalibrCoeffA4_20mA->text(), "1.0123");
    EXPECT_EQ(page.TedaCalibrCoeffB4_20mA->text(), "0.0123");
    p.sim().Log().Clear();
    page.TsbCalibrCoeffWrite4_20mAClick();
    EXPECT_TRUE(DataOf(p.sim(), 123).empty());

    page.TedaCalibrCoeffB4_20mA->setText("0.5");
    page.TsbCalibrCoeffWrite4_20mAClick();
    EXPECT_EQ(DataOf(p.sim(), 123), (std::vector<Bytes>{[&] {
                  Bytes out = BE(a);
                  const Bytes b = BE(0.5f);
                  out.insert(out.end(), b.begin(), b.end());
                  return out;
              }()}));
    EXPECT_EQ(p.line.boxes().Count(), 0u);
}

// On 0xE30E a write without a read of this device sends nothing; after one
// the device's other coefficients go back as the device has them.
TEST(LoopCurrentPageTest, CoefficientRecordWriteOnlyAfterARead) {
    Page p({Profile(0xE30E)});
    const auto before = p.Dev(0, [](hartsim::Device& d) { return d.maker122.coefficients; });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TedaCalibrCoeffA4_20mA->setText("2.0");
    page.TedaCalibrCoeffB4_20mA->setText("0.25");
    page.TsbCalibrCoeffWrite4_20mAClick();
    EXPECT_TRUE(Commands(p.sim()).empty());
    EXPECT_EQ(p.Texts(), QStringList{"Параметры прибора не прочитаны. Запись в прибор не "
                                     "проводилась.\nПрочитайте параметры и повторите запись."});

    page.TsbCalibrCoeffRead4_20mAClick();
    page.TedaCalibrCoeffA4_20mA->setText("2.0");
    page.TedaCalibrCoeffB4_20mA->setText("0.25");
    p.sim().Log().Clear();
    page.TsbCalibrCoeffWrite4_20mAClick();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{126}));
    p.Dev(0, [&](hartsim::Device& d) {
        auto want = before;
        want[7] = std::bit_cast<uint32_t>(2.0f);
        want[8] = std::bit_cast<uint32_t>(0.25f);
        EXPECT_EQ(d.maker122.coefficients, want);
    });
}

// Two transmitters in a row: the coefficients read of the first are emptied
// when the second is selected, and nothing of the first reaches the second.
TEST(LoopCurrentPageTest, CoefficientsOfOneDeviceNeverReachAnother) {
    Page p({Profile(0xE19A, 0), Profile(0xE19A, 1)}, [](std::size_t i, hartsim::Device& d) {
        d.maker122.outputType = 1;
        d.maker122.calibrA = i == 0 ? 1.0001f : 1.0f;
        d.maker122.calibrB = 0.0f;
    });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbCalibrCoeffRead4_20mAClick();
    EXPECT_EQ(page.TedaCalibrCoeffA4_20mA->text(), "1.0001");

    ASSERT_TRUE(p.line.Select(1));
    EXPECT_TRUE(page.TedaCalibrCoeffA4_20mA->text().isEmpty());
    EXPECT_TRUE(page.TedaCalibrCoeffB4_20mA->text().isEmpty());
    p.Show();
    // Typed over the emptied edits, or left empty: refused, nothing sent.
    for (const char* typed : {"", "1.0001"}) {
        page.TedaCalibrCoeffA4_20mA->setText(typed);
        page.TedaCalibrCoeffB4_20mA->setText(typed);
        p.sim().Log().Clear();
        p.line.boxes().Clear();
        page.TsbCalibrCoeffWrite4_20mAClick();
        EXPECT_TRUE(DataOf(p.sim(), 123).empty()) << typed;
        ASSERT_EQ(p.line.boxes().Count(), 1u) << typed;
        EXPECT_EQ(p.line.boxes().Last().caption, "Запись параметров");
    }
    // Read of the second device: its own values, an untouched write sends
    // nothing.
    page.TsbCalibrCoeffRead4_20mAClick();
    EXPECT_EQ(page.TedaCalibrCoeffA4_20mA->text(), "1.0000");
    p.sim().Log().Clear();
    page.TsbCalibrCoeffWrite4_20mAClick();
    EXPECT_TRUE(DataOf(p.sim(), 123).empty());
    EXPECT_EQ(p.Dev(1, [](hartsim::Device& d) { return d.maker122.calibrA; }), 1.0f);
}

// A calibration is bound to its device: with another line selected its
// measured currents stay, its second press goes to its own device, and the
// coefficients it computes are not shown beside the other device.
TEST(LoopCurrentPageTest, CalibrationGoesOnWithAnotherLineSelected) {
    Page p({Profile(0xE19A, 0), Profile(0xE19A, 1)}, OutputAndCoefficients(1));
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    ASSERT_TRUE(page.Calibrating(Range::Range4_20));
    page.TedaLoopCurrent4mA->setText("4.1");
    page.TedaLoopCurrent20mA->setText("20.1");
    ASSERT_TRUE(p.line.Select(1));
    EXPECT_EQ(page.TedaLoopCurrent4mA->text(), "4.1");
    p.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TsbFixedLoopCurrent20mAClick();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    EXPECT_TRUE(Commands(p.sim(), int(p.devices[1])).empty());
    EXPECT_EQ(Commands(p.sim(), int(p.devices[0])), (std::vector<int>{40, 122, 123, 40}));
    EXPECT_TRUE(p.Texts().contains("Градуировка тока прошла успешно."));
    EXPECT_TRUE(page.TedaCalibrCoeffA4_20mA->text().isEmpty());
    const auto k =
        ombrel::loopcurrent::CalibratedCoefficients(Range::Range4_20, 1.0f, 0.0f, 4.1f, 20.1f);
    EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.maker122.calibrA; }), k->a);
    EXPECT_EQ(p.Dev(1, [](hartsim::Device& d) { return d.maker122.calibrA; }), 1.0f);
}

// The list lies on the connection tab: a click on the line of the device a
// calibration waits on shows the page again, which changes nothing for it
// (no read, no reset). Its point buttons, measured currents and second press
// go on, it ends with its success box, and the output its first press
// switched goes back.
TEST(LoopCurrentPageTest, CalibrationGoesOnAfterItsOwnLineAndTheShow) {
    Page p({Profile(0xE19A)}, [](std::size_t i, hartsim::Device& d) {
        OutputAndCoefficients(0)(i, d);
        d.maker122.lowAlarmCurrent = 0.05f;
        d.maker122.highAlarmCurrent = 5.5f;
    });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    ASSERT_TRUE(page.Calibrating(Range::Range4_20));
    ASSERT_TRUE(page.OutputTypeSwitched());
    page.TsbFixedLoopCurrent4mAClick();
    page.TedaLoopCurrent4mA->setText("4.1");
    page.TedaLoopCurrent20mA->setText("20.1");
    ASSERT_TRUE(p.line.Select(0));
    p.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TtbshtLoopCurrentShow();
    EXPECT_TRUE(Commands(p.sim()).empty());
    EXPECT_TRUE(page.Calibrating(Range::Range4_20));
    EXPECT_EQ(page.TsbFixedLoopCurrentCalibration4_20mA->text(), "Градуировка");
    for (QWidget* w : std::initializer_list<QWidget*>{
             page.TsbFixedLoopCurrentCalibration4_20mA,
             page.TsbFixedLoopCurrentCalibrationAbort4_20mA, page.TsbFixedLoopCurrent4mA,
             page.TsbFixedLoopCurrent20mA, page.TedaLoopCurrent4mA, page.TedaLoopCurrent20mA})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(page.TedaLoopCurrent4mA->text(), "4.1");

    page.TsbFixedLoopCurrent20mAClick();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{40, 122, 123, 40, 129}));
    EXPECT_TRUE(p.Texts().contains("Градуировка тока прошла успешно."));
    const auto k =
        ombrel::loopcurrent::CalibratedCoefficients(Range::Range4_20, 1.0f, 0.0f, 4.1f, 20.1f);
    p.Dev(0, [&](hartsim::Device& d) {
        EXPECT_EQ(d.maker122.calibrA, k->a);
        EXPECT_EQ(d.common.fixedCurrent, 0.0f);
        EXPECT_EQ(d.maker122.outputType, 0);
        EXPECT_EQ(d.maker122.lowAlarmCurrent, 0.05f);
        EXPECT_EQ(d.maker122.highAlarmCurrent, 5.5f);
    });
    EXPECT_FALSE(page.Calibrating(Range::Range4_20));
    EXPECT_FALSE(page.OutputTypeSwitched());
}

// ------------------------------------------------------------- trim

TEST(LoopCurrentPageTest, TrimSends40_45_40_46AndLeavesFixedMode) {
    Page p({Profile(0xE19A)}, [](std::size_t, hartsim::Device& d) { d.maker122.outputType = 1; });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentAdjustment4_20mA->click();
    EXPECT_TRUE(p.sim().Requests().empty());
    EXPECT_TRUE(page.Adjusting(Range::Range4_20));
    EXPECT_TRUE(page.TsbAdjustmentFixedLoopCurrent20mA->isEnabled());
    page.TedaAdjustmentLoopCurrent4mA->setText("4.01");
    page.TedaAdjustmentLoopCurrent20mA->setText("19.98");
    page.TsbFixedLoopCurrentAdjustment4_20mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{40, 45, 40, 46, 40}));
    EXPECT_EQ(DataOf(p.sim(), 40), (std::vector<Bytes>{BE(4.0f), BE(20.0f), BE(0.0f)}));
    EXPECT_EQ(p.Texts(), (QStringList{"Установите фиксированный ток с помощью кнопки:\n\"=> 4 "
                                      "mA\".\nВведите истинное значение тока в соответствующее "
                                      "поле.\n\nУстановите фиксированный ток с помощью "
                                      "кнопки:\n\"=> 20 mA\".\nВведите истинное значение тока в "
                                      "соответствующее поле.\n\nНажмите кнопку \"Подстройка\".",
                                      "Подстройка тока прошла успешно.",
                                      "Режим фиксированного тока отключен."}));
    p.Dev(0, [](hartsim::Device& d) {
        EXPECT_EQ(d.common.loopZeroTrim, 4.01f);
        EXPECT_EQ(d.common.loopGainTrim, 19.98f);
        EXPECT_EQ(d.common.fixedCurrent, 0.0f);
    });
    EXPECT_FALSE(page.Adjusting(Range::Range4_20));
    EXPECT_FALSE(page.TsbFixedLoopCurrentAdjustmentAbort4_20mA->isEnabled());
}

// A refused 45: no 46; the abort writes the saved settings back and leaves
// fixed-current mode.
TEST(LoopCurrentPageTest, RefusedTrimRestoresAndLeavesFixedMode) {
    Page p({Profile(0xE19A)}, [](std::size_t, hartsim::Device& d) {
        d.maker122.outputType = 0;
        d.maker122.lowAlarmCurrent = 0.05f;
        d.maker122.highAlarmCurrent = 5.5f;
    });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentAdjustment4_20mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{129}));
    EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.maker122.outputType; }), 1);
    page.TedaAdjustmentLoopCurrent4mA->setText("6.5"); // too far from 4 mA
    page.TedaAdjustmentLoopCurrent20mA->setText("20");
    p.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TsbFixedLoopCurrentAdjustment4_20mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{40, 45, 129, 40}));
    EXPECT_EQ(p.line.boxes().Shown().front().caption, "Внимание! Ошибка в команде 45.");
    EXPECT_FALSE(p.Texts().contains("Подстройка тока прошла успешно."));
    p.Dev(0, [](hartsim::Device& d) {
        EXPECT_EQ(d.maker122.outputType, 0);
        EXPECT_EQ(d.maker122.lowAlarmCurrent, 0.05f);
        EXPECT_EQ(d.maker122.highAlarmCurrent, 5.5f);
        EXPECT_EQ(d.common.fixedCurrent, 0.0f);
    });
    EXPECT_FALSE(page.OutputTypeSwitched());
}

// A restore that cannot reach the device is done with the saved settings:
// the next device's procedures switch its output freely.
TEST(LoopCurrentPageTest, RestoreAfterAFailedConnectIsDoneWith) {
    Page p({Profile(0xE330, 0, 5), Profile(0xE19A, 1)}, [](std::size_t i, hartsim::Device& d) {
        if (i == 0) {
            d.maker122.outputType = 0;
            d.maker122.outputKind = 1;
            d.maker122.alarmLevel = 240;
            d.maker122.lowAlarmCurrent = 0.05f;
            d.maker122.highAlarmCurrent = 5.5f;
        }
    });
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{129, 173}));
    EXPECT_EQ(p.Dev(0, [](hartsim::Device& d) { return d.maker122.outputType; }), 1);

    // The port is gone when the calibration is cancelled.
    const QString port = p.line.form().TcmbHARTPortName->currentText();
    p.line.SelectPort(QString::fromStdString(p.line.dataFolder() + "no-port"));
    page.TsbFixedLoopCurrentCalibrationAbort4_20mA->click();
    EXPECT_FALSE(page.OutputTypeSwitched());
    EXPECT_FALSE(page.Calibrating(Range::Range4_20));

    // Back on the line, the user works with the other device.
    p.line.SelectPort(port);
    p.line.Identify(1);
    p.Show();
    page.TsbCalibrCoeffRead4_20mAClick();
    EXPECT_EQ(Commands(p.sim(), int(p.devices[1])), (std::vector<int>{122}));
    EXPECT_TRUE(Commands(p.sim(), int(p.devices[0])).empty());
}

// Settings saved from a device that is gone from its slot (another device
// answers there) go nowhere: one box, nothing sent, and a third device's
// calibration switches its output freely. The same whether the procedure
// ends by its abort or by its second press.
TEST(LoopCurrentPageTest, RestoreLetsGoOfAReplacedDevice) {
    for (bool abort : {true, false}) {
        SCOPED_TRACE(abort ? "abort" : "second press");
        Page p({Profile(0xE19A, 0), Profile(0xE19A, 1)},
               [](std::size_t, hartsim::Device& d) { d.maker122.outputType = 0; });
        p.Show();
        TLoopCurrentPage& page = p.page();
        page.TsbFixedLoopCurrentCalibration4_20mA->click();
        ASSERT_TRUE(page.OutputTypeSwitched());

        // Another transmitter answers at address 0.
        p.Dev(0, [](hartsim::Device& d) { d.profile.deviceId = 0x777; });
        ASSERT_TRUE(p.line.Identify(0));
        p.sim().Log().Clear();
        p.line.boxes().Clear();
        page.TedaLoopCurrent4mA->setText("4.1");
        page.TedaLoopCurrent20mA->setText("20.1");
        if (abort)
            page.TsbFixedLoopCurrentCalibrationAbort4_20mA->click();
        else
            page.TsbFixedLoopCurrentCalibration4_20mA->click();
        EXPECT_TRUE(p.sim().Requests().empty());
        ASSERT_EQ(p.line.boxes().Count(), 1u);
        EXPECT_EQ(p.line.boxes().Last().text,
                  "Ошибка установки предыдущего типа токового выхода прибора по адресу 0. "
                  "Самостоятельно измените тип на требуемый.");
        EXPECT_EQ(p.line.boxes().Last().caption, "Внимание!");
        EXPECT_EQ(ScriptedMessageBoxes::Icon(p.line.boxes().Last()), MB_ICONERROR);
        EXPECT_FALSE(page.OutputTypeSwitched());
        EXPECT_FALSE(page.Calibrating(Range::Range4_20));
        EXPECT_EQ(page.TsbFixedLoopCurrentCalibration4_20mA->text(), "Запуск");

        // The device at address 1 needs the switch too: it starts.
        ASSERT_TRUE(p.line.Select(1));
        p.Show();
        page.TsbFixedLoopCurrentCalibration4_20mA->click();
        EXPECT_EQ(Commands(p.sim(), int(p.devices[1])), (std::vector<int>{129}));
        EXPECT_TRUE(page.Calibrating(Range::Range4_20));
        EXPECT_EQ(p.Dev(1, [](hartsim::Device& d) { return d.maker122.outputType; }), 1);
    }
}

// A start counts only on the output type that the page's show gave for the
// transmitter now at the address: not one that another transmitter's read
// left in the slot, nor the code 0 of a buffer that a failed read did not
// fill. The 4-20 mA taken without a read for an 0xF962 counts.
TEST(LoopCurrentPageTest, StartTakesOnlyTheTypeTheShowGaveForThisTransmitter) {
    struct Case {
        const char* name;
        const char* model;
        const char* swappedIn; // at the address after a first show, its line clicked
        bool showReadRefused;
        void (TLoopCurrentPage::*start)();
        bool starts;
    };
    const Case cases[] = {
        {"another transmitter at the address", "E0CA", "E0CA", true,
         &TLoopCurrentPage::TsbFixedLoopCurrentCalibration4_20mAClick, false},
        {"a failed read", "E0CB", nullptr, true,
         &TLoopCurrentPage::TsbFixedLoopCurrentCalibration0_5mAClick, false},
        {"0xF962, 4-20 mA without a read", "F962", nullptr, false,
         &TLoopCurrentPage::TsbFixedLoopCurrentAdjustment4_20mAClick, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLine line;
        const std::size_t device = line.AddModel(c.model, 0);
        line.Start({"/tun"});
        line.state().SetAutoReadDeviceParametres(false);
        ASSERT_TRUE(line.Identify(0));
        ASSERT_TRUE(line.Select(0));
        TLoopCurrentPage& page = *line.form().LoopCurrentPage();
        if (c.swappedIn) {
            page.TtbshtLoopCurrentShow(); // reads type 1, 4-20 mA
            line.SwapModel(device, c.swappedIn, 0x5A5A5A);
            line.sim().WithDevice(device, [](hartsim::Device& d) { d.maker122.outputType = 0; });
            ASSERT_TRUE(line.Select(0));
        }
        if (c.showReadRefused) {
            hartsim::Fault refuse;
            refuse.command = 128;
            refuse.count = 1;
            refuse.responseCodes = {16};
            line.sim().AddFault(device, refuse);
        }
        page.TtbshtLoopCurrentShow();
        line.sim().Log().Clear();
        line.boxes().Clear();

        (page.*c.start)();
        EXPECT_TRUE(line.sim().Requests().empty()); // no switch
        EXPECT_FALSE(page.OutputTypeSwitched());
        const bool started = page.Calibrating(Range::Range4_20) ||
                             page.Calibrating(Range::Range0_5) || page.Adjusting(Range::Range4_20);
        EXPECT_EQ(started, c.starts);
        ASSERT_EQ(line.boxes().Count(), 1u);
        if (!c.starts) {
            EXPECT_EQ(line.boxes().Last().text, "Неудалось получить тип токового выхода.");
            EXPECT_EQ(line.boxes().Last().caption, "Токовый выход.");
        }
    }
}

// Another range's armed calibration refuses a start with its text.
TEST(LoopCurrentPageTest, ArmedCalibrationGuardsTheOthers) {
    Page p({Profile(0xE19A), Profile(0xE19A, 1)});
    p.Show();
    TLoopCurrentPage& page = p.page();
    page.TsbFixedLoopCurrentCalibration4_20mA->click();
    ASSERT_TRUE(page.Calibrating(Range::Range4_20));
    p.line.boxes().Clear();
    page.TsbFixedLoopCurrentCalibration0_20mAClick();
    page.TsbFixedLoopCurrentAdjustment0_5mAClick();
    EXPECT_EQ(p.Texts(),
              (QStringList{"Идет градуирвока токового выхода 4-20 мА.\n"
                           "Завершите или прервите градуировку токового выхода 4-20 мА.",
                           "Идет градуирвока токового выхода 4-20 мА.\n"
                           "Завершите или прервите градуировку токового выхода 4-20 мА."}));
    EXPECT_EQ(p.line.boxes().Last().caption, "Внимание!");
    EXPECT_FALSE(page.Calibrating(Range::Range0_20));
    // The show with another line selected returns every procedure to idle
    // without a command.
    ASSERT_TRUE(p.line.Select(1));
    p.sim().Log().Clear();
    page.TtbshtLoopCurrentShow();
    EXPECT_EQ(Commands(p.sim()), (std::vector<int>{128}));
    EXPECT_FALSE(page.Calibrating(Range::Range4_20));
}

// The tab timer: one shot, 100 ms, the tab follows the output flag.
TEST(LoopCurrentPageTest, TabTimerShowsTheTabByTheOutputFlag) {
    ProgramLine line;
    line.Create();
    TTMainForm& form = line.form();
    EXPECT_TRUE(form.TimerShowPageCurrent->isSingleShot());
    EXPECT_EQ(form.TimerShowPageCurrent->interval(), 100);
    EXPECT_TRUE(form.TimerShowPageCurrent->isActive());
    form.SetTabSheetVisible(form.TtbshtLoopCurrent, true);
    ASSERT_TRUE(line.WaitUntil([&] { return !form.TimerShowPageCurrent->isActive(); }));
    EXPECT_FALSE(form.IsTabSheetVisible(form.TtbshtLoopCurrent));
    form.SetLoopCurrentOutputOn(true);
    form.EnableTimerShowPageCurrent();
    ASSERT_TRUE(line.WaitUntil([&] { return form.IsTabSheetVisible(form.TtbshtLoopCurrent); }));
}

} // namespace
