#pragma once

// However the session ends the program (a logout, a shutdown, SIGTERM or
// SIGHUP, a console closed), it ends as by a page's "X": a number typed but
// not yet left is stored as any other way of leaving stores it, and the
// program closes through its message loop, which then ends.
void endWithTheSession();

// Stores what the shown page holds typed, at once: for the moment the
// system gives no time after.
void storeWhatIsTyped();
