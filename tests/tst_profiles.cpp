// Who the candidates are: the card beside a candidate's name on the candidates
// and scoring pages (by the pointer, by the keyboard, to a screen reader), the
// pictures it shows or refuses, the education in the result page's hint, and
// the report's page of profiles.
#include "TestKit.h"

#include "data/Connection.h"
#include "lib/BalloonHint.h"
#include "lib/NumericEdit.h"
#include "lib/Portrait.h"
#include "pages/CandidateCards.h"
#include "pages/RankColumn.h"
#include "report/Report.h"
#include "report/ReportPainter.h"
#include "report/ReportProfiles.h"

#include <optional>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QtEndian>
#include <QTextDocument>

Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// The first suggested candidate as data/suggestions.sql has him.
const QString First = QStringLiteral("مهرداد روشن‌ضمیر");
const QString FirstEducation = QStringLiteral("تحصیلات: دکترای اقتصاد");
constexpr int FirstBorn = 1342;

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray picture(QSize size, const char* format = "JPEG") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x80, 0xA0));
    return encoded(image, format);
}

// A small JPEG whose frame header claims width x height.
QByteArray claiming(int width, int height) {
    QByteArray bytes = picture({32, 32});
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    qToBigEndian<quint16>(quint16(height), bytes.data() + sof + 5);
    qToBigEndian<quint16>(quint16(width), bytes.data() + sof + 7);
    return bytes;
}

quint32 crc(const QByteArray& data) {
    quint32 c = 0xFFFFFFFF;
    for (char byte : data) {
        c ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray sum(4, '\0');
    qToBigEndian<quint32>(crc(body), sum.data());
    return out + body + sum;
}

// A PNG of side x side black pixels, one bit each, that packs into a few
// kilobytes: a decompression bomb.
QByteArray pngBomb(int side) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 1; // bit depth; colour type 0, grey
    const QByteArray rows(qsizetype(side) * (1 + (side + 7) / 8), '\0');
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", qCompress(rows, 9).mid(4)) + chunk("IEND", {});
}

// A PNG of 10 x 10 pixels with a text chunk that claims a gigabyte.
QByteArray pngLyingChunk() {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(10, header.data());
    qToBigEndian<quint32>(10, header.data() + 4);
    header[8] = 8;
    QByteArray lie(4, '\0');
    qToBigEndian<quint32>(0x40000000, lie.data());
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + lie + "tEXtComment" +
           chunk("IEND", {});
}

// The delivered suggestions, the first candidate with this picture (none:
// NULL) and, when given, this biography.
QString suggestions(const std::optional<QByteArray>& pic, const QString& biography = QString()) {
    QString sql = TestDb::delivered();
    if (pic)
        sql += QStringLiteral("\nUPDATE DefaultCandidates SET Pic = X'%1' WHERE CandidateId = 1;\n")
                   .arg(QString::fromLatin1(pic->toHex()));
    if (!biography.isEmpty())
        sql += QStringLiteral("\nUPDATE DefaultCandidates SET Biography = '%1' WHERE CandidateId = "
                              "1;\n")
                   .arg(biography);
    return sql;
}

QString born(int year) {
    return ReportProfiles::born(year, QDate::currentDate());
}

// The balloon's text as lines; "(none)" while it is hidden.
QStringList shownLines() {
    const QString html = BalloonHint::instance()->shownText();
    if (html.isEmpty())
        return {QStringLiteral("(none)")};
    QTextDocument doc;
    doc.setHtml(html);
    QStringList lines = doc.toPlainText().split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    lines.removeAll(QString(QChar::ObjectReplacementCharacter)); // the picture
    return lines;
}

// The hint that shows once the pointer rests on widget.
QStringList hintOn(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    BalloonHint* balloon = BalloonHint::instance();
    balloon->hideHint();
    QTest::mouseMove(widget, QPoint(1, 1)); // a move, wherever the pointer was
    QTest::mouseMove(widget, at.x() < 0 ? widget->rect().center() : at);
    (void)QTest::qWaitFor([balloon] { return !balloon->shownText().isEmpty(); }, 600);
    return shownLines();
}

// The picture in the balloon as "width x height", or "none".
QString shownPicture() {
    static const QRegularExpression img(
        QStringLiteral("<img src=\"card:picture\" width=\"(\\d+)\" height=\"(\\d+)\""));
    const QRegularExpressionMatch m = img.match(BalloonHint::instance()->shownText());
    return m.hasMatch() ? m.captured(1) + u'x' + m.captured(2) : QStringLiteral("none");
}

