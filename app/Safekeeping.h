#pragma once

#include <QDate>

// At start-up, before the first page: today's copy of a sound database; for a
// damaged or missing one, the offer (No by default) to put back the newest
// sound copy, the damaged file kept aside.
void keepSafe(QDate today);
