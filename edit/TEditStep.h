#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The four lists of a circuit, as a step names them.
enum class TRecordFamily : unsigned char { Input, Gate, InputLink, GateLink };

// An input element or gate as it stood: all of it that is saved or shown. Its place is its
// position in its family's list.
struct TElementImage {
    TRecordFamily family = TRecordFamily::Gate;
    int position = 0;
    int id = 0;
    int kind = 0;
    int value = 0;
    int visited = 0;
    int x = 0;
    int y = 0;
    int inputCount = 0;
    int selected = 0;
};

// A link as it stood; its ends are named by their positions in the element lists (an input
// link's source among the input elements, every other end among the gates).
struct TLinkImage {
    TRecordFamily family = TRecordFamily::InputLink;
    int position = 0;
    int id = 0;
    int source = 0;
    int target = 0;
    int startX = 0; // gate links only: an input link starts at its source's centre
    int startY = 0;
    int endX = 0;
    int endY = 0;
    int selected = 0;
};

// A record that stayed in its list and was moved: an element's centre (x, y), an input link's
// end (x, y), a gate link's start and end (x, y, x, y).
struct TMoveImage {
    TRecordFamily family = TRecordFamily::Gate;
    int position = 0; // in the list as the step left it
    int before[4] = {};
    int after[4] = {};
};

// A gate that stayed and gained or lost inputs.
struct TCountChange {
    int position = 0; // in the gate list as the step left it
    int before = 0;
    int after = 0;
};

// An input element that stayed and whose value a flip changed.
struct TValueChange {
    int position = 0; // in the list of input elements
    int before = 0;
    int after = 0;
};

// One step of the edit history: the records that one user action added, removed or moved,
// each as it was before and after, and nothing else of the circuit. Removed records carry
// their positions in the lists as they were before the step, added records, moves and counts
// their positions as the step left them; removals and additions go family by family, each by
// rising position.
struct TEditStep {
    std::string name;     // what the user did, as the status bar names it
    bool keyMove = false; // a move by the arrow keys, which a following one may join
    std::vector<TElementImage> removedElements; // input elements, then gates
    std::vector<TLinkImage> removedLinks;       // input links, then gate links
    std::vector<TElementImage> addedElements;
    std::vector<TLinkImage> addedLinks;
    std::vector<TMoveImage> moves;
    std::vector<TCountChange> counts;
    std::vector<TValueChange> values; // input elements flipped, by rising position

    bool Empty() const {
        return removedElements.empty() && removedLinks.empty() && addedElements.empty() &&
               addedLinks.empty() && moves.empty() && counts.empty() && values.empty();
    }
    // The memory the step holds, itself included.
    std::size_t Bytes() const;
};
