// The status line caption: the open Database with its live-record count on the left, today's
// date and the current RecordNumber 450 pixels to the right. Drawn in the strip under the
// lower panels, after each change of Database, record count or current item.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/session.h"

namespace shell {

inline constexpr int kCaptionX = 20;
inline constexpr int kCaptionY = 462;
inline constexpr int kCaptionRightX = kCaptionX + 450;
inline constexpr std::size_t kCaptionLeftMax = 54;
inline constexpr int kCaptionRightCells = 17;

// "C:\DATA\MYDB" with 123 live records gives "C:\DATA [MYDB-  123]"; cut to 52 characters
// and ".." when longer than 54.
std::string CaptionLeftText(std::string_view dbas_name, int live_count);
// today + "/ " + the RecordNumber right-aligned in 5 characters (nothing after "/ " without
// a current item).
std::string CaptionRightText(std::string_view today, std::optional<int> record_number);

// The window's title: "C:\DATA\MYDB" gives "QuillDex - C:\DATA [MYDB]".
std::string WindowTitleText(std::string_view dbas_name);

// DrawCaption: clears both areas and draws the two texts, and names the Database in the
// window's title.
void DrawCaption(session::Session& app);

}  // namespace shell
