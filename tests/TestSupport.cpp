#include "TestSupport.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "lib/Lib.h"
#include "lib/Page.h"
#include "lib/Vars.h"
#include "pages/Login.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

TestDb::TestDb(const QString& seedSql) {
    QDir().mkpath(folder());
    Schema::createDatabase(QDir(folder()).filePath(QStringLiteral("gozidar.db")), seedSql);
    Connection::setFolder(folder());
    CurrentUserId = 0;
    CurrentUserPresident = false;
}

TestDb::~TestDb() { Connection::close(); }

QString TestDb::folder() const { return m_dir.filePath(QStringLiteral("DB")); }

QString TestDb::delivered() {
    QFile f(QStringLiteral(GOZIDAR_SUGGESTIONS));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the delivered suggestions");
    return QString::fromUtf8(f.readAll());
}

ErrorCatcher::ErrorCatcher()
    : m_previous(Application::setErrorReporter([this](const QString& e) { errors << e; })) {}

ErrorCatcher::~ErrorCatcher() { Application::setErrorReporter(m_previous); }

Host::Host() : m_window(new QWidget) {
    m_window->resize(800, 610);
    m_panel = new QWidget(m_window.get());
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFixedSize(800, 610);
    m_panel->setLayoutDirection(Qt::RightToLeft);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("the host window did not become active");
}

Host::~Host() {
    m_window.reset();
    settle();
}

QWidget* Host::panel() const { return m_panel; }

QWidget* Host::page() const {
    const QList<TPage*> pages = m_panel->findChildren<TPage*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

void answerDialog(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

QWidget* focusIn(QWidget* dialog) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && dialog->isAncestorOf(focus))
        return focus;
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

void answerDialogWithKey(Qt::Key key) {
    answerDialog([key](QWidget* dialog) { QTest::keyClick(focusIn(dialog), key); });
}

QWidget* signIn(Host& host, const QString& name) {
    TLib::show<TLoginForm>(host.panel(), -1);
    auto* edit = host.page()->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    return host.page();
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        const bool ascii = ch.unicode() < 0x7F && ch.isPrint();
        if (ascii)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
