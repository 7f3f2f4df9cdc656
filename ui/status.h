// The status line and its fixed table of messages: the 20 of the original table, and one of
// our own for a claim taken over from a program that ended without closing.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/toolkit.h"

namespace ui {

namespace status {
inline constexpr int kAutogetting = 1, kReady = 2, kFileFull = 3, kAdding = 4, kGetting = 5,
                     kWait = 6, kNoMatch = 7, kDeleting = 8, kModifying = 9, kSearching = 10,
                     kPasting = 11, kDos = 12, kBreaking = 13, kHelping = 14, kFullyRetraced = 15,
                     kFile = 16, kExec = 17, kSaving = 18, kUpdatingIni = 19, kReplacing = 20,
                     kClaimTakenOver = 21;
inline constexpr int kCount = 21;
}  // namespace status

// Message n (1..kCount); empty for any other number.
std::string_view StatusText(int n);

// Shows message n unless it is the one shown last. On the MAIN screen it goes into the status
// line; while the LIST screen is shown, into the LIST status panel.
void ShowStatus(Toolkit& tk, int n);
// Makes the next ShowStatus draw even when its number is the one shown last.
inline void ForgetStatus(Toolkit& tk) {
  tk.status_shown = kNone16;
}

}  // namespace ui
