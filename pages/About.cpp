#include "pages/About.h"

#include "data/Connection.h"
#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "rtf/RtfReader.h"

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextOption>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Said under an introduction cut at the bounds of the layout.
const QString CutNote =
    QStringLiteral("(ادامه متن معرفی بیش از اندازه بلند است و نشان داده نمی\u200Cشود.)");

} // namespace

TAboutForm::TAboutForm() : TPage(QStringLiteral("TAboutForm")) {
    buildChrome(Form::About);

    auto* panel = new QFrame(Panel1);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setGeometry(0, 72, 800, 490);
    panel->setStyleSheet(
        QStringLiteral("#RzPanel1 { background: %1; border: 1px solid black; }").arg(Gold.name()));

    RichView1 = new QTextBrowser(panel);
    RichView1->setObjectName(QStringLiteral("RichView1"));
    RichView1->setGeometry(1, 1, 798, 488);
    RichView1->setFrameShape(QFrame::NoFrame);
    RichView1->setLayoutDirection(Qt::RightToLeft);
    RichView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichView1->setStyleSheet(
        QStringLiteral("QTextBrowser { background: %1; }").arg(LightGold.name()));
    // Tab reaches the text, read-only with a caret: the arrow and page keys
    // move through it line by line, and a screen reader reads as it goes.
    RichView1->setFocusPolicy(Qt::TabFocus);
    RichView1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse |
                                       Qt::LinksAccessibleByMouse);
    RichView1->setAccessibleName(QStringLiteral("معرفی نرم\u200Cافزار و مسیر حرکت"));
    RichView1->document()->setDefaultFont(Fonts::zar(16));
    RichView1->viewport()->installEventFilter(this);
    QTextOption option = RichView1->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    RichView1->document()->setDefaultTextOption(option);
}

void TAboutForm::FormShow() {
    // A missing or unreadable text leaves the area empty, without a word; one
    // too long to lay out is shown as far as it goes, and says so.
    QTextDocument* text = RichView1->document();
    if (Rtf::readFile(QDir(Connection::folder()).filePath(QStringLiteral("text.data")), *text) ==
        Rtf::Read::Cut) {
        QTextCursor end(text);
        end.movePosition(QTextCursor::End);
        QTextBlockFormat note;
        note.setLayoutDirection(Qt::RightToLeft);
        note.setTopMargin(8);
        end.insertBlock(note, QTextCharFormat());
        end.insertText(CutNote);
    }
    RichView1->moveCursor(QTextCursor::Start); // the caret at the first line, read first
    fitToView();
    window()->installEventFilter(this);
}

// Where the window shows less than the page's width (a large scale, a small
// screen), the text takes the width that shows, at its start, and wraps there:
// every line reads whole without scrolling sideways.
void TAboutForm::fitToView() {
    QWidget* panel = RichView1->parentWidget();
    const QRect whole(1, 1, panel->width() - 2, panel->height() - 2);
    const QRect seen = Access::visibleArea(panel);
    const QRect inPanel(panel->mapFrom(window(), seen.topLeft()), seen.size());
    const QRect across = whole & inPanel;
    if (across.width() < whole.width() / 4)
        return; // too little shows: the text keeps its width, the window scrolls
    RichView1->setGeometry(across.left(), whole.top(), across.width(), whole.height());
}

// The wheel scrolls the text five lines a notch.
bool TAboutForm::filterEvent(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Resize) {
        RichView1->setGeometry(1, 1, 798, 488);
        QTimer::singleShot(0, this, &TAboutForm::fitToView); // once the window is laid out
    }
    if (watched != RichView1->viewport() || event->type() != QEvent::Wheel)
        return TPage::filterEvent(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int line = QFontMetrics(RichView1->document()->defaultFont()).lineSpacing();
    QScrollBar* bar = RichView1->verticalScrollBar();
    bar->setValue(bar->value() - wheel->angleDelta().y() * 5 * line / 120);
    return true;
}
