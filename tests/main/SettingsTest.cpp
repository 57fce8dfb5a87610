/*
 * Tests the settings layer on parsed INI documents: integer values in decimal or hex form, device
 * type names cut at a bar, and the reading of the program's INI file into port, type names, unit
 * code lists and options. The reader falls back to the start values it is given for missing or
 * unreadable keys, and clamps or cuts some of them. The writer replaces only the keys it owns,
 * leaves the rest of the document as it was, and writes the serial number keys only when its last
 * argument is true.
 */
#include "OmbrelSettings.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace ombrel;
using platform::IniDocument;

namespace {
// The document is given CP1251 bytes, so names read from it are turned back with Cp1251ToUtf8
// before they are compared.
IniDocument Parse(const std::string& utf8) {
    IniDocument ini;
    ini.Parse(platform::Utf8ToCp1251(utf8));
    return ini;
}
} // namespace

// Accepted prefixes are $, 0x, 0X and x, after an optional sign and leading blanks; trailing
// blanks or other characters reject the whole text. Hex takes up to 32 bits and wraps into int32,
// so $FFFFFFFF is -1 while $100000000 fails; decimal fails past INT32_MAX.
TEST(ParseIniInteger, Forms) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"58160", 58160},
        {"$E330", 0xE330},
        {"0xE330", 0xE330},
        {"0XE330", 0xE330},
        {"xe330", 0xE330},
        {"  -12", -12},
        {"+7", 7},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"12 ", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"1.5", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << '"' << c.text << '"';
}

// The name is the text before the first bar, with trailing blanks and tabs removed; it is empty
// when nothing else comes before the bar.
TEST(DeviceTypeNameFromValue, NameBeforeBar) {
    EXPECT_EQ(DeviceTypeNameFromValue("ДМ-5007 | примечание"), "ДМ-5007");
    EXPECT_EQ(DeviceTypeNameFromValue("Имя\t "), "Имя");
    EXPECT_EQ(DeviceTypeNameFromValue("   "), "");
    EXPECT_EQ(DeviceTypeNameFromValue("|text"), "");
    EXPECT_EQ(DeviceTypeNameFromValue("a|b|c"), "a");
}

