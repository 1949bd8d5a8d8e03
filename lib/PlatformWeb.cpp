#include "lib/Platform.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

// The page (web/index.html) mounts the site's storage at /gozidar before the
// program starts, with what earlier visits kept in it, and puts the
// delivered files under /delivered. It takes the site's lock too: a tab that
// did not get it is told so and changes nothing.

namespace {

const char* const Files[] = {"gozidar.db", "text.data"};

// The functions below are JavaScript, not C++.
// clang-format off
EM_JS(int, gozidar_lock_held, (), { return Module.gozidarLockHeld ? 1 : 0; });

// Writes what changed under /gozidar into the site's storage, all files in
// one transaction, started at once; one write at a time, and a change made
// while one runs is written after it. The program does not wait for it:
// waiting here (Asyncify) hung the page when a score was stored.
EM_JS(void, gozidar_store_js, (), {
    const s = Module.gozidarStore || (Module.gozidarStore = {running: false, again: false});
    const run = function() {
        s.running = true;
        s.again = false;
        FS.syncfs(false, function(err) {
            if (err)
                console.error("gozidar: the site's storage refused the database", err);
            s.running = false;
            if (s.again)
                run();
        });
    };
    if (s.running)
        s.again = true;
    else
        run();
});

// Offers bytes as a PDF in a new tab, where the browser prints it.
EM_JS(void, gozidar_show_pdf, (const char* data, int size), {
    const blob = new Blob([HEAPU8.slice(data, data + size)], {type: "application/pdf"});
    const url = URL.createObjectURL(blob);
    if (!window.open(url, "_blank"))
        location.assign(url);
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});
// clang-format on

bool held() {
    return gozidar_lock_held() != 0;
}

// Writes with write into a file in memory and reads it back whole.
QByteArray written(const Platform::WriteFile& write, const QString& name, QString* error) {
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!write(path, error))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return file.readAll();
}

// The visible controls with their names, texts and places in the page, for the
// page's own test to find them as a voter sees them (Module.controls()).
std::string controls() {
    QJsonArray list;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QList<QWidget*> all = top->findChildren<QWidget*>();
        all.prepend(top);
        for (QWidget* w : std::as_const(all)) {
            if (!w->isVisible())
                continue;
            const QPoint at = w->mapToGlobal(QPoint(0, 0));
            QJsonObject c{{"name", w->objectName()},
                          {"class", QString::fromLatin1(w->metaObject()->className())},
                          {"x", at.x()},
                          {"y", at.y()},
                          {"w", w->width()},
                          {"h", w->height()},
                          {"focus", w->hasFocus()}};
            if (const auto* b = qobject_cast<QAbstractButton*>(w)) {
                c.insert("checked", b->isChecked());
                c.insert("text", b->text());
            }
            if (const auto* e = qobject_cast<QLineEdit*>(w))
                c.insert("text", e->text());
            else if (const auto* l = qobject_cast<QLabel*>(w))
                c.insert("text", l->text());
            list.append(c);
        }
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString();
}

EMSCRIPTEN_BINDINGS(gozidar) {
    emscripten::function("controls", &controls);
}

} // namespace

namespace Platform {

DbFolder::Choice dbFolder(const QString&) {
    const QDir mine(QStringLiteral("/gozidar/DB"));
    const DbFolder::Choice choice{mine.path(), DbFolder::Why::Same, mine.path()};
    if (!held())
        return choice; // read as it is, never written
    QDir().mkpath(mine.path());
    bool made = false;
    for (const char* file : Files) {
        const QString name = QString::fromLatin1(file);
        if (!QFile::exists(mine.filePath(name)))
            made |=
                QFile::copy(QDir(QStringLiteral("/delivered")).filePath(name), mine.filePath(name));
    }
    if (made)
        keep();
    return choice;
}

Copy claimCopy() {
    return held() ? Copy::Held : Copy::InAnotherTab;
}

QString inAnotherTab() {
    return QStringLiteral("نرم افزار گزیدار در زبانه دیگری باز است؛ همان زبانه را به کار ببرید.");
}

bool hasThreads() {
    return false;
}

void keep() {
    if (held())
        gozidar_store_js();
}

QString saveFile(QWidget*, const QString&, const QString& name, const QString&,
                 const WriteFile& write, QString* error) {
    const QByteArray bytes = written(write, name, error);
    if (bytes.isEmpty())
        return {};
    QFileDialog::saveFileContent(bytes, name);
    return name;
}

bool printsAsPdf() {
    return true;
}

bool printPdf(const WriteFile& write, QString* error) {
    const QByteArray bytes = written(write, QStringLiteral("gozidar.pdf"), error);
    if (bytes.isEmpty())
        return false;
    gozidar_show_pdf(bytes.constData(), int(bytes.size()));
    return true;
}

} // namespace Platform
