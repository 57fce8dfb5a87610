// The device-information page: the write plan on a table, and the read and
// the write end to end with the real library and a simulated device.
#include "DeviceInformationPage.h"
#include "DeviceInfoWrite.h"
#include "PackedAscii.h"
#include "ProgramLine.h"

#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>

using testsupport::ProgramLine;

namespace {

// ------------------------------------------------------------ the plan

ombrel::DeviceInfoBuffers Stored() {
    // The buffers as a read would leave them, with 5 response preambles.
    ombrel::DeviceInfoBuffers b;
    b.responsePreambles = 5;
    ombrel::TextToField("Long tag", b.longTag.longTag, 8); // then zero bytes
    ombrel::PackTextIntoField("MESSAGE", b.message.message, 24);
    ombrel::PackTextIntoField("TAG", b.tagDescriptorDate.tag, 6);
    ombrel::PackTextIntoField("DESCRIPTOR", b.tagDescriptorDate.descriptor, 12);
    // Date bytes are day, month and the year minus 1900: 124 is 2024, matching Shown.
    const uint8_t date[3] = {15, 6, 124};
    std::memcpy(b.tagDescriptorDate.date, date, 3);
    return b;
}

// The page as the read of Stored() shows it.
ombrel::DeviceInfoPageValues Shown() {
    // The texts come from the same decoders the read uses, so an unedited page equals these
    // buffers and plans nothing.
    const ombrel::DeviceInfoBuffers b = Stored();
    ombrel::DeviceInfoPageValues p;
    p.preambles = "5";
    p.longTag = ombrel::LongTagText(b.longTag);
    p.message = ombrel::MessageText(b.message);
    p.tag = ombrel::TagText(b.tagDescriptorDate);
    p.descriptor = ombrel::DescriptorText(b.tagDescriptorDate);
    p.day = 15;
    p.month = 6;
    p.year = 2024;
    return p;
}

using Field = ombrel::DeviceInfoField;

// All five read flags. It is the default in PlanCase, as if every command of the read answered.
constexpr uint32_t kAllRead = ombrel::kReadPreambles | ombrel::kReadLongTag | ombrel::kReadMessage |
                              ombrel::kReadTagDescriptorDate | ombrel::kReadDate;

// One write plan on a table. The edit changes the shown page. Revision and type describe the
// device. The commands are expected in send order, and each refused field is listed in page order.
struct PlanCase {
    const char* name;
    void (*edit)(ombrel::DeviceInfoPageValues&);
    uint8_t revision;
    uint32_t type;
    std::vector<uint8_t> commands;
    std::vector<Field> refused;
    // What the read filled: everything unless a case says otherwise.
    uint32_t read = kAllRead;
    // The groups holding an entry that no read filled.
    uint32_t unread = 0;
};

const PlanCase kPlanCases[] = {
    {"nothing changed", [](auto&) {}, 7, 0xE19A, {}, {}},
    {"date only", [](auto& p) { p.day = 16; }, 7, 0xE19A, {18}, {}},
    {"long tag and message",
     [](auto& p) {
         // Long tag and message become 22 and 17 in that order.
         p.longTag = "NEW LONG TAG";
         p.message = "NEW MESSAGE";
     },
     7,
     0xE19A,
     {22, 17},
     {}},
    {"long tag, letter case only", [](auto& p) { p.longTag = "LONG TAG"; }, 7, 0xE19A, {22}, {}},
    {"everything, in the order 59 22 17 18",
     [](auto& p) {
         // The fields are edited in reverse, yet the plan keeps its own order 59, 22, 17, 18.
         p.descriptor = "D";
         p.tag = "T";
         p.message = "M";
         p.longTag = "L";
         p.preambles = "20";
     },
     6,
     0xE19A,
     {59, 22, 17, 18},
     {}},
    {"revision 5: no preambles, no long tag",
     [](auto& p) {
         // At revision 5 the preamble and long-tag fields are not planned, so even an empty count
         // or a tab is neither sent nor refused. The tag alone gives 18.
         p.preambles = "";
         p.longTag = "\t";
         p.tag = "PT-1";
     },
     5,
     0xE19A,
     {18},
     {}},
    {"revision 5 two-relay device has both rows",
     [](auto& p) {
         // With this expanded type, revision 5 still gets both 59 and 22.
         p.preambles = "8";
         p.longTag = "X";
     },
     5,
     0xE330,
     {59, 22},
     {}},
    {"the maker's single-command type writes nothing",
     [](auto& p) {
         // This type plans nothing, even for a Cyrillic message that another type would refuse.
         p.preambles = "";
         p.longTag = "X";
         p.message = "Сообщение";
         p.day = 1;
     },
     7,
     0xF962,
     {},
     {}},
    {"05 is the stored 5", [](auto& p) { p.preambles = "05"; }, 7, 0xE19A, {}, {}},
    {"preamble count within range", [](auto& p) { p.preambles = "07"; }, 7, 0xE19A, {59}, {}},
    {"preamble count goes as typed, the device judges it",
     [](auto& p) { p.preambles = "99"; },
     7,
     0xE19A,
     {59},
     {}},
    {"preamble count below the hint", [](auto& p) { p.preambles = "4"; }, 7, 0xE19A, {59}, {}},
    {"empty preamble field sends nothing", [](auto& p) { p.preambles = ""; }, 7, 0xE19A, {}, {}},
    {"nothing read: nothing sent, nothing checked",
     [](auto& p) {
         // A read mask of 0 plans nothing, refuses nothing and reports nothing unread, whatever
         // the fields hold.
         p.preambles = "";
         p.longTag = "";
         p.message = "";
         p.tag = "";
         p.descriptor = "";
         p.day = 16;
     },
     7,
     0xE19A,
     {},
     {},
     0},
    {"command 13 failed: only the message that was read",
     [](auto& p) {
         // Long tag and tag group were not read. The bad descriptor byte is not checked, and the
         // date change adds nothing. Only the message is sent, and both unread groups are
         // reported.
         p.tag = "";
         p.descriptor = "\x7F";
         p.day = 16;
         p.message = "NEW";
     },
     7,
     0xE19A,
     {17},
     {},
     ombrel::kReadPreambles | ombrel::kReadMessage,
     ombrel::kReadLongTag | ombrel::kReadTagDescriptorDate},
    {"long tag and preambles unread on a revision-7 device",
     [](auto& p) {
         // A typed preamble count without its read is reported unread. The empty, unread long tag
         // is not reported.
         p.preambles = "9";
         p.longTag = "";
     },
     7,
     0xE19A,
     {},
     {},
     ombrel::kReadMessage | ombrel::kReadTagDescriptorDate | ombrel::kReadDate,
     ombrel::kReadPreambles},
    {"a date picked where no tag was read, the rest read and unchanged",
     [](auto& p) {
         // With the tag group unread, a picked date sends nothing and reports that group.
         p.tag = "";
         p.descriptor = "";
         p.day = 16;
         p.dateEdited = true;
     },
     7,
     0xE19A,
     {},
     {},
     kAllRead & ~(ombrel::kReadTagDescriptorDate | ombrel::kReadDate),
     ombrel::kReadTagDescriptorDate},
    {"a refused message stops the long tag too",
     [](auto& p) {
         // One refused field stops the whole plan, so the valid long tag is not sent either.
         p.longTag = "NEW";
         p.message = "\xD1\xEE"; // Cyrillic in code page 1251
     },
     7,
     0xE19A,
     {},
     {Field::Message}},
    {"each refused field once, in the page's order",
     [](auto& p) {
         // Lower case is refused in descriptor and message, 0x7F in the tag, and 0xC0 in the long
         // tag. The refusals are listed once each, long tag first.
         p.descriptor = "lower";
         p.tag = "\x7F";
         p.message = "abc";
         p.longTag = "\xC0";
     },
     7,
     0xE19A,
     {},
     {Field::LongTag, Field::Message, Field::Tag, Field::Descriptor}},
    {"tag without its trailing spaces counts as changed",
     [](auto& p) { p.tag = "TAG"; },
     7,
     0xE19A,
     {18},
     {}},
};

TEST(InfoPagePlanTest, CommandsAndRefusals) {
    for (const PlanCase& c : kPlanCases) {
        // Every case starts from the unedited page.
        ombrel::DeviceInfoPageValues page = Shown();
        c.edit(page);
        const ombrel::DeviceInfoWritePlan plan =
            ombrel::PlanDeviceInfoWrite(page, Stored(), {c.revision, c.type}, c.read);
        EXPECT_EQ(plan.commands, c.commands) << c.name;
        EXPECT_EQ(plan.refused, c.refused) << c.name;
        EXPECT_EQ(plan.unread, c.unread) << c.name;
    }
}

TEST(InfoPagePlanTest, BytesOfEachCommand) {
    const ombrel::DeviceInfoBuffers last = Stored();

    // Date only: tag and descriptor as last read, the date's three bytes new.
    ombrel::DeviceInfoPageValues page = Shown();
    // 2155 - 1900 = 255, the largest year a byte holds.
    page.year = 2155;
    page.month = 12;
    ombrel::DeviceInfoWritePlan plan =
        ombrel::PlanDeviceInfoWrite(page, last, {7, 0xE19A}, kAllRead);
    const S_TagDescriptorDate& tdd = plan.buffers.tagDescriptorDate;
    // The 18 bytes from the tag cover tag and descriptor, six and twelve packed bytes.
    EXPECT_EQ(0, std::memcmp(tdd.tag, last.tagDescriptorDate.tag, 18));
    EXPECT_EQ(tdd.date[0], 15);
    EXPECT_EQ(tdd.date[1], 12);
    EXPECT_EQ(tdd.date[2], 255);
    EXPECT_TRUE(plan.dateChanged);
    EXPECT_FALSE(plan.tagChanged || plan.descriptorChanged);

    // Tag PT-1 goes out with four spaces; the long tag with spaces after it.
    page = Shown();
    page.tag = "PT-1";
    page.longTag = "Tag-01";
    page.preambles = "7";
    plan = ombrel::PlanDeviceInfoWrite(page, last, {7, 0xE19A}, kAllRead);
    // The tag is padded to 8 characters and the long tag to 32 (6 + 26), both with spaces.
    EXPECT_EQ(ombrel::TagText(plan.buffers.tagDescriptorDate), "PT-1    ");
    EXPECT_EQ(ombrel::LongTagText(plan.buffers.longTag), "Tag-01" + std::string(26, ' '));
    EXPECT_EQ(plan.buffers.responsePreambles, 7);
    EXPECT_EQ(0, std::memcmp(plan.buffers.message.message, last.message.message, 24));

    // A refused plan leaves every buffer as it was.
    page.message = "abc";
    // The lower-case message makes the plan refused, so its buffers stay as last read, including
    // the preamble count 5 instead of the typed 7.
    plan = ombrel::PlanDeviceInfoWrite(page, last, {7, 0xE19A}, kAllRead);
    EXPECT_EQ(0, std::memcmp(&plan.buffers.tagDescriptorDate, &last.tagDescriptorDate,
                             sizeof last.tagDescriptorDate));
    EXPECT_EQ(plan.buffers.responsePreambles, 5);
}

// ------------------------------------------------------- end to end

hartsim::DeviceProfile Device(uint8_t address, uint16_t type = 0xE19A, uint8_t revision = 7) {
    // The device id rises with the address, so each simulated device is distinct. The preamble
    // count 6 is what a read shows.
    hartsim::DeviceProfile p;
    p.pollingAddress = address;
    p.expandedType = type;
    p.universalRevision = revision;
    p.deviceId = 0x300 + address;
    p.responsePreambles = 6;
    return p;
}

std::vector<int> Commands(hartsim::Simulator& sim) {
    std::vector<int> out;
    for (const hartsim::LoggedRequest& r : sim.Requests())
        out.push_back(r.number);
    return out;
}

// The texts of a simulated device, in the form the page writes them.
void Fill(hartsim::Device& d) {
    // The long tag holds 8 bytes followed by zero bytes, unlike the space padding the page writes.
    // Date bytes 3, 4, 120 mean 3 April 2020.
    d.universal.tag = hartsim::PackedArray<6>("PT-101");
    d.universal.descriptor = hartsim::PackedArray<12>("PRESSURE");
    d.universal.message = hartsim::PackedArray<24>("HELLO");
    d.universal.date = {3, 4, 120};
    d.universal.longTag = {};
    std::memcpy(d.universal.longTag.data(), "Boiler-7", 8);
}

struct PageLine {
    ProgramLine line;
    std::size_t device = 0;

