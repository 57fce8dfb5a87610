// The Ombrel.ini that the start command installs: the file's form (code page
// 1251, CRLF lines), the device-type names and unit lists that the settings
// reader takes from it, the chosen port, and that the program keeps all of it
// across a run.
#include "OmbrelSettings.h"
#include "PanelsTestAccess.h"

#include "EnvGuard.h"
#include "TempDir.h"
#include "platform/Cp1251.h"
#include "platform/Ini.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// °C, mV, ohm, mA, per cent, mm; the second sensor table has no current
// input, so no mA.
const std::vector<uint8_t> kTemperatureUnits = {32, 36, 37, 39, 57, 49};
const std::vector<uint8_t> kTableBTemperatureUnits = {32, 36, 37, 57, 49};
const std::vector<uint8_t> kPressureUnits = {11, 12, 237, 10, 176, 5, 239, 7, 8, 14};

const std::map<int32_t, std::string> kExpectedNames = {
    {0xE0CA, "ОРН-47Т"},       {0xE0CB, "ОРН-58/Ж2-Т"},   {0xE0E7, "ВЕРИЛЛ-36"},
    {0xE199, "ДВК-5812-Q0-Т"}, {0xE19A, "ВСК-7156-Q1-Т"}, {0xE19B, "ВСК-7156-Q2-Т"},
    {0xE1F1, "ОРН-47ПТ-Q1"},   {0xE1F2, "ОРН-47ПТ-Q2"},   {0xE30E, "ДВ-7156-Q1-Т"},
    {0xE319, "ДВК-5912-Q2-Т"}, {0xF95F, "ДВ-318-Т"},      {0xF962, "ОРН-47KR"},
};

struct SectionUnits {
    const char* section;
    std::vector<uint8_t> codes;
};

// What each model's PV unit list offers: the temperature transmitters the
// units their sensors accept, the pressure transmitters the ten pressure
// units that the unit change converts between; the ОРН-58 also "м вод. ст.".
std::vector<SectionUnits> ExpectedUnits() {
    std::vector<uint8_t> orn58 = kPressureUnits;
    orn58.insert(std::find(orn58.begin(), orn58.end(), uint8_t{239}) + 1, uint8_t{171});
    return {
        {"DVK_5812_Q0_T_UNIT_CODE", kTemperatureUnits},
        {"DVK_5912_Q2_T_UNIT_CODE", kTemperatureUnits},
        {"WSK_7156_Q1_T_UNIT_CODE", kTemperatureUnits},
        {"WSK_7156_Q2_T_UNIT_CODE", kTemperatureUnits},
        {"DV_7156_Q1_T_UNIT_CODE", kTableBTemperatureUnits},
        {"DV_318_T_UNIT_CODE", kTableBTemperatureUnits},
        {"ORN_47T_UNIT_CODE", kPressureUnits},
        {"ORN_58T_UNIT_CODE", orn58},
        {"ORN_47PT_Q1_UNIT_CODE", kPressureUnits},
        {"ORN_47PT_Q2_UNIT_CODE", kPressureUnits},
        {"ORN_47KR_UNIT_CODE", kPressureUnits},
    };
}

std::size_t ListOf(const char* section) {
    const auto& sections = ombrel::kUnitCodeSections;
    auto it = std::find_if(sections.begin(), sections.end(),
                           [&](const char* s) { return std::string(s) == section; });
    EXPECT_NE(it, sections.end()) << section;
    return static_cast<std::size_t>(it - sections.begin());
}

// Runs the start command's installation step; its exit status.
int Install(const std::string& folder, const std::string& port) {
    const std::string command =
        std::string("bash '" OMBREL_SCRIPTS_DIR "/install-ombrel-ini.sh' '") + folder + "' '" +
        port + "'";
    return std::system(command.c_str());
}

void ExpectDefaults(const ombrel::OmbrelIniContents& c) {
    std::map<int32_t, std::string> names;
    for (const auto& [type, name] : c.deviceTypeNames)
        names[type] = platform::Cp1251ToUtf8(name);
    EXPECT_EQ(names, kExpectedNames);
    for (const SectionUnits& s : ExpectedUnits())
        EXPECT_EQ(c.unitCodeLists[ListOf(s.section)], s.codes) << s.section;
}

} // namespace

