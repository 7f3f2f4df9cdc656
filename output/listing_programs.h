// What the Text panel does with a listing outside the program: print it through the command
// interpreter's PRN: device, show it in the viewer program, erase it. The first two leave the
// graphics screen while the outside program runs and open it again afterwards; the caller
// redraws.
#pragma once

#include "output/listing_writer.h"
#include "session/session.h"

namespace output {

struct PrintOutcome {
  ListingResult listing;
  bool left_graphics = false;  // the screen was given up for the command interpreter
  bool printed = false;        // the copy to PRN: ran and ended with 0
};

// Writes the print copy "DBasName.QD$" and, unless writing it failed, copies it to PRN:
// through COMSPEC ("/C cls", "/C echo ...", "/C copy DBasName.QD$ prn:") with the graphics
// screen off. The copy is always erased afterwards, before a failed copy is reported (53, which
// ends the program); a failed erase is reported as 54.
PrintOutcome PrintListing(session::Session& s, ListingKind kind, ListingProgress& progress);

enum class ViewOutcome {
  kRefused,    // no listing file, or no viewer: nothing was run
  kShown,      // the viewer ran
  kCannotRun,  // DOS could not start the viewer (graphics was left and opened again)
};

// Shows "DBasName.LST" in the viewer program (ViewerProgram, or QDView.Com where the start-up
// search found it), run directly with the file's full name as its one argument.
ViewOutcome ViewListing(session::Session& s);

// Erases "DBasName.LST"; false when it does not exist or cannot be erased.
bool EraseListing(session::Session& s);

}  // namespace output
