// Today's date and the time of day as the suite shows them.
#pragma once

#include <string>

#include "config/settings.h"
#include "platform/dos/dos.h"

namespace config {

// "DD-MM-YYYY" (UK) or "MM-DD-YYYY" (US), in the EffectiveDateStyle of settings.
std::string TodayText(const dos::Machine& dos, const Settings& settings);
std::string DateText(const dos::DateTime& when, DateOrder order);

// "HH:MM".
std::string NowText(const dos::Machine& dos);

}  // namespace config
