/*
 * Keeps a circuit's edits as steps that can be undone and redone. While a step is open, the
 * circuit's listener calls fill a TRecorder that knows records by address; End turns the addresses
 * into list positions and plain images, and Keep stores them as a TEditStep. Undo and Redo pass a
 * step to TStepApplier, which finds records by those positions, so a record added or removed
 * outside a step makes the history forget everything. m_done divides m_steps into steps done and
 * undone, and m_savedAt is the m_done of the last save, or -1. m_applying stops the history from
 * recording its own changes.
 */
#include "TEditHistory.h"

#include "PaintedArea.h"
#include "SelectionEdits.h"
#include "TCircuit.h"
#include "TLiveValues.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// The code below also writes these indexes as plain numbers: 0 input elements, 1 gates, 2 input
// links, 3 gate links. Loops over 0 to 1 take the elements and loops over 2 to 3 the links, so a
// change in the order of TRecordFamily breaks them.
constexpr std::size_t Index(TRecordFamily family) {
    return std::size_t(family);
}

// An input element reaches the history as a TGate reference, so its family is asked of the object
// and not taken from the static type.
TRecordFamily FamilyOf(const TGate& element) {
    return element.IsInput() ? TRecordFamily::Input : TRecordFamily::Gate;
}

// Fills the first two fields alone. SameFields compares all four, so callers zero the array first;
// otherwise the unused two would make an unmoved element look moved.
void ReadFields(const TGate& element, int (&fields)[4]) {
    fields[0] = element.m_x;
    fields[1] = element.m_y;
}
// An input link stores its end and no start, so here too the last two fields stay as the caller
// set them.
void ReadFields(const TInputLink& link, int (&fields)[4]) {
    fields[0] = link.m_endX;
    fields[1] = link.m_endY;
}
void ReadFields(const TGateLink& link, int (&fields)[4]) {
    fields[0] = link.m_startX;
    fields[1] = link.m_startY;
    fields[2] = link.m_endX;
    fields[3] = link.m_endY;
}
// The reverse of ReadFields: each overload must keep the same field order as its partner, or an
// undo would put coordinates in the wrong place.
void WriteFields(TGate& element, const int (&fields)[4]) {
    element.m_x = fields[0];
    element.m_y = fields[1];
}
void WriteFields(TInputLink& link, const int (&fields)[4]) {
    link.m_endX = fields[0];
    link.m_endY = fields[1];
}
void WriteFields(TGateLink& link, const int (&fields)[4]) {
    link.m_startX = fields[0];
    link.m_startY = fields[1];
    link.m_endX = fields[2];
    link.m_endY = fields[3];
}

bool SameFields(const int (&a)[4], const int (&b)[4]) {
    return std::equal(std::begin(a), std::end(a), std::begin(b));
}

TPixelRect AreaOf(const TGate& element) {
    return drawing::ElementArea(element);
}
TPixelRect AreaOf(const TInputLink& link) {
    return drawing::LinkArea(link);
}
TPixelRect AreaOf(const TGateLink& link) {
    return drawing::LinkArea(link);
}

// Copies the element's present state by value, so the image outlives the record. The recorder
// passes -1 as position while the step is open, and End fills it in.
TElementImage ImageOf(const TGate& element, int position) {
    return TElementImage{FamilyOf(element),    position,          element.m_id, element.m_kind,
                         element.m_value,      element.m_visited, element.m_x,  element.m_y,
                         element.m_inputCount, element.m_selected};
}

// Kind and value are left out: MakeInput and MakeGate set them, since an input element is built
// from its value and a gate from its kind.
template <class T> void CopyInto(const TElementImage& image, T& element) {
    element.m_id = image.id;
    element.m_visited = image.visited;
    element.m_x = image.x;
    element.m_y = image.y;
    element.m_inputCount = image.inputCount;
    element.m_selected = image.selected;
}

std::unique_ptr<TInput> MakeInput(const TElementImage& image) {
    auto input = std::make_unique<TInput>(image.value);
    CopyInto(image, *input);
    return input;
}

std::unique_ptr<TGate> MakeGate(const TElementImage& image) {
    auto gate = std::make_unique<TGate>(image.kind);
    gate->m_value = image.value;
    CopyInto(image, *gate);
    return gate;
}

// A link brought back is on the surface as a fresh drawing would have it, unselected.
template <class TLink>
std::unique_ptr<TLink> MakeLink(const TLinkImage& image, const TCircuit& circuit) {
    // The link's ends are looked up by position, so the elements must already stand at their final
    // places in the lists. That is why Undo and Redo insert elements before links.
    std::unique_ptr<TLink> link;
    // The two link types differ in the list their source comes from, and a gate link alone has a
    // start of its own to restore.
    if constexpr (std::is_same_v<TLink, TInputLink>) {
        link = std::make_unique<TInputLink>(circuit.Inputs().GetAt(image.source),
                                            circuit.Gates().GetAt(image.target));
    } else {
        link = std::make_unique<TGateLink>(circuit.Gates().GetAt(image.source),
                                           circuit.Gates().GetAt(image.target));
        link->m_startX = image.startX;
        link->m_startY = image.startY;
    }
    link->m_id = image.id;
    link->m_endX = image.endX;
    link->m_endY = image.endY;
    // Only elements are selected after an undo or redo.
    link->m_selected = 0;
    link->m_drawn = 1;
    return link;
}

// The positions of the wanted records in a list, found in one walk: a handful are compared
// directly, more are looked up in their sorted addresses (no table of every record is made).
class TPositions {
public:
    TPositions() = default;
    template <class Range> TPositions(const Range& list, std::vector<const void*> wanted) {
        // Sorted and without duplicates, so that Key can search by halves and each wanted record
        // has one slot in m_positions. The same gate is often wanted several times, as the target
        // of several links.
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        m_keys = std::move(wanted);
        m_positions.assign(m_keys.size(), -1);
        if (m_keys.empty()) {
            return;
        }
        constexpr std::size_t kFew = 8;
        int position = 0;
        for (const auto* record : list) {
            // With up to 8 keys each record is compared with them in turn; with more, Key does a
            // binary search. Either way the list is walked once, which matters because Of may be
            // asked for many records.
            if (m_keys.size() <= kFew) {
                const auto found = std::find(m_keys.begin(), m_keys.end(), record);
                if (found != m_keys.end()) {
                    m_positions[std::size_t(found - m_keys.begin())] = position;
                }
            } else if (const int k = Key(record); k >= 0) {
                m_positions[std::size_t(k)] = position;
            }
            ++position;
        }
    }