TEST(OmbrelIni, MissingFileGivesTheStartValues) {
    OptionSettings start;
    // An empty document stands for a missing file, so every option comes from the start values.
    OmbrelIniContents c = ReadOmbrelIni(IniDocument(), start);
    EXPECT_EQ(c.portName, "");
    EXPECT_TRUE(c.deviceTypeNames.empty());
    for (const auto& list : c.unitCodeLists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(c.options.countOfSearch, 2);
    EXPECT_EQ(c.options.periodOfPolling, 1);
    EXPECT_EQ(c.options.autoAdditionalDeviceStatus, 1);
    EXPECT_EQ(c.options.autoReadDeviceParametres, 1);
    EXPECT_EQ(c.options.archivePath, "");
    EXPECT_EQ(c.options.enableSavingToFile, 0);
    EXPECT_EQ(c.options.addDateToFileName, 0);
    EXPECT_EQ(c.options.serialNoStart, 1);
    EXPECT_EQ(c.options.serialNoAuto, 0);

    // A first run writes the start values.
    IniDocument out;
    // The output is fixed in order, with CRLF line endings and a blank line between sections; no
    // type name or unit code section is written.
    WriteOmbrelIni(out, std::string("ttyUSB0"), c.options, true);
    EXPECT_EQ(platform::Cp1251ToUtf8(out.Text()),
              "[HART]\r\nPortName=ttyUSB0\r\n\r\n[Options]\r\nCount_Of_Search=2\r\n"
              "Period_Of_Polling=1\r\nAuto_Additional_Device_Status=1\r\n"
              "Auto_Read_Device_Parametres=1\r\nEnableSavingToFile=0\r\nAddDateToFileName=0\r\n"
              "ArchivePath=\r\nSerialNoStart=1\r\nSerialNoAuto=0\r\n");
}

TEST(OmbrelIni, ReadsEverySection) {
    IniDocument ini = Parse("[HART]\nPortName=ttyUSB1\n"
                            "[HARTDevType]\n58160=Старое имя\n$E0CA=ДМ-5007 | примечание\n"
                            "0xE330=Новое имя\nbad=Пропуск\n 57551 =Имя с пробелами\n"
                            "[ORN_47KR_UNIT_CODE]\nU1=32\nU2=300\nU3=abc\nU4=$0C\n"
                            "[DVK_5812_Q0_T_UNIT_CODE]\na=7\n"
                            "[WSK_7156_Q2_T_UNIT_CODE]\na=8\nb=9\n"
                            "[Options]\nCount_Of_Search=5\nPeriod_Of_Polling=$10\n"
                            "Auto_Additional_Device_Status=0\nAuto_Read_Device_Parametres=x\n"
                            "ArchivePath=/tmp/архив\nEnableSavingToFile=7\nAddDateToFileName=1\n"
                            "SerialNoStart=0x100\nSerialNoAuto=5\n");
    // 58160, $E330 and 0xE330 are one key, so the later line replaces the earlier; "bad" is not an
    // integer and is dropped, and blanks around 57551 are ignored, which leaves three names.
    OmbrelIniContents c = ReadOmbrelIni(ini, OptionSettings());
    EXPECT_EQ(c.portName, "ttyUSB1");
    ASSERT_EQ(c.deviceTypeNames.size(), 3u);
    EXPECT_EQ(platform::Cp1251ToUtf8(c.deviceTypeNames[0xE330]), "Новое имя"); // later line wins
    EXPECT_EQ(platform::Cp1251ToUtf8(c.deviceTypeNames[0xE0CA]), "ДМ-5007");
    EXPECT_EQ(platform::Cp1251ToUtf8(c.deviceTypeNames[57551]), "Имя с пробелами");
    // The ORN_47KR section fills list 10; 300 is kept as its low byte, 300 - 256 = 44, "abc" is
    // dropped and $0C gives 12.
    EXPECT_EQ(c.unitCodeLists[10], (std::vector<uint8_t>{32, 44, 12}));
    EXPECT_EQ(c.unitCodeLists[0], (std::vector<uint8_t>{7}));
    EXPECT_EQ(c.unitCodeLists[3], (std::vector<uint8_t>{8, 9})); // WSK_7156_Q2 is list 3
    EXPECT_TRUE(c.unitCodeLists[1].empty());
    EXPECT_EQ(c.options.countOfSearch, 5);
    EXPECT_EQ(c.options.periodOfPolling, 16);
    EXPECT_EQ(c.options.autoAdditionalDeviceStatus, 0);
    EXPECT_EQ(c.options.autoReadDeviceParametres, 1); // not a number: the default
    EXPECT_EQ(c.options.archivePath, "/tmp/архив");
    // EnableSavingToFile=7 is read as 1, unlike SerialNoAuto, which keeps 5.
    EXPECT_EQ(c.options.enableSavingToFile, 1);
    EXPECT_EQ(c.options.addDateToFileName, 1);
    EXPECT_EQ(c.options.serialNoStart, 256);
    EXPECT_EQ(c.options.serialNoAuto, 5); // kept as read, acts as on
}

// The period is held within 1..32767; $FFFFFFFF reads as -1 and so becomes 1.
TEST(OmbrelIni, PollingPeriodKeptWithinItsRange) {
    struct Case {
        const char* text;
        int32_t period;
    } cases[] = {
        {"0", 1},         {"-5", 1}, {"32767", 32767}, {"32768", 32767}, {"2147483647", 32767},
        {"$FFFFFFFF", 1}, {"60", 60}};
    for (const Case& c : cases) {
        IniDocument ini = Parse(std::string("[Options]\nPeriod_Of_Polling=") + c.text + "\n");
        EXPECT_EQ(ReadOmbrelIni(ini, OptionSettings()).options.periodOfPolling, c.period) << c.text;
    }
    // A long archive path is cut to what the reader takes.
    IniDocument ini = Parse("[Options]\nArchivePath=" + std::string(3000, 'a') + "\n");
    EXPECT_EQ(ReadOmbrelIni(ini, OptionSettings()).options.archivePath.size(), kMaxIniText);
}

TEST(OmbrelIni, WriteKeepsWhatItDoesNotOwn) {
    IniDocument ini = Parse("[HART]\nPortName=old\n[HARTDevType]\n58160=Имя\n"
                            "[Options]\nSerialNoStart=77\nSerialNoAuto=1\n");
    OptionSettings o;
    o.periodOfPolling = 30;
    o.archivePath = "/data/путь";
    o.serialNoStart = 5;
    o.enableSavingToFile = 3;
    // With no port and the last argument false, PortName and both serial keys keep their values;
    // EnableSavingToFile=3 is written as 1.
    WriteOmbrelIni(ini, std::nullopt, o, false);
    EXPECT_EQ(ini.Get("HART", "PortName"), "old"); // no port selected: kept
    EXPECT_EQ(ini.Get("HARTDevType", "58160"), "Имя");
    EXPECT_EQ(ini.Get("Options", "Period_Of_Polling"), "30");
    EXPECT_EQ(ini.Get("Options", "EnableSavingToFile"), "1");
    EXPECT_EQ(ini.Get("Options", "ArchivePath"), "/data/путь");
    EXPECT_EQ(ini.Get("Options", "SerialNoStart"), "77"); // outside service mode: kept
    // Now both serial keys are written from o, whose serialNoAuto is still its start value 0.
    WriteOmbrelIni(ini, std::string("ttyS1"), o, true);
    EXPECT_EQ(ini.Get("HART", "PortName"), "ttyS1");
    EXPECT_EQ(ini.Get("Options", "SerialNoStart"), "5");
    EXPECT_EQ(ini.Get("Options", "SerialNoAuto"), "0");
    // Round trip through the reader.
    OmbrelIniContents back = ReadOmbrelIni(ini, OptionSettings());
    EXPECT_EQ(back.options.periodOfPolling, 30);
    EXPECT_EQ(back.options.archivePath, "/data/путь");
    EXPECT_EQ(back.options.serialNoStart, 5);
}

TEST(HartIni, RtsAuto) {
    // Only the number in RTS_auto is taken; without the key the given default comes back.
    EXPECT_EQ(ReadRtsAuto(Parse("[CommOptions]\nRTS_auto=1\n"), 0), 1);
    EXPECT_EQ(ReadRtsAuto(Parse("[CommOptions]\nRTS_auto=0\n"), 1), 0);
    EXPECT_EQ(ReadRtsAuto(Parse("[CommOptions]\nRTS_auto=yes\n"), 0), 0);
    EXPECT_EQ(ReadRtsAuto(IniDocument(), 1), 1);
}
