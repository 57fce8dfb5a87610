// A presenter for the program's own dialog forms (ShowModalForm) in tests:
// each show runs the next step of the script, which works the dialog's
// controls and buttons; without a step the dialog is cancelled. Installed
// for its lifetime; the names of the dialogs shown are recorded.
#pragma once

#include "StandardDialogs.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

class ScriptedForms {
public:
    using Step = std::function<void(QDialog&)>;
    ScriptedForms() {
        previous_ = SetModalFormPresenter([this](QDialog& dialog) {
            shown.push_back(dialog.objectName());
            if (script.empty()) {
                dialog.reject();
                return;
            }
            Step step = std::move(script.front());
            script.pop_front();
            step(dialog);
        });
    }
    ~ScriptedForms() { SetModalFormPresenter(std::move(previous_)); }
    ScriptedForms(const ScriptedForms&) = delete;
    ScriptedForms& operator=(const ScriptedForms&) = delete;

    std::deque<Step> script;
    std::vector<QString> shown;

private:
    ModalFormPresenter previous_;
};

} // namespace testsupport
