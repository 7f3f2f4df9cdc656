// The Text panel of the File menu: make, view, print and erase the Database's listing.
#pragma once
namespace session { struct Session; }
namespace output {
void RunTextPanel(session::Session& s);
}  // namespace output
