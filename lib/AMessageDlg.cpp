#include "lib/AMessageDlg.h"

#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Widgets.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// %1 the base colour, %2 light gold, %3 dark gold, %4 the grey of a disabled caption.
const char* const ButtonStyle = R"(
QPushButton {
    border: none; border-radius: 4px; color: black;
    background: qradialgradient(cx:0.5, cy:0.9, radius:0.9, fx:0.5, fy:0.9,
                                stop:0 %1, stop:1 %1);
}
QPushButton:focus { border: 1px dotted %3; }
QPushButton:hover {
    background: qradialgradient(cx:0.5, cy:0.9, radius:0.9, fx:0.5, fy:0.9,
                                stop:0 %2, stop:1 %1);
}
QPushButton:pressed {
    background: qradialgradient(cx:0.5, cy:0.9, radius:0.9, fx:0.5, fy:0.9,
                                stop:0 #9CB4F5, stop:0.5 #DCDFFF, stop:0.51 #CAD8F5, stop:1 #A0BDF9);
}
QPushButton:disabled {
    color: %4;
    background: qradialgradient(cx:0.5, cy:0.9, radius:0.9, fx:0.5, fy:0.9,
                                stop:0 #B6B6B6, stop:1 #F2F2F2);
}
)";

} // namespace

TAMessageDlgForm::TAMessageDlgForm(const QString& msg, IMsgType type, IMsgButton button,
                                   bool yesByDefault)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TAMessageDlgForm"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setModal(true);
    setFixedSize(286, 119);
    setFont(Fonts::px(QStringLiteral("Tahoma"), 11));
    Access::nameDialog(this, type == IMsgType::Error     ? QStringLiteral("خطا")
                             : type == IMsgType::Warning ? QStringLiteral("هشدار")
                                                         : QStringLiteral("پیام"));
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, BaseColor);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("RzPanel1"));
    frame->setGeometry(rect());
    frame->setLayoutDirection(Qt::RightToLeft);
    frame->setStyleSheet(QStringLiteral("#RzPanel1 { border: 1px solid black; }"));

    struct Picture {
        IMsgType type;
        const char* name;
        const char* resource;
        int top;
    };
    for (const Picture& p :
         {Picture{IMsgType::Warning, "WarningImage", ":/dialog-warning.svg", 14},
          Picture{IMsgType::Information, "InformationImage", ":/dialog-information.svg", 14},
          Picture{IMsgType::Error, "ErrorImage", ":/dialog-error.svg", 13}}) {
        auto* image = new SvgImage(QString::fromLatin1(p.resource), frame);
        image->setObjectName(QString::fromLatin1(p.name));
        image->setGeometry(222, p.top, 48, 50);
        image->setVisible(p.type == type);
    }

    QLabel* label = newLabel(frame, "Label1", msg, Fonts::yekan(13));
    label->setGeometry(15, 26, 187, 46);
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setWordWrap(true);

    QPushButton* yes = makeButton("bitbtn2", 195, Yes);
    QPushButton* no = makeButton("bitbtn1", 15, No);
    if (button == IMsgButton::YesNo) {
        yes->setText(QStringLiteral("بلي"));
        no->setText(QStringLiteral("خیر"));
        // The focused button is the one Enter presses.
        QPushButton* answer = yesByDefault ? yes : no;
        answer->setDefault(true);
        answer->setFocus();
    } else {
        yes->hide();
        no->setText(QStringLiteral("تاييد"));
        no->setDefault(true);
        no->setFocus();
    }
    setTabOrder(yes, no);

    // A longer message makes the box taller, never cut off.
    const int extra = qMax(0, label->heightForWidth(label->width()) - label->height());
    if (extra > 0) {
        setFixedSize(width(), height() + extra);
        frame->setGeometry(rect());
        label->resize(label->width(), label->height() + extra);
        for (QPushButton* b : {yes, no})
            b->move(b->x(), b->y() + extra);
    }

    // Centred on the screen of the program's window, to the pixel: placed
    // here, the platform's guess at a frame plays no part.
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

QPushButton* TAMessageDlgForm::makeButton(const char* name, int left, Result result) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 78, 75, 25);
    b->setStyleSheet(QString::fromLatin1(ButtonStyle)
                         .arg(BaseColor.name(), LightGold.name(), DarkGold.name(), BoxEdge.name()));
    b->setCursor(Qt::PointingHandCursor);
    // Results 6 and 7 are neither Accepted nor Rejected, so a click emits finished() but not
    // accepted() or rejected().
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
}
