#include "app/Safekeeping.h"

#include "data/Backups.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Lib.h"
#include "report/Report.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// The message dialog holds two short lines: what happened and the question;
// the damaged file kept aside is said after, and in the README.
QString offer(const QString& copy) {
    const QString what = QFileInfo::exists(Connection::databasePath())
                             ? QStringLiteral("پایگاه داده آسیب دیده است.")
                             : QStringLiteral("پایگاه داده پیدا نشد.");
    // The copy's own day, in the Iranian calendar, as the report gives it.
    return what + QStringLiteral(" نسخه پشتیبان %1 برگردانده شود؟")
                      .arg(Report::jalaliDate(Backups::madeAt(copy).date()));
}

// A copy when one is due; a copy that cannot be made is said as any database error.
void copyIfDue(Backups::When when) {
    try {
        Backups::makeIfDue(QDateTime::currentDateTime(), when);
    } catch (const DbError& e) {
        Application::reportError(e.text());
    }
}

QString restored(const QString& aside) {
    return aside.isEmpty()
               ? QStringLiteral("نسخه پشتیبان برگردانده شد.")
               : QStringLiteral("نسخه پشتیبان برگردانده شد و فایل آسیب\u200Cدیده کنار گذاشته شد.");
}

} // namespace

QString whereDataLives(const DbFolder::Choice& choice) {
    QString why;
    switch (choice.why) {
    case DbFolder::Why::Same:
        return {};
    case DbFolder::Why::NotWritable:
        why = QStringLiteral(
            "در پوشه DB کنار برنامه نمی\u200Cتوان نوشت؛ داده\u200Cهای شما در این پوشه است:");
        break;
    case DbFolder::Why::OwnNewer:
        why = QStringLiteral("داده\u200Cهای شما در این پوشه می\u200Cماند، که تازه\u200Cتر از پوشه "
                             "DB کنار برنامه است:");
        break;
    case DbFolder::Why::BesideNewer:
        why = QStringLiteral(
            "پوشه DB کنار برنامه تازه\u200Cتر از پوشه شما است و از این پس به کار می\u200Cرود:");
        break;
    case DbFolder::Why::OwnRenewed:
        why = QStringLiteral("پوشه DB کنار برنامه تازه\u200Cتر بود و نوشتنی نیست؛ در این پوشه از "
                             "آن نسخه\u200Cای گرفته شد:");
        break;
    }
    // The path, left to right, whole within the right-to-left line.
    return why + QStringLiteral("\n\u2066%1\u2069").arg(QDir::toNativeSeparators(choice.folder));
}

void tellWhereDataLives(const DbFolder::Choice& choice) {
    if (choice.why != DbFolder::Why::Same)
        TLib::Message(whereDataLives(choice), IMsgType::Information, IMsgButton::Ok);
    DbFolder::remember(choice);
}

void keepSafe(const QDateTime& now) {
    try {
        if (Backups::sound(Connection::databasePath()))
            return;
        const QString copy = Backups::newestSound(now);
        if (copy.isEmpty() || !TLib::confirm(offer(copy)))
            return;
        TLib::Message(restored(Backups::restore(copy)), IMsgType::Information, IMsgButton::Ok);
    } catch (const DbError& e) {
        Application::reportError(e.text());
    }
}

void keepCopiesOfWork() {
    // Once the next page is up and painted, never in its way.
    TLib::setAfterPageLeft([] {
        QTimer::singleShot(AfterPageLeftMs, qApp, [] { copyIfDue(Backups::When::PageLeft); });
    });
}

void copyOnClosing() {
    copyIfDue(Backups::When::Closing);
}
