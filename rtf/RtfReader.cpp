#include "rtf/RtfReader.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <string_view>
#include <utility>

// The reader is one pass over the bytes with an explicit stack of group
// states: no recursion, a fixed depth limit, every count clamped. It knows
// the words of plain formatted text (paragraphs, character formats, fonts,
// colours, alignment, direction, Unicode and code-page characters) and skips
// every destination it does not know, binary data included.

namespace Rtf {
namespace {

// Groups nested deeper than this are read past without effect.
constexpr int kMaxDepth = 128;
constexpr int kMaxWordLength = 32;

// What the layout is handed is bounded, so that any document is laid out in
// well under a second, and stays far below the heights (some eight million
// pixels) where the layout of the text view stalls for minutes: a font of 72
// points at most, a space of an inch at most above and below a paragraph, and
// the text cut after so many lines (paragraphs and line breaks) or characters.
constexpr int kMaxHalfPoints = 144;
constexpr int kMaxSpaceTwips = 1440;
constexpr int kMaxLines = 5000;
constexpr int kMaxCharacters = 200000;

// Windows code pages, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp1252{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

constexpr std::array<char16_t, 128> kCp1256{
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039,
    0x0152, 0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633,
    0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2};

// A byte in a Windows code page; pages other than 1256 read as 1252.
char16_t decodeByte(unsigned char byte, int codePage) {
    if (byte < 0x80)
        return byte;
    return codePage == 1256 ? kCp1256[byte - 0x80] : kCp1252[byte - 0x80];
}

// The code page of a font's \fcharset; 0 means the document's own.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
    case 2:
        return 1252;
    case 178:
    case 180:
    case 181:
        return 1256;
    default:
        return 0;
    }
}

enum class Dest { Text, FontTable, ColourTable, Skip };

// What a control word does; Word::value carries its detail.
enum class Op {
    Ignore,
    Par,   // end of paragraph
    Char,  // one character, value
    Pard,  // paragraph defaults
    Plain, // character defaults
    Bold,
    Italic,
    AssocBold, // \ab, \ai, \afs, \af: the associated properties
    AssocItalic,
    AssocFontSize,
    AssocFont,
    RunRtl,    // \rtlch
    RunLtr,    // \ltrch
    RunRange,  // \loch, \hich, \dbch: the next \af names the font of a range of characters
    Underline, // on unless the parameter is 0
    NoUnderline,
    FontSize,  // half-points
    Font,      // \f: in the font table a new entry, in text the font
    Colour,    // \cf
    Align,     // value: Qt::Alignment
    Direction, // value: Qt::LayoutDirection
    SpaceBefore,
    SpaceAfter, // twips
    Unicode,    // \u
    UnicodeSkip,
    AnsiCodePage,
    Ansi,
    DefaultFont,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    Destination, // value: Dest
    Bin,
};

struct Word {
    std::string_view name;
    Op op;
    int value = 0;
};

// \ql and \qr name sides, not the start and end of the line.
constexpr int kAbsLeft = int(Qt::AlignLeft) | int(Qt::AlignAbsolute);
constexpr int kAbsRight = int(Qt::AlignRight) | int(Qt::AlignAbsolute);

