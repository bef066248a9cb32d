#pragma once

#include "TSpatialIndex.h"
#include "TSurface.h"

#include <QObject>
#include <QString>

#include <memory>

class CLastFolder;
class QRect;
class TCircuit;
class TMessageBoxes;
class TPathDialogs;

// One circuit document: the circuit it owns, the file it belongs to, the one picture of the
// circuit that every window on the document shows, and the index of where the circuit's
// records lie, through which the picture is drawn. It asks the user through the message
// boxes and file dialogs it is given and tells whoever listens what happened through its
// signals; it knows nothing of the windows above it.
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

    // The picture of the circuit that the views show.
    TSurface& Surface() { return m_surface; }
    // Where the circuit's records lie, for the passes that draw on the picture. Whoever adds,
    // moves or removes records tells it (TSpatialIndex.h); UpdateAllViews finds them all again.
    TSpatialIndex& Index() { return m_index; }
    // The message boxes the document's windows ask and tell the user through.
    TMessageBoxes& Boxes() const { return m_boxes; }
    // The circuit changed, in any way: where its records lie is found again, and every view
    // redraws it from scratch at its next paint (Changed).
    void UpdateAllViews();
    // The picture must be drawn again from the circuit, which has not changed (a view was
    // shown or resized): every view redraws it from scratch at its next paint (Changed).
    void RedrawAllViews();
    // The surface was drawn on: every view shows it as it now is (Changed).
    void PresentAllViews();
    // Only this part of the surface was drawn on: every view shows that part again
    // (AreaChanged).
    void PresentArea(const QRect& area);
    // Whether the picture must be redrawn from the circuit before it is shown.
    bool RebuildPending() const { return m_rebuildPending; }
    // Redraws the circuit on the surface from a white background, as a window shows it after
    // its background was erased: nothing drawn before is left.
    void RebuildSurface();
    // How many times RebuildSurface ran.
    int RebuildCount() const { return m_rebuildCount; }
    // A view of this size shows the picture: the surface grows to cover it, and a grown
    // surface is redrawn at the next paint.
    void CoverView(int width, int height);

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
    // The picture changed: every view paints it again.
    void Changed();
    // Part of the picture changed: every view paints that part again.
    void AreaChanged(const QRect& area);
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
    TSurface m_surface;
    TSpatialIndex m_index;
    bool m_rebuildPending = true;
    int m_rebuildCount = 0;
    int m_viewCount = 0;
};
