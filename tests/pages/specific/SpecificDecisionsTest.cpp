// The Specific page's decisions without widgets: the pressure reader's
// commands per model, the lists across reads, the layout per model, and the
// decoding of the device's bytes.
#include "SpecificLayout.h"
#include "SpecificRead.h"

#include "hart/HARTErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using ombrel::SpecificModel;

SpecificModel Model(uint32_t type, uint8_t deviceRev = 1, uint8_t hardwareRev = 1,
                    uint8_t softwareRev = 1, bool voltage = false) {
    SpecificModel m;
    m.type = type;
    // The revisions are stored after a fixed leading 7 in the order device, software, hardware,
    // while the parameters come device, hardware, software, so Model(0xE0CA, 1, 2) sets hardware
    // revision 2 in the last slot.
    m.revisions = {7, deviceRev, softwareRev, hardwareRev};
    m.voltageOutput = voltage;
    return m;
}

// ------------------------------------------------ the pressure reader

struct CommandCase {
    const char* name;
    SpecificModel model;
    std::vector<int> commands;
};

// Each model's command list is checked in order, not as a set. The same type can read differently
// by revision: 0xE0E7 with device revision 3 and hardware 2 sends nine commands, while with
// hardware 1 (checked further down) it gets no reader at all.
TEST(SpecificDecisions, PressureReadCommandsPerModel) {
    const CommandCase cases[] = {
        {"0xE0CA hardware 1", Model(0xE0CA, 1, 1), {128, 130, 134}},
        {"0xE0CA hardware 2", Model(0xE0CA, 1, 2), {128, 130, 145, 9, 134}},
        {"0xE1F1", Model(0xE1F1), {128, 130, 145, 9, 134}},
        {"0xE1F2", Model(0xE1F2), {128, 130, 132, 145, 9, 134}},
        {"0xE0CB not variant 1", Model(0xE0CB, 1), {128, 130, 132, 145, 9, 134, 147}},
        {"0xE0CB variant 1", Model(0xE0CB, 2), {128, 174, 130, 132, 15, 145, 9, 134, 147}},
        {"0xE0E7 variant 2", Model(0xE0E7, 2), {128, 130, 132, 145, 9, 134}},
        {"0xE0E7 variant 3", Model(0xE0E7, 3, 2), {128, 174, 130, 132, 15, 145, 9, 134, 147}},
        {"0xE0E8", Model(0xE0E8), {128, 130, 132, 145, 9, 134}},
        {"0xE330 current output", Model(0xE330), {128, 174, 132, 15, 145, 50, 9, 134}},
        {"0xE330 voltage output", Model(0xE330, 1, 1, 1, true), {174, 132, 15, 145, 50, 9, 134}},
        {"0xF962", Model(0xF962), {192, 194}},
    };
    // ASSERT rather than EXPECT: a model routed to another reader makes its pressure command list
    // meaningless, so the test stops at the first one.
    for (const CommandCase& c : cases) {
        ASSERT_EQ(ombrel::SpecificReaderOf(c.model), ombrel::SpecificReader::Pressure) << c.name;
        // PlanPressureRead decides per model and PressureReadCommands flattens the plan into
        // command numbers. The voltage flag of 0xE330 drops the leading 128 and keeps the rest, as
        // the two 0xE330 cases show.
        EXPECT_EQ(ombrel::PressureReadCommands(ombrel::PlanPressureRead(c.model)), c.commands)
            << c.name;
    }
    // The variants of a command: the protection and indicator layouts.
    using ombrel::ProtectionRead;
    // Besides which commands are sent, the plan picks which byte layout a command's answer is
    // decoded with. 0xE330 and 0xE0CB with device revision 2 each have their own protection
    // layout; 0xE0E8 keeps the standard one.
    EXPECT_EQ(ombrel::PlanPressureRead(Model(0xE330)).protection, ProtectionRead::Lumq);
    EXPECT_EQ(ombrel::PlanPressureRead(Model(0xE0CB, 2)).protection, ProtectionRead::Orn58t);
    EXPECT_EQ(ombrel::PlanPressureRead(Model(0xE0CB, 2)).indication,
              ombrel::IndicationRead::Orn58t);
    EXPECT_EQ(ombrel::PlanPressureRead(Model(0xE0E8)).protection, ProtectionRead::Standard);

    // The readers of the other groups.
    EXPECT_EQ(ombrel::SpecificReaderOf(Model(0xE0E7, 3, 1)), ombrel::SpecificReader::None);
    // Types outside the pressure group go to their own readers, and an unknown type such as 0x1234
    // gets None.
    EXPECT_EQ(ombrel::SpecificReaderOf(Model(0xE30D)), ombrel::SpecificReader::TemperatureRelay);
    EXPECT_EQ(ombrel::SpecificReaderOf(Model(0xF95F)), ombrel::SpecificReader::Temperature);
    EXPECT_EQ(ombrel::SpecificReaderOf(Model(0x1234)), ombrel::SpecificReader::None);
}

