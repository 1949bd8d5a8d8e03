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

// The glyphs a composite glyph is made of, with the place of each one's
// number; where its components end.
struct Parts {
    QList<std::pair<qsizetype, quint32>> glyphs;
    qsizetype end = 0;
    bool instructions = false;
};
Parts components(const QByteArray& glyph) {
    Parts out;
    if (glyph.size() < 10 || s16(glyph, 0) >= 0)
        return out;
    qsizetype at = 10;
    for (quint16 flags = 0x20; flags & 0x20;) {
        if (at + 4 > glyph.size())
            break;
        flags = u16(glyph, at);
        out.glyphs.append({at + 2, u16(glyph, at + 2)});
        out.instructions = out.instructions || (flags & 0x100);
        at += 4 + ((flags & 0x1) ? 4 : 2);
        at += (flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
    }
    out.end = std::min(at, glyph.size());
    return out;
}

// A glyph without its hinting program, the glyphs it is made of renumbered
// from base.
QByteArray plain(const QByteArray& glyph, int base) {
    if (glyph.size() < 12)
        return glyph;
    const int contours = s16(glyph, 0);
    if (contours >= 0) {
        const qsizetype at = 10 + 2 * qsizetype(contours);
        const qsizetype program = u16(glyph, at);
        if (at + 2 + program > glyph.size())
            return QByteArray();
        return glyph.left(at) + QByteArray(2, '\0') + glyph.mid(at + 2 + program);
    }
    const Parts parts = components(glyph);
    QByteArray out = glyph.left(parts.end);
    for (const auto& [place, g] : parts.glyphs) {
        const quint16 n = quint16(g + quint32(base));
        out[place] = char(n >> 8);
        out[place + 1] = char(n & 0xFF);
        out[place - 2] = char(quint8(out[place - 2]) & ~0x01); // no program follows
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

// A font's tables as they are read.
struct Tables {
    QByteArray head, loca, glyf, maxp, hhea, hmtx;
    int glyphs = 0, metrics = 0;
    bool longOffsets = false;
    explicit Tables(const QRawFont& font)
        : head(font.fontTable("head")), loca(font.fontTable("loca")), glyf(font.fontTable("glyf")),
          maxp(font.fontTable("maxp")), hhea(font.fontTable("hhea")), hmtx(font.fontTable("hmtx")) {
        if (head.size() < 54 || loca.isEmpty() || glyf.isEmpty() || maxp.size() < 6 ||
            hhea.size() < 36)
            return;
        longOffsets = s16(head, 50) == 1;
        glyphs = u16(maxp, 4);
        metrics = std::max(1, int(u16(hhea, 34)));
    }
    QByteArray outline(quint32 g) const {
        if (int(g) >= glyphs)
            return QByteArray();
        const auto offset = [&](quint32 k) -> qsizetype {
            return longOffsets ? qsizetype(u32(loca, 4 * k)) : qsizetype(u16(loca, 2 * k)) * 2;
        };
        const qsizetype from = offset(g), to = offset(g + 1);
        return to > from && to <= glyf.size() ? glyf.mid(from, to - from) : QByteArray();
    }
    int advance(quint32 g) const { return u16(hmtx, 4 * std::min(int(g), metrics - 1)); }
    int bearing(quint32 g) const {
        const int k = int(g);
        return k < metrics ? s16(hmtx, 4 * k + 2) : s16(hmtx, 4 * metrics + 2 * (k - metrics));
    }
};

} // namespace

QList<int> advances(const QRawFont& font) {
    const Tables t(font);
    QList<int> out;
    for (int g = 0; g < t.glyphs; ++g)
        out << t.advance(quint32(g));
    return out;
}

int unitsPerEm(const QRawFont& font) {
    return u16(font.fontTable("head"), 18);
}

Subset merge(const QList<QRawFont>& fonts, const QList<int>& bases,
             const QMap<quint32, Source>& glyphs) {
    Subset out;
    QList<Tables> tables;
    for (const QRawFont& f : fonts)
        tables.append(Tables(f));
    if (tables.isEmpty() || tables[0].glyphs == 0 || glyphs.isEmpty())
        return out;
    // What each glyph number shows: the glyphs drawn, and those they are made of.
    QMap<quint32, Source> shown = glyphs;
    QList<Source> todo = glyphs.values();
    while (!todo.isEmpty()) {
        const auto [k, g] = todo.takeLast();
        for (const auto& part : components(tables[k].outline(g)).glyphs) {
            const quint32 n = quint32(bases[k]) + part.second;
            if (!shown.contains(n)) {
                shown.insert(n, {k, part.second});
                todo.append({k, part.second});
            }
        }
    }
    const quint32 total = shown.lastKey() + 1;
    QByteArray glyf, loca, hmtx;
    for (quint32 n = 0; n < total; ++n) {
        put32(loca, quint32(glyf.size()));
        const auto it = shown.constFind(n);
        if (it == shown.constEnd()) {
            out.advances << 0;
            put32(hmtx, 0);
            continue;
        }
        const auto [k, g] = *it;
        glyf += plain(tables[k].outline(g), bases[k]);
        while (glyf.size() % 4)
            glyf += '\0';
        out.advances << tables[k].advance(g);
        put16(hmtx, quint16(tables[k].advance(g)));
        put16(hmtx, quint16(tables[k].bearing(g)));
    }
    put32(loca, quint32(glyf.size()));
    const Tables& first = tables[0];
    QByteArray head = first.head, hhea = first.hhea, maxp = first.maxp;
    head[50] = 0;
    head[51] = 1;                            // long offsets in loca
    head.replace(8, 4, QByteArray(4, '\0')); // the file's checksum: not kept
    int ascent = 0, descent = 0;
    for (const Tables& t : tables) {
        ascent = std::max<int>(ascent, s16(t.hhea, 4));
        descent = std::min<int>(descent, s16(t.hhea, 6));
        // The largest of every maximum (points, contours, depth of components…).
        for (qsizetype at = 6; at + 2 <= std::min(maxp.size(), t.maxp.size()); at += 2)
            if (u16(t.maxp, at) > u16(maxp, at)) {
                maxp[at] = t.maxp[at];
                maxp[at + 1] = t.maxp[at + 1];
            }
    }
    const auto set16 = [](QByteArray& b, qsizetype at, int v) {
        b[at] = char((v >> 8) & 0xFF);
        b[at + 1] = char(v & 0xFF);
    };
    set16(hhea, 4, ascent);
    set16(hhea, 6, descent);
    set16(hhea, 34, int(total));
    set16(maxp, 4, int(total));
    QByteArray post;
    put32(post, 0x00030000); // no glyph names
    post += fonts[0].fontTable("post").mid(4, 28).leftJustified(28, '\0');
    QMap<QByteArray, QByteArray> file{{"head", head}, {"hhea", hhea}, {"maxp", maxp},
                                      {"hmtx", hmtx}, {"loca", loca}, {"glyf", glyf},
                                      {"post", post}};
    for (const char* tag : {"OS/2", "name"})
        if (const QByteArray t = fonts[0].fontTable(tag); !t.isEmpty())
            file.insert(tag, t);
    out.file = sfnt(file);
    out.unitsPerEm = u16(first.head, 18);
    for (int k = 0; k < 4; ++k)
        out.box[k] = s16(first.head, 36 + 2 * k);
    out.ascent = ascent;
    out.descent = descent;
    return out;
}

} // namespace PdfFont
