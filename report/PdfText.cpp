#include "report/PdfText.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace PdfText {

namespace {

// The objects of a file by number, each as its bytes from "N 0 obj" up to the
// next object or the cross-reference table; the order they stand in the file.
struct File {
    QByteArray head;    // before the first object
    QByteArray trailer; // from "trailer" up to "startxref"
    QMap<int, QByteArray> objects;
    QList<int> order;
    int size = 0; // entries of the cross-reference table
};

bool parse(const QByteArray& pdf, File& out) {
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    if (start < 0)
        return false;
    const qsizetype xref = pdf.mid(start + 10).split('\n').value(0).toLongLong();
    static const QRegularExpression header(QStringLiteral("^xref\\n0 (\\d+)\\n"));
    const auto m = header.match(QString::fromLatin1(pdf.mid(xref, 32)));
    if (!m.hasMatch())
        return false;
    out.size = m.captured(1).toInt();
    const qsizetype table = xref + m.capturedLength(0);
    QList<std::pair<qsizetype, int>> at;
    for (int i = 1; i < out.size; ++i) {
        const QByteArray entry = pdf.mid(table + 20 * i, 20);
        if (entry.size() != 20 || entry[17] != 'n')
            return false;
        at.append({entry.left(10).toLongLong(), i});
    }
    std::sort(at.begin(), at.end());
    if (at.isEmpty() || at.last().first >= xref)
        return false;
    const qsizetype trailer = pdf.indexOf("trailer", xref);
    if (trailer < 0 || trailer > start)
        return false;
    out.head = pdf.left(at.first().first);
    out.trailer = pdf.mid(trailer, start - trailer);
    for (qsizetype i = 0; i < at.size(); ++i) {
        const qsizetype end = i + 1 < at.size() ? at[i + 1].first : xref;
        out.objects.insert(at[i].second, pdf.mid(at[i].first, end - at[i].first));
        out.order << at[i].second;
    }
    return true;
}

QByteArray write(const File& f) {
    QByteArray pdf = f.head;
    QList<qsizetype> at(f.size, 0);
    for (int n : f.order) {
        at[n] = pdf.size();
        pdf += f.objects[n];
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(f.size) + "\n0000000000 65535 f \n";
    for (int i = 1; i < f.size; ++i)
        pdf += QByteArray::number(at[i]).rightJustified(10, '0') + " 00000 n \n";
    return pdf + f.trailer + "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
}

// The numbers "N 0 R" that follow key in an object, in order.
QList<int> references(const QByteArray& object, const char* key) {
    const qsizetype at = object.indexOf(key);
    if (at < 0)
        return {};
    QList<int> out;
    static const QRegularExpression ref(QStringLiteral("\\G\\s*(\\d+) 0 R"));
    const QString text = QString::fromLatin1(object.mid(at + qstrlen(key)));
    qsizetype from = 0;
    while (from < text.size() && text[from].isSpace())
        ++from;
    if (from < text.size() && text[from] == u'[')
        ++from;
    for (auto m = ref.match(text, from); m.hasMatch(); m = ref.match(text, from)) {
        out << m.captured(1).toInt();
        from = m.capturedEnd(0);
    }
    return out;
}

QByteArray utf16Hex(const QString& text) {
    QByteArray out = "FEFF";
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// The letters of each glyph by font (its object number) and glyph code.
using Letters = QMap<int, QMap<uint, QString>>;

// The glyph codes a line's blocks show, each with its font, paired with the
// letters the line says its glyphs stand for; nothing when they differ in number.
void learn(const QByteArray& blocks, const Line& line, Letters& letters) {
    static const QRegularExpression shown(
        QStringLiteral("/F(\\d+) [\\d.]+ Tf|<([0-9A-Fa-f]+)> Tj"));
    QList<std::pair<int, uint>> codes;
    int font = -1;
    const QString text = QString::fromLatin1(blocks);
    for (auto it = shown.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedLength(1)) {
            font = m.captured(1).toInt();
            continue;
        }
        const QString hex = m.captured(2);
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            codes.append({font, hex.mid(i, 4).toUInt(nullptr, 16)});
    }
    if (codes.size() != line.glyphs.size())
        return;
    for (qsizetype i = 0; i < codes.size(); ++i)
        if (codes[i].first >= 0 && !line.glyphs[i].isEmpty())
            letters[codes[i].first].insert(codes[i].second, line.glyphs[i]);
}

// The contents of a page with each line's blocks inside a span of its text;
// empty when the blocks do not match the lines.
QByteArray marked(const QByteArray& contents, const QList<Line>& lines, Letters& letters) {
    QList<std::pair<qsizetype, qsizetype>> blocks; // from BT up to the end of ET's line
    for (qsizetype at = 0; (at = contents.indexOf("BT\n", at)) >= 0;) {
        if (at > 0 && contents[at - 1] != '\n') {
            at += 3;
            continue;
        }
        const qsizetype end = contents.indexOf("\nET\n", at);
        if (end < 0)
            return {};
        blocks.append({at, end + 4});
        at = end + 4;
    }
    qsizetype wanted = 0;
    for (const Line& l : lines)
        wanted += l.blocks;
    if (wanted != blocks.size())
        return {};
    QByteArray out;
    qsizetype copied = 0, block = 0;
    for (const Line& l : lines) {
        if (l.blocks == 0)
            continue;
        const auto first = blocks[block].first;
        const auto last = blocks[block + l.blocks - 1].second;
        out += contents.mid(copied, first - copied);
        out += "/Span << /ActualText <" + utf16Hex(l.text) + "> >> BDC\n";
        out += contents.mid(first, last - first) + "EMC\n";
        learn(contents.mid(first, last - first), l, letters);
        copied = last;
        block += l.blocks;
    }
    return out + contents.mid(copied);
}

// Replaces the data of a compressed stream object whose length is an object
// of its own; false when it is not one.
bool rewriteStream(File& f, int n, const QList<Line>& lines, Letters& letters) {
    QByteArray& object = f.objects[n];
    static const QRegularExpression dict(QStringLiteral(
        "^\\d+ 0 obj\\n<<\\n/Length (\\d+) 0 R\\n/Filter /FlateDecode\\n>>\\nstream\\n"));
    const auto m = dict.match(QString::fromLatin1(object.left(96)));
    if (!m.hasMatch())
        return false;
    const int lengthObject = m.captured(1).toInt();
    if (!f.objects.contains(lengthObject))
        return false;
    const QByteArray lengthText = f.objects[lengthObject];
    const qsizetype length = lengthText.mid(lengthText.indexOf('\n') + 1)
                                 .trimmed()
                                 .split('\n')[0]
                                 .trimmed()
                                 .toLongLong();
    const qsizetype data = m.capturedLength(0);
    if (length <= 0 || data + length > object.size())
        return false;
    QByteArray zipped = object.mid(data, length);
    // qUncompress wants the size first; it grows the buffer as needed.
    zipped.prepend(QByteArray(4, '\0'));
    zipped[3] = 1;
    const QByteArray contents = qUncompress(zipped);
    if (contents.isEmpty())
        return false;
    const QByteArray changed = marked(contents, lines, letters);
    if (changed.isEmpty())
        return false;
    const QByteArray packed = qCompress(changed).mid(4);
    object = object.left(data) + packed + object.mid(data + length);
    f.objects[lengthObject] = QByteArray::number(lengthObject) + " 0 obj\n" +
                              QByteArray::number(packed.size()) + "\nendobj\n";
    return true;
}

// A text string of the file: UTF-16 in hexadecimal.
QByteArray textString(const QString& text) {
    return "<" + utf16Hex(text) + ">";
}

// Adds to the catalogue the language and the reading direction, and to the
// document's information its author.
bool describe(File& f, const Document& about) {
    const QList<int> info = references(f.trailer, "/Info");
    QByteArray* catalog = nullptr;
    for (int n : f.order)
        if (f.objects[n].contains("/Type /Catalog"))
            catalog = &f.objects[n];
    if (!catalog || info.size() != 1 || !f.objects.contains(info[0]))
        return false;
    QByteArray catalogue;
    if (!about.language.isEmpty())
        catalogue += "/Lang " + textString(about.language) + "\n";
    if (about.rightToLeft)
        catalogue += "/ViewerPreferences << /Direction /R2L >>\n";
    const qsizetype at = catalog->indexOf("/Type /Catalog");
    catalog->insert(at, catalogue);
    QByteArray& information = f.objects[info[0]];
    const qsizetype open = information.indexOf("<<");
    if (open < 0)
        return false;
    if (!about.author.isEmpty())
        information.insert(open + 2, "\n/Author " + textString(about.author));
    return true;
}

} // namespace

namespace {

enum class Kind { RightToLeft, LeftToRight, Neutral };

// As readers class a character: letters written right to left; Latin
// letters, digits and the signs of numbers; the rest.
Kind kind(QChar c) {
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
        return Kind::RightToLeft;
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirAN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
        return Kind::LeftToRight;
    default:
        return Kind::Neutral;
    }
}

} // namespace

