#pragma once

class TGate;
struct TInputLink;
struct TGateLink;

// What the Delete command tells the view while it removes records, at the points where the
// screen must change; every record named still exists during the call.
class TDeleteListener {
public:
    virtual ~TDeleteListener() = default;

    // The link is about to be removed: its line comes off the screen.
    virtual void BeforeRemoveLink(TInputLink& link) = 0;
    virtual void BeforeRemoveLink(TGateLink& link) = 0;
    // The gate has just lost an input: its picture gives way to the one for its new count.
    virtual void AfterInputCountLowered(TGate& gate) = 0;
    // A link is gone and the link ends are about to be laid out again: every drawn line
    // comes off the screen while it still runs along its old route.
    virtual void BeforeLayout() = 0;
    // The link ends are laid out: the whole circuit is drawn afresh.
    virtual void AfterLayout() = 0;
    // The input element or gate is about to be removed: its picture comes off the screen.
    virtual void BeforeRemoveElement(TGate& element) = 0;
};
