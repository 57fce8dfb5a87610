// The calibration-data pages of the 0xF962 without widgets: reversal, the
// fields of page 0 and of the record of pages 1 and 2, the checksums.
#include "CalibrationData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ok = ombrel::orn47kr;

TEST(CalibrationData, Checksums) {
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(ok::CalibrationDataChecksum(abc, 3), 0xD9);
    const uint8_t zeros[52] = {};
    EXPECT_EQ(ok::CalibrationDataChecksum(zeros, 52), 0xFF);
    const uint8_t wraps[] = {0xFF, 0x02};
    EXPECT_EQ(ok::CalibrationDataChecksum(wraps, 2), 0xFE);
}

TEST(CalibrationData, Page0AsSentAndAsAnswered) {
    ok::Page0Fields f;
    f.floats[0] = 1.0f;
    f.floats[10] = 0.5f;
    f.deviceSerial = 0xABCDEF;
    f.sensorSerial = 16777215;
    f.unitCode = 1;
    f.reedSwitch = 1;
    const ok::Page page = ok::EncodePage0(f);
    EXPECT_EQ((std::vector<uint8_t>(page.begin(), page.begin() + 4)),
              (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(page[44], 0xEF);
    EXPECT_EQ(page[46], 0xAB);
    EXPECT_EQ(page[52], ok::CalibrationDataChecksum(page.data(), 52));
    EXPECT_TRUE(std::all_of(page.begin() + 53, page.end(), [](uint8_t b) { return b == 0; }));

    // Command 125 answers the positions last first.
    ok::Page answer;
    std::reverse_copy(page.begin(), page.end(), answer.begin());
    EXPECT_EQ(answer[63 - 3], 0x3F); // position 3 comes fourth from the end
    const ok::Page0Fields back = ok::DecodePage0(ok::ReversedPage(answer.data()));
    EXPECT_EQ(back.floats, f.floats);
    EXPECT_EQ(back.deviceSerial, 0xABCDEFu);
    EXPECT_EQ(back.sensorSerial, 16777215u);
    EXPECT_EQ(back.unitCode, 1);
    EXPECT_EQ(back.reedSwitch, 1);
}

TEST(CalibrationData, RecordOfPages1And2) {
    ok::Record12Fields f;
    f.coefficients = {0.5f, -1.25f, 0.001f, 1.0f, 2.5e-5f, -3.0f};
    f.gain0 = 3;
    f.gain1 = 0;
    for (std::size_t i = 0; i < f.table.size(); ++i)
        f.table[i] = static_cast<float>(i) * 1.5f - 4.0f;
    f.table[2 * 4 + 1] = 1.0f; // row 2, column B: positions 62..65
    const ok::Record12 record = ok::EncodeRecord12(f);
    EXPECT_EQ(record[90], ok::CalibrationDataChecksum(record.data(), 90));

    // The straddling coefficient: its low bytes end page 1, its high bytes
    // begin page 2; each page answered last position first.
    ok::Page answer1, answer2;
    std::reverse_copy(record.begin(), record.begin() + 64, answer1.begin());
    std::reverse_copy(record.begin() + 64, record.end(), answer2.begin());
    EXPECT_EQ(answer1[0], 0x00);  // position 63
    EXPECT_EQ(answer1[1], 0x00);  // position 62
    EXPECT_EQ(answer2[63], 0x80); // position 64
    EXPECT_EQ(answer2[62], 0x3F); // position 65

    ok::Record12 read =
        ok::RecordOfPages(ok::ReversedPage(answer1.data()), ok::ReversedPage(answer2.data()));
    read[24] = 0x23; // the high bits of a gain byte are not the gain
    const ok::Record12Fields back = ok::DecodeRecord12(read);
    EXPECT_EQ(back.coefficients, f.coefficients);
    EXPECT_EQ(back.table, f.table);
    EXPECT_EQ(ok::kGainTexts[back.gain0], std::string("8"));
}

TEST(CalibrationData, UnitTexts) {
    EXPECT_EQ(ok::UnitText(1), "кПа");
    EXPECT_EQ(ok::UnitText(9), "Атм");
    EXPECT_EQ(ok::UnitText(10), "");
    EXPECT_EQ(ok::UnitCodeOfText("мм вод. ст."), 6);
    EXPECT_FALSE(ok::UnitCodeOfText("°C"));
}
