// A session of the database program for tests of its screens and commands: the Database
// "D:\TEST" on a temporary drive (D: is <temp>/d, QUILLDEX_HOME beside it), open and claimed,
// with shell services that record what the store reports instead of showing it. The fixtures
// of the MAIN screen and the LIST screen's commands build on it and add their device and
// toolkit.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/video/headless.h"
#include "session/session.h"
#include "store/database.h"
#include "tests/support/temp_files.h"
#include "ui/buttons.h"
#include "ui/settings.h"
#include "ui/toolkit.h"

namespace test_support {

// The shell's services as tests need them: failures recorded, caption redraws and DOS shells
// counted, the open-failure question cancelled, and the record's program handed to
// run_record_program (a beep when unset, as when nothing can run it).
struct RecordingShell : session::ShellServices {
  explicit RecordingShell(session::Session& s) : session(s) {}
  void FileError(int operation, dos::Error) override { operations.push_back(operation); }
  void Corruption() override { ++corruptions; }
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
  void ClearRecordArea() override {}
  void RedrawCaption() override { ++captions; }
  void RunRecordProgram() override {
    if (run_record_program) {
      run_record_program();
    } else {
      ui::Beep(session.tk());
    }
  }
  void DosShell() override { ++dos_shells; }
  void HandOff(uint8_t kind, std::string_view program, std::string_view parameters) override {
    hand_offs.push_back({kind, std::string(program), std::string(parameters)});
  }

  std::vector<int> operations;
  int corruptions = 0;
  int captions = 0;
  int dos_shells = 0;
  struct HandOffCall {
    uint8_t kind = 0;
    std::string program, parameters;
  };
  std::vector<HandOffCall> hand_offs;
  std::function<void()> run_record_program;
  session::Session& session;
};

// The headless device, counting the beeps.
class BeepCountingDevice : public video::HeadlessDevice {
 public:
  BeepCountingDevice() : HeadlessDevice(nullptr) {}
  void Beep(int freq_hz, int duration_ms) override {
    ++beeps;
    HeadlessDevice::Beep(freq_hz, duration_ms);
  }
  int beeps = 0;
};

// A toolkit on device for the session's settings as they are now; buttons are shown pressed
// without the bounce delay, which only slows a test down.
inline void MakeTestToolkit(session::Session& s, video::Device& device) {
  ui::Style style = ui::StyleFromSettings(s.settings);
  style.ButtonBounceDelay = 0;
  s.toolkit = std::make_unique<ui::Toolkit>(device, ui::ColoursFromSettings(s.settings), style);
}

struct TempSession {
  // The temporary directory is named after prefix, this process and the running test.
  explicit TempSession(const std::string& prefix,
                       const std::map<std::string, std::string>& host_variables = {}) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : leaf) {
      if (c == '/') c = '_';
    }
    root = MakeTempDir(prefix, leaf);
    std::filesystem::create_directories(root / "home");
    std::filesystem::create_directories(root / "d");
    dos::HostEnvironment host;
    host.variables = host_variables;
    host.variables["QUILLDEX_HOME"] = (root / "home").string();
    host.variables["QUILLDEX_DRIVE_D"] = (root / "d").string();
    host.working_directory = (root / "d").string();
    machine = std::make_unique<dos::Machine>(host);
    session = std::make_unique<session::Session>(*machine);
    auto recording = std::make_unique<RecordingShell>(*session);
    shell = recording.get();
    session::InstallShell(*session, std::move(recording));
    store::SetDatabaseName(session->db, "D:\\", "TEST");
    opened = store::OpenDatabase(session->db, *shell);
  }
  ~TempSession() {
    session->db.index_file.Close();
    session->db.data_file.Close();
    session.reset();
    std::filesystem::remove_all(root);
  }
  TempSession(const TempSession&) = delete;
  TempSession& operator=(const TempSession&) = delete;

  std::filesystem::path root;
  std::unique_ptr<dos::Machine> machine;
  std::unique_ptr<session::Session> session;
  RecordingShell* shell = nullptr;
  bool opened = false;
};

}  // namespace test_support
