#pragma once

#include "data/DbFolder.h"

#include <QDate>

// At start-up, before the first page: today's copy of a sound database; for a
// damaged or missing one, the offer (No by default) to put back the newest
// sound copy, the damaged file kept aside.
void keepSafe(QDate today);

// Tells the voter, once, where his data now lives and why, when it is not
// where he had it; then notes the folder in use.
void tellWhereDataLives(const DbFolder::Choice& choice);

// The words of that message.
QString whereDataLives(const DbFolder::Choice& choice);
