#include "report/PdfFile.h"

#include "report/PdfFont.h"

#include <QBuffer>

#include <cmath>

namespace {

// Pixels at 96 dots per inch to points.
constexpr double Points = 72.0 / 96.0;

QByteArray number(double v) {
    if (std::abs(v) < 0.0005)
        return "0";
    QByteArray out = QByteArray::number(v, 'f', 3);
    while (out.endsWith('0'))
        out.chop(1);
    if (out.endsWith('.'))
        out.chop(1);
    return out;
}

QByteArray hex4(quint32 v) {
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

QByteArray utf16Hex(const QString& text) {
    QByteArray out;
    for (QChar c : text)
        out += hex4(c.unicode());
    return out;
}

// A text string of the file: UTF-16 in hexadecimal.
QByteArray textString(const QString& text) {
    return "<FEFF" + utf16Hex(text) + ">";
}

QByteArray zipped(const QByteArray& data) {
    return qCompress(data, 9).mid(4); // zlib's stream, without Qt's length before it
}

QByteArray stream(const QByteArray& dict, const QByteArray& data, bool zip = true) {
    const QByteArray body = zip ? zipped(data) : data;
    return "<< " + dict + (zip ? " /Filter /FlateDecode" : "") + " /Length " +
           QByteArray::number(body.size()) + " >>\nstream\n" + body + "\nendstream";
}

QByteArray pdfDate(const QDateTime& when) {
    const QDateTime utc = when.toUTC();
    return "(D:" + utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

QByteArray xmlEscaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// The CMap that gives each glyph of a copy of a font its text.
QByteArray toUnicode(const QMap<quint32, QString>& texts) {
    QByteArray body;
    QList<quint32> ids = texts.keys();
    for (qsizetype i = 0; i < ids.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, ids.size() - i);
        body += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j)
            body += "<" + hex4(ids[j]) + "> <" + utf16Hex(texts[ids[j]]) + ">\n";
        body += "endbfchar\n";
    }
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           body + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QString fontKey(const QRawFont& font) {
    return QStringLiteral("%1/%2/%3").arg(font.familyName(), font.styleName()).arg(font.weight());
}

const char* structType(ReportCanvas::Tag part) {
    switch (part) {
    case ReportCanvas::Tag::Title:
        return "H1";
    case ReportCanvas::Tag::Heading:
        return "H2";
    case ReportCanvas::Tag::Paragraph:
        return "P";
    case ReportCanvas::Tag::Table:
        return "Table";
    case ReportCanvas::Tag::Row:
        return "TR";
    case ReportCanvas::Tag::Cell:
        return "TD";
    case ReportCanvas::Tag::Figure:
        return "Figure";
    case ReportCanvas::Tag::Artifact:
        break;
    }
    return "Artifact";
}

} // namespace

PdfFile::PdfFile(QSizeF pageSize) : size(pageSize) {
    elements.append({Tag::Paragraph, QString(), -1, {}, {}}); // the document
}

QByteArray PdfFile::x(double px) const {
    return number(px * Points);
}

QByteArray PdfFile::y(double px) const {
    return number(size.height() - px * Points);
}

QByteArray PdfFile::colour(const QColor& c, bool stroke) {
    return number(c.redF()) + ' ' + number(c.greenF()) + ' ' + number(c.blueF()) +
           (stroke ? " RG\n" : " rg\n");
}

void PdfFile::newPage() {
    pages.append(Page());
}

void PdfFile::open(const QByteArray& extra, bool decoration) {
    Page& page = pages.last();
    const int part = openParts.isEmpty() ? -1 : openParts.last();
    if (decoration || part < 0 || elements[part].part == Tag::Artifact) {
        page.contents += "/Artifact BMC\n";
        return;
    }
    const int mcid = int(page.owners.size());
    page.owners << part;
    elements[part].kids.append({-1, int(pages.size()) - 1, mcid});
    page.contents += "/" + QByteArray(structType(elements[part].part)) + " << /MCID " +
                     QByteArray::number(mcid) + extra + " >> BDC\n";
}

void PdfFile::close() {
    pages.last().contents += "EMC\n";
}

void PdfFile::begin(Tag part, const QString& alt) {
    const int parent = openParts.isEmpty() ? 0 : openParts.last();
    const int n = int(elements.size());
    elements.append({part, alt, parent, {}, {}});
    if (part != Tag::Artifact)
        elements[parent].kids.append({n, -1, -1});
    openParts << n;
}

void PdfFile::end() {
    if (!openParts.isEmpty())
        openParts.removeLast();
}

void PdfFile::rect(const QRectF& r, const QColor& fill, const QColor& edge, double edgeWidth) {
    if (!fill.isValid() && !edge.isValid())
        return;
    QByteArray& c = pages.last().contents;
    open(QByteArray(), true);
    c += "q\n";
    if (fill.isValid())
        c += colour(fill, false);
    if (edge.isValid())
        c += colour(edge, true) + number(edgeWidth * Points) + " w\n";
    c += x(r.left()) + ' ' + y(r.bottom()) + ' ' + number(r.width() * Points) + ' ' +
         number(r.height() * Points) + " re " +
         (fill.isValid() && edge.isValid() ? "B"
          : fill.isValid()                 ? "f"
                                           : "S") +
         "\nQ\n";
    close();
}

void PdfFile::line(const QPointF& a, const QPointF& b, const QColor& colour, double width) {
    QByteArray& c = pages.last().contents;
    open(QByteArray(), true);
    c += "q\n" + PdfFile::colour(colour, true) + number(width * Points) + " w\n" + x(a.x()) + ' ' +
         y(a.y()) + " m " + x(b.x()) + ' ' + y(b.y()) + " l S\nQ\n";
    close();
}

void PdfFile::hatch(const QRectF& r, Qt::BrushStyle style, const QColor& colour) {
    const bool up = style == Qt::BDiagPattern || style == Qt::DiagCrossPattern,
               down = style == Qt::FDiagPattern || style == Qt::DiagCrossPattern,
               cross = style == Qt::CrossPattern;
    if (!up && !down && !cross)
        return;
    constexpr double Step = 4;
    QByteArray& c = pages.last().contents;
    open(QByteArray(), true);
    c += "q\n" + x(r.left()) + ' ' + y(r.bottom()) + ' ' + number(r.width() * Points) + ' ' +
         number(r.height() * Points) + " re W n\n" + PdfFile::colour(colour, true) +
         number(0.6 * Points) + " w\n";
    const double h = r.height();
    const auto segment = [&](QPointF a, QPointF b) {
        c += x(a.x()) + ' ' + y(a.y()) + " m " + x(b.x()) + ' ' + y(b.y()) + " l\n";
    };
    for (double d = -h; d < r.width() + h; d += Step) {
        if (up)
            segment({r.left() + d, r.bottom()}, {r.left() + d + h, r.top()});
        if (down)
            segment({r.left() + d, r.top()}, {r.left() + d + h, r.bottom()});
    }
    if (cross) {
        for (double d = Step / 2; d < r.width(); d += Step)
            segment({r.left() + d, r.top()}, {r.left() + d, r.bottom()});
        for (double d = Step / 2; d < h; d += Step)
            segment({r.left(), r.top() + d}, {r.right(), r.top() + d});
    }
    c += "S\nQ\n";
    close();
}

void PdfFile::image(const QRectF& r, const QImage& picture) {
    if (picture.isNull())
        return;
    const qint64 key = picture.cacheKey();
    if (!images.contains(key))
        images.insert(key, {picture, QStringLiteral("Im%1").arg(images.size() + 1)});
    QByteArray& c = pages.last().contents;
    open();
    c += "q\n" + number(r.width() * Points) + " 0 0 " + number(r.height() * Points) + ' ' +
         x(r.left()) + ' ' + y(r.bottom()) + " cm\n/" + images[key].name.toLatin1() + " Do\nQ\n";
    close();
}

quint32 PdfFile::code(Font& font, int member, quint32 id, const QString& text) {
    const PdfFont::Source source{member, id};
    const quint32 own = quint32(font.bases[member]) + id;
    const auto it = font.texts.constFind(own);
    if (it == font.texts.constEnd() || *it == text) {
        font.texts.insert(own, text);
        font.glyphs.insert(own, source);
        return own;
    }
    for (quint32 twin = Font::Twins; twin < Font::Twins + font.twins; ++twin)
        if (font.glyphs.value(twin) == source && font.texts.value(twin) == text)
            return twin;
    const quint32 twin = Font::Twins + font.twins++;
    font.glyphs.insert(twin, source);
    font.texts.insert(twin, text);
    return twin;
}

std::pair<PdfFile::Font*, int> PdfFile::fontOf(const QRawFont& raw) {
    const int em = PdfFont::unitsPerEm(raw);
    for (Font& f : fonts) {
        if (f.unitsPerEm != em)
            continue;
        for (qsizetype k = 0; k < f.members.size(); ++k)
            if (fontKey(f.members[k]) == fontKey(raw))
                return {&f, int(k)};
    }
    const int count = int(PdfFont::advances(raw).size());
    if (count == 0 || em == 0)
        return {nullptr, -1};
    Font* font = nullptr;
    for (Font& f : fonts)
        if (f.unitsPerEm == em &&
            f.bases.last() + f.advances.last().size() + count <= qsizetype(Font::Twins))
            font = &f;
    if (!font) {
        fonts.append(Font());
        font = &fonts.last();
        font->unitsPerEm = em;
    }
    const QList<int> advances = PdfFont::advances(raw);
    font->bases << (font->members.isEmpty()
                        ? 0
                        : font->bases.last() + int(font->advances.last().size()));
    font->members << raw;
    font->advances << advances;
    return {font, int(font->members.size()) - 1};
}

namespace {

bool rightToLeft(QChar c) {
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

} // namespace

// A line goes on in the order of its text, a run of glyphs for each font of
// the file; each run's glyphs from left to right as they are seen, where a
// reader's own bidi takes a right-to-left run back to the order of its text.
void PdfFile::glyphs(const QList<Glyph>& glyphs, const QColor& colour, const QString& text) {
    // Text drawn outside every part is a paragraph of its own.
    const bool alone = openParts.isEmpty();
    if (alone)
        begin(Tag::Paragraph, QString());
    // The element's text as read, for a screen reader: a reader of the page
    // takes the glyphs as they are seen.
    QString& told = elements[openParts.last()].text;
    if (!told.isEmpty())
        told += u' ';
    told += text;
    for (qsizetype from = 0; from < glyphs.size();) {
        Font* font = fontOf(glyphs[from].font).first;
        qsizetype to = from + 1;
        while (to < glyphs.size() && fontOf(glyphs[to].font).first == font)
            ++to;
        if (font)
            run(*font, glyphs.mid(from, to - from), colour);
        from = to;
    }
    if (alone)
        end();
}

void PdfFile::run(Font& font, QList<Glyph> glyphs, const QColor& colour) {
    const auto advance = [&](const Glyph& g) {
        const int member = fontOf(g.font).second;
        return font.advances[member].value(int(g.id)) * g.font.pixelSize() / font.unitsPerEm;
    };
    // Each glyph where its middle is seen: a joiner of no width at the edge
    // of a letter stands beside it, not over it.
    std::stable_sort(glyphs.begin(), glyphs.end(), [&](const Glyph& a, const Glyph& b) {
        return a.at.x() + advance(a) / 2 < b.at.x() + advance(b) / 2;
    });
    // A joiner between right-to-left letters goes before the text of the
    // letter seen on its right, as the letters it stands between are turned
    // round: some readers drop a glyph that stands for a joiner alone.
    for (qsizetype i = 0; i + 1 < glyphs.size(); ++i)
        if (glyphs[i].text.size() == 1 && glyphs[i].text[0].category() == QChar::Other_Format &&
            !glyphs[i + 1].text.isEmpty() && rightToLeft(glyphs[i + 1].text.back())) {
            glyphs[i + 1].text.prepend(glyphs[i].text);
            glyphs.removeAt(i);
        }
    QByteArray& c = pages.last().contents;
    // Latin letters are told apart by their language.
    bool latin = false;
    for (const Glyph& g : glyphs)
        for (QChar ch : g.text)
            latin = latin || (ch.isLetter() && ch.script() == QChar::Script_Latin);
    open(latin ? QByteArray(" /Lang (en)") : QByteArray());
    const QByteArray resource = "F" + QByteArray::number(&font - fonts.data() + 1);
    c += "BT\n" + PdfFile::colour(colour, false);
    double em = -1;
    double penX = 0, penY = 0; // where the last glyph left the pen, in points
    QByteArray shown;
    const auto flush = [&] {
        if (!shown.isEmpty())
            c += "[" + shown + "] TJ\n";
        shown.clear();
    };
    for (const Glyph& g : glyphs) {
        const int member = fontOf(g.font).second;
        const double size = g.font.pixelSize() * Points;
        const double gx = g.at.x() * Points, baseline = this->size.height() - g.at.y() * Points;
        if (size != em) {
            flush();
            c += "/" + resource + ' ' + number(size) + " Tf\n";
        }
        if (size != em || std::abs(baseline - penY) > 0.01) {
            flush();
            c += "1 0 0 1 " + number(gx) + ' ' + number(baseline) + " Tm\n";
        } else if (const double move = (penX - gx) * 1000 / size; std::abs(move) > 0.05) {
            shown += number(move) + ' ';
        }
        em = size;
        shown += "<" + hex4(code(font, member, g.id, g.text)) + ">";
        penX = gx + advance(g) * Points;
        penY = baseline;
    }
    flush();
    c += "ET\n";
    close();
}

QByteArray PdfFile::finish(const About& about) {
    if (pages.isEmpty())
        newPage();
    QList<QByteArray> objects; // object n is objects[n - 1]
    const auto reserve = [&] {
        objects.append(QByteArray());
        return int(objects.size());
    };
    const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
    const int catalog = reserve(), pageTree = reserve(), structRoot = reserve(),
              parentTree = reserve();

    // The fonts, each copy a font of its own over the same embedded file.
    QByteArray fontDict;
    for (qsizetype f = 0; f < fonts.size(); ++f) {
        const Font& font = fonts[f];
        const PdfFont::Subset sub = PdfFont::merge(font.members, font.bases, font.glyphs);
        if (sub.file.isEmpty())
            continue;
        const double scale = 1000.0 / std::max(1, sub.unitsPerEm);
        const int file = reserve();
        objects[file - 1] = stream("/Length1 " + QByteArray::number(sub.file.size()), sub.file);
        // The faces merged, by name: "NotoSansArabic-Bold+NotoSans-Bold".
        QStringList faces;
        for (const QRawFont& m : font.members)
            faces << QString(m.familyName() + u'-' + m.styleName()).remove(u' ');
        const QByteArray name = QByteArray("GZDR") + char('A' + f % 26) + char('A' + f / 26 % 26) +
                                '+' + faces.join(u'_').toLatin1();
        const int descriptor = reserve();
        objects[descriptor - 1] =
            "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
            number(sub.box[0] * scale) + ' ' + number(sub.box[1] * scale) + ' ' +
            number(sub.box[2] * scale) + ' ' + number(sub.box[3] * scale) +
            "] /ItalicAngle 0 /Ascent " + number(sub.ascent * scale) + " /Descent " +
            number(sub.descent * scale) + " /CapHeight " + number(sub.ascent * scale) +
            " /StemV 80 /FontFile2 " + ref(file) + " >>";
        QByteArray widths;
        for (auto g = font.texts.begin(); g != font.texts.end(); ++g)
            widths += QByteArray::number(g.key()) + " [" +
                      number(sub.advances.value(int(g.key())) * scale) + "] ";
        const int cid = reserve(), map = reserve(), type0 = reserve();
        objects[cid - 1] = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                           "/Supplement 0 >> /FontDescriptor " +
                           ref(descriptor) + " /CIDToGIDMap /Identity /DW 0 /W [" + widths + "] >>";
        objects[map - 1] = stream(QByteArray(), toUnicode(font.texts));
        objects[type0 - 1] = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                             " /Encoding /Identity-H /DescendantFonts [" + ref(cid) +
                             "] /ToUnicode " + ref(map) + " >>";
        fontDict += "/F" + QByteArray::number(f + 1) + ' ' + ref(type0) + ' ';
    }
    QByteArray imageDict;
    for (const Picture& picture : std::as_const(images)) {
        const QImage rgb = picture.image.convertToFormat(QImage::Format_RGB888);
        QByteArray pixels, alpha;
        for (int row = 0; row < rgb.height(); ++row)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(row)), rgb.width() * 3);
        const QByteArray dims = "/Width " + QByteArray::number(rgb.width()) + " /Height " +
                                QByteArray::number(rgb.height()) + " /BitsPerComponent 8";
        QByteArray mask;
        if (picture.image.hasAlphaChannel()) {
            const QImage a = picture.image.convertToFormat(QImage::Format_Alpha8);
            for (int row = 0; row < a.height(); ++row)
                alpha.append(reinterpret_cast<const char*>(a.constScanLine(row)), a.width());
            const int smask = reserve();
            objects[smask - 1] = stream(
                "/Type /XObject /Subtype /Image " + dims + " /ColorSpace /DeviceGray", alpha);
            mask = " /SMask " + ref(smask);
        }
        const int n = reserve();
        objects[n - 1] = stream(
            "/Type /XObject /Subtype /Image " + dims + " /ColorSpace /DeviceRGB" + mask, pixels);
        imageDict += "/" + picture.name.toLatin1() + ' ' + ref(n) + ' ';
    }
    const int resources = reserve();
    objects[resources - 1] = "<< /Font << " + fontDict + ">> /XObject << " + imageDict + ">> >>";

