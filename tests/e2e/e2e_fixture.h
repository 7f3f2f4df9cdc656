// End-to-end runs of the real programs (qdmain, quilldex) as child processes: headless, driven
// by a script on QUILLDEX_SCRIPT_FD, with QUILLDEX_HOME, a drive D: and the trace in a
// temporary directory and the clock fixed. Snapshots are read back as indexed PNGs; Databases
// are made and read back with the record store, on the same drives the programs see.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"
#include "platform/video/framebuffer.h"
#include "session/item_list.h"
#include "store/chains.h"
#include "store/check.h"
#include "store/database.h"
#include "tests/support/child_process.h"
#include "tests/support/lookup_fields.h"
#include "tests/support/temp_files.h"

namespace e2e {

namespace fs = std::filesystem;

// What the programs are started with and what their screens show.
inline constexpr char kLaunch[] = "L@1995122114302500";
inline constexpr uint8_t kBackground = 1, kTextColour = 15, kMessageColour = 14, kBoxFace = 7;
inline constexpr int kCaptionY = 462, kCaptionX = 20, kCaptionRightX = 470;
inline constexpr int kStatusX = 36, kStatusY = 436;

using test_support::ProcessRun;

// The 640 x 480 colour numbers of a snapshot.
struct Snapshot {
  bool ok = false;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 640 + x]; }
};

// Reads a snapshot as it is written to f.
inline Snapshot ReadSnapshot(std::FILE* f) {
  Snapshot shot;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_image_width(png, info) == 640 && png_get_image_height(png, info) == 480 &&
        png_get_bit_depth(png, info) == 8) {
      shot.pixels.resize(640 * 480);
      for (int y = 0; y < 480; ++y) png_read_row(png, &shot.pixels[y * 640], nullptr);
      shot.ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return shot;
}

inline Snapshot ReadSnapshot(const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  const Snapshot shot = ReadSnapshot(f);
  std::fclose(f);
  return shot;
}

