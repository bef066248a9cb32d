#pragma once

#include "TCircuitListener.h"
#include "TCompileError.h"
#include "TGate.h"
#include "TGateLink.h"
#include "TInput.h"
#include "TInputLink.h"
#include "TList.h"
#include "TRecordBlocks.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The largest identifier an input element or gate can have: every circuit the program holds
// can be saved and read back, and one more can never overflow.
constexpr int kLargestElementId = 2147483646;

// Why Step Over chose nothing, or that it chose a gate.
enum class TStepStatus {
    Ready,        // a gate was chosen
    NotCompiled,  // the circuit has not been compiled since the last reset
    AllTraversed, // every gate has been stepped
    PastEnd,      // more steps than gates (gates were deleted while stepping): nothing to say
    AllShown,     // no gate left that does not show its value (the circuit was run)
    Blocked,      // gates remain, but none is ready: they wait on gates that never get a value
};

struct TStepChoice {
    TStepStatus status = TStepStatus::Blocked;
    TGate* gate = nullptr; // the chosen gate when status is Ready
    int position = -1;     // its position in the gate list
};

class TKeptLinks;
class TKeptSelection;
class TLinkCounts;
class TStepQueue;

// One logic circuit: its input elements, gates and links, each family in creation order,
// with the state of compilation, evaluation and editing. The circuit owns every record in its
// lists; links point at their source and target without owning them.
class TCircuit {
public:
    TCircuit();
    TCircuit(const TCircuit&) = delete;
    TCircuit& operator=(const TCircuit&) = delete;
    virtual ~TCircuit();

    // The four families, walked in list order.
    const TList<TInput>& Inputs() const { return m_inputs; }
    const TList<TGate>& Gates() const { return m_gates; }
    const TList<TInputLink>& InputLinks() const { return m_inputLinks; }
    const TList<TGateLink>& GateLinks() const { return m_gateLinks; }

    // Adding appends the record, takes it over and gives it its identifier: one more than the
    // largest of its family for elements, the family's new count for links. The record is
    // returned, or nullptr when there was no room or the element's identifier would pass
    // kLargestElementId (the record is then destroyed and nothing changes).
    TInput* AddInput(std::unique_ptr<TInput> input);
    TGate* AddGate(std::unique_ptr<TGate> gate);
    TInputLink* AddInputLink(std::unique_ptr<TInputLink> link);
    TGateLink* AddGateLink(std::unique_ptr<TGateLink> link);

    // Appending takes a record over without touching its identifier, for builders that set
    // identifiers themselves (the file reader, circuit generators).
    TInput* AppendInput(std::unique_ptr<TInput> input);
    TGate* AppendGate(std::unique_ptr<TGate> gate);
    TInputLink* AppendInputLink(std::unique_ptr<TInputLink> link);
    TGateLink* AppendGateLink(std::unique_ptr<TGateLink> link);

    // For builders that know their counts: room for this many more records of each family,
    // made side by side in one block per family by the AppendNew functions, which append
    // as the Append functions do (a record is made on its own once the room is used up).
    void ReserveRecords(int inputs, int gates, int inputLinks, int gateLinks);
    TInput* AppendNewInput(int value);
    TGate* AppendNewGate(int kind);
    TInputLink* AppendNewInputLink(TInput* source, TGate* target);
    TGateLink* AppendNewGateLink(TGate* source, TGate* target);

    // Removing destroys the record at the (clamped) list position; no count or identifier of
    // another record changes. An element must no longer be the end of any link.
    void RemoveInputAt(int position);
    void RemoveGateAt(int position);
    void RemoveInputLinkAt(int position);
    void RemoveGateLinkAt(int position);

