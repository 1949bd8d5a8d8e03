#include "TestSupport.h"

#include "rtf/RtfReader.h"

#include <functional>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// The text of every block, joined with "|".
QString blocks(const QTextDocument& doc) {
    // An empty document still has one block, so it gives an empty string, which QCOMPARE takes as
    // equal to the null QString() some rows expect.
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join(u'|');
}

QString read(const QByteArray& rtf) {
    QTextDocument doc;
    Rtf::read(rtf, doc);
    return blocks(doc);
}

// The text of every fragment whose format passes the test, blocks joined with "|".
QString textWhere(const QTextDocument& doc,
                  const std::function<bool(const QTextCharFormat&)>& test) {
    // A block with no passing text still adds an empty entry, so the bars keep marking the block
    // borders: bold text in blocks one and three of three gives "x||y".
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString text;
        // A fragment is a run of characters with one format. Passing runs are joined even when
        // others stand between them, so italic a, plain b, italic c gives "ac".
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (test(it.fragment().charFormat()))
                text += it.fragment().text();
        texts << text;
    }
    return texts.join(u'|');
}

// Turns one property of a format into a variant that the rows can be compared with. The type
// matters as much as the value: points must stay a double and colour and family strings, since a
// variant of an unrelated type does not compare equal.
QVariant formatValue(const QTextCharFormat& f, const QString& name) {
    if (name == u"bold")
        return f.fontWeight() == QFont::Bold;
    if (name == u"italic")
        return f.fontItalic();
    if (name == u"underline")
        return f.fontUnderline();
    // Zero stands for "no size set", which lets a row ask for the text that was given no size at
    // all.
    if (name == u"points")
        return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0.0;
    if (name == u"family") {
        // A format holds a list of families, in order of preference; only the first is compared,
        // and an empty list gives an empty string.
        const QStringList families = f.fontFamilies().toStringList();
        return families.isEmpty() ? QString() : families.first();
    }
    // The property is tested first because an unset foreground yields a default brush, whose
    // colour is black. Without the test, automatic text could not be told from text set to black
    // on purpose.
    if (name == u"colour")
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                           : QString();
    // An unknown name gives an invalid variant, which equals no value in the rows, so a misspelt
    // name selects no text.
    return {};
}

// Malformed inputs, built rather than written out.
QByteArray repeated(const QByteArray& piece, int times) {
    return piece.repeated(times);
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void charFormat_data();
    void charFormat();
    void paragraph_data();
    void paragraph();
    void malformed_data();
    void malformed();
    void bounded_data();
    void bounded();
    void replacesContent();
    void missingFile();
    void notRtfFile();
    void deliveredText();
    void libreOffice_data();
    void libreOffice();
};