    // The record's position; -1 when it was not wanted or not in the list.
    int Of(const void* record) const {
        // The address is only compared, never followed, so it may belong to a record that is
        // already gone.
        const int k = Key(record);
        return k < 0 ? -1 : m_positions[std::size_t(k)];
    }

private:
    int Key(const void* record) const {
        const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), record);
        return found != m_keys.end() && *found == record ? int(found - m_keys.begin()) : -1;
    }

    std::vector<const void*> m_keys;
    std::vector<int> m_positions;
};

template <class Range>
TPositions PositionsIn(const Range& list, const std::vector<const void*>& wanted) {
    return TPositions(list, wanted);
}

int PositionOf(const TPositions& positions, const void* record) {
    return positions.Of(record);
}

// A snapshot of the list's addresses in order. It stays usable for finding positions after the
// records themselves have been removed.
template <class T> std::vector<const void*> Pointers(const TList<T>& list) {
    return std::vector<const void*>(list.begin(), list.end());
}

} // namespace

// What an open step has been told so far. Records are known by their addresses while the step
// is open; their positions are worked out when it ends, each list walked once.
struct TEditHistory::TRecorder {
    // A record that was in the circuit before the step and was taken out in it. The image is
    // copied before it goes; `record`, `source` and `target` may dangle by the time End runs and
    // serve as keys alone. Elements fill `element`, links fill `link` and the two ends.
    struct TRemoved {
        const void* record;
        TElementImage element;
        TLinkImage link;
        const TGate* source = nullptr;
        const TGate* target = nullptr;
    };
    // `before` holds the fields from the first move in the step. `gone` is set when the record is
    // removed later in the same step: its old place then goes into its removal image, and End
    // skips the move.
    struct TMoving {
        TRecordFamily family;
        const void* record;
        int before[4];
        bool gone = false;
    };

    std::string name;
    bool keyMove = false;
    // The circuit's saved flag at Begin, given back by End when the step turns out to have changed
    // nothing.
    int savedBefore = 0;
    // Per family, in the order added, which End checks against the tail of the list. addedSet
    // holds the same addresses for quick lookup, and the two must change together.
    std::array<std::vector<const void*>, 4> added;
    std::unordered_set<const void*> addedSet;
    // A family's list as it was before its first removal in the step.
    std::array<std::vector<const void*>, 4> before;
    // Tells a snapshot of an empty list from one that was not taken.
    std::array<bool, 4> beforeTaken{};
    std::array<std::vector<TRemoved>, 4> removed;
    std::vector<TMoving> moves;
    // From a record's address to its index in `moves`, so that a second move of the same record is
    // recognised.
    std::unordered_map<const void*, std::size_t> moveOf;
    // Per gate, the links into it removed less those added.
    std::unordered_map<const TGate*, int> inputsLost;
    TPixelRect area;

    void Cover(const TPixelRect& rect) { area = drawing::Union(area, rect); }

    // Must run while the record being removed is still in its list. Records added earlier in the
    // step may be in the snapshot too, but they lie at the end and so don't shift the positions of
    // the older ones.
    template <class T> void TakeListBefore(TRecordFamily family, const TList<T>& list) {
        if (!beforeTaken[Index(family)]) {
            before[Index(family)] = Pointers(list);
            beforeTaken[Index(family)] = true;
        }
    }

    // Whether the record was added in this step; it is then forgotten when it goes again.
    bool DropAdded(TRecordFamily family, const void* record) {
        if (addedSet.erase(record) == 0) {
            return false;
        }
        // Taken out of the ordered list as well as the set, so that what remains is still the
        // exact tail of the circuit's list.
        auto& list = added[Index(family)];
        list.erase(std::find(list.begin(), list.end(), record));
        return true;
    }

    // The fields of a record as the step found them, when it moved before it went.
    template <class T> void TakeMovedFields(const T& record, int (&fields)[4]) {
        // A gate moved from x = 10 to x = 40 and then removed in one step must come back at 10, so
        // the fields from before the move win over the present ones.
        const auto found = moveOf.find(&record);
        if (found == moveOf.end()) {
            ReadFields(record, fields);
            return;
        }
        TMoving& move = moves[found->second];
        std::copy(std::begin(move.before), std::end(move.before), std::begin(fields));
        move.gone = true;
        // The address is forgotten because a record created later in the step may be given the
        // same memory; it must not be taken for the one that went.
        moveOf.erase(found);
    }

    template <class T> void NoteMoving(TRecordFamily family, const T& record) {
        // Covered before the early returns: the place a record leaves must be drawn again on each
        // move, also for an added record or one that moved before.
        Cover(AreaOf(record));
        // An added record needs no move of its own, as End takes its image from where it finally
        // stands.
        if (addedSet.count(&record) != 0) {
            return;
        }
        // Only the first move sets `before`. Moved from x = 10 to 20 and then to 30, a gate is
        // kept as 10 to 30.
        if (moveOf.count(&record) != 0) {
            return;
        }
        TMoving move{family, &record, {}, false};
        ReadFields(record, move.before);
        moveOf.emplace(&record, moves.size());
        moves.push_back(move);
    }
};

// Constructor and destructor are defined here, where TRecorder is a complete type, because m_open
// owns one.
TEditHistory::TEditHistory() = default;

TEditHistory::~TEditHistory() {
    Detach();
}

// Leaves any earlier circuit first, which also empties the history. A saved circuit starts with
// its save point at 0 steps done; an unsaved one has none, so no undo can bring it back to a saved
// state.
void TEditHistory::Attach(TCircuit& circuit) {
    Detach();
    m_circuit = &circuit;
    circuit.AddListener(*this);
    m_savedAt = circuit.GetSaved() ? 0 : -1;
}

