#include "LoopCurrentPage.h"

#include "Ombrel_PRG.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TLoopCurrentPage::TLoopCurrentPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TLoopCurrentPage") {
    Build();
}

void TLoopCurrentPage::Build() {
    auto* page = new QVBoxLayout(this);
    Trdbtn4_0mA = Named(new QRadioButton("4.0 мА"), "Trdbtn4_0mA");
    page->addWidget(Trdbtn4_0mA);
    auto group = [page](QGroupBox** member, const char* name) {
        *member = Named(new QGroupBox, name);
        page->addWidget(*member);
    };
    group(&TgrbxOutputCurrent4_20mA, "TgrbxOutputCurrent4_20mA");
    group(&TgrbxOutputCurrent0_5mA, "TgrbxOutputCurrent0_5mA");
    group(&TgrbxOutputCurrent0_20mA, "TgrbxOutputCurrent0_20mA");
    group(&TgrbxAdjustmentOutputCurrent4_20mA, "TgrbxAdjustmentOutputCurrent4_20mA");
    group(&TgrbxAdjustmentOutputCurrent0_5mA, "TgrbxAdjustmentOutputCurrent0_5mA");
    group(&TgrbxAdjustmentOutputCurrent0_20mA, "TgrbxAdjustmentOutputCurrent0_20mA");
    page->addStretch(1);
    // Shown in service mode only.
    TgrbxOutputCurrent4_20mA->hide();
    TgrbxOutputCurrent0_5mA->hide();
    TgrbxOutputCurrent0_20mA->hide();
}

void TLoopCurrentPage::FormCreate(bool serviceMode) {
    Trdbtn4_0mA->setChecked(true);
    if (serviceMode) {
        TgrbxOutputCurrent0_20mA->show();
        TgrbxOutputCurrent4_20mA->show();
        TgrbxOutputCurrent0_5mA->show();
    }
    TgrbxAdjustmentOutputCurrent4_20mA->show();
    TgrbxAdjustmentOutputCurrent0_20mA->show();
    TgrbxAdjustmentOutputCurrent0_5mA->show();
}

void TLoopCurrentPage::DisableCurrentPresets() {}