// Sorted by name for the binary search in findWord.
constexpr std::array kWords{
    Word{"ab", Op::AssocBold},
    Word{"af", Op::AssocFont},
    Word{"afs", Op::AssocFontSize},
    Word{"ai", Op::AssocItalic},
    Word{"annotation", Op::Destination, int(Dest::Skip)},
    Word{"ansi", Op::Ansi},
    Word{"ansicpg", Op::AnsiCodePage},
    Word{"author", Op::Destination, int(Dest::Skip)},
    Word{"b", Op::Bold},
    Word{"bin", Op::Bin},
    Word{"blue", Op::Blue},
    Word{"bullet", Op::Char, 0x2022},
    Word{"buptim", Op::Destination, int(Dest::Skip)},
    Word{"cell", Op::Char, '\t'},
    Word{"cf", Op::Colour},
    Word{"colortbl", Op::Destination, int(Dest::ColourTable)},
    Word{"comment", Op::Destination, int(Dest::Skip)},
    Word{"cpg", Op::FontCodePage},
    Word{"creatim", Op::Destination, int(Dest::Skip)},
    Word{"dbch", Op::RunRange},
    Word{"deff", Op::DefaultFont},
    Word{"doccomm", Op::Destination, int(Dest::Skip)},
    Word{"emdash", Op::Char, 0x2014},
    Word{"endash", Op::Char, 0x2013},
    Word{"f", Op::Font},
    Word{"fcharset", Op::FontCharset},
    Word{"fldinst", Op::Destination, int(Dest::Skip)},
    Word{"fonttbl", Op::Destination, int(Dest::FontTable)},
    Word{"footer", Op::Destination, int(Dest::Skip)},
    Word{"footerf", Op::Destination, int(Dest::Skip)},
    Word{"footerl", Op::Destination, int(Dest::Skip)},
    Word{"footerr", Op::Destination, int(Dest::Skip)},
    Word{"footnote", Op::Destination, int(Dest::Skip)},
    Word{"fs", Op::FontSize},
    Word{"ftncn", Op::Destination, int(Dest::Skip)},
    Word{"ftnsep", Op::Destination, int(Dest::Skip)},
    Word{"ftnsepc", Op::Destination, int(Dest::Skip)},
    Word{"green", Op::Green},
    Word{"header", Op::Destination, int(Dest::Skip)},
    Word{"headerf", Op::Destination, int(Dest::Skip)},
    Word{"headerl", Op::Destination, int(Dest::Skip)},
    Word{"headerr", Op::Destination, int(Dest::Skip)},
    Word{"hich", Op::RunRange},
    Word{"i", Op::Italic},
    Word{"info", Op::Destination, int(Dest::Skip)},
    Word{"keywords", Op::Destination, int(Dest::Skip)},
    Word{"ldblquote", Op::Char, 0x201C},
    Word{"line", Op::Char, 0x2028},
    Word{"loch", Op::RunRange},
    Word{"lquote", Op::Char, 0x2018},
    Word{"ltrch", Op::RunLtr},
    Word{"ltrmark", Op::Char, 0x200E},
    Word{"ltrpar", Op::Direction, Qt::LeftToRight},
    Word{"object", Op::Destination, int(Dest::Skip)},
    Word{"operator", Op::Destination, int(Dest::Skip)},
    Word{"page", Op::Par},
    Word{"par", Op::Par},
    Word{"pard", Op::Pard},
    Word{"pict", Op::Destination, int(Dest::Skip)},
    Word{"plain", Op::Plain},
    Word{"pn", Op::Destination, int(Dest::Skip)},
    Word{"printim", Op::Destination, int(Dest::Skip)},
    Word{"private", Op::Destination, int(Dest::Skip)},
    Word{"qc", Op::Align, Qt::AlignHCenter},
    Word{"qj", Op::Align, Qt::AlignJustify},
    Word{"ql", Op::Align, kAbsLeft},
    Word{"qr", Op::Align, kAbsRight},
    Word{"rdblquote", Op::Char, 0x201D},
    Word{"red", Op::Red},
    Word{"revtim", Op::Destination, int(Dest::Skip)},
    Word{"row", Op::Par},
    Word{"rquote", Op::Char, 0x2019},
    Word{"rtlch", Op::RunRtl},
    Word{"rtlmark", Op::Char, 0x200F},
    Word{"rtlpar", Op::Direction, Qt::RightToLeft},
    Word{"sa", Op::SpaceAfter},
    Word{"sb", Op::SpaceBefore},
    Word{"sect", Op::Par},
    Word{"stylesheet", Op::Destination, int(Dest::Skip)},
    Word{"subject", Op::Destination, int(Dest::Skip)},
    Word{"tab", Op::Char, '\t'},
    Word{"title", Op::Destination, int(Dest::Skip)},
    Word{"txe", Op::Destination, int(Dest::Skip)},
    Word{"u", Op::Unicode},
    Word{"uc", Op::UnicodeSkip},
    Word{"ul", Op::Underline},
    Word{"uld", Op::Underline},
    Word{"uldb", Op::Underline},
    Word{"ulnone", Op::NoUnderline},
    Word{"ulw", Op::Underline},
    Word{"xe", Op::Destination, int(Dest::Skip)},
    Word{"zwj", Op::Char, 0x200D},
    Word{"zwnj", Op::Char, 0x200C},
};
static_assert(std::is_sorted(kWords.begin(), kWords.end(),
                             [](const Word& a, const Word& b) { return a.name < b.name; }));

