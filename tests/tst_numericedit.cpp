#include "TestSupport.h"

#include "lib/Look.h"
#include "lib/NumericEdit.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QVBoxLayout>

// Two boxes on a window, as a page has them.
struct Boxes {
    // Declared before the boxes, because their initialisers take its address as parent. It owns
    // both boxes and deletes them with itself.
    QWidget window;
    NumericEdit* first = new NumericEdit(&window);
    NumericEdit* second = new NumericEdit(&window);
    Boxes() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active, so the focus is set
        // after this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
    }
};

class TestNumericEdit : public QObject {
    Q_OBJECT
private slots:
    void typing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("value"); // -999 for nullopt
        QTest::newRow("zero") << "0"
                              << "0" << qint64(0);
        QTest::newRow("twenty") << "20"
                                << "20" << qint64(20);
        QTest::newRow("minus one") << "-1"
                                   << "-1" << qint64(-1);
        QTest::newRow("minus alone") << "-"
                                     << "-" << qint64(-999);
        // What is not a digit stays, and makes no number of the digits around it.
        QTest::newRow("second minus kept") << "1-2-"
                                           << "1-2-" << qint64(-999);
        QTest::newRow("letters kept") << "1a2b"
                                      << "1a2b" << qint64(-999);
        QTest::newRow("ten digits kept whole") << "1234567890"
                                               << "1234567890" << qint64(1234567890);
        QTest::newRow("twenty digits held at the limit")
            << "99999999999999999999"
            << "99999999999999999999" << std::numeric_limits<qint64>::max();
        QTest::newRow("persian digits") << QStringLiteral("۱۲") << "12" << qint64(12);
        QTest::newRow("arabic-indic digits") << QStringLiteral("٢٠") << "20" << qint64(20);
        QTest::newRow("every persian digit")
            << QStringLiteral("۰۱۲۳۴۵۶۷۸۹") << "0123456789" << qint64(123456789);
        QTest::newRow("every arabic-indic digit")
            << QStringLiteral("٩٨٧٦٥٤٣٢١٠") << "9876543210" << qint64(9876543210);
        QTest::newRow("spaces around") << " 7 "
                                       << " 7 " << qint64(7);
        QTest::newRow("point") << "1.5"
                               << "1.5" << qint64(-999);
        QTest::newRow("persian slash") << QStringLiteral("۱/۵") << "1/5" << qint64(-999);
        QTest::newRow("persian separator")
            << QStringLiteral("۱٫۵") << QStringLiteral("1٫5") << qint64(-999);
        QTest::newRow("comma") << "1,5"
                               << "1,5" << qint64(-999);
        QTest::newRow("exponent") << "1e1"
                                  << "1e1" << qint64(-999);
        QTest::newRow("space inside") << "1 5"
                                      << "1 5" << qint64(-999);
    }
    void typing() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, value);
        Boxes b;
        typeText(b.first, typed);
        QCOMPARE(b.first->text(), shown);
        QCOMPARE(b.first->value().value_or(-999), value);
    }

    void pasting_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // The box holds "5" before each paste.
        QTest::newRow("digits") << QStringLiteral("17") << QStringLiteral("517");
        QTest::newRow("persian digits") << QStringLiteral("۱۷") << QStringLiteral("517");
        QTest::newRow("letters kept") << QStringLiteral("1a7") << QStringLiteral("51a7");
        QTest::newRow("minus inside kept") << QStringLiteral("-3") << QStringLiteral("5-3");
        QTest::newRow("persian fraction") << QStringLiteral("۱٫۵") << QStringLiteral("51٫5");
        QTest::newRow("eleven digits")
            << QStringLiteral("12345678901") << QStringLiteral("512345678901");
    }
    void pasting() {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        Boxes b;
        typeText(b.first, QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(b.first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b.first->text(), shown);
    }

    // Which texts the box refuses, and why: digits of the three scripts are
    // digits, nothing else is, and the scale runs from 0 to 20.
    void refusal_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said"); // empty: taken
        const QString range = QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد.");
        const QString whole = QStringLiteral("وزن وارد شده باید عددی صحیح بین صفر تا 20 باشد.");
        QTest::newRow("0") << "0" << QString();
        QTest::newRow("20") << "20" << QString();
        QTest::newRow("persian 20") << QStringLiteral("۲۰") << QString();
        QTest::newRow("arabic-indic 0") << QStringLiteral("٠") << QString();
        QTest::newRow("nothing") << "" << QString();
        QTest::newRow("spaces only") << "   " << QString();
        QTest::newRow("7 among spaces") << QStringLiteral(" 7 ") << QString();
        QTest::newRow("21") << "21" << range;
        QTest::newRow("-1") << "-1" << range;
        QTest::newRow("minus alone") << "-" << range;
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << range;
        QTest::newRow("1.5") << "1.5" << whole;
        QTest::newRow("persian 1/5") << QStringLiteral("۱/۵") << whole;
        QTest::newRow("persian 1٫5") << QStringLiteral("۱٫۵") << whole;
        QTest::newRow("arabic comma") << QStringLiteral("۱،۵") << whole;
        QTest::newRow("1,5") << "1,5" << whole;
        QTest::newRow("1e1") << "1e1" << whole;
        QTest::newRow("15.5") << "15.5" << whole;
        QTest::newRow("plus") << "+7" << whole;
        QTest::newRow("devanagari seven") << QStringLiteral("७") << whole;
        QTest::newRow("fullwidth seven") << QStringLiteral("７") << whole;
        QTest::newRow("superscript two") << QStringLiteral("²") << whole;
        QTest::newRow("letter") << "x" << whole;
    }
    void refusal() {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        Boxes b;
        typeText(b.first, typed);
        QVERIFY2(b.first->refuses() == !said.isEmpty(),
                 qPrintable(QStringLiteral("«%1» %2").arg(typed, b.first->refuses() ? "refused"
                                                                                    : "taken")));
        if (!said.isEmpty())
            QCOMPARE(b.first->refusal(), said);
    }

    void emptyHasNoValue() {
        Boxes b;
        QVERIFY(b.first->isEmpty());
        QVERIFY(!b.first->value());
        b.first->setValue(7);
        QCOMPARE(b.first->text(), QStringLiteral("7"));
        // The box holds 7 at this point, so the check that follows shows that nullopt clears a
        // number.
        b.first->setValue(std::nullopt);
        QVERIFY(b.first->isEmpty());
    }

    // A click that brings the focus selects the number wherever it lands, so
    // typing replaces it; a click into the box that has the focus places the caret.
    void clickSelects_data() {
        QTest::addColumn<int>("x"); // from the box's left edge; below 0 from its right
        QTest::newRow("left edge") << 3;
        QTest::newRow("right edge") << -3;
        QTest::newRow("middle") << 39;
    }
    void clickSelects() {
        QFETCH(int, x);
        Boxes b;
        b.first->setValue(20);
        // Takes the focus away from the first box, so that the click below is one that brings it.
        b.second->setFocus();
        // A negative x counts back from the right edge: in a box 80 wide, -3 gives 77.
        const QPoint at(x < 0 ? b.first->width() + x : x, b.first->height() / 2);
        QTest::mouseClick(b.first, Qt::LeftButton, {}, at);
        QVERIFY(b.first->hasFocus());
        // If the 20 were not selected, the 5 would join it, as in "520" or "205".
        typeText(b.first, QStringLiteral("5"));
        QCOMPARE(b.first->text(), QStringLiteral("5"));
        b.first->setValue(20);
        // Same spot, but the box now has the focus, so this click must leave nothing selected.
        QTest::mouseClick(b.first, Qt::LeftButton, {}, at);
        QVERIFY(!b.first->hasSelectedText());
    }

    void enterMovesOnAndExits() {
        Boxes b;
        QSignalSpy exited(b.first, &NumericEdit::exited);
        QSignalSpy entered(b.second, &NumericEdit::entered);
        QTest::keyClick(b.first, Qt::Key_Return);
        QVERIFY(b.second->hasFocus());
        QCOMPARE(exited.count(), 1);
        QCOMPARE(entered.count(), 1);
        // From the last box Tab wraps round to the first. That is an exit of the second box, so
        // the first one's count stays at 1.
        QTest::keyClick(b.second, Qt::Key_Tab);
        QVERIFY(b.first->hasFocus());
        QCOMPARE(exited.count(), 1);
    }

    // The focus sent back from the exit of a refused value passes over the
    // box it was going to: that box is not left, as it never had the focus.
    void focusSentBackLeavesNoOtherBox() {
        Boxes b;
        // Stands in for a page that refuses the value: the focus is called back while the exit is
        // still being signalled.
        connect(b.first, &NumericEdit::exited, b.first, [&] { b.first->setFocus(); });
        QSignalSpy passedOver(b.second, &NumericEdit::exited);
        QTest::keyClick(b.first, Qt::Key_Return);
        QVERIFY(b.first->hasFocus());
        QCOMPARE(passedOver.count(), 0);
    }

    // A box alone on its page is left in place: Enter and Tab still exit it.
    void aloneItExitsInPlace() {
        Boxes b;
        // Deleting a child takes it out of its parent, so the window will not delete it again. The
        // pointer must not be used after this.
        delete b.second;
        QSignalSpy exited(b.first, &NumericEdit::exited);
        QTest::keyClick(b.first, Qt::Key_Return);
        QTest::keyClick(b.first, Qt::Key_Tab);
        QVERIFY(b.first->hasFocus());
        // One exit for each key, although the focus stayed where it was: the signal cannot depend
        // on the focus moving.
        QCOMPARE(exited.count(), 2);
    }

    // A box without the focus is painted from the pixels kept of a box that
    // looked the same: whatever changed in it or sets it apart from the box
    // kept, it shows what it paints itself.
    void keptLookIsTheBoxOwn_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << "";
        QTest::newRow("its number") << "number";
        QTest::newRow("its colours") << "colours";
        QTest::newRow("its font") << "font";
        QTest::newRow("disabled") << "disabled";
        QTest::newRow("a selection") << "selection";
        QTest::newRow("a number longer than the box") << "long";
        QTest::newRow("another box, the same number, other colours") << "other";
    }
    void keptLookIsTheBoxOwn() {
        QFETCH(QString, change);
        QPixmapCache::clear();
        Boxes b;
        b.second->setValue(7);
        settle(); // painted, and its look kept
        NumericEdit* shown = b.second;
        if (change == QLatin1String("number"))
            shown->setValue(9);
        else if (change == QLatin1String("colours"))
            setColour(shown, QPalette::Base, Qt::white);
        else if (change == QLatin1String("font"))
            shown->setFont(QFont(shown->font().family(), 30));
        else if (change == QLatin1String("disabled"))
            shown->setEnabled(false);
        else if (change == QLatin1String("selection"))
            shown->setSelection(0, 1);
        else if (change == QLatin1String("long"))
            shown->setText(QStringLiteral("123456789012345678901234567890"));
        else if (change == QLatin1String("other")) {
            shown = new NumericEdit(&b.window);
            shown->setGeometry(b.second->geometry());
            setColour(shown, QPalette::Base, Qt::white);
            shown->setValue(7);
            shown->show();
        }
        settle();
        const QImage kept = shown->grab().toImage();
        QPixmapCache::clear();
        QCOMPARE(kept, shown->grab().toImage());
    }
    // What a screen reader reads of a box holding 18, selected as Tab leaves
    // it: the whole number, from whatever offset it asks, the caret's at the
    // end included, and one run of attributes over it (a run asked for at an
    // offset that ends there has the reader drop the last digit).
    void readByScreenReader() {
        Boxes b;
        b.first->setValue(18);
        b.first->selectAll();
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(b.first);
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::EditableText);
        QVERIFY(box->state().editable);
        QAccessibleTextInterface* text = box->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 2);
        QCOMPARE(text->cursorPosition(), 2);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(QPair(start, end), QPair(0, 2));
        for (int offset = 0; offset <= 2; ++offset) {
            text->attributes(offset, &start, &end);
            QVERIFY2(
                start <= offset && (end > offset || offset == 2) && end == 2,
                qPrintable(QStringLiteral("run at %1: %2-%3").arg(offset).arg(start).arg(end)));
            for (const auto type : {QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                    QAccessible::LineBoundary, QAccessible::ParagraphBoundary})
                QCOMPARE(text->textAtOffset(offset, type, &start, &end), QStringLiteral("18"));
        }
        QCOMPARE(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end),
                 QStringLiteral("8"));
        QCOMPARE(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QString());
        QCOMPARE(text->textBeforeOffset(2, QAccessible::CharBoundary, &start, &end),
                 QStringLiteral("8"));
        QCOMPARE(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), QString());
        QVERIFY(text->characterRect(0).isValid());

        // Edited from outside, it takes what typing takes.
        QAccessibleEditableTextInterface* edit = box->editableTextInterface();
        QVERIFY(edit);
        edit->insertText(2, QStringLiteral("a"));
        QCOMPARE(b.first->text(), QStringLiteral("18a")); // refused as the box is left
        QVERIFY(b.first->refuses());
        edit->replaceText(0, 3, QStringLiteral("۷"));
        QCOMPARE(b.first->text(), QStringLiteral("7"));
    }
};

GOZIDAR_TEST_MAIN(TestNumericEdit)
#include "tst_numericedit.moc"
