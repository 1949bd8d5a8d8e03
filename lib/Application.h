#pragma once

#include <functional>
#include <QApplication>

// The application object. Its event dispatch reports a database error that
// escapes an event handler in one message box; the handler stops there and
// the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    using ErrorReporter = std::function<void(const QString&)>;
    // Tests replace the message box; returns the reporter it replaced.
    static ErrorReporter setErrorReporter(ErrorReporter reporter);
    static void reportError(const QString& text);

    // Title, fonts, hint style: everything but the windows.
    static void setUp();
};