const Word* findWord(std::string_view name) {
    auto it = std::lower_bound(kWords.begin(), kWords.end(), name,
                               [](const Word& w, std::string_view n) { return w.name < n; });
    return it != kWords.end() && it->name == name ? &*it : nullptr;
}

// The properties that word processors keep apart for right-to-left scripts;
// 0 or -1 means "not given", so the view's default holds.
struct Props {
    bool bold = false;
    bool italic = false;
    int halfPoints = 0;
    int font = -1;
    bool operator==(const Props&) const = default;
};

enum class Run { Default, Rtl, Ltr };

// Character properties. Word and LibreOffice write a run's properties twice:
// after \rtlch those of right-to-left scripts (complex), after \ltrch, or
// with neither, those of the others (western); each word, \b or \ab alike,
// sets the properties of the kind named last. A document that never names an
// associated property (as WordPad writes them) has one set for all text:
// plain, set by \b, \i, \fs and \f whatever the run.
struct CharState {
    Props plain;
    Props western;
    Props complex;
    Run run = Run::Default;
    bool range = false; // \loch, \hich or \dbch came after the last \rtlch or \ltrch
    bool underline = false;
    int colour = -1;
    bool operator==(const CharState&) const = default;

    Props& named() { return run == Run::Rtl ? complex : western; }
};

struct ParState {
    int alignment = 0; // 0: the document's default
    Qt::LayoutDirection direction = Qt::RightToLeft;
    int spaceBefore = 0; // twips
    int spaceAfter = 0;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharState chars;
    ParState par;
    int unicodeSkip = 1; // \uc
};

struct Font {
    QString family;
    int codePage = 0;
};

// One control word or symbol as read: name (letters) or symbol, and parameter.
struct Token {
    std::string_view name;
    char symbol = 0;
    int param = 0;
    bool hasParam = false;
};

int clampInt(long long v, int lo, int hi) {
    return int(std::clamp<long long>(v, lo, hi));
}

class Reader {
public:
    Reader(const QByteArray& data, QTextDocument& doc) : m_data(data), m_cursor(&doc) {}