QList<Run> runs(const QString& text) {
    QList<Run> out;
    const auto add = [&](int from, int to, bool ltr) {
        if (to <= from)
            return;
        bool signs = true;
        for (int k = from; k < to; ++k)
            signs = signs && !text[k].isLetterOrNumber();
        out.append({from, to - from, ltr, signs});
    };
    for (int i = 0; i < text.size();) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && text[end] != u' ')
            ++end;
        // Within the word: left-to-right runs from a left-to-right character
        // to the last one before a right-to-left letter; the rest between them.
        int from = i;
        for (int j = i; j < end;) {
            if (kind(text[j]) != Kind::LeftToRight) {
                ++j;
                continue;
            }
            int last = j;
            for (int k = j; k < end && kind(text[k]) != Kind::RightToLeft; ++k)
                if (kind(text[k]) == Kind::LeftToRight)
                    last = k;
            add(from, j, false);
            add(j, last + 1, true);
            from = j = last + 1;
        }
        add(from, end, false);
        // The spaces after a word go with its last run, as a reader wants them.
        i = end;
        while (i < text.size() && text[i] == u' ')
            ++i;
        if (!out.isEmpty() && out.last().from + out.last().length == end)
            out.last().length = i - out.last().from;
    }
    return out;
}

QString spanText(const QString& run, bool leftToRight, bool first, bool last) {
    const QChar rlm(0x200F), lrm(0x200E);
    if (leftToRight)
        return (first ? QString(rlm) : QString()) + run + (last ? QString(lrm) : QString());
    QString out(rlm);
    for (qsizetype i = run.size(); i-- > 0;) {
        if (run[i].isLowSurrogate() && i > 0 && run[i - 1].isHighSurrogate()) {
            out += run.mid(--i, 2); // a pair stays in its order
            continue;
        }
        out += run[i];
    }
    return out;
}

