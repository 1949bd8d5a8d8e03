#pragma once

#include <functional>
#include <QApplication>

// The application object. The pages catch a database error where their
// handlers are connected (TPage::guarded) and report it through reportError;
// its event dispatch catches only one that got past them, as a last resort.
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