// An open step is dropped without being kept. Calling this with no circuit attached is harmless,
// and Attach relies on that.
void TEditHistory::Detach() {
    if (m_circuit) {
        m_circuit->RemoveListener(*this);
    }
    m_circuit = nullptr;
    m_open.reset();
    Forget();
}

// Empties the steps and the known selection but leaves the circuit attached and an open step open,
// so recording can go on from here. With m_savedAt at -1, no number of steps done counts as the
// saved state.
void TEditHistory::Forget() {
    m_selectionKnown = false;
    m_selection.clear();
    m_steps.clear();
    m_done = 0;
    m_savedAt = -1;
    m_runOpen = false;
}

// Like Detach, but without calling RemoveListener on a circuit that is going away.
void TEditHistory::CircuitGoing() {
    m_circuit = nullptr;
    m_open.reset();
    Forget();
}

// The history is found among the circuit's listeners by its type. The first one wins, and the
// result is null when the circuit has none.
TEditHistory* TEditHistory::Of(const TCircuit& circuit) {
    TEditHistory* found = nullptr;
    circuit.Notify([&found](TCircuitListener& listener) {
        if (!found) {
            found = dynamic_cast<TEditHistory*>(&listener);
        }
    });
    return found;
}

void TEditHistory::Begin(std::string name, bool keyMove) {
    if (!m_circuit) {
        return;
    }
    // Steps don't nest: one still open is ended and kept, and its area is dropped here.
    if (m_open) {
        End();
    }
    // A step of another kind ends a run of key moves, so that the next key move starts a step of
    // its own.
    if (!keyMove) {
        m_runOpen = false;
    }
    m_open = std::make_unique<TRecorder>();
    m_open->name = std::move(name);
    m_open->keyMove = keyMove;
    m_open->savedBefore = m_circuit->GetSaved();
}

// Works between Begin and End; with no step open the name is dropped.
void TEditHistory::Rename(std::string name) {
    if (m_open) {
        m_open->name = std::move(name);
    }
}

// ---- What the circuit tells ----

namespace {

TRecordFamily FamilyOf(const TInputLink&) {
    return TRecordFamily::InputLink;
}
TRecordFamily FamilyOf(const TGateLink&) {
    return TRecordFamily::GateLink;
}

const TList<TInputLink>& ListOf(const TCircuit& circuit, const TInputLink&) {
    return circuit.InputLinks();
}
const TList<TGateLink>& ListOf(const TCircuit& circuit, const TGateLink&) {
    return circuit.GateLinks();
}

// A link's image without its positions, its ends as the step found them.
TLinkImage LinkImage(const TInputLink& link, const int (&fields)[4]) {
    // The -1 and the first two zeros stand for position, source and target, which End works out.
    // The next two are the start, which an input link does not store.
    return TLinkImage{TRecordFamily::InputLink, -1, link.m_id, 0, 0, 0, 0, fields[0], fields[1],
                      link.m_selected};
}
TLinkImage LinkImage(const TGateLink& link, const int (&fields)[4]) {
    return TLinkImage{
        TRecordFamily::GateLink, -1, link.m_id, 0, 0, fields[0], fields[1], fields[2], fields[3],
        link.m_selected};
}

} // namespace

// More than a question: an addition or removal with no step open empties the history, since the
// positions in its steps would then point at other records. Changes made by Undo and Redo
// themselves pass by without being recorded and without that effect.
bool TEditHistory::Recording() {
    if (m_applying) {
        return false;
    }
    if (!m_open) {
        // Records added or removed past the history: its positions no longer hold.
        Forget();
        return false;
    }
    return true;
}

// T is TGate for elements of both families and a link type otherwise, which is what the is_base_of
// tests tell apart.
template <class T> void TEditHistory::NoteAdded(T& record) {
    if (!Recording()) {
        return;
    }
    m_open->added[Index(FamilyOf(record))].push_back(&record);
    m_open->addedSet.insert(&record);
    m_open->Cover(AreaOf(record));
    if constexpr (!std::is_base_of_v<TGate, T>) {
        // A link gained counts as minus one lost. A gate that loses two links and gains one in the
        // step ends at 1.
        --m_open->inputsLost[record.m_target];
    }
}

template <class T> void TEditHistory::NoteRemoving(T& record) {
    if (!Recording()) {
        return;
    }
    const TRecordFamily family = FamilyOf(record);
    m_open->Cover(AreaOf(record));
    // Asked before anything is stored: a record both added and removed within the step leaves no
    // trace in it apart from the area to draw.
    const bool added = m_open->DropAdded(family, &record);
    if constexpr (!std::is_base_of_v<TGate, T>) {
        // Counted even when the link was added in this step, so that it cancels the minus one from
        // NoteAdded.
        ++m_open->inputsLost[record.m_target];
    }
    if (added) {
        return;
    }
    int fields[4] = {};
    m_open->TakeMovedFields(record, fields);
    if constexpr (std::is_base_of_v<TGate, T>) {
        if (family == TRecordFamily::Input) {
            m_open->TakeListBefore(family, m_circuit->Inputs());
        } else {
            m_open->TakeListBefore(family, m_circuit->Gates());
        }
        // The count and the selection are those at the moment of removal. The place is replaced by
        // the one the step found, and End corrects the input count.
        TElementImage image = ImageOf(record, -1);
        image.x = fields[0];
        image.y = fields[1];
        m_open->removed[Index(family)].push_back({&record, image, {}, nullptr, nullptr});
    } else {
        // The target and source addresses are taken now, while the link can still be read; End
        // uses them to find where its ends lay.
        m_open->TakeListBefore(family, ListOf(*m_circuit, record));
        m_open->removed[Index(family)].push_back(
            {&record, {}, LinkImage(record, fields), record.m_source, record.m_target});
    }
}

void TEditHistory::Added(TGate& element) {
    NoteAdded(element);
}
void TEditHistory::Added(TInputLink& link) {
    NoteAdded(link);
}
void TEditHistory::Added(TGateLink& link) {
    NoteAdded(link);
}
void TEditHistory::Removing(TGate& element) {
    NoteRemoving(element);
}
void TEditHistory::Removing(TInputLink& link) {
    NoteRemoving(link);
}
void TEditHistory::Removing(TGateLink& link) {
    NoteRemoving(link);
}