    // The device is identified but nothing is read. The log is cleared so the tests count only
    // their own commands.
    explicit PageLine(const hartsim::DeviceProfile& profile) {
        device = line.Add(profile);
        line.sim().WithDevice(device, Fill);
        line.Start();
        line.Identify(profile.pollingAddress);
        line.sim().Log().Clear();
    }
    TTMainForm& form() { return line.form(); }
    bool RowShown(QWidget* field) { return !field->isHidden(); }
};

TEST(InfoPageTest, ReadShowsTheDeviceAndUnlocksThePage) {
    PageLine p(Device(2));
    TTMainForm& form = p.form();
    QLineEdit* name = form.DeviceInformationPage()->TedaDeviceName;
    // The name field is grey before any read.
    EXPECT_EQ(ControlColor(name), clBtnFace);
    form.DeviceInformationPage()->TsbDeviceInformationReadClick();

    // A read at revision 7 sends command 0, then 13, 12 and 20.
    EXPECT_EQ(Commands(p.line.sim()), (std::vector<int>{0, 13, 12, 20}));
    // Packed texts come back padded with spaces to 8, 16 and 32 characters. The long tag stops at
    // its zero bytes.
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevTag->text(), "PT-101  ");
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevDescription->text(), "PRESSURE        ");
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevNote->text(), "HELLO" + QString(27, ' '));
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevLongTag->text(), "Boiler-7");
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevCountPreambles->text(), "6");
    EXPECT_EQ(form.DeviceInformationPage()->TdtpDevDate->date(), QDate(2020, 4, 3));
    // Each of these rows is shown, enabled and white after the read.
    for (QWidget* w : {static_cast<QWidget*>(form.DeviceInformationPage()->TedaDevCountPreambles),
                       static_cast<QWidget*>(form.DeviceInformationPage()->TedaDevLongTag),
                       static_cast<QWidget*>(form.DeviceInformationPage()->TedaDevTag)}) {
        EXPECT_TRUE(p.RowShown(w));
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(ControlColor(w), clWindow);
    }
    EXPECT_TRUE(form.DeviceInformationPage()->TsbDeviceInformationWrite->isEnabled());
    EXPECT_EQ(p.line.boxes().Count(), 0u);
    EXPECT_EQ(p.line.state().ExchangeBusy(), 0);
    // The read-only name field stays grey whether the page is locked or not.
    EXPECT_EQ(ControlColor(name), clBtnFace);
    form.DeviceInformationPage()->LockDeviceInformationPage();
    EXPECT_EQ(ControlColor(name), clBtnFace);
    form.DeviceInformationPage()->UnlockDeviceInformationPage();
}