// Not implemented is an answer of the device: bit 0x40 without 0x80, with
// the device-response error; never a communication error, a port error or
// the -1 of a missing getter.
TEST(SpecificDecisions, NotImplementedOnlyFromTheDevicesAnswer) {
    // 64 is 0x40 alone, the plain case.
    EXPECT_TRUE(ombrel::IsNotImplementedAnswer(HART_ERR_DEVICE_RESPONSE, 64));
    // Only the 0x40 and 0x80 bits decide, so the extra low bit in 0x41 still counts as not
    // implemented.
    EXPECT_TRUE(ombrel::IsNotImplementedAnswer(HART_ERR_DEVICE_RESPONSE, 0x41));
    // 0xC0 carries 0x80 as well, which disqualifies it.
    EXPECT_FALSE(ombrel::IsNotImplementedAnswer(HART_ERR_DEVICE_RESPONSE, 0xC0));
    // All bits set, the value a missing getter leaves, has 0x80 too and so never reads as not
    // implemented.
    EXPECT_FALSE(ombrel::IsNotImplementedAnswer(HART_ERR_DEVICE_RESPONSE, 0xFFFFFFFFu));
    EXPECT_FALSE(ombrel::IsNotImplementedAnswer(HART_ERR_DEVICE_RESPONSE, 2));
    // The response byte is ignored unless the error code is the device-response error.
    EXPECT_FALSE(ombrel::IsNotImplementedAnswer(0, 64));           // a stale code
    EXPECT_FALSE(ombrel::IsNotImplementedAnswer(0x20001002u, 64)); // a port error
}

// -------------------------------------------------------------- lists

ombrel::SpecificListTexts Texts() {
    // Seven output types in a fixed order; OutputTypesOfKind at the end of this file takes either
    // all seven or only "4-20" and "20-4" out of them.
    ombrel::SpecificListTexts t;
    t.outputTypes = {"0-5", "4-20", "5-0", "20-4", "Отключен", "0-20", "20-0"};
    // This level is appended to the error levels for some models, as ListsAcrossReads checks.
    t.doubleErrorLevel = "двойной";
    t.indicationModes = {"давление", "% от диапазона", "мА"};
    return t;
}

// Positional initialisation in member order: output types, error levels, decimals, indication
// modes. The checks below rely on that order, for example errorLevels starting with three items.
ombrel::SpecificLists StartUpLists() {
    return {{"4-20", "20-4", "0-5", "5-0"},
            {"низкий", "высокий", "выключен"},
            {"0", "1", "2", "3"},
            {"давление", "% от диапазона", "мА"}};
}

// A case starts from StartUpLists, lets before stand in for other code that changed the lists,
// applies each read in turn, then checks the result. The order of reads matters because each read
// adjusts what the previous one left.
struct ListCase {
    const char* name;
    std::function<void(ombrel::SpecificLists&)> before; // what else set the lists
    std::vector<SpecificModel> reads;
    std::function<void(const ombrel::SpecificLists&)> check;
};