// Unlike an addition or removal, a move outside a step doesn't empty the history, because it
// leaves list positions as they are. It is simply not recorded.
void TEditHistory::Moving(TGate& element) {
    if (m_open && !m_applying) {
        m_open->NoteMoving(FamilyOf(element), element);
    }
}
void TEditHistory::Moving(TInputLink& link) {
    if (m_open && !m_applying) {
        m_open->NoteMoving(TRecordFamily::InputLink, link);
    }
}
void TEditHistory::Moving(TGateLink& link) {
    if (m_open && !m_applying) {
        m_open->NoteMoving(TRecordFamily::GateLink, link);
    }
}
// Adds the place the record now has; Moving added the one it left.
void TEditHistory::Moved(TGate& element) {
    if (m_open && !m_applying) {
        m_open->Cover(AreaOf(element));
    }
}
void TEditHistory::Moved(TInputLink& link) {
    if (m_open && !m_applying) {
        m_open->Cover(AreaOf(link));
    }
}
void TEditHistory::Moved(TGateLink& link) {
    if (m_open && !m_applying) {
        m_open->Cover(AreaOf(link));
    }
}

// ---- Ending a step ----

namespace {

// The records of a family that the step added are the last of its list, in the order they
// came; their positions, or false when the list says otherwise.
template <class T>
bool AddedPositions(const TList<T>& list, const std::vector<const void*>& added,
                    std::vector<int>& positions) {
    // With 12 records in the list and 3 added, `first` is 9 and the positions are 9, 10 and 11. On
    // failure `positions` may be partly filled, so the caller must not use it.
    const int first = list.GetCount() - int(added.size());
    if (first < 0) {
        return false;
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (list.GetAt(first + int(i)) != added[i]) {
            return false;
        }
        positions.push_back(first + int(i));
    }
    return true;
}

} // namespace

