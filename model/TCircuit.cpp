/*
 * Owns a circuit's elements and links, finds and counts them, and tells listeners what changes.
 * Records enter through the Append functions, which give no number and no notice, or through the
 * Add functions, which number the record and then announce it. The Remove functions announce a
 * record while it still exists and destroy it afterwards. The kept selection, link counts and kept
 * links are made on first request and registered as listeners, so a change made without a notice
 * does not reach them that way. Searches return a list position, or -1.
 */
#include "TCircuit.h"

#include "ElementGeometry.h"
#include "TKeptLinks.h"
#include "TKeptSelection.h"
#include "TLinkCounts.h"
#include "TStepQueue.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

constexpr int kErrorTableSize = 100;

// The list still holds the old pointers afterwards, so nothing may follow them; the destructor is
// the one caller.
template <class T> void DestroyAll(const TList<T>& list, TRecordBlocks<T>& blocks) {
    for (T* record : list) {
        blocks.Destroy(record);
    }
}

// The first match in list order wins, which decides between elements that overlap or share an
// identifier.
template <class T, class Pred> int FindFirst(const TList<T>& list, Pred matches) {
    int position = 0;
    for (const T* record : list) {
        if (matches(*record)) {
            return position;
        }
        ++position;
    }
    return -1;
}

// The largest identifier of the family, 0 when it is empty: the base of the next one.
template <class T> int LargestIdOrZero(const TList<T>& list) {
    // Starting from 0 keeps negative identifiers from lowering the base, so the next number is at
    // least 1.
    int largest = 0;
    for (const T* record : list) {
        largest = std::max(largest, record->m_id);
    }
    return largest;
}

// Differs from LargestIdOrZero in two ways: an empty list gives 1, and the search starts from the
// first record, so a list of negative identifiers gives its real maximum.
template <class T> int LargestId(const TList<T>& list) {
    if (list.GetCount() == 0) {
        return 1;
    }
    int largest = (*list.begin())->m_id;
    for (const T* record : list) {
        largest = std::max(largest, record->m_id);
    }
    return largest;
}

// Takes the record at the position, clamped into the list as RemoveAt clamps it, out of the
// list and destroys it.
template <class T> void DestroyAt(TList<T>& list, TRecordBlocks<T>& blocks, int position) {
    if (list.GetCount() == 0) {
        return;
    }
    // With three records, position 7 takes the last one and -1 the first.
    position = std::clamp(position, 0, list.GetCount() - 1);
    // The pointer has to be fetched before RemoveAt, as the list no longer leads to the record
    // after it.
    T* record = list.GetAt(position);
    list.RemoveAt(position);
    blocks.Destroy(record);
}

// An empty list gives -1, whereas a list with nothing selected gives 0; callers that test for
// "none" must allow for both.
template <class T> int CountSelected(const TList<T>& list) {
    if (list.GetCount() == 0) {
        return -1;
    }
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [](const T* member) { return member->m_selected == 1; }));
}

// Both borders are outside: around centre 100 with half 12, the points 89 to 111 are within, 88
// and 112 are not.
bool StrictlyWithin(int point, int centre, int half) {
    return centre - half < point && point < centre + half;
}

} // namespace

TCircuit::TCircuit() : m_errors(kErrorTableSize) {}

TCircuit::~TCircuit() {
    // The member list is emptied before the first call, so a listener that calls RemoveListener
    // from CircuitGoing does not disturb this loop. The records still exist while the listeners
    // are told.
    for (TCircuitListener* listener : std::exchange(m_listeners, {})) {
        listener->CircuitGoing();
    }
    // Links go before the elements they point at, so no link outlives its source or target.
    DestroyAll(m_inputLinks, m_inputLinkBlocks);
    DestroyAll(m_gateLinks, m_gateLinkBlocks);
    DestroyAll(m_inputs, m_inputBlocks);
    DestroyAll(m_gates, m_gateBlocks);
}

// Insert reports success with 0. Ownership is released only after that; on a refusal the
// unique_ptr still holds the record and destroys it, and the caller gets nullptr.
template <class T> T* TCircuit::Take(TList<T>& list, std::unique_ptr<T> record) {
    if (list.Insert(record.get(), list.GetCount() + 1) != 0) {
        return nullptr;
    }
    return record.release();
}

