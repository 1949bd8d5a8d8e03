#include "report/PdfFont.h"

#include <QMap>
#include <QSet>
#include <QtEndian>

namespace PdfFont {

namespace {

quint16 u16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}
qint16 s16(const QByteArray& b, qsizetype at) {
    return qint16(u16(b, at));
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}
void put16(QByteArray& b, quint16 v) {
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

quint32 checksum(const QByteArray& table) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | quint8(i + k < table.size() ? table[i + k] : 0);
        sum += word;
    }
    return sum;
}

// The glyphs a composite glyph is made of.
QList<quint32> components(const QByteArray& glyph) {
    QList<quint32> out;
    if (s16(glyph, 0) >= 0)
        return out;
    qsizetype at = 10;
    for (quint16 flags = 0x20; flags & 0x20;) {
        flags = u16(glyph, at);
        out << u16(glyph, at + 2);
        at += 4 + ((flags & 0x1) ? 4 : 2);
        at += (flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (at >= glyph.size())
            break;
    }
    return out;
}

// The TrueType file of tables.
QByteArray sfnt(const QMap<QByteArray, QByteArray>& tables) {
    const quint16 n = quint16(tables.size());
    quint16 power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, quint16(power * 16));
    put16(out, log);
    put16(out, quint16(n * 16 - power * 16));
    quint32 offset = 12 + 16 * n;
    QByteArray body;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        out += it.key();
        put32(out, checksum(it.value()));
        put32(out, offset + quint32(body.size()));
        put32(out, quint32(it.value().size()));
        body += it.value();
        while (body.size() % 4)
            body += '\0';
    }
    return out + body;
}

} // namespace

Subset subset(const QRawFont& font, const QList<quint32>& used, const QList<quint32>& twins) {
    Subset out;
    const QByteArray head = font.fontTable("head"), loca = font.fontTable("loca"),
                     glyf = font.fontTable("glyf"), maxp = font.fontTable("maxp"),
                     hhea = font.fontTable("hhea"), hmtx = font.fontTable("hmtx");
    if (head.size() < 54 || loca.isEmpty() || glyf.isEmpty() || maxp.size() < 6 ||
        hhea.size() < 36)
        return out;
    const bool longOffsets = s16(head, 50) == 1;
    const int glyphs = u16(maxp, 4);
    const auto offset = [&](int g) -> qsizetype {
        return longOffsets ? qsizetype(u32(loca, 4 * g)) : qsizetype(u16(loca, 2 * g)) * 2;
    };
    const auto outline = [&](quint32 g) {
        if (int(g) >= glyphs)
            return QByteArray();
        const qsizetype from = offset(int(g)), to = offset(int(g) + 1);
        return to > from && to <= glyf.size() ? glyf.mid(from, to - from) : QByteArray();
    };
    // The glyphs drawn and all they are made of.
    QSet<quint32> keep{0};
    QList<quint32> todo = used + twins;
    while (!todo.isEmpty()) {
        const quint32 g = todo.takeLast();
        if (g == 0 || keep.contains(g))
            continue;
        keep.insert(g);
        todo += components(outline(g));
    }
    QByteArray newGlyf, newLoca;
    for (int g = 0; g < glyphs; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        if (keep.contains(quint32(g))) {
            newGlyf += outline(quint32(g));
            while (newGlyf.size() % 4)
                newGlyf += '\0';
        }
    }
    for (quint32 g : twins) {
        put32(newLoca, quint32(newGlyf.size()));
        newGlyf += outline(g);
        while (newGlyf.size() % 4)
            newGlyf += '\0';
    }
    put32(newLoca, quint32(newGlyf.size()));
    const int metrics = u16(hhea, 34);
    for (int g = 0; g < glyphs; ++g)
        out.advances << u16(hmtx, 4 * std::min(g, metrics - 1));
    for (quint32 g : twins)
        out.advances << out.advances.value(int(g));
    // Every glyph with its own advance and side bearing.
    QByteArray newHmtx;
    const auto bearing = [&](int g) {
        return g < metrics ? s16(hmtx, 4 * g + 2) : s16(hmtx, 4 * metrics + 2 * (g - metrics));
    };
    for (int g = 0; g < glyphs; ++g) {
        put16(newHmtx, quint16(out.advances[g]));
        put16(newHmtx, quint16(bearing(g)));
    }
    for (quint32 g : twins) {
        put16(newHmtx, quint16(out.advances.value(int(g))));
        put16(newHmtx, quint16(bearing(int(g))));
    }
    const int total = glyphs + int(twins.size());
    QByteArray newHhea = hhea, newMaxp = maxp;
    newHhea[34] = char(total >> 8);
    newHhea[35] = char(total & 0xFF);
    newMaxp[4] = char(total >> 8);
    newMaxp[5] = char(total & 0xFF);
    QByteArray newHead = head;
    newHead[50] = 0;
    newHead[51] = 1;                       // long offsets in loca
    newHead.replace(8, 4, QByteArray(4, '\0')); // the file's checksum: not kept
    QMap<QByteArray, QByteArray> tables{{"head", newHead},    {"hhea", newHhea},
                                        {"maxp", newMaxp},    {"hmtx", newHmtx},
                                        {"loca", newLoca},    {"glyf", newGlyf}};
    for (const char* tag : {"cvt ", "fpgm", "prep", "OS/2", "post", "name", "cmap"})
        if (const QByteArray t = font.fontTable(tag); !t.isEmpty())
            tables.insert(tag, t);
    out.file = sfnt(tables);
    out.unitsPerEm = u16(head, 18);
    for (int k = 0; k < 4; ++k)
        out.box[k] = s16(head, 36 + 2 * k);
    out.ascent = s16(hhea, 4);
    out.descent = s16(hhea, 6);
    out.postscript = QString(font.familyName() + u'-' + font.styleName()).remove(u' ').toLatin1();
    return out;
}

} // namespace PdfFont