// Closes the step and returns the area to draw again, also when no step is kept. The work goes in
// three parts: gather the addresses whose positions are needed, find them with few walks of the
// lists, then build the images from them.
TPixelRect TEditHistory::End() {
    if (!m_open) {
        return {};
    }
    // Taken out of m_open at once, so the step counts as closed for anything called from here on.
    const std::unique_ptr<TRecorder> r = std::move(m_open);
    // A record gone may have been selected; a move or an addition leaves the selection as it was.
    if (std::any_of(r->removed.begin(), r->removed.end(),
                    [](const auto& removed) { return !removed.empty(); })) {
        SelectionChanged();
    }
    // An open step implies a circuit: Begin opens none without one, and Detach and CircuitGoing
    // drop the open step along with it.
    TCircuit& circuit = *m_circuit;
    auto step = std::make_unique<TEditStep>();
    step->name = r->name;
    step->keyMove = r->keyMove;

    // Where the elements named by the step's records lay before the step and lie after it.
    std::array<std::vector<const void*>, 2> wantedBefore;
    std::array<std::vector<const void*>, 2> wantedAfter;
    // Images of removed records refer to the lists as they were before the step, and those of
    // added or moved ones to the lists after it. The two sets of positions are therefore kept
    // apart.
    for (std::size_t f = 0; f < 2; ++f) {
        for (const TRecorder::TRemoved& removed : r->removed[f]) {
            wantedBefore[f].push_back(removed.record);
        }
    }
    for (std::size_t f = 2; f < 4; ++f) {
        for (const TRecorder::TRemoved& removed : r->removed[f]) {
            // The ends may be gone already: known by address only.
            wantedBefore[f == Index(TRecordFamily::InputLink) ? 0 : 1].push_back(removed.source);
            wantedBefore[1].push_back(removed.target);
        }
    }
    for (const void* link : r->added[Index(TRecordFamily::InputLink)]) {
        // Links still noted as added are in the circuit, since DropAdded forgets those that went,
        // so their ends can be read directly.
        const auto* inputLink = static_cast<const TInputLink*>(link);
        wantedAfter[0].push_back(inputLink->m_source);
        wantedAfter[1].push_back(inputLink->m_target);
    }
    for (const void* link : r->added[Index(TRecordFamily::GateLink)]) {
        const auto* gateLink = static_cast<const TGateLink*>(link);
        wantedAfter[1].push_back(gateLink->m_source);
        wantedAfter[1].push_back(gateLink->m_target);
    }
    std::array<std::vector<const void*>, 4> movedWanted;
    for (const TRecorder::TMoving& move : r->moves) {
        if (!move.gone) {
            movedWanted[Index(move.family)].push_back(move.record);
        }
    }
    for (const auto& [gate, lost] : r->inputsLost) {
        // Added gates are left out because their images already hold the final count.
        if (lost != 0 && r->addedSet.count(gate) == 0) {
            wantedAfter[1].push_back(gate);
        }
    }
    wantedAfter[0].insert(wantedAfter[0].end(), movedWanted[0].begin(), movedWanted[0].end());
    wantedAfter[1].insert(wantedAfter[1].end(), movedWanted[1].begin(), movedWanted[1].end());

    const auto beforePositions = [&](std::size_t f, const auto& list, const auto& wanted) {
        // Without a snapshot nothing old was removed from the family, so the present list still
        // gives the old positions: additions are at its end.
        return r->beforeTaken[f] ? PositionsIn(r->before[f], wanted) : PositionsIn(list, wanted);
    };
    const std::array<TPositions, 2> elementsBefore{
        beforePositions(0, circuit.Inputs(), wantedBefore[0]),
        beforePositions(1, circuit.Gates(), wantedBefore[1])};
    const std::array<TPositions, 2> elementsAfter{PositionsIn(circuit.Inputs(), wantedAfter[0]),
                                                  PositionsIn(circuit.Gates(), wantedAfter[1])};
    // Elements by family index (0 input elements, 1 gates) and address.
    const auto elementBefore = [&](std::size_t f, const void* element) {
        return PositionOf(elementsBefore[f], element);
    };
    const auto elementAfter = [&](std::size_t f, const void* element) {
        return PositionOf(elementsAfter[f], element);
    };
    // Turns false as soon as a position can't be found or the added records aren't at the end of
    // their list. The step is then given up as a whole.
    bool sound = true;

    // Removed records, where they lay before.
    for (std::size_t f = 0; f < 2; ++f) {
        for (const TRecorder::TRemoved& removed : r->removed[f]) {
            TElementImage image = removed.element;
            image.position = PositionOf(elementsBefore[f], removed.record);
            if (f == 1) {
                const auto lost = r->inputsLost.find(static_cast<const TGate*>(removed.record));
                // The image has the count at the time the gate went, so the links lost in the step
                // are added back: 1 input left and 2 lost give 3.
                image.inputCount += lost == r->inputsLost.end() ? 0 : lost->second;
            }
            sound = sound && image.position >= 0;
            step->removedElements.push_back(image);
        }
    }
    for (std::size_t f = 2; f < 4; ++f) {
        std::vector<const void*> links;
        for (const TRecorder::TRemoved& removed : r->removed[f]) {
            links.push_back(removed.record);
        }
        // The snapshot is there whenever this family has a removed link, as NoteRemoving takes it
        // first; with none removed there is nothing to look up.
        const TPositions positions = PositionsIn(r->before[f], links);
        for (const TRecorder::TRemoved& removed : r->removed[f]) {
            TLinkImage image = removed.link;
            image.position = PositionOf(positions, removed.record);
            image.source =
                elementBefore(f == Index(TRecordFamily::InputLink) ? 0 : 1, removed.source);
            image.target = elementBefore(1, removed.target);
            sound = sound && image.position >= 0 && image.source >= 0 && image.target >= 0;
            step->removedLinks.push_back(image);
        }
    }
    // Within a family the images run by rising position, and this is the order in which the
    // applier hands them to the circuit.
    const auto byFamilyAndPosition = [](const auto& a, const auto& b) {
        return std::pair(a.family, a.position) < std::pair(b.family, b.position);
    };
    std::sort(step->removedElements.begin(), step->removedElements.end(), byFamilyAndPosition);
    std::sort(step->removedLinks.begin(), step->removedLinks.end(), byFamilyAndPosition);

    // Added records, at the ends of their lists.
    std::vector<int> positions;
    // Input elements first, then gates, into one array; the loop below reads it with a single
    // counter and must go in the same order.
    sound = sound && AddedPositions(circuit.Inputs(), r->added[0], positions);
    sound = sound && AddedPositions(circuit.Gates(), r->added[1], positions);
    // After a failure `positions` may be shorter than the added records, and reading it would run
    // past its end.
    if (sound) {
        std::size_t k = 0;
        for (std::size_t f = 0; f < 2; ++f) {
            for (const void* record : r->added[f]) {
                step->addedElements.push_back(
                    ImageOf(*static_cast<const TGate*>(record), positions[k++]));
            }
        }
    }
    positions.clear();
    sound = sound && AddedPositions(circuit.InputLinks(), r->added[2], positions);
    sound = sound && AddedPositions(circuit.GateLinks(), r->added[3], positions);
    if (sound) {
        std::size_t k = 0;
        for (const void* record : r->added[2]) {
            const auto& link = *static_cast<const TInputLink*>(record);
            step->addedLinks.push_back(TLinkImage{
                TRecordFamily::InputLink, positions[k++], link.m_id, elementAfter(0, link.m_source),
                elementAfter(1, link.m_target), 0, 0, link.m_endX, link.m_endY, link.m_selected});
        }
        for (const void* record : r->added[3]) {
            const auto& link = *static_cast<const TGateLink*>(record);
            step->addedLinks.push_back(TLinkImage{
                TRecordFamily::GateLink, positions[k++], link.m_id, elementAfter(1, link.m_source),
                elementAfter(1, link.m_target), link.m_startX, link.m_startY, link.m_endX,
                link.m_endY, link.m_selected});
        }
        // An end that was not found has position -1, and a link to it could not be built again.
        for (const TLinkImage& image : step->addedLinks) {
            sound = sound && image.source >= 0 && image.target >= 0;
        }
    }

    // Records that stayed and moved, where they now lie.
    const std::array<TPositions, 2> linksAfter{PositionsIn(circuit.InputLinks(), movedWanted[2]),
                                               PositionsIn(circuit.GateLinks(), movedWanted[3])};
    for (const TRecorder::TMoving& move : r->moves) {
        if (move.gone) {
            continue;
        }
        // Both arrays start at zero, so the fields a family doesn't use compare equal below.
        TMoveImage image{move.family, -1, {}, {}};
        std::copy(std::begin(move.before), std::end(move.before), std::begin(image.before));
        switch (move.family) {
        case TRecordFamily::Input:
        case TRecordFamily::Gate: {
            const auto* element = static_cast<const TGate*>(move.record);
            image.position = elementAfter(Index(move.family), element);
            ReadFields(*element, image.after);
            break;
        }
        case TRecordFamily::InputLink:
            image.position = PositionOf(linksAfter[0], move.record);
            ReadFields(*static_cast<const TInputLink*>(move.record), image.after);
            break;
        case TRecordFamily::GateLink:
            image.position = PositionOf(linksAfter[1], move.record);
            ReadFields(*static_cast<const TGateLink*>(move.record), image.after);
            break;
        }
        sound = sound && image.position >= 0;
        // An input link's line follows its input element without a field of its own changing:
        // it is kept, so that taking the step back moves the line too.
        if (!SameFields(image.before, image.after) || move.family == TRecordFamily::InputLink) {
            step->moves.push_back(image);
        }
    }

    // Input links are kept even when unchanged, so they alone must not make a step. If no record
    // really changed place, the moves are cleared and the step can come out empty.
    const bool moved = std::any_of(step->moves.begin(), step->moves.end(), [](const TMoveImage& m) {
        return !SameFields(m.before, m.after);
    });
    if (!moved) {
        step->moves.clear();
    }

    // Gates that stayed and gained or lost inputs.
    for (const auto& [gate, lost] : r->inputsLost) {
        if (lost == 0 || r->addedSet.count(gate) != 0) {
            continue;
        }
        const int after = elementAfter(1, gate);
        if (after < 0) {
            continue; // removed: its image counts what it lost
        }
        // The count before is the present one plus what was lost: 2 now and 1 lost gives 3 before,
        // while 3 now and a gain of 1 (lost is -1) gives 2 before.
        step->counts.push_back(TCountChange{after, gate->m_inputCount + lost, gate->m_inputCount});
        r->Cover(AreaOf(*gate));
    }
    // inputsLost is walked in no fixed order; sorting makes the kept step independent of
    // addresses.
    std::sort(step->counts.begin(), step->counts.end(),
              [](const TCountChange& a, const TCountChange& b) { return a.position < b.position; });

    if (!sound) {
        // The circuit changed in a way no step can take back: better no history than a wrong one.
        Forget();
        return r->area;
    }
    if (step->Empty()) {
        // A step that came to nothing, such as a link added and removed again, must not leave the
        // circuit marked as changed.
        circuit.SetSaved(r->savedBefore);
        return r->area;
    }
    // Steps may be kept for long, so spare room left from building them is given back; Bytes
    // counts capacity, not size.
    step->removedElements.shrink_to_fit();
    step->removedLinks.shrink_to_fit();
    step->addedElements.shrink_to_fit();
    step->addedLinks.shrink_to_fit();
    step->moves.shrink_to_fit();
    step->counts.shrink_to_fit();
    Keep(std::move(step));
    return r->area;
}