QString description(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

QStringList card(const QString& name, int year, const QString& education, const QString& bio) {
    return {name, born(year), education, bio};
}

QString firstBiography() {
    Query q(QStringLiteral("SELECT Biography FROM DefaultCandidates WHERE CandidateId = 1"));
    return q.next() ? q.textAt(0) : QString();
}

// The score boxes and name labels of the scoring page, by the candidate's name.
NumericEdit* scoreBox(QWidget* page, const QString& name) {
    for (NumericEdit* box : page->findChildren<NumericEdit*>())
        if (box->property("candidate").toString() == name)
            return box;
    return nullptr;
}
QLabel* nameLabel(QWidget* page, const QString& name) {
    NumericEdit* box = scoreBox(page, name);
    for (QLabel* l : box ? box->parentWidget()->findChildren<QLabel*>() : QList<QLabel*>())
        if (l->text() == name)
            return l;
    return nullptr;
}

// Tab until widget has the focus; false when it never comes.
bool tabTo(QWidget* page, QWidget* widget) {
    for (int i = 0; i < 60 && QApplication::focusWidget() != widget; ++i)
        Kit::press(page, Qt::Key_Tab);
    return QApplication::focusWidget() == widget;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed)").arg(program);
    static const QRegularExpression marks(QStringLiteral("[\u200E\u200F\u202A-\u202E\f]"));
    return QString::fromUtf8(p.readAllStandardOutput()).remove(marks);
}

} // namespace

class TestProfiles : public QObject {
    Q_OBJECT
private slots:
    void init() { BalloonHint::instance()->hideHint(); }

    // The pointer on a candidate's name shows his card, picture fitted
    // whole, on both pages; the second, with no picture, a card of words.
    void cardByMouse() {
        TestDb db(suggestions(picture({200, 100})));
        const QString bio = firstBiography();
        Host host;
        Voter voter(host, QStringLiteral("u"), Stage::Chosen);
        const QList<QCheckBox*> boxes = CandidatesDriver(host).boxes();
        QCOMPARE(hintOn(boxes[0]), card(First, FirstBorn, FirstEducation, bio));
        QCOMPARE(shownPicture(), QStringLiteral("96x48"));
        QCOMPARE(hintOn(boxes[1]).first(), QStringLiteral("شیرین دادگستر"));
        QCOMPARE(shownPicture(), QStringLiteral("none"));

        ScoringDriver scoring(host);
        QVERIFY(scoring.walkTo(Form::Scoring));
        QCOMPARE(hintOn(nameLabel(scoring.page(), First)),
                 card(First, FirstBorn, FirstEducation, bio));
        QCOMPARE(shownPicture(), QStringLiteral("96x48"));
        QCOMPARE(hintOn(scoreBox(scoring.page(), First)).first(), First);
    }

    // The focus on a candidate brings his card after the hints' delay; a
    // long biography is cut, and F2, which the card names, shows it whole.
    void cardByKeys() {
        const QString bio = QStringList(60, QStringLiteral("سخن")).join(u' ');
        TestDb db(suggestions(picture({90, 120}), bio));
        Host host;
        Voter voter(host, QStringLiteral("u"), Stage::Chosen);
        QWidget* first = CandidatesDriver(host).boxes().first();
        QVERIFY(tabTo(host.page(), first));
        QTRY_COMPARE(shownLines().first(), First);
        const QStringList cut = shownLines();
        QVERIFY2(cut.at(3).endsWith(QStringLiteral("…")) && cut.at(3).size() < bio.size(),
                 qPrintable(cut.join(u'\n')));
        QCOMPARE(cut.last(), QStringLiteral("کلید \u2066F2\u2069: همه زندگی\u200Cنامه"));
        QCOMPARE(shownPicture(), QStringLiteral("90x120"));
        Kit::press(host.page(), CandidateCards::WholeKey);
        QCOMPARE(shownLines(), card(First, FirstBorn, FirstEducation, bio));

        // On the scoring page the score box is the candidate's.
        BalloonHint::instance()->hideHint();
        QVERIFY(ScoringDriver(host).walkTo(Form::Scoring));
        host.page()->setFocus(); // the page opens on its first box: Tab comes to it again
        QVERIFY(tabTo(host.page(), scoreBox(host.page(), First)));
        QTRY_COMPARE(shownLines().first(), First);
    }