namespace {

// A font's map of glyph codes to letters, as a CMap of single codes: its own
// entries where letters has none for a code.
QByteArray toUnicode(const QByteArray& cmap, const QMap<uint, QString>& letters) {
    QMap<uint, QByteArray> entries;
    static const QRegularExpression range(QStringLiteral(
        "<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[([^\\]]*)\\]|<([0-9A-Fa-f]+)>)"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString text = QString::fromLatin1(cmap);
    const qsizetype begin = text.indexOf(QStringLiteral("beginbfrange"));
    const qsizetype end = text.indexOf(QStringLiteral("endbfrange"));
    if (begin < 0 || end < begin)
        return {};
    for (auto it = range.globalMatch(text.mid(begin, end - begin)); it.hasNext();) {
        const auto m = it.next();
        uint code = m.captured(1).toUInt(nullptr, 16);
        const uint last = m.captured(2).toUInt(nullptr, 16);
        if (m.capturedLength(4) || m.captured(3).startsWith(u'[')) {
            for (auto h = hex.globalMatch(m.captured(4)); h.hasNext() && code <= last; ++code)
                entries.insert(code, h.next().captured(1).toLatin1());
        } else {
            const uint first = m.captured(5).toUInt(nullptr, 16);
            for (uint i = 0; code + i <= last; ++i)
                entries.insert(code + i, QByteArray::number(first + i, 16).rightJustified(4, '0'));
        }
    }
    for (auto it = letters.begin(); it != letters.end(); ++it)
        entries.insert(it.key(), utf16Hex(it.value()).mid(4));
    QByteArray body;
    QList<uint> codes = entries.keys();
    for (qsizetype i = 0; i < codes.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, codes.size() - i);
        body += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j)
            body += "<" + QByteArray::number(codes[j], 16).rightJustified(4, '0').toUpper() +
                    "> <" + entries[codes[j]] + ">\n";
        body += "endbfchar\n";
    }
    const qsizetype from = cmap.lastIndexOf("\n", cmap.indexOf("beginbfrange")) + 1;
    const qsizetype to = cmap.indexOf("endbfrange") + 11;
    return cmap.left(from) + body + cmap.mid(to);
}

// Gives each font the letters of its glyphs; a font whose map is not as
// expected keeps its own.
void mapLetters(File& f, const Letters& letters) {
    static const QRegularExpression plain(
        QStringLiteral("^(\\d+ 0 obj\\n<< /Length )(\\d+)( >>\\nstream\\n)"));
    for (auto it = letters.begin(); it != letters.end(); ++it) {
        const QList<int> map = references(f.objects.value(it.key()), "/ToUnicode");
        if (map.size() != 1 || !f.objects.contains(map[0]))
            continue;
        QByteArray& object = f.objects[map[0]];
        const auto m = plain.match(QString::fromLatin1(object.left(64)));
        if (!m.hasMatch())
            continue;
        const qsizetype data = m.capturedLength(0), length = m.captured(2).toLongLong();
        const QByteArray cmap = toUnicode(object.mid(data, length), it.value());
        if (cmap.isEmpty())
            continue;
        object = m.captured(1).toLatin1() + QByteArray::number(cmap.size()) +
                 m.captured(3).toLatin1() + cmap + object.mid(data + length);
    }
}

} // namespace

QByteArray withActualText(const QByteArray& pdf, const Pages& pages, const Document& about) {
    Letters letters;
    File f;
    if (!parse(pdf, f) || !describe(f, about))
        return {};
    QList<int> kids;
    for (int n : f.order)
        if (f.objects[n].contains("/Type /Pages\n"))
            kids = references(f.objects[n], "/Kids");
    if (kids.size() != pages.size())
        return {};
    for (qsizetype p = 0; p < kids.size(); ++p) {
        const QList<int> contents = references(f.objects.value(kids[p]), "/Contents");
        if (contents.size() != 1 || !rewriteStream(f, contents[0], pages[p], letters))
            return {};
    }
    mapLetters(f, letters);
    return write(f);
}

} // namespace PdfText
