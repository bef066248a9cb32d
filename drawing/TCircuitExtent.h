#pragma once

#include "TCircuitListener.h"
#include "TPixelRect.h"

class TCircuit;

// The box round every pixel a circuit's records can paint (PaintedArea.h): each element's
// square and each link's route, negative coordinates included; what the scroll bars of a window on
// the circuit cover. It listens to the circuit's edits, so an addition or a move widens it at once.
// A removal, or a move inward, of a record on the box's edge would need every record measured again
// to narrow it: the box is only marked as possibly too wide then, and narrowed when Tighten is
// asked for. Too wide it only leaves some blank schematic to scroll over.
class TCircuitExtent : public TCircuitListener {
public:
    TCircuitExtent() = default;
    ~TCircuitExtent() override;
    TCircuitExtent(const TCircuitExtent&) = delete;
    TCircuitExtent& operator=(const TCircuitExtent&) = delete;

    // Follows this circuit (none for null), measured afresh, unless it follows it already.
    void Follow(const TCircuit* circuit);
    const TCircuit* Followed() const { return m_circuit; }
    // Empty for a circuit with nothing on it.
    const TPixelRect& Box() const { return m_box; }
    // Measures every record again if a removal or move may have left the box too wide.
    void Tighten();
    // Whether the box may be wider than the records (for tests).
    bool MayBeWide() const { return m_mayBeWide; }

    void Added(TGate& element) override;
    void Added(TInputLink& link) override;
    void Added(TGateLink& link) override;
    void Removing(TGate& element) override;
    void Removing(TInputLink& link) override;
    void Removing(TGateLink& link) override;
    void Moving(TGate& element) override;
    void Moved(TGate& element) override;
    void Moving(TInputLink& link) override;
    void Moved(TInputLink& link) override;
    void Moving(TGateLink& link) override;
    void Moved(TGateLink& link) override;
    void CircuitGoing() override;

private:
    void Measure();
    void Widen(const TPixelRect& rect);
    // A record that reaches the box's edge is going: the box may become narrower.
    void Leaving(const TPixelRect& rect);

    const TCircuit* m_circuit = nullptr;
    TPixelRect m_box;
    bool m_mayBeWide = false;
};
