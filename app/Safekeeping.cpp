#include "app/Safekeeping.h"

#include "data/Backups.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Lib.h"

#include <QFileInfo>

namespace {

QString offer(const QString& copy) {
    return QStringLiteral(
               "پایگاه داده آسیب دیده است یا پیدا نمی\u200Cشود. آیا می\u200Cخواهید "
               "نسخه پشتیبان %1 را به جای آن بگذارید؟ فایل آسیب\u200Cدیده پاک نمی\u200Cشود "
               "و با نام دیگری کنار گذاشته می\u200Cشود.")
        .arg(QFileInfo(copy).completeBaseName().mid(8)); // the date of gozidar-yyyy-MM-dd
}

QString restored(const QString& aside) {
    QString text = QStringLiteral("نسخه پشتیبان به جای پایگاه داده گذاشته شد.");
    if (!aside.isEmpty())
        text += QStringLiteral("\nفایل پیشین کنار گذاشته شد:\n") + aside;
    return text;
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