    // Many records in or out at once, for taking an edit back, making it again, cutting and
    // pasting. Putting in: each record keeps the identifier it carries and goes to the list
    // position it is to have afterwards (a position past the end appends); `placed` goes by
    // rising position. False when there was no room: nothing changed, and the records are
    // destroyed. Taking out: the records at these rising positions of the list as it is are
    // destroyed; no element may still be the end of a link. The listeners are told of each
    // record added, and of each record before it goes.
    template <class T> using TPlaced = std::vector<std::pair<int, std::unique_ptr<T>>>;
    bool InsertInputs(TPlaced<TInput> placed);
    bool InsertGates(TPlaced<TGate> placed);
    bool InsertInputLinks(TPlaced<TInputLink> placed);
    bool InsertGateLinks(TPlaced<TGateLink> placed);
    void RemoveInputsAt(const std::vector<int>& positions);
    void RemoveGatesAt(const std::vector<int>& positions);
    void RemoveInputLinksAt(const std::vector<int>& positions);
    void RemoveGateLinksAt(const std::vector<int>& positions);

    // Lookups give a list position, the earliest match, or -1.
    int FindInputAt(int x, int y) const; // strictly inside the 24 x 24 square
    int FindGateAt(int x, int y) const;  // strictly inside the 64 x 64 square
    // The tests of FindInputAt and FindGateAt for one record: (x, y) lies strictly inside the
    // square of an input element, or of a gate, centred where the record is.
    static bool InputCovers(const TGate& input, int x, int y);
    static bool GateCovers(const TGate& gate, int x, int y);
    int FindInputById(int id) const;
    int FindGateById(int id) const;
    int FindInputLinkBySource(int inputId) const;
    int FindGateLink(int sourceGateId, int targetGateId) const;

    int GateLinkExists(const TGate& source, const TGate& target) const;
    int CountGateLinksFrom(const TGate& gate) const;
    int CountInputLinksFrom(const TInput& input) const;
    int LargestInputId() const; // 1 when there are none
    int LargestGateId() const;  // 1 when there are none

    // The records that may be selected, kept from the first call on as a listener of the
    // circuit (TKeptSelection.h), for the editor's gestures.
    TKeptSelection& KeptSelection() const;
    // How many links start or end at each element, kept the same way (TLinkCounts.h).
    TLinkCounts& LinkCounts() const;
    // The links of the elements asked about lately, kept the same way (TKeptLinks.h).
    TKeptLinks& KeptLinks() const;

    // The number of selected members of a family; -1 when the family is empty.
    int CountSelectedInputs() const;
    int CountSelectedGates() const;
    int CountSelectedInputLinks() const;
    int CountSelectedGateLinks() const;

    // Compilation. Reset returns every gate to the unknown value, rebuilds every fan-in table
    // and clears the step count, the shown flags and m_compiled. CheckIntegrity resets, then
    // records every input element not linked exactly once and every gate with a wrong number
    // of inputs.
    void Reset();
    void CheckIntegrity();
    void ClearShownFlags();
    int GetErrorCount() const { return m_errorCount; }
    const TCompileError& GetError(int index) const { return m_errors[std::size_t(index)]; }

    // Evaluation.
    void BuildFanIn(TGate& gate);
    int IsGateReady(const TGate& gate) const;
    // The gate's new value, pushed into the tables of the gates it feeds; -1 when it has no
    // input (nothing changes), -2 when its value is already known (nothing changes).
    int EvaluateGate(TGate& gate);
    // Evaluates every gate that can be, in passes over the gate list; returns how many gates
    // are left unknown (gates on a loop of gate links and the gates they feed), 0 normally.
    int Run();

    // Step Over, in two halves so that the caller can take the chosen gate's outgoing links
    // off the screen while they still show the old value: the choice (the last gate of the
    // list that is ready and does not show its value yet), then the step itself.
    // Both follow a queue of the ready gates (TStepQueue.h) from the first step after a reset,
    // so that a step's work follows the gates it touches, not the circuit's size.
    TStepChoice ChooseStep() const;
    void CompleteStep(TGate& gate);
    // The gate links that leave the gate of a choice ChooseStep just made, in list order: they
    // show its old value until the step is made.
    std::vector<TGateLink*> GateLinksLeaving(const TStepChoice& choice) const;
    // Steps until no gate is chosen, ending as repeated ChooseStep and CompleteStep would, in
    // time proportional to the circuit's size (times log). Calls onStep after each step with
    // the stepped gate, whose value and shown flag are set by then; the fan-in tables of the
    // gates it feeds are brought up to date only when the sequence ends. Returns the status of
    // the first choice that chose nothing.
    TStepStatus StepAll(const std::function<void(TGate&)>& onStep);

