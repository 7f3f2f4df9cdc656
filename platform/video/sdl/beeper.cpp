#include "platform/video/sdl/beeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace video::sdl {

struct Beeper::State {
  std::atomic<int> freq_hz{0};
  std::atomic<bool> on{false};
  int rate_hz = 48000;  // written before the device runs
  SDL_AudioDeviceID device = 0;
  std::mutex mutex;
  std::condition_variable opened;
  bool finished = false;  // under mutex
  // Audio thread only.
  double phase = 0;      // 0..1 through one period
  double amplitude = 0;  // 0..1, ramped to avoid clicks
};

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

// An open device's callback runs until the process ends, after its Beeper is gone: the
// state it fills from is kept here, reachable, for good.
void KeepForever(std::shared_ptr<Beeper::State> state) {
  static std::mutex mutex;
  static auto* kept = new std::vector<std::shared_ptr<Beeper::State>>;
  std::lock_guard lock(mutex);
  kept->push_back(std::move(state));
}

void Fill(Beeper::State& s, int16_t* out, int samples) {
  const double step = static_cast<double>(s.freq_hz.load()) / s.rate_hz;
  const double ramp = 1.0 / (kRampSeconds * s.rate_hz);
  const double target = s.on.load() ? 1.0 : 0.0;
  for (int i = 0; i < samples; ++i) {
    if (s.amplitude < target)
      s.amplitude = s.amplitude + ramp > target ? target : s.amplitude + ramp;
    else if (s.amplitude > target)
      s.amplitude = s.amplitude - ramp < target ? target : s.amplitude - ramp;
    if (s.amplitude == 0) {
      out[i] = 0;
      s.phase = 0;
      continue;
    }
    out[i] = static_cast<int16_t>((s.phase < 0.5 ? kVolume : -kVolume) * s.amplitude);
    s.phase += step;
    if (s.phase >= 1) s.phase -= static_cast<int>(s.phase);
  }
}

void Callback(void* state, Uint8* stream, int len) {
  Fill(*static_cast<Beeper::State*>(state), reinterpret_cast<int16_t*>(stream), len / 2);
}

SDL_AudioDeviceID OpenDevice(Beeper::State& s) {
  std::lock_guard init(Beeper::SdlInitMutex());
  if (WithoutStderr([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Callback;
  want.userdata = &s;
  const SDL_AudioDeviceID device = WithoutStderr([&] {
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  });
  if (!device) return 0;
  s.rate_hz = have.freq > 0 ? have.freq : 48000;
  SDL_PauseAudioDevice(device, 0);
  return device;
}

}  // namespace

std::mutex& Beeper::SdlInitMutex() {
  static auto* mutex = new std::mutex;  // outlives every static destructor
  return *mutex;
}

Beeper::~Beeper() {
  // The device, if any, goes on running silently; see KeepForever.
  ToneOff();
}

void Beeper::StartOpening() {
  if (state_) return;
  state_ = std::make_shared<State>();
  std::thread([state = state_] {
    const SDL_AudioDeviceID device = OpenDevice(*state);
    if (device) KeepForever(state);
    std::lock_guard lock(state->mutex);
    state->device = device;
    state->finished = true;
    state->opened.notify_all();
  }).detach();
}

void Beeper::ToneOn(int freq_hz) {
  if (freq_hz <= 0 || !state_) return;
  state_->freq_hz = freq_hz;
  state_->on = true;
}

void Beeper::ToneOff() {
  if (state_) state_->on = false;
}

bool Beeper::AwaitOpening() {
  if (!state_) return false;
  std::unique_lock lock(state_->mutex);
  state_->opened.wait(lock, [&] { return state_->finished; });
  return state_->device != 0;
}

}  // namespace video::sdl
