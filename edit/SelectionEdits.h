#pragma once

#include "TPixelRect.h"

#include <vector>

class TCircuit;
class TGate;

// Makes these input elements and gates the selection and nothing else: every other element
// and every link is deselected. Draws nothing; the area of schematic pixels whose records
// changed their look (empty when none did).
TPixelRect SelectOnly(TCircuit& circuit, const std::vector<TGate*>& elements);
