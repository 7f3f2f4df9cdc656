// The speaker: a square wave through SDL audio, switched on and off like the PC's timer
// channel 2. The audio device opens on a thread of its own, started once the window's first
// frame is out, so neither the first frame nor the first beep waits for the sound system; a tone
// asked for before the device is ready, or without one, is silent (callers keep the timing
// themselves). Ending never waits for the sound system either: the device is left open and
// the process's end releases it.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace video::sdl {

class Beeper {
 public:
  Beeper() = default;
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Starts opening the audio device in the background (once; later calls do nothing).
  void StartOpening();
  void ToneOn(int freq_hz);
  void ToneOff();
  // Blocks until the background opening has finished; true when a device is open. For tests:
  // nothing on the program's own path waits for the sound system.
  bool AwaitOpening();

  // Held while the background thread is inside SDL's initialisation, whose bookkeeping is
  // not thread-safe: whoever else would start or stop an SDL subsystem takes it first, or
  // (at exit) skips the shutdown when it cannot.
  static std::mutex& SdlInitMutex();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace video::sdl
