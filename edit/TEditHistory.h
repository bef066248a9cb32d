#pragma once

#include "TCircuitListener.h"
#include "TEditStep.h"
#include "TPixelRect.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCircuit;
class TGate;
struct TInputLink;
struct TGateLink;

// The edits of one circuit that can be taken back and made again, from the moment the
// circuit was made or read. The history listens to the circuit: everything the circuit's edit
// functions add, remove or move between Begin and End is one step, kept as the records it
// changed (TEditStep.h). Undo and Redo put those records back as they were, by list position,
// so the lists come back exactly, order, identifiers and all. Changes made while no step is
// open are not kept; one that adds or removes records forgets the history, whose positions
// would no longer hold.
//
// Whether the circuit is saved follows the history: the circuit's saved flag is set after an
// Undo or Redo that reaches the state last saved (or opened), and cleared after any other.
class TEditHistory : public TCircuitListener {
public:
    TEditHistory();
    ~TEditHistory() override;
    TEditHistory(const TEditHistory&) = delete;
    TEditHistory& operator=(const TEditHistory&) = delete;

    // A history afresh for this circuit, listening to it; the circuit as it is counts as saved
    // when its flag says so.
    void Attach(TCircuit& circuit);
    // No circuit, no steps.
    void Detach();
    // The history listening to the circuit, or null: how the edits find where to record.
    static TEditHistory* Of(const TCircuit& circuit);

    // Opens a step named `name` (ending an open one first). A step of arrow-key moves joins the
    // step before when that is one too, of the same elements, with nothing done in between.
    void Begin(std::string name, bool keyMove = false);
    bool StepOpen() const { return m_open != nullptr; }
    // Names the open step afresh, once it is known what it did.
    void Rename(std::string name);
    // Ends the open step and keeps it when it changed a record; a step that changed none is
    // dropped and leaves the saved flag as it found it. The area of schematic pixels that the
    // records the step told of covered before and after; empty when no step was open.
    TPixelRect End();
    // A flip of input elements' values, one step of its own (an open step is ended first):
    // Undo gives the elements their values before, Redo after. Nothing for no change.
    void Flipped(std::string name, std::vector<TValueChange> values);
    // Something else was done: the next arrow-key move starts a step of its own.
    void EndRun() { m_runOpen = false; }
    // The selection may have changed past the history (a rectangle, Select All, a toggling
    // click): the next Undo or Redo looks at every record to deselect.
    void SelectionChanged() {
        m_selectionKnown = false;
        m_fresh = false;
        m_selection.clear();
        m_selectedLinks = {};
    }
    // The selection is exactly these records (what a plain click leaves): the next Undo or Redo
    // deselects only them, unless the selection changes again first.
    void SelectionIs(std::vector<TGate*> elements, TInputLink* inputLink, TGateLink* gateLink);
    // A picture of the circuit was drawn all over, which may have come with a new selection
    // (Select All): it counts as changed, unless it was just made known (the click drawn).
    void WholeDrawn() {
        if (!std::exchange(m_fresh, false)) {
            SelectionChanged();
        }
    }

    // What an Undo or Redo did.
    struct TOutcome {
        bool done = false; // false when there was nothing to undo or redo
        std::string name;  // the step's name
        TPixelRect area;   // what must be drawn again: the records before and after, and
                           // every element and link whose selection changed
    };
    // Takes the last step back (or makes the next one again): the records as they were, the
    // elements the step touched selected and nothing else, the circuit to be compiled again
    // (but after a flip, whose gates follow the inputs again as at the flip), the saved flag as
    // the history says. An open step is ended first.
    TOutcome Undo();
    TOutcome Redo();
    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    std::size_t StepCount() const { return m_steps.size(); }
    const TEditStep& Step(std::size_t index) const { return *m_steps[index]; }

    // The circuit was saved as it now is.
    void MarkSaved();
    bool AtSavedPoint() const { return m_savedAt == std::ptrdiff_t(m_done); }

    // The memory the kept steps hold.
    std::size_t Bytes() const;

    // The circuit's edits, as it tells them.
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
    struct TRecorder;

    // Whether an edit the circuit tells of belongs to an open step.
    bool Recording();
    template <class T> void NoteAdded(T& record);
    template <class T> void NoteRemoving(T& record);
    void Keep(std::unique_ptr<TEditStep> step);
    bool JoinRun(const TEditStep& step);
    void Forget();
    void AfterApply(TOutcome& outcome, const TEditStep& step);

    TCircuit* m_circuit = nullptr;
    std::vector<std::unique_ptr<TEditStep>> m_steps;
    std::size_t m_done = 0;        // steps now applied; the rest can be made again
    std::ptrdiff_t m_savedAt = -1; // m_done when last saved; -1 when no state reachable is
    bool m_runOpen = false;        // the last step is a run of arrow-key moves that may go on
    bool m_applying = false;       // an Undo or Redo is changing the circuit
    // The selection, while it is known: what the last Undo or Redo or a plain click selected.
    std::vector<TGate*> m_selection;
    struct TSelectedLinks {
        TInputLink* inputLink = nullptr;
        TGateLink* gateLink = nullptr;
    } m_selectedLinks;
    bool m_selectionKnown = false;
    bool m_fresh = false; // made known since the last whole drawing
    std::unique_ptr<TRecorder> m_open;
};
