// The service commands end to end: device reset, reset of the
// configuration-changed flag, visual search and the polling-address write,
// with the real library and simulated devices.
#include "ProgramLine.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using testsupport::ProgramLine;

namespace {

hartsim::DeviceProfile Device(uint8_t address, uint16_t type = 0xE19A, uint8_t revision = 7,
                              uint8_t deviceRevision = 1) {
    hartsim::DeviceProfile p;
    p.pollingAddress = address;
    p.expandedType = type;
    p.universalRevision = revision;
    p.deviceRevision = deviceRevision;
    p.hardwareRevision = 2;
    p.deviceId = 0x400 + address;
    return p;
}

std::vector<hartsim::LoggedRequest> Sent(hartsim::Simulator& sim) {
    return sim.Requests();
}

std::vector<int> Numbers(const std::vector<hartsim::LoggedRequest>& log) {
    std::vector<int> out;
    for (const hartsim::LoggedRequest& r : log)
        out.push_back(r.number);
    return out;
}

// Records, for every box, whether the port was held while it was shown,
// and passes the box on to the presenter beneath.
class BusyAtBox {
public:
    explicit BusyAtBox(ProgramLineAccess& state) {
        previous_ = SetMessageBoxPresenter([this, &state](const MessageBoxRequest& r) {
            busy.push_back(state.ExchangeBusy());
            return previous_(r);
        });
    }
    ~BusyAtBox() { SetMessageBoxPresenter(std::move(previous_)); }
    std::vector<int32_t> busy;

private:
    MessageBoxPresenter previous_;
};

void FillVisualSearchCombo(TTMainForm& form) {
    form.TcmbxTypeVisualSearch->clear();
    form.TcmbxTypeVisualSearch->addItems({"Включить", "Выключить", "Включить однократно"});
}

struct BoxedCase {
    const char* name;
    hartsim::DeviceProfile device;
    std::function<void(TTMainForm&)> arrange;
    void (TTMainForm::*handler)();
    std::vector<int> commands;
    std::vector<uint8_t> lastData; // the data of the last command
    QString text;                  // the success box; empty: no box at all
    QString caption;
};

// Each command in its frame: what goes out, and the success box, shown while
// the port is still held; nothing at all when the action has nothing to do.
TEST(ServiceCommandsTest, CommandsAndTheirBoxes) {
    const BoxedCase cases[] = {
        {"device reset",
         Device(2),
         {},
         &TTMainForm::TMainMenuPerformDeviceResetClick,
         {42},
         {},
         "Прибор успешно перезагружен.",
         "Перезагрузка прибора"},
        {"flag reset, revision 7",
         Device(2),
         {},
         &TTMainForm::TMainMenuResetConfigurationChangedFlagClick,
         {7, 0, 38},
         {0, 1},
         "Флаг успешно сброшен.",
         "Сброс флага первичной конфигурации"},
        {"flag reset, revision 5: command 0 to the device's own address",
         Device(3, 0xE19A, 5),
         [](TTMainForm& f) { f.RzSpinPollingAddress->setValue(7); },
         &TTMainForm::TMainMenuResetConfigurationChangedFlagClick,
         {0, 38},
         {},
         "Флаг успешно сброшен.",
         "Сброс флага первичной конфигурации"},
        {"visual search once",
         Device(2, 0xE0CB, 7, 2),
         [](TTMainForm& f) {
             FillVisualSearchCombo(f);
             f.TcmbxTypeVisualSearch->setCurrentIndex(2);
         },
         &TTMainForm::TsbWriteVisualSearchClick,
         {72},
         {2},
         "Индикация включена однократно.",
         "Информация"},
        {"visual search off",
         Device(2, 0xE0E7, 7, 3),
         [](TTMainForm& f) {
             FillVisualSearchCombo(f);
             f.TcmbxTypeVisualSearch->setCurrentIndex(1);
         },
         &TTMainForm::TsbWriteVisualSearchClick,
         {72},
         {0},
         "Индикация выключена.",
         "Информация"},
        {"visual search, no kind chosen",
         Device(2, 0xE0CB, 7, 2),
         [](TTMainForm& f) {
             FillVisualSearchCombo(f);
             f.TcmbxTypeVisualSearch->setCurrentIndex(-1);
         },
         &TTMainForm::TsbWriteVisualSearchClick,
         {},
         {},
         {},
         {}},
        {"visual search on another type",
         Device(2, 0xE0CB, 7, 1),
         [](TTMainForm& f) {
             FillVisualSearchCombo(f);
             f.TcmbxTypeVisualSearch->setCurrentIndex(0);
         },
         &TTMainForm::TsbWriteVisualSearchClick,
         {},
         {},
         {},
         {}},
    };
    for (const BoxedCase& c : cases) {
        ProgramLine line;
        const std::size_t device = line.Add(c.device);
        line.sim().WithDevice(device, [](hartsim::Device& d) {
            d.status = hartsim::fds::ConfigurationChanged;
            d.profile.configChangeCounter = 1;
        });
        line.Start();
        TTMainForm& form = line.form();
        ASSERT_TRUE(line.Identify(c.device.pollingAddress)) << c.name;
        if (c.arrange)
            c.arrange(form);
        line.sim().Log().Clear();
        BusyAtBox busy(line.state());

        (form.*c.handler)();

        const std::vector<hartsim::LoggedRequest> sent = Sent(line.sim());
        EXPECT_EQ(Numbers(sent), c.commands) << c.name;
        if (!c.lastData.empty() && !sent.empty()) {
            EXPECT_EQ(sent.back().data, c.lastData) << c.name;
        }
        for (const hartsim::LoggedRequest& r : sent) {
            if (r.number == 0) {
                EXPECT_EQ(r.address.at(0) & 0x3F, c.device.pollingAddress) << c.name;
            }
        }
        if (c.text.isEmpty()) {
            EXPECT_EQ(line.boxes().Count(), 0u) << c.name;
        } else {
            ASSERT_EQ(line.boxes().Count(), 1u) << c.name;
            EXPECT_EQ(line.boxes().Last().text, c.text) << c.name;
            EXPECT_EQ(line.boxes().Last().caption, c.caption) << c.name;
            EXPECT_EQ(line.boxes().Last().type, MB_OK | MB_ICONINFORMATION) << c.name;
            EXPECT_EQ(line.boxes().Last().owner, &form) << c.name;
            EXPECT_EQ(busy.busy, std::vector<int32_t>{1}) << c.name;
        }
        EXPECT_EQ(line.state().ExchangeBusy(), 0) << c.name;
        EXPECT_TRUE(form.TMainFormStatusBar->panelText(3).isEmpty()) << c.name;
    }
}

// The simulated device carried the commands out.
TEST(ServiceCommandsTest, DeviceStoresTheEffects) {
    ProgramLine line;
    const std::size_t device = line.Add(Device(2));
    line.sim().WithDevice(device, [](hartsim::Device& d) {
        d.status = hartsim::fds::ConfigurationChanged;
        d.profile.configChangeCounter = 3;
    });
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    form.TMainMenuPerformDeviceResetClick();
    form.TMainMenuResetConfigurationChangedFlagClick();
    line.sim().WithDevice(device, [](hartsim::Device& d) {
        EXPECT_EQ(d.common.resets, 1u);
        EXPECT_EQ(d.status & hartsim::fds::ConfigurationChanged, 0);
    });
    EXPECT_EQ(line.boxes().Count(), 2u);
}

// A device that does not implement the command: its box, and no success box
// after it.
TEST(ServiceCommandsTest, NotImplementedIsNoSuccess) {
    ProgramLine line;
    const std::size_t device = line.Add(Device(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    hartsim::Fault notImplemented;
    notImplemented.command = 42;
    notImplemented.responseCodes = {64};
    line.sim().AddFault(device, notImplemented);

    form.TMainMenuPerformDeviceResetClick();
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().text, "Команда не поддерживается.");
    EXPECT_EQ(line.state().ExchangeBusy(), 0);
}

// Address 0 turns the loop current on, any other address off; the line and
// the slots follow the device; the search that follows asks first.
TEST(ServiceCommandsTest, PollingAddressWrite) {
    for (const auto& [address, mode] : {std::pair<int, int>{0, 1}, {9, 0}}) {
        ProgramLine line;
        const std::size_t device = line.Add(Device(2));
        line.Start();
        TTMainForm& form = line.form();
        ASSERT_TRUE(line.Identify(2));
        form.RzSpinPollingAddress->setValue(address);
        line.sim().Log().Clear();
        line.boxes().Answer(IDNO); // the search's "renew the list?"

        form.TsbPollingAddressWriteClick();

        const std::vector<hartsim::LoggedRequest> sent = Sent(line.sim());
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0].number, 6);
        EXPECT_EQ(sent[0].data, (std::vector<uint8_t>{uint8_t(address), uint8_t(mode)}));
        // The line's selection identifies the device at its new address.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[1].number, 0);
        EXPECT_EQ(sent[1].address.at(0) & 0x3F, address);
        EXPECT_EQ(form.RzSpinPollingAddress->value(), address);
        EXPECT_EQ(line.sim().WithDevice(
                      device, [](hartsim::Device& d) { return d.profile.pollingAddress; }),
                  address);
        EXPECT_EQ(line.state().Device(2).FListIndex, 255);
        EXPECT_EQ(line.state().Device(2).FFound, 0u);
        EXPECT_EQ(line.state().Device(address).FListIndex, 0);
        EXPECT_EQ(line.state().Device(address).FFound, 1u);
        EXPECT_EQ(form.TlbxDevicesList->item(0)->text(),
                  QString("%1 - Тип (0xE19A)").arg(address, 2, 10, QChar('0')));
        ASSERT_EQ(line.boxes().Count(), 1u);
        EXPECT_EQ(line.boxes().Last().text, "Обновить список приборов?");
        EXPECT_TRUE(form.TsbPollingAddressWrite->isEnabled());
        EXPECT_EQ(line.state().ExchangeBusy(), 0);
    }
}

