// Qt's own texts in Persian: the standard buttons, the file dialog's labels and
// the context menus of the name box and of the introduction, which read right
// to left in the program's colours and font, not in the yellow of the box they
// belong to.
#include "TestKit.h"

#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Translation.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTranslator>

namespace {

// One ASCII letter anywhere is enough; digits, punctuation and Persian letters do not count. The
// expression is static, so it is compiled once for all calls.
bool hasLatinLetters(const QString& text) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

// The context menu of widget, opened as a right click opens it.
QMenu* contextMenuOf(QWidget* widget) {
    // In a scroll area such as the introduction's text browser, the mouse lands on the viewport,
    // so the event has to go there and not to the area itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        widget = area->viewport();
    const QPoint at = widget->rect().center();
    // The event carries the point twice: within the widget, and on the screen for placing the
    // menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
    // sendEvent returns only after the widget has handled the event, so the menu is already up
    // here. The result is null if no popup opened or if it is not a QMenu; the caller has to check
    // it.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    // Who answers a text: this program's own Persian where it has one, over
    // Qt's; Qt's Persian translation, found beside the program, for the rest;
    // the text itself where neither has it.
    void whichTranslatorWins_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text"); // empty: Qt's Persian, whatever it is
        const auto row = [](const char* context, const char* source, const QString& text) {
            QTest::newRow(qPrintable(QStringLiteral("%1|%2").arg(context, source)))
                << QString::fromLatin1(context) << QString::fromLatin1(source) << text;
        };
        // Qt's translation has these, worded otherwise.
        row("QDialogButtonBox", "Cancel", QStringLiteral("انصراف"));
        row("QWidgetTextControl", "Copy &Link Location", QStringLiteral("کپی &نشانی پیوند"));
        row("QFileDialog", "%1 already exists.\nDo you want to replace it?",
            QStringLiteral("\u2068%1\u2069 از قبل موجود است.\nآیا مایل هستید جایگزین شود؟"));
        // Qt's lacks these.
        row("QFileDialog", "Computer", QStringLiteral("رایانه"));
        row("QUnixPrintWidget", "&Printer", QStringLiteral("&چاپگر"));
        row("QPrintDialog", "Paper", QStringLiteral("کاغذ"));
        // Only Qt's has these.
        row("QPlatformTheme", "&Yes", QString());
        row("QLineEdit", "&Copy", QString());
        row("QFileDialog", "File &name:", QString());
    }
    void whichTranslatorWins() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, text);
        const QByteArray c = context.toLatin1();
        const QByteArray s = source.toLatin1();
        if (text.isEmpty()) {
            QTranslator qt;
            QVERIFY2(qt.load(QStringLiteral("qtbase_fa"), QCoreApplication::applicationDirPath() +
                                                              QStringLiteral("/translations")),
                     "no Qt translation beside the test");
            text = qt.translate(c.constData(), s.constData());
            QVERIFY2(!text.isEmpty() && text != source, "Qt's translation lacks this text");
        }
        QCOMPARE(QCoreApplication::translate(c.constData(), s.constData()), text);
    }

    // A text no translator has stays as it is; Qt's translation is looked
    // for beside the program.
    void untranslatedStays() {
        QCOMPARE(QCoreApplication::translate("QFileDialog", "no such text, anywhere"),
                 QStringLiteral("no such text, anywhere"));
        QCOMPARE(QCoreApplication::translate("NoSuchContext", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(Translation::folder(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
    }

    // Buttons travel through the table as int and are cast back to StandardButton in the test.
    void standardButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("بله");
        QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("نه");
        QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("تأیید");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("انصراف");
        QTest::newRow("save") << int(QMessageBox::Save) << QStringLiteral("ذخیره");
        QTest::newRow("close") << int(QMessageBox::Close) << QStringLiteral("بستن");
    }
    void standardButtons() {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::StandardButton(button));
        // Qt marks the shortcut letter of a button with &, which is no part of the text compared.
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text().remove(u'&'), text);
    }

    void fileDialogInPersian() {
        QFileDialog dialog(nullptr, QStringLiteral("ذخیره نتیجه"));
        // A native dialog would have no Qt child widgets for findChild to return.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text().remove(u'&'),
                 QStringLiteral("ذخیره"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'),
                 QStringLiteral("انصراف"));
        // These are the object names that Qt gives the labels inside its own dialog.
        for (const char* name : {"fileNameLabel", "lookInLabel", "fileTypeLabel"}) {
            const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            // A missing label, an empty one and one with Latin letters all fail; the message is
            // the label's text, or its name when there is no label.
            QVERIFY2(label && !label->text().isEmpty() && !hasLatinLetters(label->text()),
                     label ? qPrintable(label->text()) : name);
        }
    }

    void contextMenus_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("box");
        QTest::newRow("name box") << int(Form::Login) << QStringLiteral("RzEdit1");
        QTest::newRow("introduction") << int(Form::About) << QStringLiteral("RichView1");
    }
    void contextMenus() {
        QFETCH(int, form);
        QFETCH(QString, box);
        TestDb db;
        Host host;
        // The login page is there before anyone signs in, while the introduction is opened from
        // the main menu and so needs a signed-in voter first.
        if (Form(form) == Form::Login) {
            LoginDriver login(host);
        } else {
            Voter voter(host, QStringLiteral("سارا"));
            MenuDriver(host).open(Form(form));
        }
        auto* widget = host.page()->findChild<QWidget*>(box);
        QVERIFY(widget);
        // The menu is placed by screen coordinates and painted for the check below, so its window
        // must be on screen first.
        widget->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget->window()));
        QMenu* menu = contextMenuOf(widget);
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(menu->font().family(), Fonts::px(QStringLiteral("Tahoma"), 13).family());
        int texts = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++texts;
            // A shortcut follows the text after a tab and is written in Latin letters: of
            // "text\tCtrl+C" only "text" is tested.
            const QString text = action->text().section(u'\t', 0, 0); // less the shortcut
            QVERIFY2(!hasLatinLetters(text), qPrintable(text));
        }
        // Without this count, a menu that is empty or holds only separators would pass the loop
        // untested.
        QVERIFY(texts >= 2);
        // The menu's own gold just inside its edge, not the box's yellow.
        const QImage drawn = menu->grab().toImage();
        // The sample is taken halfway across the menu, in its third row of pixels from the top.
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, 2), LightGold);
        menu->close();
    }
};

GOZIDAR_TEST_MAIN(TestTranslation)
#include "tst_translation.moc"
