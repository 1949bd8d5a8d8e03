#pragma once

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
    void glyphs(const QRawFont& font, const QList<Glyph>& glyphs, const QColor& colour,
                bool leftToRight) override;
    void begin(Part part, const QString& alt) override;
    void end() override;

    // The whole file.
    QByteArray finish(const About& about);

private:
    struct Font {
        QRawFont raw;
        int glyphs = 0;                // the font's own
        QMap<quint32, QString> texts;  // of each glyph drawn, by its number in the file
        // A glyph drawn for a second text (one glyph for a letter alone and
        // with a joiner, say) is drawn as a copy of itself, numbered after
        // the font's own glyphs: the glyph each copy is of.
        QList<quint32> twins;
        QList<int> advances; // of the font's glyphs, in thousandths of the size
    };
    struct Kid {
        int element = -1;         // an element, or
        int page = -1, mcid = -1; // marked content on a page
    };
    struct Element {
        Part part;
        QString alt;
        int parent = -1;
        QList<Kid> kids;
    };
    struct Page {
        QByteArray contents;
        QList<int> owners; // the element of each marked content, by MCID
    };

    QByteArray x(double px) const;
    QByteArray y(double px) const;
    static QByteArray colour(const QColor& c, bool stroke);
    // Content inside the open part (or as an artifact): opens and closes its marking.
    void open(const QByteArray& extra = QByteArray());
    void close();
    QByteArray fontResource(const QString& key) const;
    // The number in the file of glyph id drawn for text.
    static quint32 code(Font& font, quint32 id, const QString& text);

    QSizeF size;
    QList<Page> pages;
    QMap<QString, Font> fonts; // by family, style and weight
    QMap<QString, int> fontNames;
    struct Picture {
        QImage image;
        QString name;
    };
    QHash<qint64, Picture> images;
    QList<Element> elements;
    QList<int> openParts;
};