// Each row gives a whole RTF input and the text of all its blocks. Backslashes are doubled for
// C++, so the reader sees one for each pair.
void TestRtfReader::text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("{\\rtf1 Hello world}") << u"Hello world"_qs;
    QTest::newRow("line breaks in the source are not text")
        << QByteArray("{\\rtf1 Hel\r\nlo}") << u"Hello"_qs;
    QTest::newRow("par makes blocks")
        << QByteArray("{\\rtf1 one\\par two\\par three}") << u"one|two|three"_qs;
    // Two par words in a row keep an empty block between them, while in the next row a par at the
    // very end only closes the last paragraph.
    QTest::newRow("empty paragraph") << QByteArray("{\\rtf1 one\\par\\par two}") << u"one||two"_qs;
    QTest::newRow("closing par adds no block") << QByteArray("{\\rtf1 one\\par}") << u"one"_qs;
    // A line word becomes U+2028, which Qt shows as a line break inside one block, so paragraph
    // formats still cover both lines.
    QTest::newRow("line stays in the block")
        << QByteArray("{\\rtf1 one\\line two\\par three}") << u"one\u2028two|three"_qs;
    // The literal holds a backslash followed by a real newline. That pair is a paragraph break,
    // unlike the bare line break further up, which is dropped.
    QTest::newRow("backslash newline is par") << QByteArray("{\\rtf1 one\\\ntwo}") << u"one|two"_qs;
    QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << u"a\tb"_qs;
    QTest::newRow("escapes") << QByteArray("{\\rtf1 \\{x\\} \\\\}") << u"{x} \\"_qs;
    QTest::newRow("nbsp and soft hyphen")
        << QByteArray("{\\rtf1 a\\~b\\-c}") << u"a\u00A0b\u00ADc"_qs;
    QTest::newRow("named characters")
        << QByteArray("{\\rtf1 \\ldblquote x\\rdblquote\\emdash\\zwnj}")
        << u"\u201Cx\u201D\u2014\u200C"_qs;
    // The first space only ends the control word; the second is text and must be kept.
    QTest::newRow("space ends a control word")
        << QByteArray("{\\rtf1 \\b  two spaces}") << u" two spaces"_qs;
    // With no uc word one character after each u is its fallback and is dropped: 1575 is U+0627,
    // 1576 is U+0628, and both question marks vanish.
    QTest::newRow("u skips one fallback by default")
        << QByteArray("{\\rtf1 \\u1575?\\u1576?}") << u"\u0627\u0628"_qs;
    QTest::newRow("uc0 has no fallback")
        << QByteArray("{\\rtf1\\uc0 \\u1575\\u1576 x}") << u"\u0627\u0628x"_qs;
    // Two fallback characters, a and b, are skipped; the space after them is already text.
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u1575ab c}") << u"\u0627 c"_qs;
    QTest::newRow("hex fallback counts as one")
        << QByteArray("{\\rtf1\\ansicpg1256 \\u1575\\'c7\\u1576\\'c8}") << u"\u0627\u0628"_qs;
    // The inner group skips three characters, a, b and c. Closing it brings back the outer count
    // of one, so only the question mark goes after the second u.
    QTest::newRow("uc is kept per group")
        << QByteArray("{\\rtf1 {\\uc3 \\u1575abc}\\u1576?}") << u"\u0627\u0628"_qs;
    // Five characters are due to be skipped, but the closing brace ends the skipping, so xy
    // outside the group survives.
    QTest::newRow("brace ends the fallback")
        << QByteArray("{\\rtf1\\uc5 {\\u1575}xy}") << u"\u0627xy"_qs;
    // The space ends the number and is not counted as the fallback. If it were, the digits 0 and 2
    // would appear in the text beside the Persian digits.
    QTest::newRow("digit fallback after the delimiting space")
        << QByteArray("{\\rtf1 \\u1776 0\\u1778 2}") << u"\u06F0\u06F2"_qs;
    // The number is a signed 16-bit value, so a negative one has 65536 added: -1 becomes 65535,
    // U+FFFF.
    QTest::newRow("negative u") << QByteArray("{\\rtf1 \\u-1?}") << u"\uFFFF"_qs;
    // The two halves come as separate u words: -10179 + 65536 is 0xD83D and -8704 + 65536 is
    // 0xDE00, which together make U+1F600. The fallback between them must not break the pair.
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("hex in 1256") << QByteArray("{\\rtf1\\ansi\\ansicpg1256 \\'c7\\'e1\\'ed}")
                                 << u"\u0627\u0644\u064A"_qs;
    QTest::newRow("persian letters in 1256")
        << QByteArray("{\\rtf1\\ansicpg1256 \\'81\\'8d\\'8e\\'90\\'98\\'9d}")
        << u"\u067E\u0686\u0698\u06AF\u06A9\u200C"_qs;
    QTest::newRow("hex in 1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}")
                                 << u"caf\u00E9 \u20AC"_qs;
    QTest::newRow("ansi without page is 1252")
        << QByteArray("{\\rtf1\\ansi \\'e9}") << u"\u00E9"_qs;
    // The same byte, ed, is read twice: in the document's page 1252 under the first font, and in
    // 1256 under the second, whose charset is 178. The font's charset wins over the document's
    // page.
    QTest::newRow("fcharset178 font reads 1256")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset178 B Zar;}}"
                      "\\f0\\'ed\\f1\\'ed}")
        << u"\u00ED\u064A"_qs;
    // No f word selects the font here; the charset has to come through deff0 alone.
    QTest::newRow("default font's charset")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset178 B Zar;}}\\'c7}")
        << u"\u0627"_qs;
    QTest::newRow("hex upper case") << QByteArray("{\\rtf1\\ansicpg1256 \\'C7}") << u"\u0627"_qs;
    QTest::newRow("font table is not text")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil B Zar;}{\\f1 Tahoma;}}x}") << u"x"_qs;
    QTest::newRow("colour table is not text")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}x}") << u"x"_qs;
    // The skipping must follow nested groups: the inner closing brace of {nested} does not end the
    // skipped destination.
    QTest::newRow("starred destination skipped")
        << QByteArray("{\\rtf1 a{\\*\\generator Word 97;}{\\*\\unknown {nested} text}b}")
        << u"ab"_qs;
    QTest::newRow("known destinations skipped")
        << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
                      "{\\header H\\par}{\\footer F}a}")
        << u"a"_qs;
    // After the space, bin6 covers exactly six raw bytes: closing brace, opening brace, backslash,
    // closing brace, x, backslash. Read as RTF they would upset the brace count; skipped by
    // number, the next brace closes the picture and b is text again.
    QTest::newRow("picture with binary data skipped")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin6 }{\\}x\\ 0a0b}b}") << u"ab"_qs;
    QTest::newRow("field result shown, instruction not")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
        << u"link"_qs;
    QTest::newRow("unknown word ignored") << QByteArray("{\\rtf1 a\\frobnicate42 b}") << u"ab"_qs;
    // The brace that closes the first group ends the document, and what follows is not read as
    // text.
    QTest::newRow("text after the document ends") << QByteArray("{\\rtf1 a}b") << u"a"_qs;
    QTest::newRow("leading white space") << QByteArray(" \r\n{\\rtf1 a}") << u"a"_qs;
    QTest::newRow("not rtf") << QByteArray("Hello") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestRtfReader::text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

