#pragma once

#include <QString>

// The texts a voter types (his name, a criterion, a candidate) as the program
// handles them beside its own words and in its keys.
namespace VoterText {

// The text between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: its
// direction, and any override or embedding it opens, end with it, so the
// words and numbers beside it keep their order («از صفر تا 20», not «02»).
// Every voter's text that stands beside the program's words (hints,
// messages, announcements) goes through this. The isolates of the text are
// balanced first, so that none of them ends or outlasts this one.
QString isolated(const QString& text);

// One line: line breaks, paragraph separators and tabs become spaces, as a
// one-line box shows what is pasted into it.
QString oneLine(QString text);

// The text matched as one with its look-alikes: one space between words,
// no invisible character (zero-width space, ZWNJ, ZWJ, word joiner, byte order
// mark, direction marks) at a word's edge or the text's ends, no zero-width
// space anywhere, and a ZWNJ inside a word once. What shows of the text is kept.
QString folded(const QString& text);

} // namespace VoterText
