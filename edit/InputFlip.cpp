#include "InputFlip.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "LinkWalk.h"
#include "PaintedArea.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TCircuit.h"
#include "TEditHistory.h"
#include "TLiveValues.h"
#include "TSurface.h"

#include <string>
#include <unordered_map>

namespace {

// The picture the element shows, selected or plain, by exclusive-or over its square: onto a
// square that shows it, this takes it off; onto one that does not, it puts it on.
void XorShownPicture(const TGate& element, TSurface& surface) {
    const int picture = element.m_selected == 1 ? drawing::SelectedPictureNumber(element)
                                                : drawing::PlainPictureNumber(element);
    const int half = drawing::HalfSide(element);
    surface.XorPicture(GetPicture(picture), element.m_x - half, element.m_y - half);
}

// One element's change on the surface: its picture and the normal lines of its leaving links
// taken off before its value changes and put back after. A selected link that shows its
// dotted line shows no value, so it stays.
template <class Link> class TElementRedraw {
public:
    TElementRedraw(TGate& element, std::span<Link* const> leaving, TSurface& surface)
        : m_element(element), m_area(drawing::ElementArea(element)) {
        XorShownPicture(element, surface);
        for (Link* link : leaving) {
            if (link->m_drawn == 1) {
                drawing::Hide(*link, surface);
                m_links.push_back(link);
                m_area = drawing::Union(m_area, drawing::LinkArea(*link));
            }
        }
    }

    TPixelRect PutBack(TSurface& surface) const {
        XorShownPicture(m_element, surface);
        for (Link* link : m_links) {
            drawing::Draw(*link, surface);
        }
        return m_area;
    }

private:
    TGate& m_element;
    std::vector<Link*> m_links;
    TPixelRect m_area;
};

// The flip as the history keeps it: each flipped element by its position in the list, with its
// value before and after, by rising position.
std::vector<TValueChange> ValueChanges(const TCircuit& circuit, std::span<TInput* const> inputs,
                                       const std::vector<int>& before) {
    std::unordered_map<const TInput*, int> valueBefore;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        valueBefore.emplace(inputs[i], before[i]);
    }
    std::vector<TValueChange> changes;
    changes.reserve(inputs.size());
    int position = 0;
    std::size_t seen = 0;
    for (const TInput* input : circuit.Inputs()) {
        if (seen == valueBefore.size()) {
            break;
        }
        if (const auto found = valueBefore.find(input); found != valueBefore.end()) {
            ++seen;
            if (input->m_value != found->second) {
                changes.push_back({position, found->second, input->m_value});
            }
        }
        ++position;
    }
    return changes;
}

std::string FlipName(std::size_t count) {
    return "Flip of " + std::to_string(count) + (count == 1 ? " input" : " inputs");
}

} // namespace

std::vector<TInput*> SelectedInputs(const TCircuit& circuit) {
    std::vector<TInput*> selected;
    // The records lie anywhere in memory: each is asked for some way ahead of its turn.
    WalkLinksAhead(
        circuit.Inputs(), [](const TInput& input) { __builtin_prefetch(&input.m_selected); },
        [&selected](TInput& input) {
            if (input.m_selected == 1) {
                selected.push_back(&input);
            }
        });
    return selected;
}

TFlipDrawn FlipAndRedraw(TLiveValues& values, std::span<TInput* const> inputs, TSurface& surface) {
    std::vector<TElementRedraw<TInputLink>> flipped;
    std::vector<TElementRedraw<TGateLink>> changed;
    flipped.reserve(inputs.size());
    TLiveValues::TWatcher watcher;
    watcher.inputFlipping = [&](TInput& input, std::span<TInputLink* const> leaving) {
        flipped.emplace_back(input, leaving, surface);
    };
    watcher.gateChanging = [&](TGate& gate, std::span<TGateLink* const> leaving) {
        changed.emplace_back(gate, leaving, surface);
    };
    std::vector<int> before;
    before.reserve(inputs.size());
    for (const TInput* input : inputs) {
        before.push_back(input->m_value);
    }
    values.Flip(inputs, watcher);
    TCircuit* circuit = values.Circuit();
    if (TEditHistory* history = circuit ? TEditHistory::Of(*circuit) : nullptr) {
        std::vector<TValueChange> changes = ValueChanges(*circuit, inputs, before);
        const std::size_t count = changes.size();
        history->Flipped(FlipName(count), std::move(changes));
    }

    TFlipDrawn drawn;
    drawn.areas.reserve(flipped.size() + changed.size());
    for (const auto& redraw : flipped) {
        drawn.areas.push_back(redraw.PutBack(surface));
    }
    for (const auto& redraw : changed) {
        drawn.areas.push_back(redraw.PutBack(surface));
    }
    drawn.changedGates = int(changed.size());
    return drawn;
}