TEST(SpecificDecisions, ListsAcrossReads) {
    const QStringList decimals4 = {"0", "1", "2", "3", "4"};
    const QStringList decimals3 = {"0", "1", "2", "3"};
    const QStringList threeModes = {"давление", "% от диапазона", "мА"};
    const ListCase cases[] = {
        {"0xE0CB three times: one double level",
         {},
         {Model(0xE0CB), Model(0xE0CB), Model(0xE0CB)},
         [](auto& l) {
             // Three reads of the same model append the double level once, so the append has to
             // check whether the level is already present.
             EXPECT_EQ(l.errorLevels, QStringList({"низкий", "высокий", "выключен", "двойной"}));
         }},
        {"0xE0CB variant 1 adds no double level",
         {},
         {Model(0xE0CB, 2)},
         [](auto& l) { EXPECT_EQ(l.errorLevels.size(), 3); }},
        {"0xE1F2 software 14 double level, 13 none",
         {},
         {Model(0xE1F2, 1, 1, 13)},
         [](auto& l) { EXPECT_EQ(l.errorLevels.size(), 3); }},
        {"0xE1F2 software 14",
         {},
         {Model(0xE1F2, 1, 1, 14)},
         [](auto& l) { EXPECT_EQ(l.errorLevels.back(), "двойной"); }},
        {"0xE0E8 twice adds 4 once",
         {},
         {Model(0xE0E8), Model(0xE0E8)},
         [=](auto& l) { EXPECT_EQ(l.decimals, decimals4); }},
        {"0xE0E8 then 0xE1F2 removes 4",
         {},
         {Model(0xE0E8), Model(0xE1F2)},
         [=](auto& l) { EXPECT_EQ(l.decimals, decimals3); }},
        {"0xE0E8 then 0xE0CB keeps 4",
         {},
         {Model(0xE0E8), Model(0xE0CB)},
         [=](auto& l) { EXPECT_EQ(l.decimals, decimals4); }},
        {"0xE0E8 then 0xE1F2: two modes",
         {},
         {Model(0xE0E8), Model(0xE1F2)},
         [](auto& l) {
             // 0xE1F2 drops the third indication mode that 0xE0E8 left in place. The next case
             // shows that a later 0xE0E8 restores it from the texts.
             EXPECT_EQ(l.indicationModes, QStringList({"давление", "% от диапазона"}));
         }},
        {"0xE1F2 then 0xE0E8: three modes again",
         {},
         {Model(0xE1F2), Model(0xE0E8)},
         [=](auto& l) { EXPECT_EQ(l.indicationModes, threeModes); }},
        {"0xE330 in the flow profile, then 0xE0CB",
         [](auto& l) {
             // A profile-specific first mode ("расход") left by an 0xE330 is replaced by the
             // standard three modes once a pressure model such as 0xE0CB is read.
             l.indicationModes = {"расход", "% от диапазона", "мА"};
         },
         {Model(0xE330), Model(0xE0CB)},
         [=](auto& l) { EXPECT_EQ(l.indicationModes, threeModes); }},
        {"0xE330 leaves its own lists",
         [](auto& l) {
             // 0xE330 does not touch its lists, so whatever its selection built, seven output
             // types and one mode here, survives the read.
             l.outputTypes = {"0-5", "4-20", "5-0", "20-4", "Отключен", "0-20", "20-0"};
             l.indicationModes = {"расход"};
         },
         {Model(0xE330)},
         [](auto& l) {
             EXPECT_EQ(l.outputTypes.size(), 7);
             EXPECT_EQ(l.indicationModes, QStringList({"расход"}));
         }},
        {"0xE0CA after the 0xE330's seven output types",
         [](auto& l) {
             l.outputTypes = {"0-5", "4-20", "5-0", "20-4", "Отключен", "0-20", "20-0"};
         },
         {Model(0xE0CA)},
         [](auto& l) {
             // 0xE0CA trims the seven output types down to two, regardless of what the previous
             // model loaded.
             EXPECT_EQ(l.outputTypes, QStringList({"4-20", "20-4"}));
         }},
        {"0xE0CB hardware 2: two output types",
         {},
         {Model(0xE0CB, 1, 2)},
         [](auto& l) {
             // For 0xE0CB the hardware revision chooses between two and four output types.
             EXPECT_EQ(l.outputTypes, QStringList({"4-20", "20-4"}));
         }},
        {"0xE0CB hardware 1: four output types",
         {},
         {Model(0xE0CB, 1, 1)},
         [](auto& l) {
             EXPECT_EQ(l.outputTypes, QStringList({"4-20", "20-4", "0-5", "5-0"}));
         }},
        {"0xE0E7 variant 2: four output types, 4 decimals",
         {},
         {Model(0xE0E7, 2)},
         [=](auto& l) {
             // A fifth decimal, "4", comes with 0xE0E7 device revision 2 as well as with 0xE0E8.
             EXPECT_EQ(l.outputTypes.size(), 4);
             EXPECT_EQ(l.decimals, decimals4);
         }},
        {"a temperature type: two output types, the rest kept",
         {},
         {Model(0xE199)},
         [=](auto& l) {
             // A temperature type also cuts the output types to two but leaves the error levels
             // alone.
             EXPECT_EQ(l.outputTypes, QStringList({"4-20", "20-4"}));
             EXPECT_EQ(l.errorLevels.size(), 3);
         }},
    };
    for (const ListCase& c : cases) {
        // Fresh start-up lists per case keep one case's reads from leaking into the next.
        ombrel::SpecificLists lists = StartUpLists();
        if (c.before)
            c.before(lists);
        for (const SpecificModel& m : c.reads)
            ombrel::PrepareSpecificLists(m, Texts(), lists);
        // The trace is set after the reads, so it labels only failures from the check.
        SCOPED_TRACE(c.name);
        c.check(lists);
    }
}

