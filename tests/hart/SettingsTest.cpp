/*
 * Checks how the library reads its INI settings. ReadOptions fills the global Options() block.
 * ReadCommSettings fills caller-owned CommTimeouts and RtsDelays, plus an optional RTS flag, and
 * returns 0 or an error code. Tests write small CRLF files into a temporary directory, read them,
 * and check defaults, clamping, and which values survive a later read. The decimal-multiplier rule
 * runs twice, the second time under a locale with a decimal comma, with the same expectations.
 */
#include "CommSettings.h"
#include "Options.h"
#include "hart/HARTErrors.h"

#include "CommaLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace hart;
using testsupport::TempDir;
using testsupport::WriteFile;

class OptionsTest : public ::testing::Test {
protected:
    // Options() is global, so it is reset before and after each test to keep values from leaking
    // from one test to the next.
    void SetUp() override { ResetOptionsToDefaults(); }
    void TearDown() override { ResetOptionsToDefaults(); }
    TempDir dir;
};

TEST_F(OptionsTest, NoFileKeepsDefaults) {
    ReadOptions(dir.file("HART.ini"));
    EXPECT_EQ(Options().preamblesNum, 10);
    EXPECT_EQ(Options().countOfRepeat, 2);
    EXPECT_EQ(Options().writeFactorySettingsTimeout, 1000);
    EXPECT_EQ(Options().resetToFactorySettingsTimeout, 1000);
    EXPECT_EQ(Options().maxTimeSendFunctionLUMQ, 10000);
    EXPECT_EQ(Options().intervalSendFunctionLUMQ, 1000);
}

TEST_F(OptionsTest, RemovedKeyKeepsTheValueReadBefore) {
    std::string path = dir.file("HART.ini");
    WriteFile(path, "[Options]\r\nCount_Of_Repeat=5\r\nPreambles_Num=7\r\n");
    ReadOptions(path);
    EXPECT_EQ(Options().countOfRepeat, 5);
    EXPECT_EQ(Options().preamblesNum, 7);
    WriteFile(path, "[Options]\r\nPreambles_Num=8\r\n");
    // The second file lacks Count_Of_Repeat, yet the 5 read before stays. A read overwrites only
    // the keys present in the file.
    ReadOptions(path);
    EXPECT_EQ(Options().countOfRepeat, 5);
    EXPECT_EQ(Options().preamblesNum, 8);
}

TEST_F(OptionsTest, NegativeCountsAndTimesAreStoredAsZero) {
    std::string path = dir.file("HART.ini");
    WriteFile(path, "[Options]\r\nCount_Of_Repeat=-3\r\nPreambles_Num=-1\r\n"
                    "IntervalSendFunctionLUMQ=-100\r\n");
    // Negative counts and times are stored as 0 rather than rejected.
    ReadOptions(path);
    EXPECT_EQ(Options().countOfRepeat, 0);
    EXPECT_EQ(Options().preamblesNum, 0);
    EXPECT_EQ(Options().intervalSendFunctionLUMQ, 0);
}

TEST(CommSettings, NoFileGivesDefaults) {
    TempDir dir;
    CommTimeouts t;
    RtsDelays d;
    int32_t rtsAuto = 1;
    // A missing file is no error: the result is 0, both structures hold their defaults, and
    // rtsAuto keeps the caller's 1.
    EXPECT_EQ(ReadCommSettings(dir.file("none.ini"), &rtsAuto, t, d), 0u);
    EXPECT_EQ(rtsAuto, 1);
    EXPECT_EQ(t.readIntervalTimeout, 400u);
    EXPECT_EQ(t.readTotalTimeoutMultiplier, 400u);
    EXPECT_EQ(t.readTotalTimeoutConstant, 500u);
    EXPECT_EQ(t.writeTotalTimeoutMultiplier, 400u);
    EXPECT_EQ(t.writeTotalTimeoutConstant, 500u);
    EXPECT_EQ(d.setRtsDelay, 0);
    EXPECT_EQ(d.clrRtsDelayConstant, 0);
    EXPECT_EQ(d.clrRtsDelayMultiplier, 10.0);
}

