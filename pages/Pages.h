#pragma once

// The pages of the program, handed to the route (lib/Route.h) as its table:
// called once at start, before the first page is shown.
namespace Pages {

void install();

} // namespace Pages