// Showing the tab reads the page only with the automatic read on.
TEST(InfoPageTest, TabShowReadsWhenTheOptionSaysSo) {
    PageLine p(Device(2));
    for (bool autoRead : {false, true}) {
        p.line.sim().Log().Clear();
        // With the option off, showing the tab sends nothing. With it on, it sends the four read
        // commands.
        p.line.state().SetAutoReadDeviceParametres(autoRead);
        p.form().DeviceInformationPage()->TtbshtDeviceInformantionShow();
        EXPECT_EQ(p.line.sim().Requests().size(), autoRead ? 4u : 0u) << autoRead;
    }
}

// A write sends what differs, in the order 59, 22, 17, 18, and the read that
// follows shows what the device stored.
TEST(InfoPageTest, WriteThenReadShowsWhatTheDeviceStored) {
    PageLine p(Device(2));
    TTMainForm& form = p.form();
    form.DeviceInformationPage()->TsbDeviceInformationReadClick();
    p.line.sim().Log().Clear();

    // "07" is sent as 7, and a long tag differing only in letter case still counts as a change.
    form.DeviceInformationPage()->TedaDevCountPreambles->setText("07");
    form.DeviceInformationPage()->TedaDevLongTag->setText("BOILER-7"); // letter case only
    form.DeviceInformationPage()->TedaDevNote->setText("NEW NOTE");
    form.DeviceInformationPage()->TedaDevTag->setText("PT-1");
    form.DeviceInformationPage()->TdtpDevDate->setDate(QDate(2155, 12, 31));
    form.DeviceInformationPage()->TsbDeviceInformationWriteClick();

    // After the four writes the page reads the device again, which is why the fields below show
    // the stored form.
    EXPECT_EQ(Commands(p.line.sim()), (std::vector<int>{59, 22, 17, 18, 0, 13, 12, 20}));
    EXPECT_EQ(p.line.boxes().Count(), 0u);
    p.line.sim().WithDevice(p.device, [](hartsim::Device& d) {
        EXPECT_EQ(d.profile.responsePreambles, 7);
        EXPECT_EQ(0, std::memcmp(d.universal.longTag.data(), "BOILER-7", 8));
        // The page pads the long tag with spaces where the device had zero bytes.
        EXPECT_EQ(d.universal.longTag[8], ' ');
        EXPECT_EQ(d.universal.message, hartsim::PackedArray<24>("NEW NOTE"));
        EXPECT_EQ(d.universal.tag, hartsim::PackedArray<6>("PT-1"));
        EXPECT_EQ(d.universal.descriptor, hartsim::PackedArray<12>("PRESSURE"));
        // 31, 12, 255: the largest date the three bytes can hold.
        EXPECT_EQ(d.universal.date, (std::array<uint8_t, 3>{31, 12, 255}));
    });
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevTag->text(), "PT-1    ");
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevNote->text(), "NEW NOTE" + QString(24, ' '));
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevLongTag->text(), "BOILER-7" + QString(24, ' '));
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevCountPreambles->text(), "7");
    EXPECT_EQ(form.DeviceInformationPage()->TdtpDevDate->date(), QDate(2155, 12, 31));

    // The same page again: nothing differs, nothing is sent.
    p.line.sim().Log().Clear();
    // A second write of the reread page finds no difference, so it sends nothing and shows an
    // information box.
    form.DeviceInformationPage()->TsbDeviceInformationWriteClick();
    EXPECT_TRUE(p.line.sim().Requests().empty());
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().text,
              "Нет изменений на странице. Запись в прибор не проводилась.");
    EXPECT_EQ(p.line.boxes().Last().caption, "Нет изменений на странице.");
    EXPECT_EQ(p.line.boxes().Last().type, MB_OK | MB_ICONINFORMATION);
}