// The multiplier's rule, also for a missing key, whose default is the
// current value printed.
void CheckMultiplierRule() {
    // Each case gives the value text, the error ReadCommSettings must return, and the multiplier
    // stored afterwards.
    struct Case {
        const char* text; // null: no such key
        uint32_t error;
        double stored;
    } cases[] = {
        {"7,5", 0, 7.5},
        {"7.5", 0, 7.5},
        {"12,5", 0, 12.5},
        {"7.5ms", HART_ERR_BAD_INI, 7.5},
        {"abc", HART_ERR_BAD_INI, 2.5}, // nothing read: the value stays
        {"", 0, 2.5},                   // empty text changes nothing
        {nullptr, 0, 2.5},              // the printed value reads back
        {"-4", 0, 0.0},                 // clamped
        {"1e9", 0, 60000.0},            // clamped
        {"inf", HART_ERR_BAD_INI, 2.5},
    };
    TempDir dir;
    std::string path = dir.file("HART.ini");
    for (const Case& c : cases) {
        const std::string text = c.text ? c.text : "(no key)";
        // With no key, another key of the same section is written, so the file and the section
        // still exist.
        WriteFile(path, c.text ? std::string("[CommTimeouts]\r\nClrRTS_delay_multiplier=") +
                                     c.text + "\r\n"
                               : std::string("[CommTimeouts]\r\nSetRTS_delay=1\r\n"));
        CommTimeouts t;
        RtsDelays d;
        // Starts from 2.5 so that cases which change nothing show it.
        d.clrRtsDelayMultiplier = 2.5;
        // rtsAuto may be null when the caller does not want the RTS flag.
        EXPECT_EQ(ReadCommSettings(path, nullptr, t, d), c.error) << text;
        EXPECT_DOUBLE_EQ(d.clrRtsDelayMultiplier, c.stored) << text;
    }
    // These results agree with printf's %G: trailing zeros dropped, and an exponent from 1E-05 on.
    EXPECT_EQ(FormatG(12.5), "12.5");
    EXPECT_EQ(FormatG(0.0001), "0.0001");
    EXPECT_EQ(FormatG(1e-5), "1E-05");
}

TEST(CommSettings, MultiplierRule) {
    CheckMultiplierRule();
}

// A host program of the library that runs under a locale with a decimal
// comma reads the file as any other does.
TEST(CommSettings, MultiplierRuleUnderADecimalCommaLocale) {
    testsupport::CommaLocale comma;
    // Skips, giving the reason, when no decimal-comma locale can be set.
    if (!comma.active())
        GTEST_SKIP() << comma.problem();
    CheckMultiplierRule();
}

TEST(CommSettings, RtsDelaysKeepLastValueTimeoutsDoNot) {
    TempDir dir;
    std::string path = dir.file("HART.ini");
    WriteFile(path, "[CommOptions]\r\nRTS_auto=0\r\n[CommTimeouts]\r\nSetRTS_delay=5\r\n"
                    "ClrRTS_delay_constant=3\r\nReadTotalTimeoutConstant=50\r\n");
    CommTimeouts t;
    RtsDelays d;
    int32_t rtsAuto = 1;
    ASSERT_EQ(ReadCommSettings(path, &rtsAuto, t, d), 0u);
    EXPECT_EQ(rtsAuto, 0);
    EXPECT_EQ(t.readTotalTimeoutConstant, 50u);
    EXPECT_EQ(d.setRtsDelay, 5);
    EXPECT_EQ(d.clrRtsDelayConstant, 3);

    WriteFile(path, "[CommTimeouts]\r\n");
    CommTimeouts fresh; // every open starts from the defaults
    // d is reused, so the RTS delays keep 5 and 3 from the first read because the second file
    // lacks their keys. The new CommTimeouts gets its default 500 back.
    ASSERT_EQ(ReadCommSettings(path, nullptr, fresh, d), 0u);
    EXPECT_EQ(fresh.readTotalTimeoutConstant, 500u);
    EXPECT_EQ(d.setRtsDelay, 5);
    EXPECT_EQ(d.clrRtsDelayConstant, 3);
}

TEST(CommSettings, AbsurdValuesAreBounded) {
    TempDir dir;
    std::string path = dir.file("HART.ini");
    WriteFile(path, "[CommTimeouts]\r\nReadTotalTimeoutConstant=-1\r\n"
                    "WriteTotalTimeoutMultiplier=2000000000\r\nSetRTS_delay=-9\r\n"
                    "ClrRTS_delay_constant=99999999\r\n");
    CommTimeouts t;
    RtsDelays d;
    ASSERT_EQ(ReadCommSettings(path, nullptr, t, d), 0u);
    // A negative timeout falls back to its default 500, while a negative delay becomes 0. Values
    // that are too large are cut to 60000.
    EXPECT_EQ(t.readTotalTimeoutConstant, 500u);
    EXPECT_EQ(t.writeTotalTimeoutMultiplier, 60000u);
    EXPECT_EQ(d.setRtsDelay, 0);
    EXPECT_EQ(d.clrRtsDelayConstant, 60000);
}

TEST(CommSettings, MissingMultiplierKeyReadsBackThePrintedValue) {
    TempDir dir;
    CommTimeouts t;
    RtsDelays d;
    d.clrRtsDelayMultiplier = 12.5;
    ASSERT_EQ(ReadCommSettings(dir.file("none.ini"), nullptr, t, d), 0u);
    // The default for a missing key is the current value printed with FormatG and parsed back, so
    // 12.5 survives unchanged.
    EXPECT_DOUBLE_EQ(d.clrRtsDelayMultiplier, 12.5);
    EXPECT_EQ(FormatG(12.5), "12.5");
    EXPECT_EQ(FormatG(10.0), "10");
}