    // A screen reader reaching a candidate hears his card: the control's
    // description holds every line and the biography whole.
    void cardInAccessibilityTree() {
        const QString bio = QStringList(60, QStringLiteral("سخن")).join(u' ');
        TestDb db(suggestions(std::nullopt, bio));
        Host host;
        Voter voter(host, QStringLiteral("u"), Stage::Chosen);
        // After the name the control has already.
        const QString wanted = card(First, FirstBorn, FirstEducation, bio).mid(1).join(u'\n');
        QCOMPARE(description(CandidatesDriver(host).boxes().first()), wanted);
        QVERIFY(ScoringDriver(host).walkTo(Form::Scoring));
        QCOMPARE(description(scoreBox(host.page(), First)),
                 QStringLiteral("عددی از صفر تا 20\n") + wanted);
    }

    // Names typed in have no profile: no card, no description, nothing else changed.
    void noProfileNoCard() {
        TestDb db;
        Host host;
        Ballot ballot;
        ballot.ownCandidates = {QStringLiteral("زهرا کاظمی"), QStringLiteral("حسین رحیمی")};
        Voter voter(host, QStringLiteral("u"), Stage::Chosen, ballot);
        for (QCheckBox* box : CandidatesDriver(host).boxes()) {
            QCOMPARE(hintOn(box), QStringList{QStringLiteral("(none)")});
            QCOMPARE(description(box), QString());
        }
        QVERIFY(ScoringDriver(host).walkTo(Form::Scoring));
        NumericEdit* box = scoreBox(host.page(), QStringLiteral("زهرا کاظمی"));
        QCOMPARE(description(box), QStringLiteral("عددی از صفر تا 20"));
        QCOMPARE(hintOn(nameLabel(host.page(), QStringLiteral("زهرا کاظمی"))),
                 QStringList{QStringLiteral("(none)")});
        QVERIFY(tabTo(host.page(), box));
        QTest::qWait(300);
        QCOMPARE(shownLines(), QStringList{QStringLiteral("(none)")});
    }

    // A picture is shown fitted, or not at all: a damaged, lying or huge one
    // gives the card without a picture, at once.
    void pictures_data() {
        QTest::addColumn<std::optional<QByteArray>>("pic");
        QTest::addColumn<QString>("shown");
        QByteArray truncated = picture({400, 300});
        truncated.truncate(truncated.size() / 3);
        QByteArray garbled = picture({400, 300});
        for (qsizetype i = 200; i < garbled.size() - 2; i += 7)
            garbled[i] = char(0xFF);
        QTest::newRow("JPEG taller than the box") << std::optional(picture({300, 600})) << "60x120";
        QTest::newRow("small PNG, fitted up") << std::optional(picture({30, 20}, "PNG")) << "96x64";
        QTest::newRow("missing") << std::optional<QByteArray>() << "none";
        QTest::newRow("empty") << std::optional(QByteArray()) << "none";
        QTest::newRow("not a picture")
            << std::optional(QByteArray("<html>no picture</html>")) << "none";
        QTest::newRow("BMP, not JPEG or PNG") << std::optional(picture({40, 40}, "BMP")) << "none";
        QTest::newRow("truncated") << std::optional(truncated) << "none";
        QTest::newRow("garbled") << std::optional(garbled) << "none";
        QTest::newRow("20000 x 20000 in the header")
            << std::optional(claiming(20000, 20000)) << "none";
        QTest::newRow("decompression bomb") << std::optional(pngBomb(8000)) << "none";
        QTest::newRow("a chunk that claims a gigabyte") << std::optional(pngLyingChunk()) << "none";
        QTest::newRow("larger than a stored picture may be")
            << std::optional(QByteArray(Profiles::MaxPictureBytes + 1, '\xFF')) << "none";
    }
    void pictures() {
        QFETCH(std::optional<QByteArray>, pic);
        QFETCH(QString, shown);
        TestDb db(suggestions(pic));
        Host host;
        Voter voter(host, QStringLiteral("u"), Stage::Chosen);
        QCOMPARE(hintOn(CandidatesDriver(host).boxes().first()).first(), First);
        QCOMPARE(shownPicture(), shown);
        // Decoded, at most twice the box.
        const QImage image =
            Portrait::decode(pic.value_or(QByteArray()), CandidateCards::PictureBox * 2);
        QVERIFY(image.width() <= 192 && image.height() <= 240);
    }

