#pragma once

// A long list's rows and records are freed when its page goes, but the
// database's page cache keeps the pages they were read from, and glibc's heap
// what was freed, for the process: both are handed back to the system a
// while after the page is gone, once the next page has painted and the
// voter is reading it (the heap's walk takes some milliseconds).
namespace Memory {

constexpr int GiveBackAfterMs = 1000;

// Once, GiveBackAfterMs from now, however often it is asked for meanwhile.
void giveBackSoon();

} // namespace Memory
