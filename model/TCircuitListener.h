#pragma once

class TGate;
struct TInputLink;
struct TGateLink;

// Told of every change of a circuit's records by the circuit's own edit functions, so that
// whatever mirrors the circuit (where its records lie, the pictures of it) follows without the
// callers keeping it in step. An element is an input element (a TInput) or a gate. Before a
// record is removed or moved it is still where it was; after it was added or moved it is where
// it now is. Every function does nothing unless overridden.
class TCircuitListener {
public:
    virtual ~TCircuitListener() = default;

    virtual void Added(TGate& element) { (void)element; }
    virtual void Added(TInputLink& link) { (void)link; }
    virtual void Added(TGateLink& link) { (void)link; }

    virtual void Removing(TGate& element) { (void)element; }
    virtual void Removing(TInputLink& link) { (void)link; }
    virtual void Removing(TGateLink& link) { (void)link; }

    // An element's centre, or a link's ends, are about to change, and have changed.
    virtual void Moving(TGate& element) { (void)element; }
    virtual void Moved(TGate& element) { (void)element; }
    virtual void Moving(TInputLink& link) { (void)link; }
    virtual void Moved(TInputLink& link) { (void)link; }
    virtual void Moving(TGateLink& link) { (void)link; }
    virtual void Moved(TGateLink& link) { (void)link; }

    // The circuit is being destroyed: the listener is no longer one of its listeners.
    virtual void CircuitGoing() {}
};