// Merges a key move into the step before it, so that one undo takes back the whole run. It needs
// an open run, no undone steps after the last one, and a last step that is itself a key move.
bool TEditHistory::JoinRun(const TEditStep& step) {
    if (!m_runOpen || m_done == 0 || m_done != m_steps.size() || !m_steps.back()->keyMove) {
        return false;
    }
    TEditStep& last = *m_steps.back();
    const auto elements = [](const TEditStep& s) {
        std::vector<std::pair<TRecordFamily, int>> moved;
        for (const TMoveImage& move : s.moves) {
            if (move.family == TRecordFamily::Input || move.family == TRecordFamily::Gate) {
                moved.emplace_back(move.family, move.position);
            }
        }
        std::sort(moved.begin(), moved.end());
        return moved;
    };
    // Links are left out of the comparison: which of them changed may differ from one key press to
    // the next though the same elements move.
    if (elements(last) != elements(step)) {
        return false;
    }
    // The earlier `before` stays and `after` is replaced: 10 to 11 joined with 11 to 12 gives 10
    // to 12. A link missing from the run so far had not changed in it, so its own `before` is
    // right for the whole run and it is added as it is.
    for (const TMoveImage& move : step.moves) {
        const auto same =
            std::find_if(last.moves.begin(), last.moves.end(), [&](const TMoveImage& m) {
                return m.family == move.family && m.position == move.position;
            });
        if (same == last.moves.end()) {
            last.moves.push_back(move);
        } else {
            std::copy(std::begin(move.after), std::end(move.after), std::begin(same->after));
        }
    }
    return true;
}

// Takes a flip that has already been made and records it without touching the circuit. An open
// step is ended first so that the two stay in order, and a flip that changed no value makes no
// step.
void TEditHistory::Flipped(std::string name, std::vector<TValueChange> values) {
    if (m_open) {
        End();
    }
    if (!m_circuit || values.empty()) {
        return;
    }
    auto step = std::make_unique<TEditStep>();
    step->name = std::move(name);
    step->values = std::move(values);
    Keep(std::move(step));
}

void TEditHistory::Keep(std::unique_ptr<TEditStep> step) {
    const bool keyMove = step->keyMove;
    if (keyMove && JoinRun(*step)) {
        return;
    }
    // A new edit discards the steps that were undone. With 5 steps of which 2 are undone, m_done
    // is 3, so the last two go and the new step becomes the fourth.
    m_steps.resize(m_done);
    // A save point at m_done or below is still reachable by undo and stays. The cast keeps the
    // comparison signed, because m_savedAt may be -1.
    if (m_savedAt > std::ptrdiff_t(m_done)) {
        m_savedAt = -1; // the saved state was among the steps undone, now gone
    }
    m_steps.push_back(std::move(step));
    ++m_done;
    m_runOpen = keyMove;
}

// The elements and the links given must be the whole selection: the next undo or redo deselects
// these and looks at no others. The pointers are not owned.
void TEditHistory::SelectionIs(std::vector<TGate*> elements, TInputLink* inputLink,
                               TGateLink* gateLink) {
    m_selection = std::move(elements);
    m_selectedLinks = TSelectedLinks{inputLink, gateLink};
    m_selectionKnown = true;
    m_fresh = true;
}

// An open step is ended first, so that the save point includes it.
void TEditHistory::MarkSaved() {
    if (m_open) {
        End();
    }
    m_savedAt = std::ptrdiff_t(m_done);
    // Ends the run of key moves. Otherwise the next one would be merged into the step just saved,
    // and m_done would still match the save point although the circuit had changed.
    m_runOpen = false;
}

// Counts room reserved as well as room used, for undone steps as well as done ones.
std::size_t TEditHistory::Bytes() const {
    std::size_t bytes = m_steps.capacity() * sizeof(m_steps[0]);
    for (const auto& step : m_steps) {
        bytes += step->Bytes();
    }
    return bytes;
}

std::size_t TEditStep::Bytes() const {
    constexpr std::size_t kShortName = 15; // held inside the string itself
    // A name is added when its capacity goes beyond what the string holds inside itself, with one
    // byte more for the terminating null.
    return sizeof(TEditStep) + (name.capacity() > kShortName ? name.capacity() + 1 : 0) +
           removedElements.capacity() * sizeof(TElementImage) +
           removedLinks.capacity() * sizeof(TLinkImage) +
           addedElements.capacity() * sizeof(TElementImage) +
           addedLinks.capacity() * sizeof(TLinkImage) + moves.capacity() * sizeof(TMoveImage) +
           counts.capacity() * sizeof(TCountChange) + values.capacity() * sizeof(TValueChange);
}

// ---- Undo and Redo ----

namespace {

// Applies a step to the circuit, one way or the other, and gathers what must be drawn again.
class TStepApplier {
public:
    // Holds references to both, so the step must stay in m_steps while the applier runs; nothing
    // is kept or dropped there while m_applying is set.
    TStepApplier(TCircuit& circuit, const TEditStep& step) : m_circuit(circuit), m_step(step) {}