    // The delivered database gives every suggested candidate his portrait,
    // drawn by the build: a picture that decodes, 4 wide to 5 high.
    void deliveredPortraits() {
#ifndef GOZIDAR_MAKEDB
        QSKIP("the delivered database is made and read in the Linux run");
#else
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("gozidar.db"));
        QCOMPARE(QProcess::execute(
                     QStringLiteral(GOZIDAR_MAKEDB),
                     {db, QStringLiteral(GOZIDAR_SUGGESTIONS), QStringLiteral(GOZIDAR_PORTRAITS)}),
                 0);
        Connection::setFolder(dir.path());
        Query q(QStringLiteral("SELECT CandidateId, Pic FROM DefaultCandidates"));
        int candidates = 0;
        while (q.next()) {
            ++candidates;
            const QImage image = Portrait::decode(q.at(1).toByteArray(), {400, 500});
            QVERIFY2(!image.isNull(), qPrintable(QString::number(q.intAt(0))));
            QCOMPARE(image.width() * 5, image.height() * 4);
        }
        QVERIFY(candidates > 0);
        Connection::close();
#endif
    }

    // The rank row's hint tells the candidate's education beside his
    // breakdown, to the pointer and to a screen reader; a name typed in has none.
    void resultHintNamesEducation() {
        TestDb db;
        Host host;
        Voter voter(host, QStringLiteral("u"), Stage::Ranked);
        auto* column = host.page()->findChild<RankColumn*>(QStringLiteral("RzPanel2"));
        QVERIFY(column);
        int row = -1;
        for (int i = 0; i < column->count(); ++i)
            if (column->texts(i).contains(First))
                row = i;
        QVERIFY(row >= 0);
        const QStringList hint = hintOn(column, column->rowRect(row).center());
        QCOMPARE(hint.value(1), FirstEducation);
        QVERIFY(hint.first().startsWith(QStringLiteral("نمره")));
        QVERIFY(column->rowDescription(row).contains(FirstEducation));
    }

    // The report's last page tells who the ranked candidates are: name, age,
    // education, biography and picture, as searchable text.
    void reportHasProfilesPage() {
        TestDb db(suggestions(picture({200, 100})));
        Host host;
        Voter voter(host, QStringLiteral("u"), Stage::Ranked);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        QString error;
        QVERIFY2(ReportPainter::writePdf(Report::of(voter.id(), QDateTime::currentDateTime()), pdf,
                                         &error),
                 qPrintable(error));
#ifdef Q_OS_WIN
        QSKIP("poppler's tools read the file back in the Linux run");
#endif
        const int pages = run(QStringLiteral("pdfinfo"), {pdf})
                              .section(QStringLiteral("Pages:"), 1)
                              .section(u'\n', 0, 0)
                              .trimmed()
                              .toInt();
        QVERIFY(pages >= 2);
        // Each page's text as Firefox's reader gives it (tests/pdfreaders).
        const QJsonArray texts =
            QJsonDocument::fromJson(
                run(QStringLiteral("node"),
                    {QStringLiteral(GOZIDAR_SOURCE_DIR "/tests/pdfreaders/read.mjs"), pdf})
                    .toUtf8())
                .object()
                .value(QStringLiteral("pdfjs"))
                .toArray();
        QCOMPARE(texts.size(), pages);
        const auto page = [&](int n) { return texts.at(n - 1).toString().simplified(); };
        const QString last = page(pages);
        QVERIFY2(last.contains(ReportProfiles::heading()), qPrintable(last));
        QVERIFY(!page(pages - 1).contains(ReportProfiles::heading()));
        for (const QString& text :
             {First, born(FirstBorn), FirstEducation, QStringLiteral("تحصیلات: دکترای حقوق عمومی"),
              QStringLiteral("کارشناسی ارشد روابط بین\u200Cالملل")})
            QVERIFY2(last.contains(text), qPrintable(text + u'\n' + last));
        // The first candidate's picture, at its own 200 x 100 pixels.
        const QString images =
            run(QStringLiteral("pdfimages"),
                {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(pages), pdf});
        QVERIFY2(images.contains(QRegularExpression(QStringLiteral("\\s200\\s+100\\s"))),
                 qPrintable(images));
    }
};

GOZIDAR_TEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