    // False when the text was cut at the bounds.
    bool run() {
        m_stack.reserve(kMaxDepth);
        m_stack.push_back(GroupState{});
        m_pos = std::max<qsizetype>(m_data.indexOf('{'), 0);
        while (m_pos < m_data.size() && !m_done)
            step();
        flushText();
        if (m_blockUsed)
            m_cursor.setBlockFormat(blockFormat(m_blockPar));
        return !m_cut;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;

    QList<GroupState> m_stack;
    int m_overflow = 0;  // groups opened past kMaxDepth
    bool m_done = false; // the outermost group has closed, or the text was cut
    bool m_cut = false;  // the text reached its bounds
    int m_lines = 0;     // paragraphs and line breaks inserted
    int m_characters = 0;
    bool m_starred = false; // the last control was \*
    int m_skipChars = 0;    // fallback characters still to skip after \u

    int m_codePage = 1252;
    int m_defaultFont = -1;
    QHash<int, Font> m_fonts;
    int m_fontNumber = -1; // font table entry being read
    Font m_font;
    QList<QColor> m_colours; // an invalid colour is "auto"
    int m_red = -1, m_green = -1, m_blue = -1;

    // The paragraph's text not yet inserted: which properties a character takes
    // depends on its neighbours as far as the paragraph reaches.
    struct Segment {
        QString text;
        CharState chars;
    };
    QList<Segment> m_segments;
    bool m_associated = false; // the document has named an associated property
    bool m_blockUsed = false;  // the current block holds something
    bool m_newBlock = false;   // the next text starts a new block
    ParState m_blockPar;       // in effect at the block's last character

    GroupState& top() { return m_stack.last(); }
    bool ignoring() { return m_overflow > 0 || top().dest == Dest::Skip; }

    // --- bytes -----------------------------------------------------------

    void step() {
        const char c = m_data[m_pos++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            control();
            break;
        case '\r':
        case '\n':
            break;
        default:
            textByte(static_cast<unsigned char>(c));
        }
    }

    void openGroup() {
        m_skipChars = 0;
        m_starred = false;
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        const GroupState inherited = top(); // a copy: the push may move the stack
        m_stack.push_back(inherited);
    }

    void closeGroup() {
        m_skipChars = 0;
        m_starred = false;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.size() <= 1)
            return; // a stray brace
        if (top().dest == Dest::FontTable)
            commitFont();
        m_stack.removeLast();
        if (m_stack.size() == 1)
            m_done = true;
    }

    void control() {
        if (m_pos >= m_data.size())
            return;
        Token token;
        if (isLetter(m_data[m_pos]))
            token = readWord();
        else
            token.symbol = m_data[m_pos++];
        const bool starred = std::exchange(m_starred, false);
        if (token.symbol == '\'') {
            hexByte();
            return;
        }
        if (token.symbol == '*') {
            m_starred = true;
            return;
        }
        const Word* word = token.symbol ? nullptr : findWord(token.name);
        if (word && word->op == Op::Bin)
            skipBinary(token.param);
        if (word && word->op >= Op::AssocBold && word->op <= Op::AssocFont)
            m_associated = true; // in the style sheet too
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        // {\*\word ...} is a destination to skip unless the word is one we read.
        if (starred && !(word && word->op == Op::Destination))
            top().dest = Dest::Skip;
        if (ignoring())
            return;
        if (token.symbol)
            symbol(token.symbol);
        else if (word)
            apply(*word, token);
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    Token readWord() {
        Token token;
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
            ++m_pos;
        const qsizetype length = std::min<qsizetype>(m_pos - start, kMaxWordLength + 1);
        token.name = std::string_view(m_data.constData() + start, size_t(length));
        readParameter(token);
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos;
        return token;
    }

    void readParameter(Token& token) {
        const bool negative =
            m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
        if (negative)
            ++m_pos;
        long long value = 0;
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            token.hasParam = true;
            if (value < (1LL << 40))
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        token.param = clampInt(negative ? -value : value, INT_MIN, INT_MAX);
    }

    void skipBinary(int count) { m_pos += std::clamp<qsizetype>(count, 0, m_data.size() - m_pos); }

    void hexByte() {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            const int digit = m_pos < m_data.size() ? hexDigit(m_data[m_pos]) : -1;
            if (digit < 0)
                return; // a truncated \'h is dropped
            value = value * 16 + digit;
            ++m_pos;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        addChar(decodeByte(static_cast<unsigned char>(value), codePageHere()));
    }

    static int hexDigit(char c) {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void textByte(unsigned char byte) {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (ignoring())
            return;
        if (top().dest == Dest::FontTable && byte == ';') {
            commitFont();
            return;
        }
        if (top().dest == Dest::ColourTable && byte == ';') {
            commitColour();
            return;
        }
        addChar(decodeByte(byte, codePageHere()));
    }

    void symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            addChar(char16_t(c));
            break;
        case '~':
            addChar(0x00A0);
            break;
        case '-':
            addChar(0x00AD);
            break;
        case '_':
            addChar(0x2011);
            break;
        case '\r':
        case '\n':
            endParagraph();
            break;
        default:
            break;
        }
    }