TInput* TCircuit::AppendInput(std::unique_ptr<TInput> input) {
    return Take(m_inputs, std::move(input));
}
TGate* TCircuit::AppendGate(std::unique_ptr<TGate> gate) {
    return Take(m_gates, std::move(gate));
}
TInputLink* TCircuit::AppendInputLink(std::unique_ptr<TInputLink> link) {
    return Take(m_inputLinks, std::move(link));
}
TGateLink* TCircuit::AppendGateLink(std::unique_ptr<TGateLink> link) {
    return Take(m_gateLinks, std::move(link));
}

// Makes the record in the family's blocks, or as a separate allocation when Make gives none.
// Records of both origins stand in the same list, and all of them are later handed to
// blocks.Destroy, which therefore has to cope with either.
template <class T, class... Args>
T* TCircuit::TakeNew(TList<T>& list, TRecordBlocks<T>& blocks, Args... args) {
    T* record = blocks.Make(args...);
    if (!record) {
        return Take(list, std::make_unique<T>(args...));
    }
    if (list.Insert(record, list.GetCount() + 1) != 0) {
        // No unique_ptr guards a record made in the blocks, so a refused one must be given back by
        // hand.
        blocks.Destroy(record);
        return nullptr;
    }
    return record;
}

void TCircuit::ReserveRecords(int inputs, int gates, int inputLinks, int gateLinks) {
    m_inputs.Reserve(inputs);
    m_gates.Reserve(gates);
    m_inputLinks.Reserve(inputLinks);
    m_gateLinks.Reserve(gateLinks);
    // A negative count converted to std::size_t would become an enormous one, hence the floor of
    // 0.
    m_inputBlocks.Reserve(std::size_t(std::max(inputs, 0)));
    m_gateBlocks.Reserve(std::size_t(std::max(gates, 0)));
    m_inputLinkBlocks.Reserve(std::size_t(std::max(inputLinks, 0)));
    m_gateLinkBlocks.Reserve(std::size_t(std::max(gateLinks, 0)));
}

TInput* TCircuit::AppendNewInput(int value) {
    return TakeNew(m_inputs, m_inputBlocks, value);
}
TGate* TCircuit::AppendNewGate(int kind) {
    return TakeNew(m_gates, m_gateBlocks, kind);
}
TInputLink* TCircuit::AppendNewInputLink(TInput* source, TGate* target) {
    return TakeNew(m_inputLinks, m_inputLinkBlocks, source, target);
}
TGateLink* TCircuit::AppendNewGateLink(TGate* source, TGate* target) {
    return TakeNew(m_gateLinks, m_gateLinkBlocks, source, target);
}

namespace {

template <class T> void TellAdded(const TCircuit& circuit, T& record) {
    circuit.Notify([&record](TCircuitListener& listener) { listener.Added(record); });
}

// Clamps the position just as DestroyAt does, so that the record announced is the one that goes.
// Change the two together.
template <class T> void TellRemoving(const TCircuit& circuit, const TList<T>& list, int position) {
    if (!circuit.HasListeners() || list.GetCount() == 0) {
        return;
    }
    T& record = *list.GetAt(std::clamp(position, 0, list.GetCount() - 1));
    circuit.Notify([&record](TCircuitListener& listener) { listener.Removing(record); });
}

} // namespace

// The new number is one above the largest of the list's identifiers and the one the record brings.
// With 1, 2 and 5 in the list, a record carrying 0 becomes 6 and one carrying 8 becomes 9; gaps
// are not filled.
TInput* TCircuit::AddInput(std::unique_ptr<TInput> input) {
    const int largest = std::max(LargestIdOrZero(m_inputs), input->m_id);
    // Checked before the record is appended, so a refusal leaves the list untouched; the record is
    // destroyed with its unique_ptr.
    if (largest >= kLargestElementId) {
        return nullptr;
    }
    TInput* added = AppendInput(std::move(input));
    if (added) {
        // Numbered before the notice, so that listeners see the final identifier.
        added->m_id = largest + 1;
        TellAdded(*this, *added);
    }
    return added;
}

// Numbers gates as AddInput numbers input elements, but from the gates alone: a gate and an input
// element may carry the same identifier.
TGate* TCircuit::AddGate(std::unique_ptr<TGate> gate) {
    const int largest = std::max(LargestIdOrZero(m_gates), gate->m_id);
    if (largest >= kLargestElementId) {
        return nullptr;
    }
    TGate* added = AppendGate(std::move(gate));
    if (added) {
        added->m_id = largest + 1;
        TellAdded(*this, *added);
    }
    return added;
}

