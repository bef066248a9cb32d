#pragma once

#include "TCircuit.h"

// Circuits built in tests the way the editor builds them: elements get their identifiers from
// the circuit, and every link raises its target's input count.
TInput* AddTestInput(TCircuit& circuit, int value, int x = 100, int y = 100);
TGate* AddTestGate(TCircuit& circuit, int kind, int x = 300, int y = 100);
TInputLink* AddTestLink(TCircuit& circuit, TInput* source, TGate* target);
TGateLink* AddTestLink(TCircuit& circuit, TGate* source, TGate* target);
