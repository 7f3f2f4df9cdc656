// The Export dialog of the LIST screen: the fields to write, the line breaks, the Delimiter,
// the file name and the line of names, then the export itself (export.h) with its count.
#pragma once

#include "retrieval/export.h"
#include "session/session.h"

namespace retrieval {

struct ExportOutcome {
  bool ran = false;           // the file was written (completely or up to a key or a failure)
  bool redraw_whole = false;  // a failure report drew over the screen
  ExportResult result;
};

// Runs the dialog; the box is taken off the screen again when it closes. The caller has
// checked that items are marked.
ExportOutcome RunExport(session::Session& s);

}  // namespace retrieval