void TestRtfReader::charFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected"); // the text that has the value

    const QVariant yes(true);
    QTest::newRow("bold group") << QByteArray("{\\rtf1 a{\\b b}c}") << u"bold"_qs << yes << u"b"_qs;
    QTest::newRow("b0") << QByteArray("{\\rtf1 \\b a\\b0 b}") << u"bold"_qs << yes << u"a"_qs;
    QTest::newRow("b1 is on") << QByteArray("{\\rtf1 \\b1 a}") << u"bold"_qs << yes << u"a"_qs;
    QTest::newRow("plain ends bold")
        << QByteArray("{\\rtf1 \\b\\i a\\plain b}") << u"bold"_qs << yes << u"a"_qs;
    QTest::newRow("plain ends italic")
        << QByteArray("{\\rtf1 \\b\\i a\\plain b}") << u"italic"_qs << yes << u"a"_qs;
    QTest::newRow("italic") << QByteArray("{\\rtf1 \\i a\\i0 b{\\i c}}") << u"italic"_qs << yes
                            << u"ac"_qs;
    QTest::newRow("ulnone") << QByteArray("{\\rtf1 \\ul a\\ulnone b}") << u"underline"_qs << yes
                            << u"a"_qs;
    QTest::newRow("ul0") << QByteArray("{\\rtf1 \\ul a\\ul0 b}") << u"underline"_qs << yes
                         << u"a"_qs;
    QTest::newRow("bold across paragraphs")
        << QByteArray("{\\rtf1 \\b a\\par b\\b0 c}") << u"bold"_qs << yes << u"a|b"_qs;
    QTest::newRow("fs in half-points")
        << QByteArray("{\\rtf1 a{\\fs28 b}}") << u"points"_qs << QVariant(14.0) << u"b"_qs;
    QTest::newRow("no fs, no size")
        << QByteArray("{\\rtf1 a{\\fs28 b}}") << u"points"_qs << QVariant(0.0) << u"a"_qs;
    QTest::newRow("huge fs is held")
        << QByteArray("{\\rtf1 \\fs99999999999 a}") << u"points"_qs << QVariant(72.0) << u"a"_qs;
    const QByteArray fonts("{\\rtf1\\deff0{\\fonttbl{\\f0\\fnil\\fcharset178 B Zar;}"
                           "{\\f1\\fswiss{\\*\\panose 020b}Tahoma;}\\f2 B Yekan;}");
    QTest::newRow("default font") << fonts + "a{\\f1 b}}" << u"family"_qs << QVariant(u"B Zar"_qs)
                                  << u"a"_qs;
    QTest::newRow("font by number")
        << fonts + "a{\\f1 b}}" << u"family"_qs << QVariant(u"Tahoma"_qs) << u"b"_qs;
    QTest::newRow("font entry without group")
        << fonts + "a\\f2 b}" << u"family"_qs << QVariant(u"B Yekan"_qs) << u"b"_qs;
    QTest::newRow("plain returns to the default font")
        << fonts + "\\f1 a\\plain b}" << u"family"_qs << QVariant(u"B Zar"_qs) << u"b"_qs;
    QTest::newRow("font name in unicode")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\uc0 \\u1586\\u1585;}}\\f0 a}") << u"family"_qs
        << QVariant(u"\u0632\u0631"_qs) << u"a"_qs;
    QTest::newRow("font name in the font's code page")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset178 \\'c8 Zar;}}\\f0 a}")
        << u"family"_qs << QVariant(u"\u0628 Zar"_qs) << u"a"_qs;
    QTest::newRow("colour table without an auto entry")
        << QByteArray("{\\rtf1{\\colortbl\\red255\\green0\\blue0;}\\cf0 a}") << u"colour"_qs
        << QVariant(u"#ff0000"_qs) << u"a"_qs;
    const QByteArray colours(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}");
    QTest::newRow("cf red") << colours + "a\\cf1 b\\cf2 c\\cf0 d}" << u"colour"_qs
                            << QVariant(u"#ff0000"_qs) << u"b"_qs;
    QTest::newRow("cf blue") << colours + "a\\cf1 b\\cf2 c\\cf0 d}" << u"colour"_qs
                             << QVariant(u"#0000ff"_qs) << u"c"_qs;
    QTest::newRow("cf0 is auto") << colours + "a\\cf1 b\\cf2 c\\cf0 d}" << u"colour"_qs
                                 << QVariant(QString()) << u"ad"_qs;
    QTest::newRow("cf out of the table")
        << colours + "\\cf9 a}" << u"colour"_qs << QVariant(QString()) << u"a"_qs;

    // Right-to-left runs with properties of their own, as LibreOffice shows
    // each case (each document converted with soffice --convert-to pdf and
    // measured in the PDF): a letter of a right-to-left script takes the
    // properties named after \\rtlch, another letter those after \\ltrch or
    // with neither; \\b and \\ab alike set those of the kind named last.
    const QByteArray zar("\\u1711?\\u1586?\\u1740?"); // گزی
    const QString gz = u"\u06AF\u0632\u06CC"_qs;
    const QByteArray doc("{\\rtf1\\pard\\rtlpar\\fs24\\afs24 ");
    QTest::newRow("ab after rtlch") << doc + "{\\rtlch\\afs48\\ab \\ltrch\\fs20 " + zar + " AAA}}"
                                    << u"bold"_qs << yes << gz + u" "_qs;
    QTest::newRow("afs after rtlch") << doc + "{\\rtlch\\afs48\\ab \\ltrch\\fs20 " + zar + " AAA}}"
                                     << u"points"_qs << QVariant(24.0) << gz + u" "_qs;
    QTest::newRow("fs after ltrch") << doc + "{\\ltrch\\fs20 \\rtlch\\afs48\\ab " + zar + " AAA}}"
                                    << u"points"_qs << QVariant(10.0) << u"AAA"_qs;
    QTest::newRow("b and fs after rtlch are right-to-left")
        << doc + "{\\rtlch\\fs40\\b " + zar + " FFF}}" << u"points"_qs << QVariant(20.0)
        << gz + u" "_qs;
    QTest::newRow("b after rtlch leaves latin regular")
        << doc + "{\\rtlch\\fs40\\b " + zar + " FFF}}" << u"bold"_qs << yes << gz + u" "_qs;
    QTest::newRow("afs with no run is western")
        << doc + "{\\afs40 " + zar + " EEE}}" << u"points"_qs << QVariant(20.0) << u"EEE"_qs;
    QTest::newRow("ab ai with no run are western")
        << doc + "{\\ab\\ai " + zar + " III}}" << u"italic"_qs << yes << u"III"_qs;
    QTest::newRow("ltrch last, a persian letter still right-to-left")
        << doc + "{\\rtlch\\ab \\ltrch\\b0 " + zar + " JJJ}}" << u"bold"_qs << yes << gz + u" "_qs;
    QTest::newRow("signs before the first letter take its properties")
        << doc + "{\\rtlch\\afs40 \\ltrch (12) " + zar + "}}" << u"points"_qs << QVariant(20.0)
        << u"(12) "_qs + gz;
    QTest::newRow("signs alone in a right-to-left paragraph")
        << doc + "{\\rtlch\\afs40 \\ltrch\\fs20 12}\\par{\\ltrch\\fs20 \\rtlch\\afs40 34}}"
        << u"points"_qs << QVariant(20.0) << u"12|34"_qs;
    const QByteArray twoFonts(
        "{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}{\\f1 B Zar;}{\\f2 MS Mincho;}}");
    QTest::newRow("af after rtlch is the right-to-left font")
        << twoFonts + "{\\rtlch\\af1 \\ltrch\\f0\\loch\\af0\\hich\\af0\\dbch\\af2 " + zar + " a}}"
        << u"family"_qs << QVariant(u"B Zar"_qs) << gz + u" "_qs;
    QTest::newRow("af after dbch is not the run's font")
        << twoFonts + "{\\rtlch\\af1 \\ltrch\\f0\\loch\\af0\\hich\\af0\\dbch\\af2 " + zar + " a}}"
        << u"family"_qs << QVariant(u"DejaVu Serif"_qs) << u"a"_qs;
    // WordPad names no associated property: \\b and \\fs hold for all the text.
    const QByteArray wordPad(
        "{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl{\\f0\\fnil\\fcharset178 "
        "B Zar;}}\\viewkind4\\uc1\\pard\\rtlpar\\qr\\b\\f0\\fs40 \\'90\\'d2 ab\\par}");
    QTest::newRow("WordPad bold") << wordPad << u"bold"_qs << yes << u"\u06AF\u0632 ab"_qs;
    QTest::newRow("WordPad size") << wordPad << u"points"_qs << QVariant(20.0)
                                  << u"\u06AF\u0632 ab"_qs;
    QTest::newRow("WordPad with rtlch") << "{\\rtf1\\pard\\rtlpar{\\rtlch\\b\\fs40 " + zar + " ab}}"
                                        << u"points"_qs << QVariant(20.0) << gz + u" ab"_qs;
}