    // --- control words ---------------------------------------------------

    void apply(const Word& word, const Token& t) {
        GroupState& g = top();
        const bool on = !t.hasParam || t.param != 0;
        switch (word.op) {
        case Op::Ignore:
        case Op::Bin:
            break;
        case Op::Par:
            endParagraph();
            break;
        case Op::Char:
            addChar(char16_t(word.value));
            break;
        case Op::Pard:
            g.par = ParState{};
            break;
        case Op::Plain:
            g.chars = CharState{};
            break;
        case Op::Bold:
            g.chars.plain.bold = g.chars.named().bold = on;
            break;
        case Op::Italic:
            g.chars.plain.italic = g.chars.named().italic = on;
            break;
        case Op::RunRtl:
        case Op::RunLtr:
        case Op::RunRange:
        case Op::AssocBold:
        case Op::AssocItalic:
        case Op::AssocFontSize:
        case Op::AssocFont:
            associated(word.op, t);
            break;
        case Op::Underline:
            g.chars.underline = on;
            break;
        case Op::NoUnderline:
            g.chars.underline = false;
            break;
        case Op::FontSize:
            g.chars.plain.halfPoints = g.chars.named().halfPoints = halfPoints(t);
            break;
        case Op::Font:
            font(t.param);
            break;
        case Op::Colour:
            g.chars.colour = t.param;
            break;
        case Op::Align:
            g.par.alignment = word.value;
            break;
        case Op::Direction:
            g.par.direction = Qt::LayoutDirection(word.value);
            break;
        case Op::SpaceBefore:
            g.par.spaceBefore = std::clamp(t.param, 0, kMaxSpaceTwips);
            break;
        case Op::SpaceAfter:
            g.par.spaceAfter = std::clamp(t.param, 0, kMaxSpaceTwips);
            break;
        case Op::Unicode:
            if (t.hasParam)
                unicode(t.param);
            break;
        case Op::UnicodeSkip:
            g.unicodeSkip = std::clamp(t.param, 0, 1000);
            break;
        default:
            header(word, t);
        }
    }

    // The words of the document header, the font table and the colour table.
    void header(const Word& word, const Token& t) {
        switch (word.op) {
        case Op::AnsiCodePage:
            m_codePage = t.param;
            break;
        case Op::Ansi:
            m_codePage = 1252;
            break;
        case Op::DefaultFont:
            m_defaultFont = t.param;
            break;
        case Op::FontCharset:
            if (top().dest == Dest::FontTable)
                m_font.codePage = codePageOfCharset(t.param);
            break;
        case Op::FontCodePage:
            if (top().dest == Dest::FontTable)
                m_font.codePage = t.param;
            break;
        case Op::Red:
            m_red = std::clamp(t.param, 0, 255);
            break;
        case Op::Green:
            m_green = std::clamp(t.param, 0, 255);
            break;
        case Op::Blue:
            m_blue = std::clamp(t.param, 0, 255);
            break;
        case Op::Destination:
            top().dest = Dest(word.value);
            break;
        default:
            break;
        }
    }

    static int halfPoints(const Token& t) {
        return t.hasParam ? std::clamp(t.param, 2, kMaxHalfPoints) : 0;
    }

    void font(int number) {
        if (top().dest == Dest::FontTable) {
            commitFont();
            m_fontNumber = number;
        } else {
            top().chars.plain.font = top().chars.named().font = number;
        }
    }

