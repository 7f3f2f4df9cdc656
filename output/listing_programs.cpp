#include "output/listing_programs.h"

#include <string>

#include "config/environment.h"
#include "session/outside_program.h"

namespace output {
namespace {

// A name as one argument of a command tail, which is split at blanks: a host directory
// reached through a drive letter may hold blanks that DOS names never do.
std::string OneArgument(const std::string& name) {
  if (name.find(' ') == std::string::npos) return name;
  std::string quoted = "\"";
  quoted += name;
  quoted += '"';
  return quoted;
}

}  // namespace

PrintOutcome PrintListing(session::Session& s, ListingKind kind, ListingProgress& progress) {
  PrintOutcome out;
  out.listing = WriteListing(s, kind, ListingUse::kPrint, progress);
  const std::string copy = ListingFileName(s, ListingUse::kPrint);
  dos::ExecResult printed{dos::kOk, 0};
  if (out.listing.end != ListingEnd::kFailed) {
    const std::string& comspec = s.environment.Comspec;
    session::LeaveGraphics(s);
    out.left_graphics = true;
    s.dos.Run(comspec, "/C cls");
    s.dos.Run(comspec, "/C echo Copying listing to printer - please wait...");
    std::string tail = "/C copy ";
    tail += OneArgument(copy);
    tail += " prn:";
    printed = s.dos.Run(comspec, tail);
    session::ReturnToGraphics(s);
    out.printed = printed.error == dos::kOk && printed.exit_code == 0;
  }
  // The copy goes first: the report of a failed print ends the program.
  if (s.dos.Exists(copy)) {
    if (const dos::Error erased = s.dos.Erase(copy); erased != dos::kOk) {
      ReportListingFailure(s, listing_op::kEraseCopy, erased);
    }
  }
  if (out.left_graphics && !out.printed) {
    // A copy that ran but failed (no printer, a print command that refused) has no DOS error
    // of its own; it counts as a failed write to the device.
    const dos::Error error = printed.error != dos::kOk ? printed.error : dos::kAccessDenied;
    ReportListingFailure(s, listing_op::kPrintCopy, error);
  }
  return out;
}

ViewOutcome ViewListing(session::Session& s) {
  const std::string listing = ListingFileName(s, ListingUse::kFile);
  const std::string viewer = s.settings.ViewerProgram.FullName();
  if (!config::FileExists(s.dos, listing) || !config::FileExists(s.dos, viewer)) {
    return ViewOutcome::kRefused;
  }
  session::LeaveGraphics(s);
  const dos::ExecResult run = s.dos.Run(viewer, OneArgument(config::FullPath(s.dos, listing)));
  session::ReturnToGraphics(s);
  return run.error == dos::kOk ? ViewOutcome::kShown : ViewOutcome::kCannotRun;
}

bool EraseListing(session::Session& s) {
  const std::string listing = ListingFileName(s, ListingUse::kFile);
  return s.dos.Exists(listing) && s.dos.Erase(listing) == dos::kOk;
}

}  // namespace output