// Compares the whole selected text, so rows that share one input each check a different part of
// it.
void TestRtfReader::charFormat() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QTextDocument doc;
    Rtf::read(rtf, doc);
    QCOMPARE(
        textWhere(doc, [&](const QTextCharFormat& f) { return formatValue(f, name) == value; }),
        expected);
}

// Alignment and direction are stored as int, because the rows mix single flags with combined ones.
void TestRtfReader::paragraph_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("direction");

    const int rtl = Qt::RightToLeft;
    const int ltr = Qt::LeftToRight;
    const int leading = Qt::AlignLeading;
    // Qt mirrors a plain AlignLeft in a right-to-left paragraph. AlignAbsolute stops that, and it
    // is also the only bit that tells ql from leading, as AlignLeading and AlignLeft are the same
    // value.
    const int left = int(Qt::AlignLeft) | int(Qt::AlignAbsolute);
    const int right = int(Qt::AlignRight) | int(Qt::AlignAbsolute);
    QTest::newRow("default: leading, right to left")
        << QByteArray("{\\rtf1 a}") << 0 << leading << rtl;
    QTest::newRow("qc") << QByteArray("{\\rtf1\\qc a}") << 0 << int(Qt::AlignHCenter) << rtl;
    QTest::newRow("qr") << QByteArray("{\\rtf1\\qr a}") << 0 << right << rtl;
    QTest::newRow("ql") << QByteArray("{\\rtf1\\ql a}") << 0 << left << rtl;
    QTest::newRow("qj") << QByteArray("{\\rtf1\\qj a}") << 0 << int(Qt::AlignJustify) << rtl;
    QTest::newRow("ltrpar") << QByteArray("{\\rtf1\\ltrpar a}") << 0 << leading << ltr;
    QTest::newRow("rtlpar after ltrpar")
        << QByteArray("{\\rtf1\\ltrpar a\\par\\rtlpar b}") << 1 << leading << rtl;
    QTest::newRow("pard resets") << QByteArray("{\\rtf1\\qc\\ltrpar a\\par\\pard b}") << 1
                                 << leading << rtl;
    QTest::newRow("properties carry to the next paragraph")
        << QByteArray("{\\rtf1\\qc a\\par b}") << 1 << int(Qt::AlignHCenter) << rtl;
    // The centring comes after the text but before par, and still counts: a paragraph takes the
    // properties in force when it is closed, not those at its first letter.
    QTest::newRow("properties at par time")
        << QByteArray("{\\rtf1 a\\qc\\par\\pard b}") << 0 << int(Qt::AlignHCenter) << rtl;
    QTest::newRow("centred title in a group")
        << QByteArray("{\\rtf1{\\pard\\qc\\b Title\\par}\\pard text\\par}") << 0
        << int(Qt::AlignHCenter) << rtl;
    // Closing the group undoes the centring set inside it, so the second paragraph is back at the
    // defaults without a pard of its own.
    QTest::newRow("after the title group")
        << QByteArray("{\\rtf1{\\pard\\qc\\b T\\par}text\\par}") << 1 << leading << rtl;
    // The last paragraph has no par to close it; the end of the document must apply its properties
    // all the same.
    QTest::newRow("last paragraph without par")
        << QByteArray("{\\rtf1 a\\par\\ql\\ltrpar b}") << 1 << left << ltr;
}

