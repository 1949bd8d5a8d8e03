#pragma once

// A long list's rows and records are freed when its page goes, but the
// database's page cache keeps the pages they were read from, and glibc's heap
// what was freed, for the process: both are handed back to the system in an
// idle turn after the page is gone.
namespace Memory {

// Once, in the next idle turn, however often it is asked for before.
void giveBackSoon();

} // namespace Memory