// ------------------------------------------------------------- layout

// Expected of one property: shown/enabled (1), hidden/disabled (0), left
// as it was (U), or not looked at (X).
constexpr int X = -1;
// U and X are kept apart from 0 and 1 so that the check can tell "must be left unset" and "not
// looked at" from a real hidden or shown value.
constexpr int U = 2;

// Only name and visible are required; enabled defaults to X, and a null caption means the caption
// is not checked.
struct Want {
    Want(const char* n, int v, int e = X, const char* c = nullptr)
        : name(n), visible(v), enabled(e), caption(c) {}
    const char* name;
    int visible;
    int enabled;
    const char* caption;
};

// Cases fill these positionally; the two flags are the fourth and fifth initialisers and default
// to false. They feed offsetScaleUnsupported and sqrtRelationLoaded.
struct LayoutCase {
    const char* name;
    SpecificModel model;
    std::vector<Want> wants;
    bool offsetUnsupported = false;
    bool sqrtLoaded = false;
};

constexpr int S = 1; // shown
constexpr int H = 0; // hidden

TEST(SpecificDecisions, LayoutPerModel) {
    // Several models share this caption for the keypad password label, while 0xE0CA hardware 1
    // relabels it for write protection.
    const char* password = "Пароль клавиатурного меню";
    const LayoutCase cases[] = {
        {"0xE199",
         Model(0xE199),
         {{"TgrbxParamIndication", S},
          {"TgrbxOffsetScale", H},
          {"TedaPasswdDigit1", S, U},
          {"TcmbxMagneticReed", U, U},
          {"TcmbxLinearization", U, U},
          {"TgrbxCalibrationKXC", S},
          {"TgrbxTransducerTrimProcedureWSK", S, 1},
          {"TsbWriteFactorySettings", H}}},
        {"0xE199 with the relation loaded",
         Model(0xE199),
         {{"TcmbxLinearization", U, 1}, {"TedaHysteresisWidth", U, 1}},
         false,
         true},
        {"0xE30E", Model(0xE30E), {{"TgrbxParamIndication", H}, {"TgrbxOffsetScale", H}}},
        {"0xE319", Model(0xE319), {{"TgrbxParamIndication", H}, {"TgrbxParamProtection", H}}},
        {"0xE0CA hardware 1",
         Model(0xE0CA, 1, 1),
         {{"TgrbxParamIndication", H},
          {"TgrbxOffsetScale", H},
          {"TlblKeypadPasswd", S, U, "Защита от записи"},
          {"TcmbxWriteProtection", S, 1},
          {"TedaPasswdDigit1", H},
          {"TcmbxMagneticReed", U, 1},
          {"TcmbxLinearization", U, 1},
          {"TgrbxTransducerTrimProcedureWSK", H},
          {"TgrbxCalibrationKXC", H}}},
        {"0xE0CA hardware 2",
         Model(0xE0CA, 1, 2),
         {{"TgrbxOffsetScale", S}, {"TlblKeypadPasswd", H}, {"TedaPasswdDigit4", H}}},
        {"0xE1F1",
         Model(0xE1F1),
         {{"TgrbxParamIndication", H}, {"TgrbxOffsetScale", S}, {"TlblKeypadPasswd", H}}},
        {"0xE1F2",
         Model(0xE1F2),
         {{"TgrbxParamIndication", S},
          {"TcmbxNumberOfSign", U, 1},
          {"TcmbxIndicationRegime", S, 1},
          {"TedaPasswdDigit2", H}}},
        {"0xE0CB not variant 1",
         Model(0xE0CB, 1),
         {{"TgrbxParamIndication", S},
          {"TgrbxOffsetScale", S},
          {"TedaOffsetScale", U, 1},
          {"TedaOffsetScaleCurrentOutput", S, 1},
          {"TlblKeypadPasswd", S, U, password},
          {"TedaPasswdDigit3", S, 1},
          {"TcmbxButton", U, 1},
          {"TgrbxTestIndication", H}}},
        {"0xE0CB with command 145 not implemented",
         Model(0xE0CB, 1),
         {{"TedaOffsetScale", U, U}},
         true},
        {"0xE0CB variant 1",
         Model(0xE0CB, 2),
         {{"TedaPasswdDigit1", H}, {"TlblKeypadPasswd", H}, {"TcmbxButton", U, 1}}},
        {"0xE0E7 variant 2",
         Model(0xE0E7, 2),
         {{"TedaPasswdDigit1", S, 1},
          {"TlblKeypadPasswd", S, U, password},
          {"TedaOffsetScaleCurrentOutput", H},
          {"TcmbxButton", U, U}}},
        {"0xE0E8", Model(0xE0E8), {{"TedaPasswdDigit1", S, 1}, {"TgrbxOffsetScale", S}}},
        {"0xE330",
         Model(0xE330),
         {{"TgrbxParamSqrtRelation", H},
          {"TcmbxMagneticReed", H},
          {"TcmbxButton", U, 1},
          {"TedaPasswdDigit1", H},
          {"TlblKeypadPasswd", H},
          {"TgrbxParamIndication", S},
          {"TgrbxOffsetScale", S}}},
        {"0xE30D",
         Model(0xE30D),
         {{"TgrbxParamProtection", H},
          {"TgrbxProtectState", H},
          {"TchbxManualAdjustment", H},
          {"TgrbxTransducerTrimProcedure", S},
          {"TgrbxTransducerTrimProcedureWSK", S, 1}}},
        {"0xF962",
         Model(0xF962),
         {{"TgrbxCurrentLoopDeviceParametresSpecific", H},
          {"TgrbxParamProtection", H},
          {"TgrbxDetailedStatusORN47KR", S, 1},
          {"TgrbxReedSwitchORN47KR", S, 1},
          {"TcmbxBlockingReedSwitchORN47KR", U, 1}}},
        {"a type outside all groups: the base layout",
         Model(0x1234),
         {{"TgrbxOffsetScale", H},
          {"TedaPasswdDigit1", S},
          {"TsbDeviceParametersReadParametresSpecific", U, 1},
          {"TcmbxLinearization", U, U}}},
    };
    for (const LayoutCase& c : cases) {
        ombrel::SpecificLayoutInputs in;
        in.model = c.model;
        in.offsetScaleUnsupported = c.offsetUnsupported;
        in.sqrtRelationLoaded = c.sqrtLoaded;
        const ombrel::SpecificLayout layout = ombrel::LayoutSpecificPage(in);
        for (const Want& w : c.wants) {
            SCOPED_TRACE(std::string(c.name) + ": " + w.name);
            // A control missing from the plan becomes a default ControlState with no values. That
            // passes U and X, but any S, H, 0 or 1 expectation then fails.
            const auto it = layout.plan.find(w.name);
            const ombrel::ControlState state =
                it == layout.plan.end() ? ombrel::ControlState{} : it->second;
            // U requires that the optional is empty, meaning the page leaves the control as it
            // was. X skips the check, and 0 or 1 must match the stored bool exactly.
            auto check = [](const std::optional<bool>& got, int want) {
                if (want == U) {
                    EXPECT_FALSE(got.has_value());
                } else if (want != X) {
                    EXPECT_EQ(got, std::optional<bool>(want == 1));
                }
            };
            check(state.visible, w.visible);
            check(state.enabled, w.enabled);
            // A caption is compared only when the case names one.
            if (w.caption) {
                EXPECT_EQ(state.caption, std::string(w.caption));
            }
        }
    }
    // The reed row moves up for 0xE1F1 and 0xE1F2 only; service mode shows
    // the factory write and the indication test.
    ombrel::SpecificLayoutInputs in;
    // Only 0xE1F1 and 0xE1F2 are documented as moving the reed row; 0xE1F1 stands for them here
    // and 0xE0CB for the rest.
    in.model = Model(0xE1F1);
    EXPECT_TRUE(ombrel::LayoutSpecificPage(in).reedRowInPasswordRow);
    in.model = Model(0xE0CB);
    EXPECT_FALSE(ombrel::LayoutSpecificPage(in).reedRowInPasswordRow);
    // What opens gets the window colour.
    for (const char* name : {"TedaPasswdDigit1", "TedaOffsetScaleCurrentOutput", "TcmbxButton",
                             "TcmbxCurrentOutType", "TcmbxIndicationRegime"})
        EXPECT_TRUE(ombrel::LayoutSpecificPage(in).windowColour.count(name)) << name;
    // The write-protection combo is the exception: it is not given the window colour.
    EXPECT_FALSE(ombrel::LayoutSpecificPage(in).windowColour.count("TcmbxWriteProtection"));
    // The inputs still hold 0xE0CB; only the service flag changes between the two layouts.
    in.serviceMode = true;
    EXPECT_EQ(ombrel::LayoutSpecificPage(in).plan["TgrbxTestIndication"].visible, true);
    EXPECT_EQ(ombrel::LayoutSpecificPage(in).plan["TsbWriteFactorySettings"].visible, true);
    // Hold inputs follow the flag.
    in.holdInputsEnabled = true;
    // The hold combo's enabled state is taken straight from the input flag, not from the model.
    EXPECT_EQ(ombrel::LayoutSpecificPage(in).plan["TcmbxHoldType"].enabled, true);
}