void TestRtfReader::paragraph() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, block);
    QFETCH(int, alignment);
    QFETCH(int, direction);
    QTextDocument doc;
    Rtf::read(rtf, doc);
    const QTextBlockFormat format = doc.findBlockByNumber(block).blockFormat();
    QCOMPARE(int(format.alignment()), alignment);
    QCOMPARE(int(format.layoutDirection()), direction);
}

// The kept text is a prefix of what the reader must deliver. Where it is empty, the row asks only
// that the reader comes back in time.
void TestRtfReader::malformed_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("kept"); // text that must survive

    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{{{ b") << u"a b"_qs;
    QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 {a}}}}}b") << u"a"_qs;
    QTest::newRow("truncated word") << QByteArray("{\\rtf1 a\\") << u"a"_qs;
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 a\\'") << u"a"_qs;
    QTest::newRow("half a hex") << QByteArray("{\\rtf1 a\\'c") << u"a"_qs;
    // The two letters are not hex digits, so they stay in the text instead of being swallowed with
    // the escape.
    QTest::newRow("not hex") << QByteArray("{\\rtf1 a\\'zz") << u"azz"_qs;
    QTest::newRow("truncated u") << QByteArray("{\\rtf1 a\\u") << u"a"_qs;
    // A minus with no digit after it is no number, so it is left as text.
    QTest::newRow("truncated minus") << QByteArray("{\\rtf1 a\\u-") << u"a-"_qs;
    QTest::newRow("huge u") << QByteArray("{\\rtf1 a\\u99999999999999999999 b}") << u"a"_qs;
    QTest::newRow("huge negative u") << QByteArray("{\\rtf1 a\\u-99999999999 b}") << u"a"_qs;
    QTest::newRow("huge uc") << QByteArray("{\\rtf1\\uc2147483647 \\u1575 abc}b") << u""_qs;
    // The count runs far past the end of the input; skipping has to stop where the bytes do.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin2147483647 xyz") << u"a"_qs;
    // A negative count skips nothing and must not step backwards, which could read the same bytes
    // again without end.
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << u"ab"_qs;
    QTest::newRow("huge font and colour")
        << QByteArray("{\\rtf1\\f2147483647\\cf-2147483648\\fs-5 a}") << u"a"_qs;
    QTest::newRow("huge space") << QByteArray("{\\rtf1\\sb2147483647\\sa-9 a}") << u"a"_qs;
    QTest::newRow("huge code page")
        << QByteArray("{\\rtf1\\ansicpg99999999999 \\'e9}") << u"\u00E9"_qs;
    QTest::newRow("font table never closed")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 B Zar") << QString();
    QTest::newRow("star at the end") << QByteArray("{\\rtf1 a\\*") << u"a"_qs;
    // The length is given because the literal contains a NUL, at which the constructor would
    // otherwise stop; the 11 bytes include it and the closing brace.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << u"ab"_qs;
    // 8233 is U+2029, the paragraph separator, which Qt would take as a block break; like NUL and
    // carriage return it must leave no trace.
    QTest::newRow("unicode controls dropped")
        << QByteArray("{\\rtf1 a\\u0?\\u13?\\u8233?b}") << u"ab"_qs;
    QTest::newRow("lone surrogate") << QByteArray("{\\rtf1 a\\u-10179?b}") << u"a"_qs;
    // The b lies 100,000 groups deep and is not expected in the text, yet c is. The reader may
    // drop text at such a depth but must go on matching braces to find its way back to the outer
    // group.
    QTest::newRow("deep nesting") << "{\\rtf1 a" + repeated("{", 100000) + "b" +
                                         repeated("}", 100000) + "c}"
                                  << u"ac"_qs;
    QTest::newRow("deep starred nesting")
        << "{\\rtf1 a" + repeated("{\\*\\x", 50000) + repeated("}", 50000) + "c}" << u"ac"_qs;
    QTest::newRow("long word") << "{\\rtf1 a\\" + repeated("x", 200000) + " b}" << u"ab"_qs;
    QTest::newRow("long number") << "{\\rtf1 a\\fs" + repeated("9", 200000) + " b}" << u"ab"_qs;
    QTest::newRow("many paragraphs") << "{\\rtf1 a" + repeated("\\par x", 20000) + "}" << u"a"_qs;
    QTest::newRow("many format changes")
        << "{\\rtf1 a" + repeated("\\b x\\b0 y", 20000) + "}" << u"a"_qs;
    // The noise is the same on each run, so a failure can be repeated. The first bytes are 0 and
    // 239 (7919 % 256); the i / 13 term keeps the pattern from repeating every 256 bytes. The
    // largest product, about 792 million, fits in an int.
    QByteArray noise;
    for (int i = 0; i < 100000; ++i)
        noise += char((i * 7919 + i / 13) % 256);
    QTest::newRow("noise") << "{\\rtf1 a" + noise << u"a"_qs;
}