TInputLink* TCircuit::AddInputLink(std::unique_ptr<TInputLink> link) {
    TInputLink* added = AppendInputLink(std::move(link));
    if (added) {
        // The count already includes the new link, so the number is its place in the list from 1:
        // the fourth link gets 4.
        added->m_id = m_inputLinks.GetCount();
        TellAdded(*this, *added);
    }
    return added;
}

TGateLink* TCircuit::AddGateLink(std::unique_ptr<TGateLink> link) {
    TGateLink* added = AppendGateLink(std::move(link));
    if (added) {
        added->m_id = m_gateLinks.GetCount();
        TellAdded(*this, *added);
    }
    return added;
}

void TCircuit::RemoveInputAt(int position) {
    TellRemoving(*this, m_inputs, position);
    DestroyAt(m_inputs, m_inputBlocks, position);
}
void TCircuit::RemoveGateAt(int position) {
    TellRemoving(*this, m_gates, position);
    DestroyAt(m_gates, m_gateBlocks, position);
}
void TCircuit::RemoveInputLinkAt(int position) {
    TellRemoving(*this, m_inputLinks, position);
    DestroyAt(m_inputLinks, m_inputLinkBlocks, position);
}
void TCircuit::RemoveGateLinkAt(int position) {
    TellRemoving(*this, m_gateLinks, position);
    DestroyAt(m_gateLinks, m_gateLinkBlocks, position);
}

// Made on first use from the circuit as it then stands, and the same object is returned from then
// on. It is registered only after it has been built, so no notice reaches it half made. LinkCounts
// and KeptLinks work the same way.
TKeptSelection& TCircuit::KeptSelection() const {
    if (!m_keptSelection) {
        m_keptSelection = std::make_unique<TKeptSelection>(*this);
        AddListener(*m_keptSelection);
    }
    return *m_keptSelection;
}

TLinkCounts& TCircuit::LinkCounts() const {
    if (!m_linkCounts) {
        m_linkCounts = std::make_unique<TLinkCounts>(*this);
        AddListener(*m_linkCounts);
    }
    return *m_linkCounts;
}

TKeptLinks& TCircuit::KeptLinks() const {
    if (!m_keptLinks) {
        m_keptLinks = std::make_unique<TKeptLinks>(*this);
        AddListener(*m_keptLinks);
    }
    return *m_keptLinks;
}

// Keeps just the address, so the listener must outlive its registration: until RemoveListener, or
// until it has been told CircuitGoing.
void TCircuit::AddListener(TCircuitListener& listener) const {
    m_listeners.push_back(&listener);
}

// Takes out every entry for this listener, so one call undoes a double registration; a listener
// that is not registered changes nothing.
void TCircuit::RemoveListener(TCircuitListener& listener) const {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener),
                      m_listeners.end());
}

// Only the ends that the layout changed are told of, each with its old place and its new.
int TCircuit::LayoutLinkEnds() {
    // With nobody to tell, the copies of the old ends are not needed.
    if (m_listeners.empty()) {
        return LayOutEnds();
    }
    struct TEnds {
        int startX, startY, endX, endY;
        bool operator==(const TEnds&) const = default;
    };
    std::vector<TEnds> inputEnds;
    inputEnds.reserve(std::size_t(m_inputLinks.GetCount()));
    for (const TInputLink* link : m_inputLinks) {
        // An input link has no stored start, so both its start fields are 0 here and in the
        // comparison below, which then rests on the end alone.
        inputEnds.push_back({0, 0, link->m_endX, link->m_endY});
    }
    std::vector<TEnds> gateEnds;
    gateEnds.reserve(std::size_t(m_gateLinks.GetCount()));
    for (const TGateLink* link : m_gateLinks) {
        gateEnds.push_back({link->m_startX, link->m_startY, link->m_endX, link->m_endY});
    }
    // The copies are matched to the links by list order, so LayOutEnds must not add, remove or
    // reorder links.
    const int result = LayOutEnds();
    std::size_t k = 0;
    for (TInputLink* link : m_inputLinks) {
        const TEnds now{0, 0, link->m_endX, link->m_endY};
        const TEnds& was = inputEnds[k++];
        if (now == was) {
            continue;
        }
        // The layout has already written the new end, so the old one is put back for the Moving
        // notice and the new one restored for Moved. An end that went from y 110 to 120 is
        // announced with 110 first, then with 120.
        link->m_endX = was.endX;
        link->m_endY = was.endY;
        Notify([link](TCircuitListener& listener) { listener.Moving(*link); });
        link->m_endX = now.endX;
        link->m_endY = now.endY;
        Notify([link](TCircuitListener& listener) { listener.Moved(*link); });
    }
    k = 0;
    for (TGateLink* link : m_gateLinks) {
        const TEnds now{link->m_startX, link->m_startY, link->m_endX, link->m_endY};
        const TEnds& was = gateEnds[k++];
        if (now == was) {
            continue;
        }
        // Either end of a gate link may have changed, so all four coordinates are swapped back
        // together.
        std::tie(link->m_startX, link->m_startY, link->m_endX, link->m_endY) =
            std::tie(was.startX, was.startY, was.endX, was.endY);
        Notify([link](TCircuitListener& listener) { listener.Moving(*link); });
        std::tie(link->m_startX, link->m_startY, link->m_endX, link->m_endY) =
            std::tie(now.startX, now.startY, now.endX, now.endY);
        Notify([link](TCircuitListener& listener) { listener.Moved(*link); });
    }
    return result;
}

