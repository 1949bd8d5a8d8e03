#pragma once

// The signed-in user, set by the login page and read by every later page.
inline int CurrentUserId = 0;
inline bool CurrentUserPresident = false;
