// Keys and clicks queued on the headless device from short tokens, as the screen tests write
// them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/key.h"
#include "platform/video/headless.h"

namespace test_support {

// The token of a click at (x, y), built by appending (a literal put in front of a number is
// GCC 12's false -Wrestrict alarm at -O3).
inline std::string ClickToken(int x, int y) {
  std::string token(1, '@');
  token += std::to_string(x);
  token += ',';
  token += std::to_string(y);
  return token;
}

// Key tokens: a script key name ("Home", "Shift-Tab"), ' followed by text to type, @x,y for
// a click at (x, y), or Quit for a request to end (a signal, the window's close button).
inline void QueueKeys(video::HeadlessDevice& device, const std::vector<std::string>& tokens) {
  for (const std::string& token : tokens) {
    if (token == "Quit") {
      device.QueueQuit();
      continue;
    }
    if (!token.empty() && token[0] == '@') {
      const std::size_t comma = token.find(',');
      device.QueueClick(std::stoi(token.substr(1, comma - 1)), std::stoi(token.substr(comma + 1)));
      continue;
    }
    if (!token.empty() && token[0] == '\'') {
      for (char c : token.substr(1)) device.QueueKey(input::KeyFromChar(static_cast<uint8_t>(c)));
      continue;
    }
    const auto key = input::KeyFromName(token);
    ASSERT_TRUE(key.has_value()) << token;
    device.QueueKey(*key);
  }
}

}  // namespace test_support
