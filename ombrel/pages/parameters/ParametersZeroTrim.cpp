// The zero trim of the Parameters page: command 43 in one press.
#include "ParametersPage.h"

#include "DeviceAction.h"
#include "MessageBoxCentered.h"
#include "Ombrel_PRG.h"

void TParametersPage::TsbSetPrimaryVariableZeroClick() {
    // A port that does not open reports its error.
    TDeviceAction action(Form, DeviceActionOptions()
                                   .SlotFirst()
                                   .Status("Подстройка нуля")
                                   .ReportConnectError()
                                   .MoreStatus(false));
    if (!action.Begin())
        return;
    EnableParameterButtons(false);
    if (action.Command([](CHARTDevice& d) { return d.C43_SetPrimaryVariableZero(); }, true)) {
        MessageBoxCentered(&Form, "Подстройка нуля прошла успешно.", "Подстройка нуля",
                           MB_OK | MB_ICONINFORMATION);
        Form.CheckMoreStatusAvailable(action.Slot());
    }
    action.Finish();
    EnableParameterButtons(true);
}