TEST(DefaultOmbrelIni, InstalledInCodePage1251AndReadWhole) {
    testsupport::TempDir temp;
    const std::string folder = temp.path() + "/TANVOR/Ombrel";
    ASSERT_EQ(Install(folder, "/tmp/ombrel-hartsim-1000"), 0);
    const std::string bytes = ReadFile(folder + "/Ombrel.ini");
    ASSERT_FALSE(bytes.empty());

    // Every line ends in CRLF; the Russian names are single bytes of code
    // page 1251, not UTF-8 sequences.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_NE(bytes.find(platform::Utf8ToCp1251("=ОРН-58/Ж2-Т\r\n")), std::string::npos);
    EXPECT_EQ(bytes.find("\xD0\x9E"), std::string::npos); // UTF-8 'О'

    platform::IniDocument ini;
    ASSERT_TRUE(ini.Load(folder + "/Ombrel.ini"));
    const ombrel::OmbrelIniContents c = ombrel::ReadOmbrelIni(ini, ombrel::OptionSettings());
    EXPECT_EQ(c.portName, "/tmp/ombrel-hartsim-1000");
    ExpectDefaults(c);
    // The installer writes no options: the program's start values hold.
    EXPECT_EQ(c.options.countOfSearch, 2);
    EXPECT_EQ(c.options.autoReadDeviceParametres, 1);

    // Each section and name once: a second line of a name would be read
    // by first match and hide the first one's intent.
    const std::vector<std::string> sections = ini.Sections();
    for (const std::string& s : sections)
        EXPECT_EQ(std::count(sections.begin(), sections.end(), s), 1) << s;
    EXPECT_EQ(ini.Keys("HARTDevType").size(), kExpectedNames.size());
}

TEST(DefaultOmbrelIni, PortOnlyWhenGivenAndAnExistingFileIsKept) {
    testsupport::TempDir temp;
    ASSERT_EQ(Install(temp.path(), ""), 0);
    platform::IniDocument ini;
    ASSERT_TRUE(ini.Load(temp.file("Ombrel.ini")));
    EXPECT_FALSE(ini.Get("HART", "PortName").has_value());
    ExpectDefaults(ombrel::ReadOmbrelIni(ini, ombrel::OptionSettings()));

    // A user's file is never replaced.
    WriteFile(temp.file("Ombrel.ini"), "[HART]\r\nPortName=ttyUSB3\r\n");
    ASSERT_EQ(Install(temp.path(), "/tmp/other"), 0);
    EXPECT_EQ(ReadFile(temp.file("Ombrel.ini")), "[HART]\r\nPortName=ttyUSB3\r\n");
}

namespace {

class DefaultSettingsWindowTest : public panelstest::WindowFixture {
protected:
    void TearDown() override {
        panelstest::WindowFixture::TearDown();
        DeviceTypeNames.clear();
    }
};

} // namespace

TEST_F(DefaultSettingsWindowTest, TheProgramStartsOnTheInstalledNamesUnitsAndPort) {
    const std::string port = data_.folder() + "simulated-line";
    testsupport::EnvGuard env;
    env.Set("OMBREL_EXTRA_PORTS", port.c_str());
    ASSERT_EQ(Install(data_.folder(), port), 0);

    TTMainForm& form = Create();
    EXPECT_EQ(form.TcmbHARTPortName->currentText().toStdString(), port);
    for (const auto& [type, name] : kExpectedNames)
        EXPECT_EQ(platform::Cp1251ToUtf8(DeviceTypeNames[type]), name) << std::hex << type;
    PanelsTestAccess access(form);
    for (const SectionUnits& s : ExpectedUnits())
        EXPECT_EQ(access.UnitCodeLists()[ListOf(s.section)], s.codes) << s.section;

    // The exit adds the port and the options and leaves the names and lists
    // as installed, still in code page 1251 with CRLF lines.
    form_.reset();
    DeviceTypeNames.clear();
    const std::string bytes = ReadFile(data_.file("Ombrel.ini"));
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
    EXPECT_NE(bytes.find(platform::Utf8ToCp1251("=ВЕРИЛЛ-36\r\n")), std::string::npos);
    platform::IniDocument ini;
    ASSERT_TRUE(ini.Load(data_.file("Ombrel.ini")));
    const ombrel::OmbrelIniContents c = ombrel::ReadOmbrelIni(ini, ombrel::OptionSettings());
    EXPECT_EQ(c.portName, port);
    EXPECT_EQ(ini.Get("Options", "Count_Of_Search"), "2");
    ExpectDefaults(c);
}
