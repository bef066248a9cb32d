#pragma once

// Two-valued logic on ints: any non-zero operand counts as TRUE; results are 0 or 1.
int LogicAnd(int a, int b);
int LogicOr(int a, int b);
int LogicNot(int a);
int LogicNand(int a, int b);
int LogicNor(int a, int b);
int LogicXor(int a, int b);
int LogicEquivalence(int a, int b);