    QList<int> pageObjects;
    for (qsizetype i = 0; i < pages.size(); ++i)
        pageObjects << reserve();
    QByteArray kids;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int contents = reserve();
        objects[contents - 1] = stream(QByteArray(), pages[i].contents);
        objects[pageObjects[i] - 1] =
            "<< /Type /Page /Parent " + ref(pageTree) + " /MediaBox [0 0 " + number(size.width()) +
            ' ' + number(size.height()) + "] /Resources " + ref(resources) + " /Contents " +
            ref(contents) + " /StructParents " + QByteArray::number(i) + " /Tabs /S >>";
        kids += ref(pageObjects[i]) + ' ';
    }
    objects[pageTree - 1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";

    // The structure: an object for each element, the document's first.
    QList<int> elementObjects;
    for (qsizetype i = 0; i < elements.size(); ++i)
        elementObjects << reserve();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        QByteArray k;
        for (const Kid& kid : e.kids)
            k += kid.element >= 0 ? ref(elementObjects[kid.element]) + ' '
                                  : "<< /Type /MCR /Pg " + ref(pageObjects[kid.page]) + " /MCID " +
                                        QByteArray::number(kid.mcid) + " >> ";
        QByteArray dict =
            "<< /Type /StructElem /S /" + QByteArray(i == 0 ? "Document" : structType(e.part)) +
            " /P " + ref(e.parent < 0 ? structRoot : elementObjects[e.parent]) + " /K [" + k + "]";
        if (!e.alt.isEmpty())
            dict += " /Alt " + textString(e.alt);
        if (!e.text.isEmpty() && e.part != Tag::Artifact && i > 0)
            dict += " /ActualText " + textString(e.text);
        objects[elementObjects[i] - 1] = dict + " >>";
    }
    QByteArray nums;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QByteArray owners;
        for (int owner : pages[i].owners)
            owners += ref(elementObjects[owner]) + ' ';
        nums += QByteArray::number(i) + " [" + owners + "] ";
    }
    objects[parentTree - 1] = "<< /Nums [" + nums + "] >>";
    objects[structRoot - 1] = "<< /Type /StructTreeRoot /K [" + ref(elementObjects[0]) +
                              "] /ParentTree " + ref(parentTree) + " /ParentTreeNextKey " +
                              QByteArray::number(pages.size()) + " >>";

    const QByteArray made = about.made.toUTC().toString(Qt::ISODate).toLatin1();
    const QByteArray xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<dc:format>application/pdf</dc:format>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
        xmlEscaped(about.title) +
        "</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>" +
        xmlEscaped(about.author) +
        "</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
        xmlEscaped(about.subject) +
        "</rdf:li></rdf:Alt></dc:description>\n"
        "<dc:language><rdf:Bag><rdf:li>" +
        xmlEscaped(about.language) +
        "</rdf:li></rdf:Bag></dc:language>\n"
        "<xmp:CreatorTool>" +
        xmlEscaped(about.creator) + "</xmp:CreatorTool>\n<xmp:CreateDate>" + made +
        "</xmp:CreateDate>\n<pdf:Producer>" + xmlEscaped(about.creator) +
        "</pdf:Producer>\n</rdf:Description>\n</rdf:RDF></x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>";
    const int metadata = reserve();
    objects[metadata - 1] = stream("/Type /Metadata /Subtype /XML", xmp, false);
    const int info = reserve();
    objects[info - 1] = "<< /Title " + textString(about.title) + " /Author " +
                        textString(about.author) + " /Subject " + textString(about.subject) +
                        " /Creator " + textString(about.creator) + " /Producer " +
                        textString(about.creator) + " /CreationDate " + pdfDate(about.made) + " >>";
    objects[catalog - 1] = "<< /Type /Catalog /Pages " + ref(pageTree) + " /Lang " +
                           textString(about.language) +
                           " /ViewerPreferences << /Direction /R2L /DisplayDocTitle true >>"
                           " /MarkInfo << /Marked true >> /StructTreeRoot " +
                           ref(structRoot) + " /Metadata " + ref(metadata) + " >>";

    QByteArray pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> at;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        at << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : at)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root " +
           ref(catalog) + " /Info " + ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return pdf;
}
