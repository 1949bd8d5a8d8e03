#include "lib/Application.h"

#include "data/Connection.h"
#include "lib/Access.h"
#include "lib/BalloonHint.h"
#include "lib/Fonts.h"
#include "lib/Translation.h"
#include "lib/Widgets.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>

// The artwork lives in the static ui library: register it explicitly.
static void initResources() {
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(pixels);
}

namespace {

// The message reads right to left, every line from the right; a line that
// starts in a left-to-right script (a path, the engine's words) keeps its own
// order, its leading "/" and closing "." where they belong.
QString isolateLeftToRightLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        for (const QChar c : line) {
            const QChar::Direction d = c.direction();
            if (d == QChar::DirR || d == QChar::DirAL)
                break;
            if (d == QChar::DirL) {
                // RLM, then the line embedded between LRE and PDF.
                line = QStringLiteral("\u200F\u202A") + line + QChar(0x202C);
                break;
            }
        }
    }
    return lines.join(u'\n');
}

Application::ErrorReporter& reporter() {
    static Application::ErrorReporter r = [](const QString& text) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                        isolateLeftToRightLines(text), QMessageBox::Ok);
        box.setObjectName(QStringLiteral("errorBox"));
        box.setTextFormat(Qt::PlainText); // a path or a name is never markup
        box.button(QMessageBox::Ok)->setText(QStringLiteral("تاييد"));
        box.exec();
    };
    return r;
}

// Hints show after 100 ms.
// Fusion on every platform, so that frames, boxes and scroll bars look the
// same on Windows as on Linux; hints after 100 ms.
class HintStyle : public QProxyStyle {
public:
    HintStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

// The fonts the process sees are chosen before the application reads them.
static int& withFontsChosen(int& argc) {
    Fonts::limitSystemFonts();
    return argc;
}

Application::Application(int& argc, char** argv) : QApplication(withFontsChosen(argc), argv) {
    setUp();
}

Application::~Application() {
    BalloonHint::release();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        // A handler connected without TPage::on: the error has passed Qt's
        // event code on its way here.
        qWarning("A database error escaped the handler of a %s",
                 receiver->metaObject()->className());
        reportError(e.text());
    }
    return false;
}

Application::ErrorReporter Application::setErrorReporter(ErrorReporter r) {
    return std::exchange(reporter(), std::move(r));
}

void Application::reportError(const QString& text) {
    reporter()(text);
}

void Application::setUp() {
    initResources();
    setApplicationName(QStringLiteral("gozidar"));
    setApplicationDisplayName(QStringLiteral("نرم افزار گزیدار"));
    setApplicationVersion(QStringLiteral(GOZIDAR_VERSION));
    setDesktopFileName(QStringLiteral("gozidar"));
    setWindowIcon(QIcon(QPixmap::fromImage(artworkPixels(QStringLiteral("icon")))));
    setLayoutDirection(Qt::RightToLeft);
    Translation::install();
    Fonts::install();
    setFont(Fonts::px(QStringLiteral("Tahoma"), 11));
    setStyle(new HintStyle);
    BalloonHint::install();
    Access::install();
}