// Errors are errors: a refused field, a failed command and a port that does
// not open each show their own box and never "no changes"; a failed write
// puts the old bytes back into the buffer.
TEST(InfoPageTest, FailuresAreReportedAsErrors) {
    PageLine p(Device(2));
    TTMainForm& form = p.form();
    form.DeviceInformationPage()->TsbDeviceInformationReadClick();
    ProgramLineAccess& state = p.line.state();
    // The device object's message buffer after the read. Every failed case must leave these bytes
    // as they were.
    const S_Message before = state.Device(2).FMessage;

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text;
        QString caption;
        std::size_t sent;
    };
    // The cases share page and device in order. Cyrillic is refused before sending. The
    // write-protected device answers the one command 17 sent. The missing port stops before any
    // request even though a note is still typed.
    const Case cases[] = {
        {"Cyrillic in the message",
         [&] { form.DeviceInformationPage()->TedaDevNote->setText("ПРИВЕТ"); },
         "В поле ввода \"Заметки\" введены недопустимые символы.\n"
         "Более подробно смотри руководство оператора.",
         "Недопустимые символы.", 0},
        {"write-protected device",
         [&] {
             form.DeviceInformationPage()->TedaDevNote->setText("OTHER");
             p.line.sim().WithDevice(p.device,
                                     [](hartsim::Device& d) { d.common.writeProtected = true; });
         },
         {},
         "Внимание! Ошибка в команде 17.",
         1},
        {"port that does not open",
         [&] { p.line.SelectPort(QString::fromStdString(p.line.dataFolder() + "no-port")); },
         "COM-порт занят другой программой или не существует.", "Ошибка в HART библиотеке.", 0},
    };
    for (const Case& c : cases) {
        c.arrange();
        p.line.sim().Log().Clear();
        p.line.boxes().Clear();
        form.DeviceInformationPage()->TsbDeviceInformationWriteClick();
        EXPECT_EQ(p.line.sim().Requests().size(), c.sent) << c.name;
        ASSERT_EQ(p.line.boxes().Count(), 1u) << c.name;
        // The write-protected case checks only the caption, which names command 17.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(p.line.boxes().Last().text, c.text) << c.name;
        }
        EXPECT_EQ(p.line.boxes().Last().caption, c.caption) << c.name;
        EXPECT_EQ(ScriptedMessageBoxes::Icon(p.line.boxes().Last()), MB_ICONERROR) << c.name;
        EXPECT_EQ(0, std::memcmp(&state.Device(2).FMessage, &before, sizeof before)) << c.name;
        EXPECT_EQ(state.ExchangeBusy(), 0) << c.name;
        EXPECT_TRUE(form.DeviceInformationPage()->TsbDeviceInformationWrite->isEnabled()) << c.name;
        EXPECT_TRUE(form.DeviceInformationPage()->TedaDevNote->isEnabled()) << c.name;
    }
}

