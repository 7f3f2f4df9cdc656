// The speaker: a square wave through SDL audio, switched on and off like the PC's timer
// channel 2. The audio device opens at the first tone; without one the beeper stays silent
// (callers keep the timing themselves).
#pragma once

#include <SDL.h>

#include <atomic>

namespace video::sdl {

class Beeper {
 public:
  Beeper() = default;
  ~Beeper() { Close(); }
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void ToneOn(int freq_hz);
  void ToneOff() { on_ = false; }
  void Close();

 private:
  bool Open();
  static void Callback(void* self, Uint8* stream, int len);
  void Fill(int16_t* out, int samples);

  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  int rate_hz_ = 48000;
  std::atomic<int> freq_hz_{0};
  std::atomic<bool> on_{false};
  // Audio thread only.
  double phase_ = 0;      // 0..1 through one period
  double amplitude_ = 0;  // 0..1, ramped to avoid clicks
};

}  // namespace video::sdl
