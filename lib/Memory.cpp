#include "lib/Memory.h"

#include "data/Connection.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memory {

void giveBackSoon() {
    static bool asked = false;
    if (asked || !QCoreApplication::instance())
        return;
    asked = true;
    QTimer::singleShot(GiveBackAfterMs, QCoreApplication::instance(), [] {
        asked = false;
        Connection::releaseMemory();
#if defined(__GLIBC__) // other heaps give back whole free blocks by themselves
        malloc_trim(0);
#endif
    });
}

} // namespace Memory