// The write ends by its own outcome when the more-status check after it
// fails (command 48 refused, which shows no box): a write that sent nothing
// still says so; one that wrote ends there, with no read again.
TEST(InfoPageTest, MoreStatusCheckFailingAfterTheWrite) {
    PageLine p(Device(2));
    TDeviceInformationPage& page = *p.form().DeviceInformationPage();
    // The status byte set in the device's answers before the read makes every write end with
    // command 48.
    p.line.sim().WithDevice(p.device, [](hartsim::Device& d) { d.status = 0x10; });
    page.TsbDeviceInformationReadClick();
    p.line.sim().WithDevice(p.device, [](hartsim::Device& d) {
        // Command 48 is answered with code 2 every time.
        d.handlers[48] = [](hartsim::Device&, const hartsim::Request&) {
            return hartsim::Reply::Error(2);
        };
    });
    struct Case {
        const char* name;
        const char* note; // typed, or nothing
        std::vector<int> sent;
        std::vector<QString> texts;
    };
    // Untouched, the write sends only 48 and still reports no changes. After a real write, 17 and
    // 48 are sent with no box and no read again.
    const Case cases[] = {
        {"untouched",
         nullptr,
         {48},
         {"Нет изменений на странице. Запись в прибор не проводилась."}},
        {"a new message", "NEW NOTE", {17, 48}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.note)
            page.TedaDevNote->setText(c.note);
        p.line.sim().Log().Clear();
        p.line.boxes().Clear();
        page.TsbDeviceInformationWriteClick();
        EXPECT_EQ(Commands(p.line.sim()), c.sent);
        std::vector<QString> texts;
        for (const MessageBoxRequest& box : p.line.boxes().Shown())
            texts.push_back(box.text);
        EXPECT_EQ(texts, c.texts);
    }
}

