#include "data/VoterText.h"

namespace VoterText {

namespace {

constexpr char16_t Zwnj = 0x200C;
constexpr char16_t ZeroWidthSpace = 0x200B;

// Shows nothing and joins nothing at the edge of a word.
bool invisible(char16_t c) {
    switch (c) {
    case ZeroWidthSpace:
    case Zwnj:
    case 0x200D: // ZWJ
    case 0x200E: // LRM
    case 0x200F: // RLM
    case 0x061C: // ALM
    case 0x2060: // word joiner
    case 0xFEFF: // byte order mark
        return true;
    default:
        return false;
    }
}

bool space(QChar c) {
    return c.isSpace() || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

} // namespace

// An isolate the text closes without opening it would close this one, and
// one it leaves open would take this one's end: the first is dropped, the
// second closed.
QString isolated(const QString& text) {
    QString out = QChar(0x2068);
    out.reserve(text.size() + 2);
    int open = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x2066 && u <= 0x2068) {
            ++open;
        } else if (u == 0x2069) {
            if (open == 0)
                continue;
            --open;
        }
        out += c;
    }
    out += QString(open + 1, QChar(0x2069));
    return out;
}

QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' ||
            c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.unicode() == 0x0085)
            c = u' ';
    return text;
}

QString folded(const QString& text) {
    QString out;
    out.reserve(text.size());
    QString word;
    const auto endWord = [&] {
        // No invisible character at the word's edges.
        qsizetype from = 0;
        qsizetype to = word.size();
        while (from < to && invisible(word.at(from).unicode()))
            ++from;
        while (to > from && invisible(word.at(to - 1).unicode()))
            --to;
        if (from == to) {
            word.clear();
            return;
        }
        if (!out.isEmpty())
            out += u' ';
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = word.at(i).unicode();
            if (c == ZeroWidthSpace || (c == Zwnj && out.endsWith(QChar(Zwnj))))
                continue;
            out += word.at(i);
        }
        word.clear();
    };
    for (const QChar c : text) {
        if (space(c))
            endWord();
        else
            word += c;
    }
    endWord();
    return out;
}

} // namespace VoterText
