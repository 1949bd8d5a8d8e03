#include "data/Failure.h"

#include "data/Connection.h"
#include "data/Link.h"

#include <sqlite3.h>

// clang-format off
namespace Says {
const char16_t* const FileMissing =
    u"فایل پایگاه داده پیدا نشد.";
const char16_t* const FolderMissing =
    u"پوشه DB که پایگاه داده در آن است پیدا نشد.";
const char16_t* const FileGone =
    u"فایل پایگاه داده در مدتی که برنامه باز بود پاک یا جابه‌جا شد.";
const char16_t* const FileReadOnly =
    u"فایل پایگاه داده فقط‌خواندنی است و نمی‌توان چیزی در آن ذخیره کرد.";
const char16_t* const FolderReadOnly =
    u"پوشه DB فقط‌خواندنی است و نمی‌توان چیزی در پایگاه داده درون آن ذخیره کرد.";
const char16_t* const Locked =
    u"برنامه دیگری پایگاه داده را در دست دارد و آن را قفل کرده است. آن برنامه را ببندید و دوباره امتحان کنید.";
const char16_t* const CannotOpen =
    u"فایل پایگاه داده باز نمی‌شود. بررسی کنید که اجازه خواندن و نوشتن آن را دارید.";
const char16_t* const DiskError =
    u"خواندن یا نوشتن فایل پایگاه داده ممکن نشد (خطای دیسک).";
const char16_t* const Damaged =
    u"فایل پایگاه داده آسیب دیده است یا پایگاه داده این برنامه نیست.";
const char16_t* const DiskFull =
    u"دیسک پر است و نمی‌توان چیز دیگری در پایگاه داده ذخیره کرد.";
const char16_t* const Newer =
    u"این پایگاه داده را نسخه تازه‌تری از برنامه ساخته است و این نسخه نمی‌تواند با آن کار کند.";
const char16_t* const RowGone =
    u"آنچه باید ذخیره می‌شد در پایگاه داده پیدا نشد و چیزی ذخیره نشد. شاید برنامه دیگری آن را تغییر داده است. صفحه را دوباره باز کنید.";
const char16_t* const BackupFailed =
    u"نسخه پشتیبان پایگاه داده ساخته یا برگردانده نشد.";
const char16_t* const Failed =
    u"این کار در پایگاه داده انجام نشد.";
} // namespace Says
// clang-format on

namespace {

// The sentence for the engine's extended result codes that come from the file
// rather than from a statement; empty for the others.
const char16_t* problem(int extended) {
    if (extended == SQLITE_READONLY_DIRECTORY) // no journal can be made beside the file
        return Says::FolderReadOnly;
    if (extended == SQLITE_READONLY_DBMOVED) // the open file was deleted or replaced
        return Says::FileGone;
    switch (extended & 0xFF) { // the primary code
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Says::Locked;
    case SQLITE_READONLY:
        return Says::FileReadOnly;
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return Says::CannotOpen;
    case SQLITE_IOERR:
        return Says::DiskError;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Says::Damaged;
    case SQLITE_FULL:
        return Says::DiskFull;
    default:
        return nullptr;
    }
}

} // namespace

// The message: what went wrong in a sentence, the file, and the engine's own words.
void report(const char16_t* says, const QString& engineText) {
    QString text = QString::fromUtf16(says) + u'\n' + Connection::databasePath();
    if (!engineText.isEmpty())
        text += u'\n' + engineText;
    throw DbError(text);
}

void fail(int extended, const QString& engineText) {
    const char16_t* known = problem(extended);
    if (known)
        Link::reopenNext();
    report(known ? known : Says::Failed, engineText);
}

void fail(sqlite3* db) {
    fail(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

void runOrFail(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db);
}
