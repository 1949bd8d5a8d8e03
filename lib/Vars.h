#pragma once

#include <QColor>

// The signed-in user, set by the login page and read by every later page.
inline int CurrentUserId = 0;
inline bool CurrentUserPresident = false;

// The program's palette.
inline const QColor BaseColor{0xCC, 0x99, 0x00};
inline const QColor LightGold{0xFF, 0xE8, 0x8C};
inline const QColor Cream{0xFF, 0xE9, 0xB9};
inline const QColor DarkGold{0x99, 0x66, 0x00};
inline const QColor EditYellow{0xFF, 0xFF, 0xC6};
