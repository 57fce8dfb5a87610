// The two sensor calibration-data tabs of service mode; their own issues
// fill them.
#include "Ombrel_PRG.h"

#include <QVBoxLayout>

void TTMainForm::BuildVerillPage() {
    new QVBoxLayout(TtbshtVerill);
}

void TTMainForm::BuildOrn47krPage() {
    new QVBoxLayout(TtbshtORN47KR);
}
