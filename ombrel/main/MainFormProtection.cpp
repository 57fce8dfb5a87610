// TTMainForm: write protection (command 162) and the administrator password
// (command 163) of the selected device, which the password dialogs and the
// Specific page's protection group use.
#include "Ombrel_PRG.h"

#include "DeviceAction.h"
#include "PasswordDialog.h"
#include "ServiceDecisions.h"
#include "SpecificPage.h"

#include <QComboBox>

namespace {

// The open protection frame, else a device action of the call's own (its
// guard may refuse: then null).
TDeviceAction* ProtectionFrame(TTMainForm& form, TDeviceAction* open,
                               std::optional<TDeviceAction>& own) {
    // If the caller already holds an open frame (FProtectionFrame), the command joins it.
    // Otherwise a new action is built in the caller's optional, so it stays alive until the caller
    // returns.
    if (open)
        return open;
    own.emplace(form, DeviceActionOptions().MoreStatus(false));
    if (!own->Begin())
        return nullptr;
    // The pointer is into the caller's own optional and is valid only while that optional is in
    // scope.
    return &*own;
}

} // namespace

uint32_t TTMainForm::SelectedDeviceType() {
    const uint8_t slot = SelectedSlot();
    // Gives 0 when no device slot is selected.
    return slot < kSlotCount ? DeviceTypeOf(slot) : 0;
}

ombrel::RevisionVariants TTMainForm::SelectedVariants() {
    const uint8_t slot = SelectedSlot();
    if (slot >= kSlotCount)
        return {};
    return ombrel::RevisionVariantsOf(DeviceTypeOf(slot), RevisionsOf(slot));
}

int TTMainForm::SelectedAdminPasswordDigits() {
    return ombrel::AdminPasswordDigits(SelectedDeviceType(), SelectedVariants());
}

// Only 8 and 4 digits have a default password; any other count gives an empty string.
QString TTMainForm::DefaultAdminPassword(int digits) const {
    if (digits == 8)
        return FAdminPassword8;
    if (digits == 4)
        return FAdminPassword4;
    return {};
}

std::optional<uint32_t> TTMainForm::AskAdminPassword() {
    if (!PasswordDlg)
        return std::nullopt;
    // Both flags are reset before Execute, so an acceptance left over from an earlier run cannot
    // count as this one.
    PasswordDlg->FSendToDevice = false;
    PasswordDlg->FAccepted = false;
    PasswordDlg->Execute();
    if (!PasswordDlg->FAccepted)
        return std::nullopt;
    return PasswordDlg->FPassword;
}

bool TTMainForm::SetWriteProtection(bool on, uint32_t password) {
    std::optional<TDeviceAction> own;
    TDeviceAction* action = ProtectionFrame(*this, FProtectionFrame, own);
    bool ok = false;
    if (action) {
        // The form decides between the 32-bit command and the 16-bit one, which gets the value
        // from ombrel::ShortPassword. With form None no command is sent and ok stays false.
        const auto form = ombrel::PasswordCommandFormOf(SelectedDeviceType(), SelectedVariants());
        uint8_t state = on ? 1 : 0;
        if (form == ombrel::PasswordCommandForm::Long) {
            ok = action->Command([&](CHARTDevice& d) {
                uint32_t value = password;
                return d.ChangeWriteProtectState(state, value);
            });
        } else if (form == ombrel::PasswordCommandForm::Short) {
            ok = action->Command([&](CHARTDevice& d) {
                uint16_t value = ombrel::ShortPassword(password);
                return d.ChangeWriteProtectState_LUMQ(state, value);
            });
        }
    }
    if (ok) {
        MessageBoxCentered(this, on ? "Защита включена." : "Защита отключена.", QString(),
                           MB_ICONINFORMATION);
    } else {
        // The combo shows the state the device kept.
        FSpecificPage->TcmbxProtectState->setCurrentIndex(on ? 1 : 0);
    }
    return ok;
}

bool TTMainForm::WriteAdminPassword(uint32_t oldPassword, uint32_t newPassword) {
    std::optional<TDeviceAction> own;
    // Returns false with no command sent if no frame could be begun.
    TDeviceAction* action = ProtectionFrame(*this, FProtectionFrame, own);
    if (!action)
        return false;
    switch (ombrel::PasswordCommandFormOf(SelectedDeviceType(), SelectedVariants())) {
    case ombrel::PasswordCommandForm::Long:
        return action->Command([&](CHARTDevice& d) {
            uint32_t present = oldPassword;
            uint32_t fresh = newPassword;
            return d.WriteHartPassword(present, fresh);
        });
    case ombrel::PasswordCommandForm::Short:
        return action->Command([&](CHARTDevice& d) {
            uint16_t present = ombrel::ShortPassword(oldPassword);
            uint16_t fresh = ombrel::ShortPassword(newPassword);
            return d.WriteHartPassword_LUMQ(present, fresh);
        });
    // Form None sends nothing and falls through to return false.
    case ombrel::PasswordCommandForm::None:
        break;
    }
    return false;
}