// A write sends only what a read of the selected device filled since its
// selection: after a read whose command 13 failed, tag, descriptor and date
// stay on the device whatever the page holds; before any read, and after
// another selection, the write refuses and sends nothing.
TEST(InfoPageTest, WriteSendsOnlyWhatAReadFilled) {
    PageLine p(Device(2));
    TTMainForm& form = p.form();
    TDeviceInformationPage& page = *form.DeviceInformationPage();
    const QString refusal = "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
                            "Прочитайте параметры и повторите запись.";

    // Nothing read since the selection.
    page.TedaDevNote->setText("NEW NOTE");
    // Identify is not a read, so the write refuses with a warning and sends nothing.
    page.TsbDeviceInformationWriteClick();
    EXPECT_TRUE(p.line.sim().Requests().empty());
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().text, refusal);
    EXPECT_EQ(ScriptedMessageBoxes::Icon(p.line.boxes().Last()), MB_ICONWARNING);

    // Command 13 unanswered: the read stops there, the page shows blanks
    // for tag and descriptor, and the write leaves them alone.
    hartsim::Fault silent;
    silent.command = 13;
    // Both attempts at command 13 go unanswered, so the read stops after it. Only the preamble
    // count from command 0 counts as read.
    silent.count = 2; // both attempts
    silent.silent = true;
    p.line.sim().AddFault(p.device, silent);
    page.TsbDeviceInformationReadClick();
    EXPECT_TRUE(page.TedaDevTag->text().isEmpty());
    p.line.sim().ClearFaults(p.device);
    p.line.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TedaDevCountPreambles->setText("8");
    page.TedaDevNote->setText("NEW NOTE");
    page.TsbDeviceInformationWriteClick();
    // Only 59 is sent before the read again. Tag, descriptor, message and date on the device keep
    // their earlier values.
    EXPECT_EQ(Commands(p.line.sim()), (std::vector<int>{59, 0, 13, 12, 20}));
    p.line.sim().WithDevice(p.device, [](hartsim::Device& d) {
        EXPECT_EQ(d.profile.responsePreambles, 8);
        EXPECT_EQ(d.universal.tag, hartsim::PackedArray<6>("PT-101"));
        EXPECT_EQ(d.universal.descriptor, hartsim::PackedArray<12>("PRESSURE"));
        EXPECT_EQ(d.universal.message, hartsim::PackedArray<24>("HELLO"));
        EXPECT_EQ(d.universal.date, (std::array<uint8_t, 3>{3, 4, 120}));
    });

    // Command 12 answered "not implemented": the check lets the read go on,
    // but no message was read, so none is written.
    hartsim::Fault unsupported;
    unsupported.command = 12;
    unsupported.count = 1;
    // One "not implemented" answer to command 12. The read goes on to 20, but the message group
    // stays unread.
    unsupported.responseCodes = {64};
    p.line.sim().AddFault(p.device, unsupported);
    page.TsbDeviceInformationReadClick();
    EXPECT_TRUE(page.TedaDevNote->text().isEmpty());
    p.line.sim().ClearFaults(p.device);
    p.line.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TedaDevNote->setText("OTHER NOTE");
    page.TedaDevTag->setText("PT-9");
    page.TsbDeviceInformationWriteClick();
    // The typed tag is sent as 18. The typed note is left out, and the box says part was not
    // written.
    EXPECT_EQ(Commands(p.line.sim()), (std::vector<int>{18, 0, 13, 12, 20}));
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().text,
              "Параметры прибора не прочитаны. Часть значений в прибор не записана.\n"
              "Прочитайте параметры и повторите запись.");

    // The preamble count goes as typed; an emptied field sends no 59.
    p.line.sim().Log().Clear();
    // 99 goes out as the single data byte 99 with no range check.
    page.TedaDevCountPreambles->setText("99");
    page.TsbDeviceInformationWriteClick();
    ASSERT_FALSE(p.line.sim().Requests().empty());
    EXPECT_EQ(p.line.sim().Requests().front().number, 59);
    EXPECT_EQ(p.line.sim().Requests().front().data, std::vector<uint8_t>{99});
    // After a fresh read, an emptied preamble field is no change: nothing is sent.
    page.TsbDeviceInformationReadClick();
    page.TedaDevCountPreambles->clear();
    p.line.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TsbDeviceInformationWriteClick();
    EXPECT_TRUE(p.line.sim().Requests().empty());
    EXPECT_EQ(p.line.boxes().Last().caption, "Нет изменений на странице.");

    // A new selection forgets the read.
    form.TlbxDevicesListClick();
    p.line.sim().Log().Clear();
    p.line.boxes().Clear();
    page.TedaDevNote->setText("OTHER");
    page.TsbDeviceInformationWriteClick();
    EXPECT_TRUE(p.line.sim().Requests().empty());
    EXPECT_EQ(p.line.boxes().Last().text, refusal);
}

