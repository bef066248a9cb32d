/*
 * Builds the functions from AND, OR and NOT. LogicNot first reduces operands to 0 or 1, so
 * LogicXor(5, 3) is 0: both count as true.
 */
#include "Logic.h"

int LogicAnd(int a, int b) {
    return (a != 0 && b != 0) ? 1 : 0;
}
int LogicOr(int a, int b) {
    return (a != 0 || b != 0) ? 1 : 0;
}
int LogicNot(int a) {
    return a != 0 ? 0 : 1;
}
int LogicNand(int a, int b) {
    return LogicNot(LogicAnd(a, b));
}
int LogicNor(int a, int b) {
    return LogicNot(LogicOr(a, b));
}
int LogicXor(int a, int b) {
    return LogicOr(LogicAnd(LogicNot(a), b), LogicAnd(a, LogicNot(b)));
}
int LogicEquivalence(int a, int b) {
    return LogicNot(LogicXor(a, b));
}