// A snapshot taken through a named pipe made beforehand with mkfifo: waits until the program
// writes it, that is until the program waits for input with that picture on its screen, and
// reads it as it comes. A program that never takes it gives up after a minute.
inline Snapshot ReadSnapshotFromFifo(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return {};
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, 60'000) != 1) {
    ::close(fd);
    return {};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  const Snapshot shot = ReadSnapshot(f);
  std::fclose(f);
  return shot;
}

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = test_support::MakeTempDir("quilldex_e2e", info->name());
    for (const char* dir : {"home", "d", "snaps"}) fs::create_directories(root_ / dir);
    env_["QUILLDEX_VIDEO"] = "headless";
    env_["QUILLDEX_HOME"] = (root_ / "home").string();
    env_["QUILLDEX_DRIVE_D"] = (root_ / "d").string();
    env_["QUILLDEX_CLOCK"] = "1995-12-21T14:30:25";
    env_["QUILLDEX_TRACE"] = (root_ / "trace").string();
    env_["QUILLDEX_SNAPSHOT_DIR"] = (root_ / "snaps").string();
    env_["HOME"] = (root_ / "home").string();
    // Tests run from a QuillDex DOS shell still start launchers of their own.
    unset_ = {"QUILLDEX_LAUNCHER"};
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs bin/<program> in D:\ with the script's lines.
  ProcessRun Run(const std::string& program, const std::vector<std::string>& args,
                 const std::string& script) {
    const test_support::Script lines{(root_ / ("script" + std::to_string(++runs_))).string(),
                                     script};
    return test_support::RunProgram(
        test_support::ProgramPath(program), args,
        {.cwd = (root_ / "d").string(), .env = env_, .unset = unset_, .script = lines});
  }

  // Starts bin/<program> in D:\ with the script's lines in a pipe that stays open, so that the
  // program waits for more; the snapshot directory is watched (RunningProgram::WaitForFile).
  test_support::RunningProgram Start(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::string& script, bool own_process_group = false) {
    return test_support::StartProgram(test_support::ProgramPath(program), args,
                                      {.cwd = (root_ / "d").string(),
                                       .env = env_,
                                       .unset = unset_,
                                       .script = test_support::Script{"", script},
                                       .new_process_group = own_process_group,
                                       .watch_dir = (root_ / "snaps").string()});
  }

  // A start of bin/<program> in D:\ for RunTogether / StartTogether, with the script's lines.
  test_support::Launch Together(const std::string& program, const std::vector<std::string>& args,
                                const std::string& script) {
    return {test_support::ProgramPath(program),
            args,
            {.cwd = (root_ / "d").string(),
             .env = env_,
             .unset = unset_,
             .script = test_support::Script{"", script}}};
  }

  std::string Read(const std::string& relative) const {
    return test_support::ReadFile(root_ / relative);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    test_support::WriteFile(root_ / relative, bytes);
  }
  bool Exists(const std::string& relative) const { return fs::exists(root_ / relative); }
  // A small program (a shell script) that stands in for a DOS one.
  void WriteStub(const std::string& relative, const std::string& script) {
    Write(relative, "#!/bin/sh\n" + script);
    fs::permissions(root_ / relative, fs::perms::owner_all);
  }

  // The DOS machine the programs see (drive D: is root_/d, its current directory D:\).
  std::unique_ptr<dos::Machine> Machine() const {
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = env_.at("QUILLDEX_HOME");
    host.variables["QUILLDEX_DRIVE_D"] = env_.at("QUILLDEX_DRIVE_D");
    host.working_directory = (root_ / "d").string();
    return std::make_unique<dos::Machine>(host);
  }
  struct NewRecord {
    std::string topic, key;
    int day = 0, month = 0, year = 0;
    std::string program, parameters;
    std::vector<int16_t> joins{};  // written once every record is in; name both ends of a join
  };
  // Builds the closed Database dbas_name ("D:\TEST") with these records, slot 0 first.
  void MakeDatabase(const std::string& dbas_name, const std::vector<NewRecord>& records) {
    struct Reports : store::FailureReporter {
      void FileError(int operation, dos::Error) override { ADD_FAILURE() << "op " << operation; }
      void Corruption() override { ADD_FAILURE() << "corruption"; }
    } reports;
    struct Dialog : store::OpenFailureDialog {
      store::OpenFailureAnswer AskOpenFailure() override {
        return store::OpenFailureAnswer::kCancel;
      }
    } dialog;
    const std::unique_ptr<dos::Machine> machine = Machine();
    store::Database db;
    db.dos = machine.get();
    db.reporter = &reports;
    store::SetDatabasePath(db, dbas_name);
    ASSERT_TRUE(store::OpenDatabase(db, dialog));
    auto list = std::make_unique<session::ItemList>();
    for (const NewRecord& r : records) {
      db.current = store::BlankRecord();
      db.current.data.topic.Set(r.topic);
      db.current.index.key.Set(r.key);
      db.current.index.day = static_cast<uint8_t>(r.day);
      db.current.index.month = static_cast<uint8_t>(r.month);
      db.current.index.year = static_cast<int16_t>(r.year);
      db.current.data.program.Set(r.program);
      db.current.data.parameters.Set(r.parameters);
      ASSERT_TRUE(store::AddRecord(db, db.current, *list).has_value());
    }
    for (std::size_t slot = 0; slot < records.size(); ++slot) {
      if (records[slot].joins.empty()) continue;
      ASSERT_LE(records[slot].joins.size(), store::kJoinPlaces);
      store::DataRecord data;
      ASSERT_TRUE(store::ReadDataRecord(db, static_cast<int>(slot), data));
      std::copy(records[slot].joins.begin(), records[slot].joins.end(), data.joins.begin());
      ASSERT_TRUE(store::WriteDataRecord(db, static_cast<int>(slot), data));
    }
    ASSERT_TRUE(store::CloseDatabase(db));
  }
  // The three files of dbas_name as they are on disk, and whether they keep every rule of a
  // Database (closed: InUse 32767; open: claimed, InUse 32766).
  store::LoadedDatabase LoadDatabase(const std::string& dbas_name) const {
    return store::LoadDatabase(*Machine(), dbas_name);
  }
  static std::string Problems(const store::CheckReport& report) {
    std::string text;
    for (const store::CheckProblem& p : report.problems) {
      text += std::to_string(p.rule) + ": " + p.text + "\n";
    }
    return text;
  }
  Snapshot Snap(const std::string& name) const {
    return ReadSnapshot(root_ / "snaps" / (name + ".png"));
  }
  int16_t InUse(const std::string& relative) const { return test_support::InUseOf(Read(relative)); }

  // Whether the snapshot shows text in colour over a background colour at (x, y), pixel for
  // pixel over the text's cells (with its black shadow one pixel down and right, when asked).
  static bool ShowsText(const Snapshot& shot, int x, int y, std::string_view text, uint8_t colour,
                        uint8_t background, bool shadowed = false) {
    video::Framebuffer expected;
    expected.Bar(x, y, x + 8 * static_cast<int>(text.size()), y + 8, background);
    if (shadowed) expected.Text(x + 1, y + 1, text, 0);
    expected.Text(x, y, text, colour);
    for (int py = y; py < y + 8; ++py) {
      for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px) {
        if (shot.At(px, py) != expected.Pixel(px, py)) return false;
      }
    }
    return true;
  }

  // Snapshots "before" and "after" a DOS shell show the same list at the same position: item
  // 2 of 2, in the item counter and the caption.
  void ExpectSameListAroundTheShell() const {
    const Snapshot before = Snap("before");
    const Snapshot after = Snap("after");
    ASSERT_TRUE(before.ok && after.ok);
    for (const Snapshot* shot : {&before, &after}) {
      EXPECT_TRUE(ShowsText(*shot, 347, 31, "    2", kTextColour, kBackground));
      EXPECT_TRUE(ShowsText(*shot, 403, 31, "    2", kTextColour, kBackground));
      EXPECT_TRUE(ShowsText(*shot, kCaptionRightX, kCaptionY, "21-12-1995/     2", kMessageColour,
                            kBackground));
    }
  }

  fs::path root_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> unset_;  // variables the child does not get
  int runs_ = 0;
};

}  // namespace e2e