    // Every moved record is told of as moving while all still stand where they stood, and as
    // moved once all stand where they go: a link's route hangs on its elements' places.
    void Moves(bool forward) {
        // The positions are those after the step, with its added records in the lists and its
        // removed ones out. Undo therefore calls this before it removes anything, and Redo after
        // it has inserted everything.
        for (const TMoveImage& move : m_step.moves) {
            Visit(move.family, move.position, [this](auto& record) {
                Cover(AreaOf(record));
                m_circuit.Notify(
                    [&record](TCircuitListener& listener) { listener.Moving(record); });
            });
        }
        for (const TMoveImage& move : m_step.moves) {
            const int(&fields)[4] = forward ? move.after : move.before;
            Visit(move.family, move.position,
                  [&fields](auto& record) { WriteFields(record, fields); });
        }
        for (const TMoveImage& move : m_step.moves) {
            Visit(move.family, move.position, [this](auto& record) {
                m_circuit.Notify([&record](TCircuitListener& listener) { listener.Moved(record); });
                Cover(AreaOf(record));
            });
        }
        // Counts are set to the kept numbers and not adjusted by the difference, so applying them
        // does not depend on what the gate holds now.
        for (const TCountChange& count : m_step.counts) {
            TGate& gate = *m_circuit.Gates().GetAt(count.position);
            gate.m_inputCount = forward ? count.after : count.before;
            Cover(AreaOf(gate));
        }
    }

    // The flipped input elements take their values back (or again): flipped once more, so that
    // in a compiled circuit the gates follow as they did at the flip. Each element whose value
    // changes, and the links leaving it, must be drawn again.
    void Values(bool forward) {
        std::vector<TInput*> inputs;
        for (const TValueChange& change : m_step.values) {
            TInput& input = *m_circuit.Inputs().GetAt(change.position);
            // Noted even when the value already fits, so that the whole flip becomes the
            // selection.
            m_touched.push_back(&input);
            // Flip turns a value over, so an element that already has the wanted one is left out;
            // flipping it would turn it away again.
            if (input.m_value != (forward ? change.after : change.before)) {
                inputs.push_back(&input);
            }
        }
        if (inputs.empty()) {
            return;
        }
        TLiveValues::TWatcher watcher;
        watcher.inputFlipping = [this](TInput& input, std::span<TInputLink* const> leaving) {
            CoverWithLinks(input, leaving);
        };
        watcher.gateChanging = [this](TGate& gate, std::span<TGateLink* const> leaving) {
            CoverWithLinks(gate, leaving);
        };
        TLiveValues(m_circuit).Flip(inputs, watcher);
    }

    // Takes out the records of the images, each list in one pass.
    template <class TImage> void Remove(const std::vector<TImage>& images) {
        std::array<std::vector<int>, 4> positions;
        for (const TImage& image : images) {
            // The area is read in this first pass, while the records exist and no removal has
            // shifted the positions.
            Visit(image.family, image.position, [this](auto& record) { Cover(AreaOf(record)); });
            positions[Index(image.family)].push_back(image.position);
        }
        // A call gets either links or elements, and the lists of the other families are then
        // empty. Undo and Redo pass the links first, because links point at elements.
        m_circuit.RemoveInputLinksAt(positions[Index(TRecordFamily::InputLink)]);
        m_circuit.RemoveGateLinksAt(positions[Index(TRecordFamily::GateLink)]);
        m_circuit.RemoveInputsAt(positions[Index(TRecordFamily::Input)]);
        m_circuit.RemoveGatesAt(positions[Index(TRecordFamily::Gate)]);
    }

    // Positions in the images are final ones. The new elements are handed over to the circuit and
    // then found again through its lists, to be covered and noted for the selection.
    void InsertElements(const std::vector<TElementImage>& images) {
        TCircuit::TPlaced<TInput> inputs;
        TCircuit::TPlaced<TGate> gates;
        for (const TElementImage& image : images) {
            if (image.family == TRecordFamily::Input) {
                inputs.emplace_back(image.position, MakeInput(image));
            } else {
                gates.emplace_back(image.position, MakeGate(image));
            }
        }
        m_circuit.InsertInputs(std::move(inputs));
        m_circuit.InsertGates(std::move(gates));
        for (const TElementImage& image : images) {
            TGate& element = image.family == TRecordFamily::Input
                                 ? *m_circuit.Inputs().GetAt(image.position)
                                 : *m_circuit.Gates().GetAt(image.position);
            Cover(AreaOf(element));
            m_touched.push_back(&element);
        }
    }

    // Must come after InsertElements, since MakeLink looks up both ends by position. The links are
    // not noted in m_touched, so they stay unselected.
    void InsertLinks(const std::vector<TLinkImage>& images) {
        TCircuit::TPlaced<TInputLink> inputLinks;
        TCircuit::TPlaced<TGateLink> gateLinks;
        for (const TLinkImage& image : images) {
            if (image.family == TRecordFamily::InputLink) {
                inputLinks.emplace_back(image.position, MakeLink<TInputLink>(image, m_circuit));
            } else {
                gateLinks.emplace_back(image.position, MakeLink<TGateLink>(image, m_circuit));
            }
        }
        m_circuit.InsertInputLinks(std::move(inputLinks));
        m_circuit.InsertGateLinks(std::move(gateLinks));
        for (const TLinkImage& image : images) {
            if (image.family == TRecordFamily::InputLink) {
                Cover(AreaOf(*m_circuit.InputLinks().GetAt(image.position)));
            } else {
                Cover(AreaOf(*m_circuit.GateLinks().GetAt(image.position)));
            }
        }
    }

    // Deselects the elements the history made the selection last, when nothing has changed
    // the selection since: they are all that is selected.
    template <class TLinks>
    void DeselectKnown(const std::vector<TGate*>& selection, const TLinks& links) {
        // Follows the stored pointers, so it must run before any record is removed and only while
        // the selection is known to be unchanged.
        for (TGate* element : selection) {
            if (element->m_selected != 0) {
                element->m_selected = 0;
                Cover(AreaOf(*element));
            }
        }
        DeselectLink(links.inputLink);
        DeselectLink(links.gateLink);
    }