// Whatever the input, the reader finishes promptly and keeps what it could read.
void TestRtfReader::malformed() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, kept);
    QTextDocument doc;
    QElapsedTimer timer;
    timer.start();
    Rtf::read(rtf, doc);
    // A hang guard, not a speed target: a loop that does not advance never ends.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    // The message is cut to 80 characters, as some rows yield tens of thousands.
    QVERIFY2(doc.toPlainText().startsWith(kept), qPrintable(doc.toPlainText().left(80)));
}

// What the layout is handed is bounded: fonts of 72 points at most, spaces of
// an inch, 5,000 lines (paragraphs and line breaks), 200,000 characters; a
// longer text is cut there and said to be.
void TestRtfReader::bounded_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("read"); // Rtf::Read
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("characters"); // of the plain text, line breaks included
    QTest::newRow("19,000 one-word paragraphs at fs32767")
        << "{\\rtf1\\fs32767 " + repeated("word\\par ", 19000) + "}" << int(Rtf::Read::Cut) << 5000
        << 5000 * 5 - 1;
    QTest::newRow("4,999 paragraphs") << "{\\rtf1 " + repeated("a\\par ", 4998) + "a}"
                                      << int(Rtf::Read::Whole) << 4999 << 4999 * 2 - 1;
    QTest::newRow("line breaks count as lines") << "{\\rtf1 " + repeated("a\\line ", 9000) + "}"
                                                << int(Rtf::Read::Cut) << 1 << 4999 * 2 + 1;
    QTest::newRow("200,001 characters")
        << "{\\rtf1 " + repeated("a", 200001) + "}" << int(Rtf::Read::Cut) << 1 << 200000;
    QTest::newRow("200,000 characters")
        << "{\\rtf1 " + repeated("a", 200000) + "}" << int(Rtf::Read::Whole) << 1 << 200000;
}

