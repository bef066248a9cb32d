#pragma once

#include "TSurface.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class CVoltrixApp;
class CVoltrixView;
class TCircuit;

// One circuit document: the circuit it owns, the file it belongs to, and the one picture of
// the circuit that every window on the document shows.
class CVoltrixDoc : public QObject {
    Q_OBJECT

public:
    explicit CVoltrixDoc(CVoltrixApp& app);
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
    // Save As: asks for the file (proposing the current one) and saves there.
    bool DoSaveAs();
    // The question before a circuit with unsaved changes is closed; Yes saves it first. Whether
    // the close may go on: not when the save failed or was cancelled, so no work is lost.
    bool SaveModifiedCircuit();

    TCircuit* GetCircuit() const { return m_circuit.get(); }
    // Hands the document a circuit (the insert commands make one when there is none).
    void SetCircuit(std::unique_ptr<TCircuit> circuit);

    // The file's absolute path; empty while untitled.
    const QString& GetPathName() const { return m_pathName; }
    // Sets the path, takes the title from the file name and puts the file on the recent list.
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    // The picture of the circuit that the views show.
    TSurface& Surface() { return m_surface; }
    // The circuit changed: every view redraws it from scratch at its next paint.
    void UpdateAllViews();
    // The surface was drawn on: every view shows it as it now is.
    void PresentAllViews();
    // Whether the picture must be redrawn from the circuit before it is shown.
    bool RebuildPending() const { return m_rebuildPending; }
    // Grows the surface to the largest view and redraws the circuit on it: erase all, draw all.
    void RebuildSurface();
    // Grows the surface to cover the largest view; a grown surface is redrawn at the next paint.
    void CoverViews();

    void AddView(CVoltrixView& view);
    void RemoveView(CVoltrixView& view);
    const std::vector<CVoltrixView*>& Views() const { return m_views; }

signals:
    void TitleChanged();

private:
    bool SaveTo(const QString& path);
    void ReportError(const QString& what, const std::string& reason) const;

    CVoltrixApp& m_app;
    std::unique_ptr<TCircuit> m_circuit;
    QString m_pathName;
    QString m_title;
    TSurface m_surface;
    bool m_rebuildPending = true;
    std::vector<CVoltrixView*> m_views;
};
