#pragma once

#include <QWidget>

class CChildFrame;
class CVoltrixApp;
class CVoltrixDoc;

// The circuit window's drawing area: shows its document's picture pixel for pixel. The picture
// is redrawn from the circuit (erase all, draw all) when the view is first shown, resized or
// told that the document changed; every other paint only presents it.
class CVoltrixView : public QWidget {
    Q_OBJECT

public:
    CVoltrixView(CVoltrixApp& app, CVoltrixDoc& document, QWidget* parent = nullptr);
    ~CVoltrixView() override;

    // Null once the window has left its document (while it closes).
    CVoltrixDoc* GetDocument() const { return m_document; }
    CChildFrame* GetParentFrame() const;

    // The document changed: the picture is redrawn at the next paint.
    void OnUpdate();
    // Leaves the document; the document closes with its last view.
    void Detach();
    // The editing commands of the view (placing elements, Link, Delete); whether it took the
    // command.
    bool OnCommand(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CVoltrixApp& m_app;
    CVoltrixDoc* m_document;
};
