// Many records put into a circuit's lists, or taken out of them, in one pass each.
#include "TCircuit.h"

// All or nothing: when InsertAll returns non-zero, no record has been released and no listener
// called, so `placed` still owns them all.
template <class T> bool TCircuit::InsertPlaced(TList<T>& list, TPlaced<T> placed) {
    std::vector<std::pair<int, T*>> records;
    records.reserve(placed.size());
    for (const auto& [position, record] : placed) {
        records.emplace_back(position, record.get());
    }
    if (list.InsertAll(records) != 0) {
        return false;
    }
    // Ownership passes only once the list holds the whole batch, so a listener told of the first
    // record already finds the later ones listed.
    for (auto& [position, record] : placed) {
        T& added = *record.release();
        Notify([&added](TCircuitListener& listener) { listener.Added(added); });
    }
    return true;
}

// Positions refer to the list before any removal: with {2, 5}, 5 still means the original sixth
// record. Each must occur once, or its record would be destroyed twice.
template <class T>
void TCircuit::RemovePlaced(TList<T>& list, TRecordBlocks<T>& blocks,
                            const std::vector<int>& positions) {
    std::vector<T*> records;
    records.reserve(positions.size());
    for (const int position : positions) {
        T& record = *list.GetAt(position);
        Notify([&record](TCircuitListener& listener) { listener.Removing(record); });
        // Kept because the positions no longer lead to these records after RemoveAll.
        records.push_back(&record);
    }
    list.RemoveAll(positions);
    // Destroyed last, so the list never holds a pointer to a destroyed record.
    for (T* record : records) {
        blocks.Destroy(record);
    }
}

bool TCircuit::InsertInputs(TPlaced<TInput> placed) {
    return InsertPlaced(m_inputs, std::move(placed));
}
bool TCircuit::InsertGates(TPlaced<TGate> placed) {
    return InsertPlaced(m_gates, std::move(placed));
}
bool TCircuit::InsertInputLinks(TPlaced<TInputLink> placed) {
    return InsertPlaced(m_inputLinks, std::move(placed));
}
bool TCircuit::InsertGateLinks(TPlaced<TGateLink> placed) {
    return InsertPlaced(m_gateLinks, std::move(placed));
}

void TCircuit::RemoveInputsAt(const std::vector<int>& positions) {
    RemovePlaced(m_inputs, m_inputBlocks, positions);
}
// Removes no links itself, though links point at their gates through m_source and m_target.
void TCircuit::RemoveGatesAt(const std::vector<int>& positions) {
    RemovePlaced(m_gates, m_gateBlocks, positions);
}
void TCircuit::RemoveInputLinksAt(const std::vector<int>& positions) {
    RemovePlaced(m_inputLinks, m_inputLinkBlocks, positions);
}
void TCircuit::RemoveGateLinksAt(const std::vector<int>& positions) {
    RemovePlaced(m_gateLinks, m_gateLinkBlocks, positions);
}
