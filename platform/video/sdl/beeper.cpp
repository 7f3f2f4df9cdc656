#include "platform/video/sdl/beeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace video::sdl {
namespace {

constexpr double kVolume = 0.25 * 32767;  // a quarter of full scale: loud enough, not harsh
constexpr double kRampSeconds = 0.0015;   // on/off ramps, so the tone does not click

// Runs f with standard error on /dev/null: the sound libraries SDL tries one after another
// (ALSA above all) print pages of complaints on machines without a sound card, and a beep
// that cannot sound is silent by design.
template <typename F>
auto WithoutStderr(F f) {
  std::fflush(stderr);
  int saved = dup(2);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, 2);
  auto result = f();
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  if (null >= 0) close(null);
  return result;
}

}  // namespace

void Beeper::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool Beeper::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  if (WithoutStderr([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Beeper::Callback;
  want.userdata = this;
  device_ = WithoutStderr([&] {
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  });
  if (!device_) return false;
  rate_hz_ = have.freq > 0 ? have.freq : 48000;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Beeper::ToneOn(int freq_hz) {
  if (freq_hz <= 0 || !Open()) return;
  freq_hz_ = freq_hz;
  on_ = true;
}

void Beeper::Callback(void* self, Uint8* stream, int len) {
  static_cast<Beeper*>(self)->Fill(reinterpret_cast<int16_t*>(stream), len / 2);
}

void Beeper::Fill(int16_t* out, int samples) {
  const double step = static_cast<double>(freq_hz_.load()) / rate_hz_;
  const double ramp = 1.0 / (kRampSeconds * rate_hz_);
  const double target = on_.load() ? 1.0 : 0.0;
  for (int i = 0; i < samples; ++i) {
    if (amplitude_ < target)
      amplitude_ = amplitude_ + ramp > target ? target : amplitude_ + ramp;
    else if (amplitude_ > target)
      amplitude_ = amplitude_ - ramp < target ? target : amplitude_ - ramp;
    if (amplitude_ == 0) {
      out[i] = 0;
      phase_ = 0;
      continue;
    }
    out[i] = static_cast<int16_t>((phase_ < 0.5 ? kVolume : -kVolume) * amplitude_);
    phase_ += step;
    if (phase_ >= 1) phase_ -= static_cast<int>(phase_);
  }
}

}  // namespace video::sdl
