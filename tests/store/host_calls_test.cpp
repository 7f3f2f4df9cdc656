// What the store asks of the drive beneath the DOS layer: one call per record transfer, and the
// LookupFile written over in place, never emptied, not even for a moment.
#include <map>
#include <utility>

#include "store/lookup_table.h"
#include "store_fixture.h"
#include "tests/support/lookup_fields.h"

namespace storetest {
namespace {

using test_support::InUseOf;

// The calls a file of the drive beneath is given, by the last four letters of its name.
struct Calls {
  std::map<std::pair<std::string, std::string>, int> by_file_and_call;
  int Of(const std::string& extension, const std::string& call) const {
    const auto it = by_file_and_call.find({extension, call});
    return it == by_file_and_call.end() ? 0 : it->second;
  }
  int Transfers(const std::string& extension) const {
    int n = 0;
    for (const char* call : {"Read", "Write", "Seek", "ReadAt", "WriteAt", "Truncate"}) {
      n += Of(extension, call);
    }
    return n;
  }
};

class CountedFile : public dos::DriveFile {
 public:
  CountedFile(std::unique_ptr<dos::DriveFile> inner, Calls& calls, std::string extension)
      : inner_(std::move(inner)), calls_(calls), extension_(std::move(extension)) {}
  dos::Result<size_t> Read(std::span<uint8_t> b) override { return Count("Read"), inner_->Read(b); }
  dos::Error Write(std::span<const uint8_t> b) override { return Count("Write"), inner_->Write(b); }
  dos::Result<size_t> ReadAt(uint64_t at, std::span<uint8_t> b) override {
    return Count("ReadAt"), inner_->ReadAt(at, b);
  }
  dos::Error WriteAt(uint64_t at, std::span<const uint8_t> b) override {
    return Count("WriteAt"), inner_->WriteAt(at, b);
  }
  dos::Error Seek(uint64_t at) override { return Count("Seek"), inner_->Seek(at); }
  dos::Result<uint64_t> Position() override { return Count("Position"), inner_->Position(); }
  dos::Result<uint64_t> SeekToEnd() override { return Count("SeekToEnd"), inner_->SeekToEnd(); }
  dos::Result<uint64_t> Size() override { return inner_->Size(); }
  dos::Error Truncate() override { return Count("Truncate"), inner_->Truncate(); }
  dos::Error Close() override { return inner_->Close(); }

 private:
  void Count(const char* call) { ++calls_.by_file_and_call[{extension_, call}]; }
  std::unique_ptr<dos::DriveFile> inner_;
  Calls& calls_;
  std::string extension_;
};

// A drive over another that counts what its files are given and how they are made.
class CountingDrive : public dos::Drive {
 public:
  CountingDrive(std::shared_ptr<dos::Drive> inner, Calls& calls)
      : inner_(std::move(inner)), calls_(calls) {}
  std::string NameOf(const dos::DrivePath& p) const override { return inner_->NameOf(p); }
  std::optional<std::string> HostRoot() const override { return inner_->HostRoot(); }
  dos::Result<uint64_t> FreeSpace() const override { return inner_->FreeSpace(); }
  dos::Error Probe(const dos::DrivePath& p) const override { return inner_->Probe(p); }
  dos::Result<std::vector<std::string>> ListNames(const dos::DrivePath& p) const override {
    return inner_->ListNames(p);
  }
  dos::Result<dos::EntryInfo> Describe(const dos::DrivePath& p) const override {
    return inner_->Describe(p);
  }
  dos::Result<std::unique_ptr<dos::DriveFile>> Open(const dos::DrivePath& p,
                                                    dos::OpenMode m) override {
    return Wrap(p, "Open", inner_->Open(p, m));
  }
  dos::Result<std::unique_ptr<dos::DriveFile>> Create(const dos::DrivePath& p,
                                                      dos::OpenMode m) override {
    return Wrap(p, "Create", inner_->Create(p, m));
  }
  dos::Result<std::unique_ptr<dos::DriveFile>> CreateKeeping(const dos::DrivePath& p,
                                                             dos::OpenMode m) override {
    return Wrap(p, "CreateKeeping", inner_->CreateKeeping(p, m));
  }
  bool CanRead(const dos::DrivePath& p) const override { return inner_->CanRead(p); }
  dos::Error Erase(const dos::DrivePath& p) override { return inner_->Erase(p); }
  dos::Error Rename(const dos::DrivePath& a, const dos::DrivePath& b) override {
    return inner_->Rename(a, b);
  }
  dos::Error MakeDirectory(const dos::DrivePath& p) override { return inner_->MakeDirectory(p); }
  dos::Error CanEnter(const dos::DrivePath& p) const override { return inner_->CanEnter(p); }
  dos::Result<std::unique_ptr<dos::DriveLock>> Lock(const dos::DrivePath& p, bool w) override {
    return inner_->Lock(p, w);
  }

 private:
  dos::Result<std::unique_ptr<dos::DriveFile>> Wrap(
      const dos::DrivePath& p, const char* how, dos::Result<std::unique_ptr<dos::DriveFile>> f) {
    const std::string name = p.empty() ? std::string() : p.back();
    const std::string extension = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    ++calls_.by_file_and_call[{extension, how}];
    if (f.ok()) f.value = std::make_unique<CountedFile>(std::move(f.value), calls_, extension);
    return f;
  }
  std::shared_ptr<dos::Drive> inner_;
  Calls& calls_;
};

class HostCallsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    machine_->Mount('D', std::make_shared<CountingDrive>(machine_->DriveOn('D'), calls_));
  }
  Calls calls_;
};