    // The elements the step touched are the selection, and nothing else: after DeselectKnown
    // only they need looking at, else every record. The selection now.
    std::vector<TGate*> Select(bool deselected) {
        for (const TMoveImage& move : m_step.moves) {
            if (move.family == TRecordFamily::Input) {
                m_touched.push_back(m_circuit.Inputs().GetAt(move.position));
            } else if (move.family == TRecordFamily::Gate) {
                m_touched.push_back(m_circuit.Gates().GetAt(move.position));
            }
        }
        // Without a known selection SelectOnly clears whatever is selected; otherwise
        // DeselectKnown has done that already and setting the flags is enough.
        if (!deselected) {
            Cover(SelectOnly(m_circuit, m_touched));
            return m_touched;
        }
        for (TGate* element : m_touched) {
            element->m_selected = 1;
            Cover(AreaOf(*element));
        }
        return m_touched;
    }

    const TPixelRect& Area() const { return m_area; }

private:
    // A selected link shows its dotted line alone; deselected, its normal line.
    template <class TLink> void DeselectLink(TLink* link) {
        if (link && link->m_selected != 0) {
            link->m_selected = 0;
            link->m_drawn = 1;
            Cover(AreaOf(*link));
        }
    }

    // Calls `visit` with the record in its own type, so that a generic lambda picks the matching
    // overload of AreaOf or WriteFields. An input element is passed as a TGate because those
    // overloads take elements that way. The position must be valid for its list.
    template <class F> void Visit(TRecordFamily family, int position, F&& visit) {
        switch (family) {
        case TRecordFamily::Input:
            visit(static_cast<TGate&>(*m_circuit.Inputs().GetAt(position)));
            break;
        case TRecordFamily::Gate:
            visit(*m_circuit.Gates().GetAt(position));
            break;
        case TRecordFamily::InputLink:
            visit(*m_circuit.InputLinks().GetAt(position));
            break;
        case TRecordFamily::GateLink:
            visit(*m_circuit.GateLinks().GetAt(position));
            break;
        }
    }

    void Cover(const TPixelRect& rect) { m_area = drawing::Union(m_area, rect); }

    template <class TLink> void CoverWithLinks(TGate& element, std::span<TLink* const> links) {
        Cover(AreaOf(element));
        for (const TLink* link : links) {
            Cover(AreaOf(*link));
        }
    }

    TCircuit& m_circuit;
    const TEditStep& m_step;
    // Elements moved, flipped or inserted by the step, which Select makes the selection; not
    // owned.
    std::vector<TGate*> m_touched;
    TPixelRect m_area;
};

} // namespace

// Goes through a step in the reverse order of Redo, because each kind of position holds for one
// state of the lists: moves and added records for the state after the step, removed records for
// the state before it. An open step is ended first and is then the one undone. With nothing to
// undo the outcome is returned as it was created.
TEditHistory::TOutcome TEditHistory::Undo() {
    if (m_open) {
        End();
    }
    m_runOpen = false;
    TOutcome outcome;
    if (!m_circuit || m_done == 0) {
        return outcome;
    }
    // The step stays in m_steps for Redo; only the border between done and undone moves down.
    const TEditStep& step = *m_steps[--m_done];
    // Set before the first change, because an addition or removal reported without it would find
    // no open step and empty the history, including the step in use.
    m_applying = true;
    TStepApplier applier(*m_circuit, step);
    if (m_selectionKnown) {
        // First of all, since the removals below may destroy records that the stored selection
        // points to.
        applier.DeselectKnown(m_selection, m_selectedLinks);
    }
    applier.Moves(false);
    applier.Values(false);
    // Links go before the elements they join, and on the way back elements come before links.
    applier.Remove(step.addedLinks);
    applier.Remove(step.addedElements);
    applier.InsertElements(step.removedElements);
    applier.InsertLinks(step.removedLinks);
    m_selection = applier.Select(m_selectionKnown);
    m_selectedLinks = {};
    // From now on the selection is what Select returned and has no links in it, so the next undo
    // or redo can deselect it without looking through the circuit.
    m_selectionKnown = true;
    m_applying = false;
    outcome.done = true;
    outcome.name = step.name;
    outcome.area = applier.Area();
    AfterApply(outcome, step);
    return outcome;
}

TEditHistory::TOutcome TEditHistory::Redo() {
    if (m_open) {
        End();
    }
    m_runOpen = false;
    TOutcome outcome;
    if (!m_circuit || m_done == m_steps.size()) {
        return outcome;
    }
    // Takes the first undone step and counts it as done, so AfterApply already sees the new
    // m_done.
    const TEditStep& step = *m_steps[m_done++];
    m_applying = true;
    TStepApplier applier(*m_circuit, step);
    if (m_selectionKnown) {
        applier.DeselectKnown(m_selection, m_selectedLinks);
    }
    // The circuit is in the state before the step, where the positions of removed records hold.
    // Taking them out and then inserting the added ones gives the state that the moves' positions
    // refer to.
    applier.Remove(step.removedLinks);
    applier.Remove(step.removedElements);
    applier.InsertElements(step.addedElements);
    applier.InsertLinks(step.addedLinks);
    applier.Moves(true);
    applier.Values(true);
    m_selection = applier.Select(m_selectionKnown);
    m_selectedLinks = {};
    m_selectionKnown = true;
    m_applying = false;
    outcome.done = true;
    outcome.name = step.name;
    outcome.area = applier.Area();
    AfterApply(outcome, step);
    return outcome;
}

void TEditHistory::AfterApply(TOutcome& outcome, const TEditStep& step) {
    (void)outcome;
    // A flip taken back or made again leaves the gates following the inputs, as the flip did:
    // a circuit that was compiled stays so.
    const bool onlyValues = !step.values.empty() && step.removedElements.empty() &&
                            step.removedLinks.empty() && step.addedElements.empty() &&
                            step.addedLinks.empty() && step.moves.empty() && step.counts.empty();
    // Any other change, a plain move included, marks the structure as changed, so the circuit has
    // to be compiled again.
    if (!onlyValues) {
        m_circuit->MarkStructureChanged();
    }
    // Set both ways: undoing back to the save point makes the circuit count as saved again, and
    // leaving that point makes it count as changed.
    m_circuit->SetSaved(AtSavedPoint() ? 1 : 0);
}
