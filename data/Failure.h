#pragma once

// Inside data/: the sentences a database failure is told in, and the mapping
// from the engine's result codes to them. Every failure becomes a DbError
// carrying the sentence, the file and the engine's own words.
#include <QString>

struct sqlite3;

// The sentences the user reads first, one for each kind of failure.
namespace Says {
extern const char16_t* const FileMissing;
extern const char16_t* const FolderMissing;
extern const char16_t* const FileGone;
extern const char16_t* const FileReadOnly;
extern const char16_t* const FolderReadOnly;
extern const char16_t* const Locked;
extern const char16_t* const CannotOpen;
extern const char16_t* const DiskError;
extern const char16_t* const Damaged;
extern const char16_t* const DiskFull;
extern const char16_t* const Newer;
extern const char16_t* const RowGone;
extern const char16_t* const BackupFailed;
extern const char16_t* const Failed;
} // namespace Says

// Throws the DbError of says, the file, and the engine's text when given.
[[noreturn]] void report(const char16_t* says, const QString& engineText = {});
// Throws the DbError of the engine's extended result code and text; a failure
// that came from the file has the next statement open it afresh.
[[noreturn]] void fail(int extended, const QString& engineText);
// The last failure on db, as the engine tells it.
[[noreturn]] void fail(sqlite3* db);

// Runs sql on db, a statement without values; a failure as any other.
void runOrFail(sqlite3* db, const char* sql);