// An address that a listed device holds: the question first; No sends
// nothing; Yes moves the device there and the other slot's bookkeeping is
// overwritten (its line keeps its text until the search). A refused write
// changes nothing.
TEST(ServiceCommandsTest, PollingAddressAlreadyTaken) {
    ProgramLine line;
    const std::size_t device = line.Add(Device(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    // A device found at 5 before (not on the line any more).
    form.TlbxDevicesList->addItem("05 - other");
    line.state().Device(5).FListIndex = 1;
    line.state().Device(5).FFound = 1;
    form.TlbxDevicesList->setCurrentRow(0);
    form.RzSpinPollingAddress->setValue(5);
    line.sim().Log().Clear();

    line.boxes().Answer(IDNO);
    form.TsbPollingAddressWriteClick();
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().text,
              "Прибор с таким адресом уже подключен.\nХотите продолжить установку адреса?");
    EXPECT_EQ(line.boxes().Last().caption, "Установка адреса прибора.");
    EXPECT_EQ(line.boxes().Last().type, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_TRUE(line.sim().Requests().empty());
    EXPECT_EQ(line.state().Device(2).FListIndex, 0);

    // Write protected: the device refuses, nothing moves.
    line.sim().WithDevice(device, [](hartsim::Device& d) { d.common.writeProtected = true; });
    line.boxes().Clear();
    form.TsbPollingAddressWriteClick(); // Yes by default
    EXPECT_EQ(line.boxes().Count(), 2u);
    EXPECT_EQ(line.boxes().Last().caption, "Внимание! Ошибка в команде 6.");
    EXPECT_EQ(line.state().Device(2).FListIndex, 0);
    EXPECT_EQ(line.state().Device(5).FListIndex, 1);
    EXPECT_EQ(form.TlbxDevicesList->item(0)->text(), "02 - Тип (0xE19A)");

    line.sim().WithDevice(device, [](hartsim::Device& d) { d.common.writeProtected = false; });
    line.boxes().Clear();
    line.boxes().Answer(IDYES);
    line.boxes().Answer(IDNO); // the search
    form.TsbPollingAddressWriteClick();
    EXPECT_EQ(line.state().Device(2).FListIndex, 255);
    EXPECT_EQ(line.state().Device(2).FFound, 0u);
    EXPECT_EQ(line.state().Device(5).FListIndex, 0);
    EXPECT_EQ(line.state().Device(5).FFound, 1u);
    EXPECT_EQ(form.TlbxDevicesList->item(0)->text(), "05 - Тип (0xE19A)");
    EXPECT_EQ(form.TlbxDevicesList->item(1)->text(), "05 - other");

    // Its own address again: asked too, and it stays listed and found.
    line.boxes().Clear();
    line.boxes().Answer(IDYES);
    line.boxes().Answer(IDNO);
    form.TsbPollingAddressWriteClick();
    EXPECT_EQ(line.boxes().Shown().front().caption, "Установка адреса прибора.");
    EXPECT_EQ(line.state().Device(5).FListIndex, 0);
    EXPECT_EQ(line.state().Device(5).FFound, 1u);
}

} // namespace
