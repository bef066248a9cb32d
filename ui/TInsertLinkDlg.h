#pragma once

#include "TTemplateDialog.h"

class TCircuit;
class TMessageBoxes;
class TSpatialIndex;
class TSurface;

// The Insert Link dialog: joins a source (a gate or an input element) to a target gate picked
// from lists, under the dialog's connection rules, as often as the user likes while it is
// open; it lists every link of the circuit. Closed with OK, it lays the links out and redraws
// the circuit on the surface.
class TInsertLinkDlg : public TTemplateDialog {
    Q_OBJECT

public:
    static constexpr int kSourceList = 1001;
    static constexpr int kLinkList = 1010;
    static constexpr int kInsertButton = 1011;
    static constexpr int kSourcePicture = 1012;
    static constexpr int kTargetList = 1013;
    static constexpr int kTargetPicture = 1014;

    // Refused links are reported through `boxes`; new input counts and the final redraw are
    // drawn on `surface`, through `index`, which is told of every new link.
    TInsertLinkDlg(TCircuit& circuit, TSurface& surface, TSpatialIndex& index, TMessageBoxes& boxes,
                   QWidget* parent = nullptr);

    // How many links the dialog has made.
    int LinksMade() const { return m_linksMade; }

    // OK: closes the dialog, then lays out every link's ends and redraws the circuit.
    void accept() override;

signals:
    // The dialog drew on the surface.
    void SurfaceDrawn();

private:
    void OnSourceSelected();
    void OnTargetSelected();
    void OnInsertLink();
    // Fills the links list, or inserts the line of `added` at its place in it.
    void FillLinks(const void* added = nullptr);

    TCircuit& m_circuit;
    TSurface& m_surface;
    TSpatialIndex& m_index;
    TMessageBoxes& m_boxes;
    int m_linksMade = 0;
};
