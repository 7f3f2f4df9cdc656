// A temporary drive D: (the working directory D:\WORK), a fixed clock, and QDMain's start-up
// and command loop run in-process on a headless screen fed with keys and clicks. When the
// queued input is used up the run ends as Termination{86}, so no test can hang.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"
#include "platform/video/headless.h"
#include "session/session.h"
#include "shell/main_loop.h"
#include "shell/reporter.h"
#include "shell/startup.h"
#include "shell/terminate.h"
#include "tests/shell/record_panel_stand_in.h"
#include "tests/support/lookup_fields.h"
#include "tests/support/temp_files.h"

namespace shelltest {

namespace fs = std::filesystem;

inline constexpr int kInputUsedUp = 86;

class TestDevice : public video::HeadlessDevice {
 public:
  TestDevice() : video::HeadlessDevice(nullptr) {}
  void Key(input::Key key) {
    automation::ScriptEvent e;
    e.key = key;
    events_.push_back(e);
  }
  void Char(char c) { Key(input::KeyFromChar(static_cast<uint8_t>(c))); }
  void Scan(uint8_t scan) { Key(input::Key{0, scan}); }
  void Click(int x, int y) {
    automation::ScriptEvent e;
    e.kind = automation::ScriptEvent::Kind::Click;
    e.x = x;
    e.y = y;
    events_.push_back(e);
  }
  // A request to end (as a signal or the window's close button makes) at that wait.
  void Quit() { events_.push_back(std::nullopt); }
  void WaitForEvent() override {
    limits_at_wait.push_back({min_x(), max_x(), min_y(), max_y()});
    if (on_wait) on_wait();
    if (QuitRequested()) return video::HeadlessDevice::WaitForEvent();  // returns at once
    if (events_.empty()) throw shell::Termination{kInputUsedUp};
    const std::optional<automation::ScriptEvent> e = events_.front();
    events_.pop_front();
    if (!e) {
      QueueQuit();
    } else if (e->kind == automation::ScriptEvent::Kind::Key) {
      QueueKey(e->key);
    } else {
      QueueClick(e->x, e->y);
    }
    video::HeadlessDevice::WaitForEvent();
  }
  bool EnterGraphics(std::string& error) override {
    if (graphics_fails) {
      error = "no screen";
      return false;
    }
    return video::HeadlessDevice::EnterGraphics(error);
  }
  void Beep(int freq_hz, int duration_ms) override {
    ++beeps;
    if (on_beep) on_beep();
    video::HeadlessDevice::Beep(freq_hz, duration_ms);
  }
  int beeps = 0;
  bool graphics_fails = false;             // EnterGraphics fails (no display)
  std::function<void()> on_wait, on_beep;  // called at each wait for input and each beep
  // The pointer limits (min x, max x, min y, max y) at each wait for input.
  std::vector<std::array<int, 4>> limits_at_wait;

 private:
  std::deque<std::optional<automation::ScriptEvent>> events_;  // nullopt: Quit
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : leaf) {
      if (c == '/') c = '_';
    }
    root_ = test_support::MakeTempDir("quilldex_shell", leaf);
    fs::create_directories(root_ / "home" / "drive_c");
    fs::create_directories(root_ / "d" / "WORK");
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = (root_ / "home").string();
    host.variables["QUILLDEX_DRIVE_D"] = (root_ / "d").string();
    host.variables["QUILLDEX_CLOCK"] = "1995-12-21T14:30:25";
    host.working_directory = (root_ / "d" / "WORK").string();
    machine_ = std::make_unique<dos::Machine>(host);
    NewApp();
  }
  void TearDown() override {
    app_.reset();
    pending_device_.reset();
    fs::remove_all(root_);
  }
  // A fresh App and device on the same files (a restart of the program).
  void NewApp() {
    app_.reset();
    pending_device_ = std::make_unique<TestDevice>();
    device_ = pending_device_.get();
    app_ = shell::NewSession(*machine_);
    hooks_ = TestHooks{};
    InstallStandInHooks(hooks_);
  }
  // A fresh App on an emptied drive.
  void Reset() {
    TearDown();
    SetUp();
  }

  // Start-up and the command loop with the queued input; the exit code.
  int Run(std::vector<std::string> params) {
    const shell::DeviceFactory factory = [&]() -> std::unique_ptr<video::Device> {
      return std::move(pending_device_);
    };
    PlugInFakeScreens(*app_, hooks_);
    try {
      if (const std::optional<int> code = shell::StartUp(*app_, params, factory)) return *code;
      shell::MainLoop(*app_);
    } catch (const shell::Termination& end) {
      return end.exit_code;
    }
  }

  fs::path Host(const std::string& relative) const { return root_ / relative; }
  void WriteHost(const std::string& relative, const std::string& bytes) {
    test_support::WriteFile(root_ / relative, bytes);
  }
  // Another program holds d/WORK/TEST: its InUse on disk, and the lock it keeps on the
  // LookupFile for as long as it runs.
  dos::FileLock ClaimAsAnotherProgram() {
    std::string lookup = ReadHost("d/WORK/TEST.QDL");
    test_support::SetInUse(lookup, store::kInUse);
    WriteHost("d/WORK/TEST.QDL", lookup);
    dos::FileLock lock;
    EXPECT_EQ(lock.TryLockFile(*machine_, "D:\\WORK\\TEST.QDL"), dos::kOk);
    return lock;
  }
  std::string ReadHost(const std::string& relative) const {
    return test_support::ReadFile(root_ / relative);
  }
  uint8_t Pixel(int x, int y) const { return device_->screen().Pixel(x, y); }

  fs::path root_;
  std::unique_ptr<dos::Machine> machine_;
  std::unique_ptr<TestDevice> pending_device_;  // until the run takes it
  TestDevice* device_ = nullptr;                // the App's device once the run has taken it
  std::unique_ptr<session::Session> app_;
  TestHooks hooks_;  // the screens' commands, plugged in by Run
};

}  // namespace shelltest
