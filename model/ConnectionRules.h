#pragma once

#include <string>

class TCircuit;
class TGate;
struct TInputLink;
struct TGateLink;

// View mouse modes (m_mouseMode).
constexpr int kSelectMode = 0;
constexpr int kPlaceMode = 1;
constexpr int kLinkMode = 3;

// Caption of every refused-link message box.
inline constexpr const char* kInsertLinkErrorCaption = "Insert Link Error Message";

enum class TLinkOutcome {
    Accepted, // the link was added
    Refused,  // show `message` in a box with the refused-link caption
    Nothing,  // no link and nothing to say
};

// What became of a requested link.
struct TLinkVerdict {
    TLinkOutcome outcome = TLinkOutcome::Nothing;
    std::string message;
    bool keepsLinkMode = false;      // the view stays in link mode for another attempt
    TGate* target = nullptr;         // the gate that gained an input, when accepted
    TInputLink* inputLink = nullptr; // the new link, when accepted
    TGateLink* gateLink = nullptr;
};

// A link requested by dragging in link mode, from the press point to the release point. An
// accepted link is added, the circuit marked unsaved and uncompiled and the target's input
// count raised; link mode ends unless the verdict keeps it. Drawing is the caller's: the
// target's ShowInputCount, then the refresh of the whole circuit.
TLinkVerdict RequestViewLink(TCircuit& circuit, int startX, int startY, int endX, int endY);

// A link requested in the Insert Link dialog: the source position counts the gates first,
// then the input elements; the target position counts the gates; -1 means no selection. An
// accepted link is added and the target's input count raised; the flags stay as they are.
TLinkVerdict RequestDialogLink(TCircuit& circuit, int sourcePosition, int targetPosition);
