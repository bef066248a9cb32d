#pragma once

#include "TMessageBoxes.h"

#include <deque>
#include <string>
#include <vector>

// One message box that was asked for.
struct TBoxCall {
    std::string text;
    std::string caption;
    TBoxIcon icon = TBoxIcon::None;
    TBoxButtons buttons = TBoxButtons::Ok;

    friend bool operator==(const TBoxCall&, const TBoxCall&) = default;
};

// Message boxes for tests: records every call and answers from a script, or with the first
// button (OK, Yes) once the script is used up.
class TRecordingMessageBoxes : public TMessageBoxes {
public:
    int Show(const std::string& text, const std::string& caption, TBoxIcon icon,
             TBoxButtons buttons) override;

    // Queues the answer for a later call; answers are used in the order they were queued.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }

    const std::vector<TBoxCall>& Calls() const { return m_calls; }
    // Forgets the recorded calls and any answers not yet used.
    void Clear();

private:
    std::vector<TBoxCall> m_calls;
    std::deque<int> m_answers;
};
