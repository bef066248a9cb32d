#pragma once

#include "CircuitPiece.h"
#include "TEditHistory.h"
#include "TSpatialIndex.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class CLastFolder;
class TCircuit;
class TSurface;
class TMessageBoxes;
class TPathDialogs;

// One circuit document: the circuit it owns, the file it belongs to, and the index of where the
// circuit's records lie, through which every window on the document draws its own picture of
// the circuit. It asks the user through the message boxes and file dialogs it is given and
// tells whoever listens what happened through its signals; it knows nothing of the windows
// above it.
class CVoltrixDoc : public QObject {
    Q_OBJECT

public:
    CVoltrixDoc(TMessageBoxes& boxes, TPathDialogs& paths, const CLastFolder& lastFolder);
    ~CVoltrixDoc() override;

    // File New: a new empty circuit, marked saved.
    bool OnNewDocument();
    // File Open: a new circuit read from the file, marked saved. A file that cannot be read as
    // a circuit is reported (file, line, fault), the file is left alone and the document keeps
    // no circuit.
    bool OnOpenDocument(const QString& path);
    // Writes the circuit to the file and marks it saved. A failed write is reported with the
    // file and the reason; the circuit stays unsaved and any earlier file keeps its contents.
    bool OnSaveDocument(const QString& path);

    // File Save: to the document's file, or through Save As for an untitled circuit.
    bool DoFileSave();
    // Save As: asks for the file (proposing the current one, or the document's title in the
    // last folder used) and saves there.
    bool DoSaveAs();
    // The question before a circuit with unsaved changes is closed; Yes saves it first. Whether
    // the close may go on: not when the save failed or was cancelled, so no work is lost.
    bool SaveModifiedCircuit();

    TCircuit* GetCircuit() const { return m_circuit.get(); }
    // Hands the document a circuit (the insert commands make one when there is none).
    void SetCircuit(std::unique_ptr<TCircuit> circuit);

    // The file's absolute path; empty while untitled.
    const QString& GetPathName() const { return m_pathName; }
    // Sets the path (PathChanged) and takes the title from the file name (TitleChanged).
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    // The edits of the circuit that can be taken back and made again, from New or Open on; the
    // saved flag follows it (TEditHistory.h).
    TEditHistory& History() { return m_history; }
    // Undo and Redo of the last step, drawn again on every view; nothing when there is none.
    TEditHistory::TOutcome Undo();
    TEditHistory::TOutcome Redo();
    // The selected piece of the circuit as .vtx text; empty when nothing is selected.
    std::string CopySelection() const;
    // The same, and the piece taken out of the circuit (one step); empty when nothing is
    // selected, and then nothing changes.
    std::string CutSelection();
    // Pastes the piece the text holds (one step), shown on every view: its topmost element on
    // `at` when given, else `offset` pixels right of and below where it was copied. A piece the
    // circuit cannot take is refused whole in a message box.
    TPasteOutcome Paste(const std::string& text, const TPiecePoint* at, int offset);
    // Every view draws this rectangle of schematic pixels afresh from the circuit (Drawn).
    void RepaintEveryView(const TPixelRect& area);

    // Where the circuit's records lie, for the passes that draw pictures of it; it follows the
    // circuit's edits by itself (TSpatialIndex.h).
    TSpatialIndex& Index() { return m_index; }
    // The message boxes the document's windows ask and tell the user through.
    TMessageBoxes& Boxes() const { return m_boxes; }
    // The circuit changed, in any way: every view redraws it from scratch at its next paint
    // (RedrawRequested).
    void UpdateAllViews();
    // The pictures must be drawn again from the circuit, which has not changed: every view
    // redraws it from scratch at its next paint (RedrawRequested).
    void RedrawAllViews();
    // A view's picture was drawn on, in this rectangle of schematic pixels or all over: that
    // view shows it as it now is, and every other view draws the same part afresh on its own
    // picture (Drawn).
    void PresentDrawn(const TSurface& drawnOn, const TPixelRect& area);
    void PresentDrawnAll(const TSurface& drawnOn);
    // How many times a view's picture was drawn again from scratch.
    int RebuildCount() const { return m_rebuildCount; }
    void CountRebuild() { ++m_rebuildCount; }

    // The views on the document count themselves in and out; when the last one leaves, the
    // document says so (LastViewClosed), and its owner may destroy it then and there.
    void AddView();
    void RemoveView();
    int ViewCount() const { return m_viewCount; }

signals:
    // The file the document belongs to is now `path` (after Open, Save As, Save of an untitled
    // circuit).
    void PathChanged(const QString& path);
    void TitleChanged();
    // Every view draws its picture again from scratch at its next paint.
    void RedrawRequested();
    // The picture `drawnOn` was drawn on in `area` (all over when `whole`); with none, the
    // circuit changed there and every view draws that part afresh.
    void Drawn(const TSurface* drawnOn, const TPixelRect& area, bool whole);
    void LastViewClosed();

private:
    bool SaveTo(const QString& path);
    void ReportError(const QString& what, const std::string& reason) const;

    TMessageBoxes& m_boxes;
    TPathDialogs& m_paths;
    const CLastFolder& m_lastFolder;
    std::unique_ptr<TCircuit> m_circuit;
    QString m_pathName;
    QString m_title;
    TSpatialIndex m_index;
    TEditHistory m_history;
    int m_rebuildCount = 0;
    int m_viewCount = 0;
};
