#include "app/Safekeeping.h"

#include "data/Backups.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Lib.h"

#include <QFileInfo>

namespace {

// The message dialog holds two short lines: what happened and the question;
// the damaged file kept aside is said after, and in the README.
QString offer(const QString& copy) {
    const QString what = QFileInfo::exists(Connection::databasePath())
                             ? QStringLiteral("پایگاه داده آسیب دیده است.")
                             : QStringLiteral("پایگاه داده پیدا نشد.");
    return what + QStringLiteral(" نسخه پشتیبان \u2066%1\u2069 برگردانده شود؟")
                      .arg(QFileInfo(copy).completeBaseName().mid(8)); // gozidar-yyyy-MM-dd
}

QString restored(const QString& aside) {
    return aside.isEmpty()
               ? QStringLiteral("نسخه پشتیبان برگردانده شد.")
               : QStringLiteral("نسخه پشتیبان برگردانده شد و فایل آسیب\u200Cدیده کنار گذاشته شد.");
}

} // namespace

void keepSafe(QDate today) {
    try {
        if (Backups::sound(Connection::databasePath())) {
            Backups::makeDaily(today);
            return;
        }
        const QString copy = Backups::newestSound();
        if (copy.isEmpty() || !TLib::confirm(offer(copy)))
            return;
        TLib::Message(restored(Backups::restore(copy)), IMsgType::Information, IMsgButton::Ok);
    } catch (const DbError& e) {
        Application::reportError(e.text());
    }
}