// Commands 13, 12 and 20 answered "not implemented": the check lets the read
// go on, but the device gave none of their fields, so they stay empty and the
// date today (the device object's buffers hold no answer of this device:
// zeros on a fresh start, the texts of the device read before at the
// address). A write then says what it left out of them.
TEST(InfoPageTest, FieldsOfAnUnimplementedCommandStayEmpty) {
    PageLine p(Device(2));
    TDeviceInformationPage& page = *p.form().DeviceInformationPage();
    // Answers 13, 12 and 20 with code 64 and reads. It expects one "not supported" box for each
    // and no date box, empty text fields, today's date, and the device's own preamble count.
    auto readUnimplemented = [&] {
        for (uint8_t command : {13, 12, 20}) {
            hartsim::Fault unimplemented;
            unimplemented.command = command;
            unimplemented.responseCodes = {64};
            p.line.sim().AddFault(p.device, unimplemented);
        }
        p.line.sim().Log().Clear();
        p.line.boxes().Clear();
        page.TsbDeviceInformationReadClick();
        EXPECT_EQ(Commands(p.line.sim()), (std::vector<int>{0, 13, 12, 20}));
        EXPECT_EQ(p.line.boxes().Count(), 3u); // no date box
        for (const MessageBoxRequest& box : p.line.boxes().Shown())
            EXPECT_EQ(box.text, "Команда не поддерживается.");
        for (QLineEdit* edit :
             {page.TedaDevTag, page.TedaDevDescription, page.TedaDevNote, page.TedaDevLongTag})
            EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
        EXPECT_EQ(page.TdtpDevDate->date(), QDate::currentDate());
        const int preambles = p.line.sim().WithDevice(
            p.device, [](hartsim::Device& d) { return d.profile.responsePreambles; });
        EXPECT_EQ(page.TedaDevCountPreambles->text(), QString::number(preambles));
    };

    {
        SCOPED_TRACE("fresh start");
        readUnimplemented();
    }
    {
        SCOPED_TRACE("after another device at the address");
        // A full read first puts this device's texts into the buffers. The device is then replaced
        // at the same address, and the next read must blank them all the same.
        page.TsbDeviceInformationReadClick();
        EXPECT_EQ(page.TedaDevNote->text(), "HELLO" + QString(27, ' '));
        hartsim::DeviceProfile other = Device(2);
        other.deviceId = 0x777;
        p.line.sim().ReplaceDevice(p.device, other);
        readUnimplemented();
    }

    // The device's stored texts before the writes. No case may change its message or date.
    const hartsim::StoreUniversal stored =
        p.line.sim().WithDevice(p.device, [](hartsim::Device& d) { return d.universal; });
    const QString notRead = "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
                            "Прочитайте параметры и повторите запись.";
    const QString partNotRead =
        "Параметры прибора не прочитаны. Часть значений в прибор не записана.\n"
        "Прочитайте параметры и повторите запись.";
    // 59 is sent, then the full read again.
    const std::vector<int> writtenAndRead = {59, 0, 13, 12, 20};
    struct Case {
        const char* name;
        std::function<void()> type;
        std::vector<int> sent;
        QString box; // empty: none
    };
    // Message and date belong to unread groups, so typing them alone sends nothing. Beside a
    // preamble count, only 59 goes and the box reports the part left out.
    const Case cases[] = {
        {"nothing typed", [] {}, {}, "Нет изменений на странице. Запись в прибор не проводилась."},
        {"a message typed", [&] { page.TedaDevNote->setText("NEW NOTE"); }, {}, notRead},
        {"a date picked", [&] { page.TdtpDevDate->setDate(QDate(2020, 1, 1)); }, {}, notRead},
        {"a message typed beside a preamble count",
         [&] {
             page.TedaDevNote->setText("NEW NOTE");
             page.TedaDevCountPreambles->setText("8");
         },
         writtenAndRead, partNotRead},
        {"a preamble count only",
         [&] { page.TedaDevCountPreambles->setText("9"); },
         writtenAndRead,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unimplemented read, so no earlier case's typing or read carries
        // over.
        readUnimplemented();
        c.type();
        p.line.sim().Log().Clear();
        p.line.boxes().Clear();
        page.TsbDeviceInformationWriteClick();
        EXPECT_EQ(Commands(p.line.sim()), c.sent);
        if (c.box.isEmpty()) {
            EXPECT_EQ(p.line.boxes().Count(), 0u);
        } else {
            ASSERT_EQ(p.line.boxes().Count(), 1u);
            EXPECT_EQ(p.line.boxes().Last().text, c.box);
        }
        p.line.sim().WithDevice(p.device, [&](hartsim::Device& d) {
            EXPECT_EQ(d.universal.message, stored.message);
            EXPECT_EQ(d.universal.date, stored.date);
        });
    }
}

// The maker's single-command type: command 0 only, then every row hidden
// and no write; another device read afterwards shows its rows again.
TEST(InfoPageTest, SingleCommandTypeHidesTheRows) {
    ProgramLine line;
    // The single-command type at address 1 and an ordinary device at address 4.
    line.Add(Device(1, 0xF962));
    line.Add(Device(4));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(1));
    ASSERT_TRUE(line.Identify(4));
    const QList<QWidget*> rows = {form.DeviceInformationPage()->TdtpDevDate,
                                  form.DeviceInformationPage()->TedaDevTag,
                                  form.DeviceInformationPage()->TedaDevDescription,
                                  form.DeviceInformationPage()->TedaDevNote,
                                  form.DeviceInformationPage()->TedaDevCountPreambles,
                                  form.DeviceInformationPage()->TedaDevLongTag};

    form.TlbxDevicesList->setCurrentRow(0);
    line.sim().Log().Clear();
    form.DeviceInformationPage()->TsbDeviceInformationReadClick();
    // For this type the read stops after command 0, hides every row and disables the write.
    EXPECT_EQ(Commands(line.sim()), (std::vector<int>{0}));
    for (QWidget* w : rows)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(form.DeviceInformationPage()->TsbDeviceInformationWrite->isEnabled());
    EXPECT_TRUE(form.DeviceInformationPage()->TsbDeviceInformationRead->isEnabled());

    form.TlbxDevicesList->setCurrentRow(1);
    // Reading the ordinary device shows the rows again and enables the write.
    form.DeviceInformationPage()->TsbDeviceInformationReadClick();
    for (QWidget* w : rows)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(form.DeviceInformationPage()->TsbDeviceInformationWrite->isEnabled());
}

