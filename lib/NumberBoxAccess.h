#pragma once

class NumericEdit;
class QAccessibleInterface;

// What a screen reader reads of a number box: its text, caret and selection,
// one run of text attributes over the whole number (a reader that is given an
// empty run at each offset reads the number short by its last digit), and its
// words and lines (its short text is read as one of each), answered at every
// offset, the end included.
QAccessibleInterface* numberBoxInterface(NumericEdit* box);