TEST_F(HostCallsTest, EachRecordTransferIsOneCall) {
  Open();
  for (int i = 0; i < 3; ++i) Add(test_support::Numbered("KEY ", i), 1 + i, 2);
  calls_ = {};
  store::Record record;
  ASSERT_TRUE(store::ReadRecord(db_, 1, record));
  ASSERT_TRUE(store::WriteRecord(db_, 2, record));
  ASSERT_TRUE(store::ReadRecord(db_, 2, record));
  EXPECT_EQ(record.index.key.View(), "KEY 1");
  for (const char* extension : {".QDI", ".QDD"}) {
    SCOPED_TRACE(extension);
    EXPECT_EQ(calls_.Of(extension, "ReadAt"), 2);
    EXPECT_EQ(calls_.Of(extension, "WriteAt"), 1);
    EXPECT_EQ(calls_.Transfers(extension), 3);
  }
}

// A program that opens the LookupFile at any moment finds all 2,048 bytes: the file is never
// made again nor cut, through the save, the close and the claim of the next open.
TEST_F(HostCallsTest, TheLookupFileIsWrittenOverInPlaceAndNeverEmpty) {
  Open();
  Add("ONE", 1, 1);
#if QUILLDEX_FAULT_LAYER
  int looked = 0;
  machine_->SetIoHook([&](dos::IoOp, const std::string&) -> dos::Error {
    ++looked;
    EXPECT_EQ(FileBytes("TEST.QDL").size(), store::kLookupBytes);
    return dos::kOk;
  });
#endif
  calls_ = {};
  ASSERT_TRUE(store::SaveDatabase(db_));
  EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);
  ASSERT_TRUE(store::CloseDatabase(db_));
  EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kNone);
  Open();
  EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);
#if QUILLDEX_FAULT_LAYER
  machine_->SetIoHook(nullptr);
  EXPECT_GT(looked, 0);
#endif
  EXPECT_EQ(calls_.Of(".QDL", "Create"), 0);
  EXPECT_EQ(calls_.Of(".QDL", "Truncate"), 0);
  EXPECT_EQ(calls_.Of(".QDL", "CreateKeeping"), 3);  // save; close; claim
  EXPECT_EQ(calls_.Of(".QDL", "Write"), 3);
}

#if QUILLDEX_FAULT_LAYER
// F2 on a Database that keeps its records: the claim is held throughout, so that another
// program trying to claim it at any moment of the save is refused and finds InUse set on disk;
// the LookupFile is written over once and not read back, and the IndexFile and DataFile stay
// open, only their sizes asked again.
TEST_F(HostCallsTest, TheSaveKeepsTheClaimAndWritesTheLookupFileOnce) {
  Open();
  Add("ONE", 1, 1);
  const std::vector<uint8_t> before = FileBytes("TEST.QDL");
  std::vector<std::pair<dos::IoOp, std::string>> seen;
  bool trying = false;
  machine_->SetIoHook([&](dos::IoOp op, const std::string& name) -> dos::Error {
    if (trying) return dos::kOk;  // the other program's own attempt
    seen.emplace_back(op, name.substr(name.size() - 4));
    trying = true;
    dos::FileLock other;
    EXPECT_EQ(other.TryLockFile(*machine_, "D:\\TEST.QDL"), dos::kLockViolation);
    trying = false;
    EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);
    return dos::kOk;
  });
  calls_ = {};
  ASSERT_TRUE(store::SaveDatabase(db_));
  machine_->SetIoHook(nullptr);
  using Op = dos::IoOp;
  const std::vector<std::pair<dos::IoOp, std::string>> expected = {
      {Op::Create, ".QDL"}, {Op::Write, ".QDL"}, {Op::Close, ".QDL"},
      {Op::Size, ".QDD"},   {Op::Size, ".QDI"},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(calls_.Of(".QDL", "CreateKeeping"), 1);
  EXPECT_EQ(calls_.Of(".QDL", "Write"), 1);
  EXPECT_EQ(calls_.Of(".QDL", "Read"), 0);
  for (const char* extension : {".QDI", ".QDD"}) {
    SCOPED_TRACE(extension);
    EXPECT_EQ(calls_.Of(extension, "Open"), 0);
    EXPECT_EQ(calls_.Transfers(extension), 0);
  }
  EXPECT_EQ(FileBytes("TEST.QDL"), before);  // every operation has brought it up to date
  EXPECT_TRUE(db_.claim_lock.held());
  EXPECT_TRUE(reporter_.operations.empty());
}

#endif

// A LookupFile longer than its 2,048 bytes (damaged, or written by something else) still ends
// up exactly as the store writes it.
TEST_F(HostCallsTest, ALongerLookupFileIsCutToItsRecord) {
  Open();
  Add("ONE", 1, 1);
  ASSERT_TRUE(store::CloseDatabase(db_));
  std::vector<uint8_t> longer = FileBytes("TEST.QDL");
  const std::vector<uint8_t> closed = longer;
  longer.resize(3000, 0xEE);
  WriteFileBytes("TEST.QDL", longer);
  Open();
  ASSERT_TRUE(store::CloseDatabase(db_));
  EXPECT_EQ(FileBytes("TEST.QDL"), closed);
}

}  // namespace
}  // namespace storetest