    // The run's kind and the associated properties of the kind named last.
    void associated(Op op, const Token& t) {
        CharState& c = top().chars;
        const bool on = !t.hasParam || t.param != 0;
        switch (op) {
        case Op::RunRtl:
        case Op::RunLtr:
            c.run = op == Op::RunRtl ? Run::Rtl : Run::Ltr;
            c.range = false;
            break;
        case Op::RunRange:
            c.range = true;
            break;
        case Op::AssocBold:
            c.named().bold = on;
            break;
        case Op::AssocItalic:
            c.named().italic = on;
            break;
        case Op::AssocFontSize:
            c.named().halfPoints = halfPoints(t);
            break;
        default: // \af: after \loch, \hich or \dbch the font of a range, not of the run
            if (!c.range && top().dest == Dest::Text)
                c.named().font = t.param;
        }
    }

    void unicode(int value) {
        const long long code = value < 0 ? value + 65536LL : value;
        addChar(code >= 0 && code <= 0xFFFF ? char16_t(code) : char16_t(0xFFFD));
        m_skipChars = top().unicodeSkip;
    }

    // --- tables ----------------------------------------------------------

    void commitFont() {
        const QString family = m_font.family.trimmed();
        if (m_fontNumber >= 0 && !family.isEmpty())
            m_fonts.insert(m_fontNumber, Font{family, m_font.codePage});
        m_fontNumber = -1;
        m_font = Font{};
    }

    void commitColour() {
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colours.append(QColor());
        else
            m_colours.append(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
        m_red = m_green = m_blue = -1;
    }

    int codePageHere() {
        if (top().dest == Dest::FontTable && m_font.codePage)
            return m_font.codePage;
        const int number = top().chars.plain.font >= 0 ? top().chars.plain.font : m_defaultFont;
        const auto it = m_fonts.constFind(number);
        return it != m_fonts.constEnd() && it->codePage ? it->codePage : m_codePage;
    }

    // --- the document ----------------------------------------------------

    void addChar(char16_t c) {
        if (ignoring() || (c < 0x20 && c != '\t') || c == 0x2029)
            return;
        switch (top().dest) {
        case Dest::FontTable:
            m_font.family.append(QChar(c));
            return;
        case Dest::Text:
            break;
        default:
            return;
        }
        if (m_newBlock) {
            flushText();
            m_cursor.insertBlock();
            m_newBlock = false;
        }
        if (++m_characters > kMaxCharacters || (c == 0x2028 && ++m_lines >= kMaxLines)) {
            cut();
            return;
        }
        if (m_segments.isEmpty() || !(m_segments.last().chars == top().chars))
            m_segments.append(Segment{QString(), top().chars});
        m_segments.last().text.append(QChar(c));
        m_blockUsed = true;
        m_blockPar = top().par;
    }

    void endParagraph() {
        if (ignoring() || top().dest != Dest::Text)
            return;
        if (++m_lines >= kMaxLines) {
            cut();
            return;
        }
        flushText();
        if (m_newBlock)
            m_cursor.insertBlock();
        m_cursor.setBlockFormat(blockFormat(top().par));
        m_newBlock = true;
        m_blockUsed = false;
    }

    // The rest of the document is left unread.
    void cut() {
        flushText();
        m_cut = true;
        m_done = true;
    }

    // Inserts the paragraph's text. Where the document names associated
    // properties, a letter of a right-to-left script (Arabic, Hebrew, ...) takes
    // the complex ones and another letter the western ones; spaces, digits
    // and signs take those of the letter before them in the paragraph, or
    // failing that of the next letter, or failing that of the paragraph's direction.
    void flushText() {
        if (m_segments.isEmpty())
            return;
        QList<Script> scripts;
        scripts.reserve(std::accumulate(
            m_segments.cbegin(), m_segments.cend(), qsizetype(0),
            [](qsizetype n, const Segment& segment) { return n + segment.text.size(); }));
        for (const Segment& segment : std::as_const(m_segments))
            for (const QChar c : segment.text)
                scripts.append(scriptOf(c));
        resolveNeutrals(scripts);
        qsizetype at = 0;
        for (const Segment& segment : std::as_const(m_segments)) {
            qsizetype from = 0;
            while (from < segment.text.size()) {
                const Script script = scripts.at(at + from);
                qsizetype to = from + 1;
                while (to < segment.text.size() && scripts.at(at + to) == script)
                    ++to;
                m_cursor.insertText(segment.text.mid(from, to - from),
                                    charFormat(segment.chars, script));
                from = to;
            }
            at += segment.text.size();
        }
        m_segments.clear();
    }

    enum class Script { Neutral, Western, Complex };

    static Script scriptOf(QChar c) {
        switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Unknown:
            return Script::Neutral;
        case QChar::Script_Arabic:
        case QChar::Script_Hebrew:
        case QChar::Script_Syriac:
        case QChar::Script_Thaana:
        case QChar::Script_Nko:
            return Script::Complex;
        default:
            return Script::Western;
        }
    }