void TestRtfReader::bounded() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, read);
    QFETCH(int, blocks);
    QFETCH(int, characters);
    QTextDocument doc;
    QCOMPARE(int(Rtf::read(rtf, doc)), read);
    QCOMPARE(doc.blockCount(), blocks);
    QCOMPARE(doc.toPlainText().size(), characters);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QVERIFY(b.blockFormat().topMargin() <= 96 && b.blockFormat().bottomMargin() <= 96);
        for (auto f = b.begin(); !f.atEnd(); ++f)
            QVERIFY2(f.fragment().charFormat().fontPointSize() <= 72,
                     qPrintable(QString::number(f.fragment().charFormat().fontPointSize())));
    }
}

// Reading replaces what the document held, and input that is not RTF leaves it empty instead of
// keeping the old text.
void TestRtfReader::replacesContent() {
    QTextDocument doc;
    doc.setPlainText(u"old"_qs);
    Rtf::read("{\\rtf1 new}", doc);
    QCOMPARE(blocks(doc), u"new"_qs);
    Rtf::read("garbage", doc);
    QVERIFY(doc.isEmpty());
}

void TestRtfReader::missingFile() {
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText(u"old"_qs);
    QCOMPARE(Rtf::readFile(dir.filePath(u"text.data"_qs), doc), Rtf::Read::None);
    QVERIFY(doc.isEmpty());
}

