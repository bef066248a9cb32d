/*
 * Show logs each request, then replies from the queue that QueueAnswer must fill beforehand.
 */
#include "TRecordingMessageBoxes.h"

int TRecordingMessageBoxes::Show(const std::string& text, const std::string& caption, TBoxIcon icon,
                                 TBoxButtons buttons) {
    m_calls.push_back({text, caption, icon, buttons});
    if (m_answers.empty()) {
        return buttons == TBoxButtons::Ok ? BoxOk : BoxYes;
    }
    // Copied out first, because pop_front destroys the element and returns nothing.
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void TRecordingMessageBoxes::Clear() {
    m_calls.clear();
    m_answers.clear();
}