// ----------------------------------------------------------- decoding

TEST(SpecificDecisions, ProtectionDigitsLampsAndOutputKinds) {
    // Zero-initialised so that only the fields set below affect the decoding.
    S_ParamProtection standard{};
    const S_ParamProtectionORN58T orn58t{1, 0};
    standard.access = 3;
    // For 0xE0CB the access byte splits into bits: 3 gives reed 1 and button 1, and 2 gives reed 0
    // and button 1, so bit 0 is the reed and bit 1 the button.
    auto shown = ombrel::DecodeProtection(Model(0xE0CB), standard, orn58t, 0);
    EXPECT_EQ(shown.reedAccess, 1);
    EXPECT_EQ(shown.buttonAccess, 1);
    standard.access = 2;
    shown = ombrel::DecodeProtection(Model(0xE0CB), standard, orn58t, 0);
    EXPECT_EQ(shown.reedAccess, 0);
    EXPECT_EQ(shown.buttonAccess, 1);
    standard.access = 3;
    // 0xE0E8 passes the access byte through unsplit, 3 stays 3, and gives no button value.
    shown = ombrel::DecodeProtection(Model(0xE0E8), standard, orn58t, 0);
    EXPECT_EQ(shown.reedAccess, 3); // no row has it: the combo shows nothing
    EXPECT_FALSE(shown.buttonAccess);
    standard.keypadPassword = 1;
    // With keypadPassword 1, 0xE0CA hardware 1 shows a write-protection value and no password
    // digits.
    shown = ombrel::DecodeProtection(Model(0xE0CA, 1, 1), standard, orn58t, 0);
    EXPECT_EQ(shown.writeProtection, 1);
    EXPECT_FALSE(shown.digits);
    // Device revision 2 of 0xE0CB takes reed and button from the separate {1, 0} layout instead of
    // the access byte.
    shown = ombrel::DecodeProtection(Model(0xE0CB, 2), standard, orn58t, 0);
    EXPECT_EQ(shown.reedAccess, 1);
    EXPECT_EQ(shown.buttonAccess, 0);
    // 0xE330 takes the button from the last argument, 1 here, and shows no reed value.
    shown = ombrel::DecodeProtection(Model(0xE330), standard, orn58t, 1);
    EXPECT_EQ(shown.buttonAccess, 1);
    EXPECT_FALSE(shown.reedAccess);

    using Digits = std::array<uint8_t, 4>;
    // Digits are the last four decimal places, zero-padded: 42 gives 0,0,4,2 and 12345 drops its
    // leading 1 to give 2,3,4,5.
    EXPECT_EQ(ombrel::KeypadDigits(42), (Digits{0, 0, 4, 2}));
    EXPECT_EQ(ombrel::KeypadDigits(12345), (Digits{2, 3, 4, 5}));
    // The reverse reads the four digits as one decimal number.
    EXPECT_EQ(ombrel::KeypadValue({2, 3, 4, 5}), 2345);
    EXPECT_EQ(ombrel::KeypadValue({0, 0, 0, 0}), 0);
    // Empty text, two characters, a letter, a space, a sign and a non-ASCII byte are all rejected;
    // only one character from 0 to 9 passes.
    for (const char* text : {"", "12", "a", " ", "-", "\xB9"})
        EXPECT_FALSE(ombrel::IsSingleDigit(text)) << text;
    EXPECT_TRUE(ombrel::IsSingleDigit("0"));
    EXPECT_TRUE(ombrel::IsSingleDigit("9"));

    // Bit 0 of the first byte and bit 7 of the second light exactly the two lamps named below;
    // every other lamp stays off.
    auto lit = ombrel::DetailedStatusLamps(0x01, 0x80);
    for (std::size_t i = 0; i < lit.size(); ++i) {
        // The lit flags come in the same order as the kDetailedStatusLamps table, so index i names
        // lamp i.
        const std::string name = ombrel::kDetailedStatusLamps[i].name;
        EXPECT_EQ(lit[i], name == "TShpSettingsCorrupted" || name == "TShpTempUpperLimitRange")
            << name;
    }
    // With the first byte at 0xF0 and the second at zero, no lamp lights, since no lamp is mapped
    // to bits 4 to 7 of the first byte.
    lit = ombrel::DetailedStatusLamps(0xF0, 0x00); // bits 4 to 7 of byte 0 show nothing
    for (bool on : lit)
        EXPECT_FALSE(on);

    // Kind 1 keeps two of the texts, kind 0 keeps all seven, and any other kind, such as 2, yields
    // an empty list.
    EXPECT_EQ(ombrel::OutputTypesOfKind(1, Texts()), QStringList({"4-20", "20-4"}));
    EXPECT_EQ(ombrel::OutputTypesOfKind(0, Texts()),
              QStringList({"0-5", "4-20", "5-0", "20-4", "Отключен", "0-20", "20-0"}));
    EXPECT_TRUE(ombrel::OutputTypesOfKind(2, Texts()).isEmpty());
}

} // namespace
