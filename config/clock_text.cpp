/*
 * Formats the DOS clock for display. TodayText takes the order from the settings and leaves the
 * layout to DateText, while NowText stands alone.
 */
#include "config/clock_text.h"

#include "config/text.h"

namespace config {

std::string DateText(const dos::DateTime& when, DateOrder order) {
  const std::string day = TwoDigits(when.day);
  const std::string month = TwoDigits(when.month);
  const std::string first = order == DateOrder::UK ? day : month;
  const std::string second = order == DateOrder::UK ? month : day;
  return first + "-" + second + "-" + std::to_string(when.year);
}

std::string TodayText(const dos::Machine& dos, const Settings& settings) {
  return DateText(dos.Now(), EffectiveDateStyle(settings));
}

std::string NowText(const dos::Machine& dos) {
  // One reading supplies both fields, so the hour and minute cannot come from different moments.
  const dos::DateTime now = dos.Now();
  return TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
}

}  // namespace config
