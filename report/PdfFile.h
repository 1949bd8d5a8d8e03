#pragma once

#include "report/PdfFont.h"
#include "report/ReportCanvas.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>

// The report's PDF file, made here: pages of vector drawing, images and
// glyphs of the embedded fonts, each glyph mapped back to the text it was
// shaped from (a cluster's text on its first glyph), and spaces drawn as
// the fonts' space glyphs, so that readers find and copy the text as typed.
// The file is tagged: its parts in a structure tree a screen reader follows,
// Latin runs marked with their language.
class PdfFile : public ReportCanvas {
public:
    // size: each page's, in points.
    explicit PdfFile(QSizeF size);

    struct About {
        QString title, author, creator, subject;
        QString language = QStringLiteral("fa-IR");
        QDateTime made;
    };

    void newPage() override;
    void rect(const QRectF& r, const QColor& fill, const QColor& edge, double edgeWidth) override;
    void line(const QPointF& a, const QPointF& b, const QColor& colour, double width) override;
    void hatch(const QRectF& r, Qt::BrushStyle style, const QColor& colour) override;
    void image(const QRectF& r, const QImage& image) override;
    void glyphs(const QList<Glyph>& glyphs, const QColor& colour, const QString& text) override;
    void begin(Tag part, const QString& alt) override;
    void end() override;

    // The whole file.
    QByteArray finish(const About& about);

private:
    // The fonts of one em square, drawn as one font (PdfFont::merge).
    struct Font {
        int unitsPerEm = 0;
        QList<QRawFont> members;
        QList<int> bases;                      // the first number of each member's glyphs
        QList<QList<int>> advances;            // of each member's glyphs, in its units
        QMap<quint32, PdfFont::Source> glyphs; // each number drawn: the glyph it shows
        QMap<quint32, QString> texts;          // and its text
        // A glyph drawn for a second text (one glyph for a letter alone and
        // with a joiner, say) is drawn as a copy of itself, numbered from
        // Twins on.
        quint32 twins = 0;
        static constexpr quint32 Twins = 0xC000;
    };
    struct Kid {
        int element = -1;         // an element, or
        int page = -1, mcid = -1; // marked content on a page
    };
    struct Element {
        Tag part;
        QString alt;
        int parent = -1;
        QString text; // its lines' texts, in the order of reading
        QList<Kid> kids;
    };
    struct Page {
        QByteArray contents;
        QList<int> owners; // the element of each marked content, by MCID
    };

    QByteArray x(double px) const;
    QByteArray y(double px) const;
    static QByteArray colour(const QColor& c, bool stroke);
    // Content inside the open part, or as an artifact (a decoration, or out
    // of every part): opens and closes its marking.
    void open(const QByteArray& extra = QByteArray(), bool decoration = false);
    void close();
    // Glyphs of one font.
    void run(Font& font, QList<Glyph> glyphs, const QColor& colour);
    // The font raw is drawn with, and raw's place in it; nothing for a font
    // with no TrueType outlines.
    std::pair<Font*, int> fontOf(const QRawFont& raw);
    // The number in the font of member's glyph id drawn for text.
    static quint32 code(Font& font, int member, quint32 id, const QString& text);

    QSizeF size;
    QList<Page> pages;
    QList<Font> fonts; // "F1", "F2"…
    struct Picture {
        QImage image;
        QString name;
    };
    QHash<qint64, Picture> images;
    QList<Element> elements;
    QList<int> openParts;
};