bool TCircuit::InputCovers(const TGate& input, int x, int y) {
    return StrictlyWithin(x, input.m_x, kInputHalfSide) &&
           StrictlyWithin(y, input.m_y, kInputHalfSide);
}

bool TCircuit::GateCovers(const TGate& gate, int x, int y) {
    return StrictlyWithin(x, gate.m_x, kGateHalfSide) && StrictlyWithin(y, gate.m_y, kGateHalfSide);
}

// Where input elements overlap, the one earliest in the list is found.
int TCircuit::FindInputAt(int x, int y) const {
    return FindFirst(m_inputs, [&](const TInput& input) { return InputCovers(input, x, y); });
}

int TCircuit::FindGateAt(int x, int y) const {
    return FindFirst(m_gates, [&](const TGate& gate) { return GateCovers(gate, x, y); });
}

int TCircuit::FindInputById(int id) const {
    return FindFirst(m_inputs, [&](const TInput& input) { return input.m_id == id; });
}

int TCircuit::FindGateById(int id) const {
    return FindFirst(m_gates, [&](const TGate& gate) { return gate.m_id == id; });
}

// Compares identifiers, not addresses, so it relies on them being unique among the input elements;
// it gives the first link only.
int TCircuit::FindInputLinkBySource(int inputId) const {
    return FindFirst(m_inputLinks,
                     [&](const TInputLink& link) { return link.m_source->m_id == inputId; });
}

// Direction counts: a link from gate 3 to gate 5 is not found when asked for 5 to 3.
int TCircuit::FindGateLink(int sourceGateId, int targetGateId) const {
    return FindFirst(m_gateLinks, [&](const TGateLink& link) {
        return link.m_source->m_id == sourceGateId && link.m_target->m_id == targetGateId;
    });
}

int TCircuit::GateLinkExists(const TGate& source, const TGate& target) const {
    return FindGateLink(source.m_id, target.m_id) >= 0 ? 1 : 0;
}

int TCircuit::CountGateLinksFrom(const TGate& gate) const {
    return static_cast<int>(
        std::count_if(m_gateLinks.begin(), m_gateLinks.end(),
                      [&](const TGateLink* link) { return link->m_source->m_id == gate.m_id; }));
}

int TCircuit::CountInputLinksFrom(const TInput& input) const {
    return static_cast<int>(
        std::count_if(m_inputLinks.begin(), m_inputLinks.end(),
                      [&](const TInputLink* link) { return link->m_source->m_id == input.m_id; }));
}

// The result 1 can mean either an empty list or a largest identifier of 1, so it does not show
// whether there are input elements.
int TCircuit::LargestInputId() const {
    return LargestId(m_inputs);
}
int TCircuit::LargestGateId() const {
    return LargestId(m_gates);
}

int TCircuit::CountSelectedInputs() const {
    return CountSelected(m_inputs);
}
int TCircuit::CountSelectedGates() const {
    return CountSelected(m_gates);
}
int TCircuit::CountSelectedInputLinks() const {
    return CountSelected(m_inputLinks);
}
int TCircuit::CountSelectedGateLinks() const {
    return CountSelected(m_gateLinks);
}
