// The zero trim of the Parameters page: command 43 in one press.
#include "ParametersPage.h"

#include "DeviceAction.h"
#include "Ombrel_PRG.h"

void TParametersPage::TsbSetPrimaryVariableZeroClick() {
    // A port that does not open ends the trim without a message.
    TDeviceAction action(Form, DeviceActionOptions().SlotFirst().Status("Подстройка нуля"));
    if (!action.Begin())
        return;
    EnableParameterButtons(false);
    action.Command([](CHARTDevice& d) { return d.C43_SetPrimaryVariableZero(); }, true);
    action.Finish("Подстройка нуля прошла успешно.", "Подстройка нуля", SuccessBoxOrder::BoxFirst);
    EnableParameterButtons(true);
}