// A revision-5 device has no preamble and long-tag rows and gets no command
// 20; date bytes 0, 0, 0 give the date box, the texts are still shown.
TEST(InfoPageTest, RevisionFiveAndAnUndecodableDate) {
    PageLine p(Device(3, 0xE19A, 5));
    TTMainForm& form = p.form();
    // Zero date bytes cannot be decoded. The picker falls back to today's date, while the texts
    // are still shown.
    p.line.sim().WithDevice(p.device, [](hartsim::Device& d) { d.universal.date = {0, 0, 0}; });
    form.DeviceInformationPage()->TsbDeviceInformationReadClick();

    EXPECT_EQ(Commands(p.line.sim()), (std::vector<int>{0, 13, 12}));
    EXPECT_TRUE(form.DeviceInformationPage()->TedaDevCountPreambles->isHidden());
    EXPECT_TRUE(form.DeviceInformationPage()->TedaDevLongTag->isHidden());
    ASSERT_EQ(p.line.boxes().Count(), 1u);
    EXPECT_EQ(p.line.boxes().Last().text, "Ошибка при декодировании даты.");
    EXPECT_EQ(p.line.boxes().Last().caption, "Ошибка.");
    EXPECT_EQ(form.DeviceInformationPage()->TdtpDevDate->date(), QDate::currentDate());
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevTag->text(), "PT-101  ");

    // The write leaves out 59 and 22 whatever the hidden fields hold.
    form.DeviceInformationPage()->TedaDevCountPreambles->setText("99");
    form.DeviceInformationPage()->TedaDevDescription->setText("LEVEL");
    p.line.sim().Log().Clear();
    form.DeviceInformationPage()->TsbDeviceInformationWriteClick();
    EXPECT_EQ(Commands(p.line.sim()), (std::vector<int>{18, 0, 13, 12}));
}

// The fields' own filters: upper case in the packed fields, digits only in
// the preamble field.
TEST(InfoPageTest, FieldFilters) {
    ProgramLine line;
    line.Start();
    TTMainForm& form = line.form();
    // The key handler clears the key, leaving it null, for anything but a digit.
    for (const char* typed : {"7", "a", "-", "Я"}) {
        QChar key = QString::fromUtf8(typed).at(0);
        form.DeviceInformationPage()->TedaDevCountPreamblesKeyPress(key);
        EXPECT_EQ(key.isNull(), std::string(typed) != "7") << typed;
    }
    // Backspace passes, so a digit can still be deleted.
    QChar backspace(8);
    form.DeviceInformationPage()->TedaDevCountPreamblesKeyPress(backspace);
    EXPECT_EQ(backspace, QChar(8));
    // Typed into the field itself.
    form.DeviceInformationPage()->TedaDevCountPreambles->clear();
    for (const char* typed : {"1", "x", "2", "3"}) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
        QCoreApplication::sendEvent(form.DeviceInformationPage()->TedaDevCountPreambles, &key);
    }
    // The x is filtered out and the 3 is not taken either, leaving two digits.
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevCountPreambles->text(), "12");

    form.DeviceInformationPage()->TedaDevTag->setFocus();
    form.DeviceInformationPage()->TedaDevTag->clear();
    // The packed tag turns typed lower case into upper case, while the long tag keeps it.
    form.DeviceInformationPage()->TedaDevTag->insert("pt-1");
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevTag->text(), "PT-1");
    form.DeviceInformationPage()->TedaDevLongTag->clear();
    form.DeviceInformationPage()->TedaDevLongTag->insert("pt-1");
    EXPECT_EQ(form.DeviceInformationPage()->TedaDevLongTag->text(), "pt-1");
}

} // namespace