void TestRtfReader::notRtfFile() {
    QTemporaryDir dir;
    QFile file(dir.filePath(u"text.data"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plain words, not a document");
    file.close();
    QTextDocument doc;
    QCOMPARE(Rtf::readFile(file.fileName(), doc), Rtf::Read::None);
    QVERIFY(doc.isEmpty());
}

// The delivered introduction: a centred bold title, right-to-left paragraphs in B Zar.
void TestRtfReader::deliveredText() {
    QTextDocument doc;
    QCOMPARE(Rtf::readFile(QStringLiteral(GOZIDAR_SOURCE_DIR "/data/text.rtf"), doc),
             Rtf::Read::Whole);
    const QTextBlock title = doc.begin();
    QVERIFY(title.text().contains(u"\u06AF\u0632\u06CC\u062F\u0627\u0631"_qs));
    QCOMPARE(int(title.blockFormat().alignment()), int(Qt::AlignHCenter));
    QCOMPARE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(doc.blockCount() >= 5);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().layoutDirection(), Qt::RightToLeft);
    const QString zar = textWhere(doc, [](const QTextCharFormat& f) {
        return formatValue(f, u"family"_qs) == QVariant(u"B Zar"_qs);
    });
    QCOMPARE(zar, blocks(doc));
    // Some passage beyond the title is bold.
    QString boldBody =
        textWhere(doc, [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; });
    boldBody.remove(0, title.text().size());
    QVERIFY(boldBody.contains(
        QRegularExpression(u"\\w"_qs, QRegularExpression::UseUnicodePropertiesOption)));
}

// An introduction written by LibreOffice Writer 7.4 (Debian's libreoffice-writer-nogui):
// tests/fixtures/libreoffice/introduction.rtf is made from introduction.fodt beside it by
//   soffice --headless --convert-to rtf introduction.fodt
// The expected values are LibreOffice's own rendering of that RTF:
//   soffice --headless --convert-to pdf introduction.rtf
//   pdftohtml -xml -i introduction.pdf   (size = fontspec size / 1.5, <b>, fontspec colour,
//                                         alignment from left and width against the margins)
//   pdftoppm -r 80 -png introduction.pdf (the italics: its Naskh face is slanted by Writer)
// Writer puts its paragraph "start" of a right-to-left paragraph as \\ql, which it then shows
// on the left; the note stands there, the sign on the right.
void TestRtfReader::libreOffice_data() {
    // Each row describes one passage inside a block, not the whole block, so a paragraph of mixed
    // formats is covered by several rows, as block 1 is. An empty colour means that none is set.
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("family");

    const int centre = Qt::AlignHCenter;
    const int justify = Qt::AlignJustify;
    const int left = int(Qt::AlignLeft) | int(Qt::AlignAbsolute);
    const int right = int(Qt::AlignRight) | int(Qt::AlignAbsolute);
    const QString naskh = u"Noto Naskh Arabic"_qs;
    QTest::newRow("title") << 0 << u"به نرم‌افزار گزیدار خوش آمدید"_qs
                           << centre << 20.0 << true << false << QString() << naskh;
    QTest::newRow("body") << 1 << u"گزیدار شما را "_qs << justify << 14.0 << false << false
                          << QString() << naskh;
    QTest::newRow("body, italic") << 1 << u"گام به گام"_qs << justify << 14.0 << false << true
                                  << QString() << naskh;
    QTest::newRow("body, bold") << 1 << u"بهترین گزینه"_qs << justify << 14.0 << true << false
                                << QString() << naskh;
    QTest::newRow("body, latin in red") << 1 << u"Gozidar"_qs << justify << 14.0 << false << false
                                        << u"#c00000"_qs << u"DejaVu Serif"_qs;
    QTest::newRow("note")
        << 2
        << u"هر تغییری که می‌دهید بی‌درنگ ذخیره می‌شود."_qs
        << left << 16.0 << false << true << QString() << naskh;
    QTest::newRow("sign") << 3 << u"با آرزوی انتخابی آگاهانه"_qs << right << 12.0 << false << false
                          << QString() << naskh;
    QTest::newRow("latin line") << 4 << u"Gozidar 1.0"_qs << left << 11.0 << true << false
                                << QString() << u"DejaVu Sans"_qs;
}

void TestRtfReader::libreOffice() {
    QFETCH(int, block);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, colour);
    QFETCH(QString, family);
    QTextDocument doc;
    QVERIFY(Rtf::readFile(
        QStringLiteral(GOZIDAR_SOURCE_DIR "/tests/fixtures/libreoffice/introduction.rtf"), doc));
    QCOMPARE(doc.blockCount(), 5);
    const QTextBlock b = doc.findBlockByNumber(block);
    QCOMPARE(int(b.blockFormat().alignment()), alignment);
    // Only the last block, the latin line, runs left to right.
    QCOMPARE(b.blockFormat().layoutDirection(), block == 4 ? Qt::LeftToRight : Qt::RightToLeft);
    const int at = int(b.text().indexOf(text));
    // Checked before the loop, since a passage not found gives -1 and the cursor would then land
    // on the wrong characters.
    QVERIFY2(at >= 0, qPrintable(b.text()));
    QTextCursor cursor(&doc);
    // A cursor reports the format of the character before it, hence the count from 1: for a
    // passage at offset 5 the first position is 6, which reads character 5. Going character by
    // character catches a format that covers only part of the passage.
    for (int i = 1; i <= text.size(); ++i) {
        cursor.setPosition(b.position() + at + i);
        const QTextCharFormat f = cursor.charFormat();
        // On failure this shows the passage up to and including the character whose format is
        // wrong.
        const QString where = text.left(i);
        QVERIFY2(formatValue(f, u"points"_qs) == QVariant(points), qPrintable(where));
        QVERIFY2(formatValue(f, u"bold"_qs) == QVariant(bold), qPrintable(where));
        QVERIFY2(formatValue(f, u"italic"_qs) == QVariant(italic), qPrintable(where));
        QVERIFY2(formatValue(f, u"colour"_qs) == QVariant(colour), qPrintable(where));
        QVERIFY2(formatValue(f, u"family"_qs) == QVariant(family), qPrintable(where));
    }
}

// The moc output is included after this because the class with Q_OBJECT is defined in a source
// file, not in a header.
GOZIDAR_TEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
