// A message-box presenter for tests and automation: it records every box
// (owner, text, caption, style) and answers with the scripted results, in
// order; without a script it presses the first button (OK or Yes). Installed
// for its lifetime; the presenter it replaced comes back afterwards.
#pragma once

#include "MessageBoxCentered.h"

#include <deque>
#include <vector>

class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes() {
        previous_ = SetMessageBoxPresenter([this](const MessageBoxRequest& r) { return Show(r); });
    }
    ~ScriptedMessageBoxes() { SetMessageBoxPresenter(std::move(previous_)); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // The answer to the next box not yet answered.
    void Answer(int result) { answers_.push_back(result); }

    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    std::size_t Count() const { return shown_.size(); }
    const MessageBoxRequest& Last() const { return shown_.back(); }
    void Clear() { shown_.clear(); }

    static unsigned Icon(const MessageBoxRequest& r) { return r.type & MB_ICON_MASK; }
    static unsigned Buttons(const MessageBoxRequest& r) { return r.type & MB_BUTTONS_MASK; }

private:
    int Show(const MessageBoxRequest& request) {
        shown_.push_back(request);
        if (!answers_.empty()) {
            int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        switch (request.type & MB_BUTTONS_MASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
        }
    }

    MessageBoxPresenter previous_;
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
};
