#pragma once

#include <QString>

// Qt's own texts (the standard buttons, the file and print dialogs, the
// context menus of the text boxes) in Persian.
namespace Translation {

// The folder beside the program that holds Qt's translation.
QString folder();

// Loads Qt's Persian translation from folder(), with the few texts it lacks
// or gets wrong for this program written here. Returns false where Qt's
// translation is not there; the texts of this file are installed all the same.
bool install();

} // namespace Translation
