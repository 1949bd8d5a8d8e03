// The program's own pictures and fonts: every SVG of resources/ is carried as
// images at 1x, 2x and 3x; a picture is drawn from the image that fits the
// screen's pixel ratio, pixel for pixel; the fonts the pages name resolve to
// the fonts the program carries, also where the machine has none of them
// (as under Wine, where "Tahoma" is Wine's own); the process sees no other
// font of the machine; every letter of a text is drawn, and a link's text
// where a text document puts it.

#include "TestSupport.h"

#include "lib/Fonts.h"
#include "lib/Widgets.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    void everyPictureAtThreeScales() {
        const QStringList svgs = QDir(QStringLiteral(GOZIDAR_SOURCE_DIR "/resources"))
                                     .entryList({QStringLiteral("*.svg")});
        QVERIFY(!svgs.isEmpty());
        for (const QString& svg : svgs) {
            const QString name = svg.chopped(4);
            const QImage base(QStringLiteral(":/%1.png").arg(name));
            QVERIFY2(!base.isNull(), qPrintable(name));
            for (int scale = 2; scale <= 3; ++scale)
                QCOMPARE(QImage(QStringLiteral(":/%1@%2x.png").arg(name).arg(scale)).size(),
                         base.size() * scale);
        }
    }

    void drawnFromTheImageThatFits_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }
    void drawnFromTheImageThatFits() {
        QFETCH(int, scale);
        const QString file = scale == 1 ? QStringLiteral(":/header.png")
                                        : QStringLiteral(":/header@%1x.png").arg(scale);
        const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(expected.devicePixelRatio(), qreal(scale)); // read so from its name
        QImage screen(expected.size(), QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(scale);
        screen.fill(Qt::transparent);
        QPainter p(&screen);
        drawArtwork(p, QStringLiteral(":/header.svg"), QRectF(QPointF(), expected.size() / scale));
        p.end();
        QCOMPARE(screen, expected);
    }

    void pageFontsAreTheProgramsOwn_data() {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("drawnWith");
        QTest::newRow("B Yekan") << u"B Yekan"_qs << u"Noto Sans Arabic"_qs;
        QTest::newRow("B Zar") << u"B Zar"_qs << u"Noto Naskh Arabic"_qs;
        QTest::newRow("Tahoma") << u"Tahoma"_qs << u"Noto Sans Arabic"_qs;
    }
    void pageFontsAreTheProgramsOwn() {
        QFETCH(QString, named);
        QFETCH(QString, drawnWith);
        if (named != QLatin1String("Tahoma") && QFontDatabase::families().contains(named))
            QSKIP("the font itself is installed here, and wins");
        const QFont font = Fonts::px(named, 20);
        QCOMPARE(QFontInfo(font).family(), drawnWith);
        QVERIFY(QFontMetrics(font).inFont(QChar(0x06CC)));                       // Persian yeh
        QVERIFY(QFontMetrics(Fonts::px(named, 20, true)).inFont(QChar(0x06AF))); // gaf, bold
    }

    // A text too wide for its label is set in the largest pixel size at which
    // it fits; one that fits keeps its size; none goes below 9.
    void labelFittedToItsWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("bold");
        for (int width : {20, 90, 140, 200, 260, 400})
            for (bool bold : {false, true})
                QTest::addRow("%d px%s", width, bold ? ", bold" : "") << width << bold;
    }
    void labelFittedToItsWidth() {
        QFETCH(int, width);
        QFETCH(bool, bold);
        const QString text = QStringLiteral("یک پیشنهاد دوستانه برای همه ایرانیان و");
        QLabel label(text);
        label.setFont(Fonts::zar(37, bold));
        label.resize(width, 40);
        const int asked = label.font().pixelSize();
        fitToWidth(&label);
        const auto wide = [&](int pixels) {
            QFont font = label.font();
            font.setPixelSize(pixels);
            return QFontMetrics(font).horizontalAdvance(text);
        };
        const int size = label.font().pixelSize();
        QVERIFY(size >= 9 && size <= asked);
        if (size > 9)
            QVERIFY2(wide(size) <= width - 2, qPrintable(QString::number(size)));
        if (size < asked)
            QVERIFY2(wide(size + 1) > width - 2, qPrintable(QString::number(size)));
    }

    // The process sees, of the machine's fonts, those the pages name and
    // DejaVu Sans for signs; a program it starts sees the machine's own.
    void machineFontsLimitedToThoseNamed() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        QVERIFY(!qgetenv("FONTCONFIG_FILE").contains("gozidar-fonts"));
        const QStringList own{u"Noto Sans Arabic"_qs,
                              u"Noto Naskh Arabic"_qs,
                              u"Noto Sans"_qs,
                              u"B Yekan"_qs,
                              u"B Zar"_qs,
                              u"Tahoma"_qs,
                              u"Wingdings 3"_qs,
                              u"Serif"_qs,
                              u"Sans Serif"_qs,
                              u"Monospace"_qs};
        for (const QString& family : QFontDatabase::families())
            QVERIFY2(own.contains(family) || family.startsWith(QLatin1String("DejaVu Sans")),
                     qPrintable(family));
