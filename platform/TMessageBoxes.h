#pragma once

#include <string>

// The symbol a message box shows beside its text.
enum class TBoxIcon { None, Stop, Error, Question, Information };

// The buttons a message box offers; the first one is the default.
enum class TBoxButtons { Ok, YesNo, YesNoCancel };

// The button that closed a message box, as Show returns it.
enum TBoxAnswer : int { BoxOk = 1, BoxCancel = 2, BoxYes = 3, BoxNo = 4 };

// Shows modal message boxes for the layers that must ask or tell the user something; the shell
// implements it with real dialogs, tests with TRecordingMessageBoxes.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;

    // Shows the box until the user closes it and returns the TBoxAnswer of the pressed button.
    virtual int Show(const std::string& text, const std::string& caption, TBoxIcon icon,
                     TBoxButtons buttons) = 0;
};