    // Places every link's end at its target gate's input pins, the highest source on the
    // topmost pin, and every gate link's start at its source's output pin. -1 when there are
    // no gates, else 0.
    int LayoutLinkEnds();

    // Whoever mirrors the circuit listens to its edits (TCircuitListener.h): the adding,
    // removing and layout functions above, and the edit functions beside the circuit, tell
    // every listener. A listener leaves before it is destroyed.
    // Listening changes no record, so a circuit held read-only can be listened to.
    void AddListener(TCircuitListener& listener) const;
    void RemoveListener(TCircuitListener& listener) const;
    bool HasListeners() const { return !m_listeners.empty(); }
    // Calls `tell` with every listener, in the order they came.
    template <class F> void Notify(F&& tell) const {
        for (TCircuitListener* listener : m_listeners) {
            tell(*listener);
        }
    }

    // Flags, plain getters and setters.
    int GetHasErrors() const { return m_hasErrors; }
    void SetHasErrors(int v) { m_hasErrors = v; }
    void SetErrorCount(int v) { m_errorCount = v; }
    int GetInsertKind() const { return m_insertKind; }
    void SetInsertKind(int v) { m_insertKind = v; }
    int GetCompiled() const { return m_compiled; }
    void SetCompiled(int v) { m_compiled = v; }
    int GetSaved() const { return m_saved; }
    void SetSaved(int v) { m_saved = v; }
    // An edit that adds, removes or links records: unsaved, and Run and Step Over need a
    // Compile again, since what they work from no longer matches the circuit.
    void MarkStructureChanged() {
        m_saved = 0;
        m_compiled = 0;
    }
    int GetMouseMode() const { return m_mouseMode; }
    void SetMouseMode(int v) { m_mouseMode = v; }
    int GetDragging() const { return m_dragging; }
    void SetDragging(int v) { m_dragging = v; }
    int GetStepCount() const { return m_stepCount; }
    void SetStepCount(int v) { m_stepCount = v; }

private:
    template <class T> T* Take(TList<T>& list, std::unique_ptr<T> record);
    template <class T> bool InsertPlaced(TList<T>& list, TPlaced<T> placed);
    template <class T>
    void RemovePlaced(TList<T>& list, TRecordBlocks<T>& blocks, const std::vector<int>& positions);
    template <class T, class... Args>
    T* TakeNew(TList<T>& list, TRecordBlocks<T>& blocks, Args... args);
    void BuildAllFanIns();
    int LayOutEnds();
    void RecordError(int elementId, int elementKind, int code);

    int m_hasErrors = 1;
    int m_errorCount = 0;
    int m_insertKind = kPlaceNothing;
    int m_compiled = 0;
    int m_saved = 0;
    int m_mouseMode = 0;
    int m_dragging = 0;
    int m_stepCount = 0;
    TList<TInput> m_inputs;
    TList<TGate> m_gates;
    TList<TInputLink> m_inputLinks;
    TList<TGateLink> m_gateLinks;
    // Where the AppendNew functions make records; every other record stands on its own.
    TRecordBlocks<TInput> m_inputBlocks;
    TRecordBlocks<TGate> m_gateBlocks;
    TRecordBlocks<TInputLink> m_inputLinkBlocks;
    TRecordBlocks<TGateLink> m_gateLinkBlocks;
    std::vector<TCompileError> m_errors; // 100 entries, more when the check finds more faults
    mutable std::vector<TCircuitListener*> m_listeners;
    mutable std::unique_ptr<TKeptSelection> m_keptSelection;
    mutable std::unique_ptr<TLinkCounts> m_linkCounts;
    mutable std::unique_ptr<TKeptLinks> m_keptLinks;
    mutable std::unique_ptr<TStepQueue> m_stepQueue; // made at the first step
};