#else
        QSKIP("the machine's fonts come through fontconfig on Linux only");
#endif
    }

    // A fitted label draws every letter of its text: from the first face alone
    // where that face has them all, with the stand-ins for the rest otherwise.
    void fittedLabelDrawsEveryLetter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneFace");
        QTest::newRow("Persian, ZWNJ, digits")
            << QStringLiteral("هدیه\u200Cای ویژه برای رأی\u200Cاولی\u200Cها، ۲۰ و 20!") << true;
        QTest::newRow("Latin in Persian") << QStringLiteral("برگشت به Sara (20)") << false;
        QTest::newRow("Latin") << QStringLiteral("X") << false;
    }
    void fittedLabelDrawsEveryLetter() {
        QFETCH(QString, text);
        QFETCH(bool, oneFace);
        QLabel label(text);
        label.setFont(Fonts::px(u"Tahoma"_qs, 16, true)); // the carried face on every machine
        label.resize(400, 30);
        fitToWidth(&label);
        QCOMPARE(bool(label.font().styleStrategy() & QFont::NoFontMerging), oneFace);
        QTextLayout layout(text, label.font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun& run : runs)
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY2((glyph & 0xffffff) != 0, "a letter without its glyph");
    }

    // A link draws its text where a label that lays it out as a text document
    // (a selectable one) does, pixel for pixel: taller than its box or not,
    // aligned, underlined, in Latin letters.
    void linkDrawnAsTextDocument_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("alignment");
        const QString line = QStringLiteral("در صورتی که «گزیدار» را برای انتخابات شوراها استفاده "
                                            "می\u200Cکنید، بر روی این سطر کلیک کنید!");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QFont underlined = Fonts::yekan(19);
        underlined.setUnderline(true);
        QTest::newRow("taller than its box") << line << Fonts::yekan(19) << 29 << left;
        QTest::newRow("underlined") << line << underlined << 29 << left;
        QTest::newRow("centred") << u"ذخیره و چاپ نتیجه"_qs << Fonts::yekan(16) << 44
                                 << int(Qt::AlignCenter);
        QTest::newRow("at the foot") << u"برگشت به منوی اصلی"_qs << Fonts::yekan(16) << 40
                                     << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("Latin") << u"X"_qs << Fonts::yekan(16, true) << 24 << left;
    }
    void linkDrawnAsTextDocument() {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(int, height);
        QFETCH(int, alignment);
        QWidget page;
        page.setLayoutDirection(Qt::RightToLeft);
        page.resize(700, 60);
        auto* link = newLabel<ClickLabel>(&page, nullptr, text, font);
        auto* document = newLabel(&page, nullptr, text, font);
        document->setTextInteractionFlags(Qt::TextSelectableByMouse);
        for (QLabel* l : {static_cast<QLabel*>(link), document}) {
            l->setAlignment(Qt::Alignment(alignment));
            l->setGeometry(0, 0, 640, height);
        }
        QCOMPARE(link->grab().toImage(), document->grab().toImage());
    }
};

GOZIDAR_TEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
