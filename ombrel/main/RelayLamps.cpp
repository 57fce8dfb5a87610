/*
 * Paints a relay lamp's fill and outline colours for lit or dark.
 */
#include "RelayLamps.h"

#include "VclControls.h"

void ShowRelayLamp(TShape* lamp, bool lit) {
    lamp->setBrushColor(lit ? clYellow : clBtnFace);
    lamp->setPenColor(lit ? clBlack : clGray);
}
