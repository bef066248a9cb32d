#pragma once

#include "TShellFixture.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <string>
#include <vector>

class CVoltrixView;
class TGate;

// A started program with its untitled circuit window, driven by mouse and key events sent to
// the window's view as the user's hand would make them.
class TViewEditingFixture : public TShellFixture {
protected:
    void SetUp() override;

    // Ends the program and starts it again with these files, editing in the active window.
    void Restart(const QStringList& files);

    CVoltrixView& View() const { return *m_view; }
    CVoltrixDoc& Document() const;
    TCircuit& Circuit() const;

    // Left-button gestures; `modifiers` such as Qt::ShiftModifier.
    void Press(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A motion with the left button held.
    void Move(QPoint point);
    void Release(QPoint point);
    void Click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press, motion half way and to the end, release there.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Key(int key);
    // A key as the main window receives it (its accelerators and shortcuts), with the focus in
    // the active circuit window; then queued events run.
    void FrameKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The view's own command, as its context menu gives it.
    void Command(int command);
    // An insert command, then a click at the point.
    void Place(int command, QPoint point);
    // The Link command, then a drag between the points.
    void LinkByDrag(QPoint from, QPoint to);

    // The view's pixels as they are shown.
    QImage Shown() const;
    // The document's picture as it is now, at the view's size.
    QImage SurfaceImage() const;
    // What the view would show of the circuit drawn afresh on a white surface.
    QImage FreshDrawing() const;
    // The same for any circuit window on the document, such as a second one.
    QImage ShownBy(CVoltrixView& view) const;
    QImage FreshFor(CVoltrixView& view) const;
    // The circuit drawn afresh on a white surface of this size from this schematic point on;
    // the links keep the marks the window gave them.
    QImage FreshDrawingOf(QSize size, QPoint origin) const;
    // Pixels whose colours differ; -1 for images of different sizes.
    static int Differences(const QImage& a, const QImage& b);

    // Pixels that differ between the two pictures and lie outside the painted region.
    static int UnshownChanges(const QImage& before, const QImage& after, const QRegion& painted);

    // The message boxes shown so far, as "caption: text" lines.
    std::vector<std::string> Messages() const;

    // The input links and gate links whose target is the gate.
    int LinksEndingAt(const TGate& gate) const;

    // The element under a point, by the circuit's own lookups; null when none.
    TGate* GateAt(QPoint point) const;
    TGate* InputAt(QPoint point) const;

    // The parts of the view painted since the last call (paint events that reached it).
    QRegion TakePainted();

private:
    void WatchActiveView();

    CVoltrixView* m_view = nullptr;
    QRegion m_painted;
};