    void resolveNeutrals(QList<Script>& scripts) const {
        Script last = Script::Neutral;
        for (Script& s : scripts) {
            if (s == Script::Neutral)
                s = last;
            else
                last = s;
        }
        // Before the first letter: the first letter's.
        Script first = Script::Neutral;
        for (Script s : scripts)
            if (s != Script::Neutral) {
                first = s;
                break;
            }
        for (Script& s : scripts) {
            if (s != Script::Neutral)
                break;
            s = first;
        }
        // No letter at all: the paragraph's direction decides.
        if (first == Script::Neutral)
            scripts.fill(m_blockPar.direction == Qt::RightToLeft ? Script::Complex
                                                                 : Script::Western);
    }

    QTextCharFormat charFormat(const CharState& s, Script script) const {
        const Props& p = !m_associated               ? s.plain
                         : script == Script::Complex ? s.complex
                                                     : s.western;
        QTextCharFormat f;
        if (p.bold)
            f.setFontWeight(QFont::Bold);
        if (p.italic)
            f.setFontItalic(true);
        if (s.underline)
            f.setFontUnderline(true);
        if (p.halfPoints > 0)
            f.setFontPointSize(p.halfPoints / 2.0);
        // A right-to-left run without a font of its own takes the view's.
        const int number = p.font >= 0                                 ? p.font
                           : m_associated && script == Script::Complex ? -1
                                                                       : m_defaultFont;
        const auto font = m_fonts.constFind(number);
        if (font != m_fonts.constEnd())
            f.setFontFamilies(QStringList{font->family});
        if (s.colour >= 0 && s.colour < m_colours.size() && m_colours[s.colour].isValid())
            f.setForeground(m_colours[s.colour]);
        return f;
    }

    static QTextBlockFormat blockFormat(const ParState& p) {
        QTextBlockFormat f;
        if (p.alignment)
            f.setAlignment(Qt::Alignment(p.alignment));
        f.setLayoutDirection(p.direction);
        // Twips to pixels at 96 dots per inch.
        if (p.spaceBefore)
            f.setTopMargin(p.spaceBefore / 15.0);
        if (p.spaceAfter)
            f.setBottomMargin(p.spaceAfter / 15.0);
        return f;
    }
};

// An RTF document opens with "{\rtf", perhaps after white space.
bool looksLikeRtf(const QByteArray& data) {
    return data.trimmed().startsWith("{\\rtf");
}

} // namespace

Read read(const QByteArray& data, QTextDocument& doc) {
    doc.clear();
    if (!looksLikeRtf(data))
        return Read::None;
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    bool whole = true;
    {
        QTextCursor batch(&doc);
        batch.beginEditBlock();
        whole = Reader(data, doc).run();
        batch.endEditBlock();
    }
    doc.setUndoRedoEnabled(undo);
    return whole ? Read::Whole : Read::Cut;
}

Read readFile(const QString& path, QTextDocument& doc) {
    doc.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Read::None;
    return read(file.readAll(), doc);
}

} // namespace Rtf
