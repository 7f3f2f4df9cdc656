// The fault layer over each kind of drive: an operation failing at its n-th time, a disk that
// fills up, and a power cut, each on a small example.
#include "platform/dos/fault_drive.h"

#include <vector>

#include "platform/dos/dos.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

std::vector<uint8_t> Record(uint8_t fill, size_t size = 4) {
  return std::vector<uint8_t>(size, fill);
}

class FaultTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    faults_ = std::make_shared<FaultDrive>(dos_.DriveOn('D'));
    dos_.Mount('D', faults_);
  }
  std::shared_ptr<FaultDrive> faults_;
};
QUILLDEX_ON_EVERY_DRIVE(FaultTest);

TEST_P(FaultTest, NthWriteOfAMatchingFileFailsWithTheGivenError) {
  File index, data;
  ASSERT_EQ(index.Create(dos_, "D:\\TEST.QDI", 2), kOk);
  ASSERT_EQ(data.Create(dos_, "D:\\TEST.QDD", 2), kOk);
  faults_->FailNth(IoOp::Write, 2, kDiskWrite, ".qdi");
  EXPECT_EQ(index.Write(Record(1, 2)), kOk);
  EXPECT_EQ(data.Write(Record(9, 2)), kOk);  // another file: not counted
  EXPECT_EQ(index.Write(Record(2, 2)), kDiskWrite);
  EXPECT_EQ(index.Write(Record(3, 2)), kOk);  // the second one only
  ASSERT_EQ(index.Close(), kOk);
  ASSERT_EQ(data.Close(), kOk);
  EXPECT_EQ(Get("TEST.QDI"), std::string("\1\1\3\3", 4));
  EXPECT_EQ(Get("TEST.QDD"), std::string("\t\t", 2));

  // From the first on: the file cannot be opened any more, by any service that opens it.
  faults_->FailNth(IoOp::Open, 1, kAccessDenied, ".QDD", /*and_later=*/true);
  EXPECT_FALSE(dos_.Exists("D:\\TEST.QDD"));
  EXPECT_EQ(data.Open(dos_, "D:\\TEST.QDD", 2), kAccessDenied);
  EXPECT_EQ(data.Open(dos_, "D:\\TEST.QDD", 2), kAccessDenied);
  EXPECT_EQ(index.Open(dos_, "D:\\TEST.QDI", 2), kOk);
}

TEST_P(FaultTest, FullDiskTakesWhatFitsThenFailsEveryWrite) {
  File f;
  ASSERT_EQ(f.Create(dos_, "D:\\FULL.BIN", 4), kOk);
  faults_->FillAfter(10);
  EXPECT_EQ(dos_.FreeSpace('D').value, 10u);
  EXPECT_EQ(f.Write(Record(1)), kOk);
  EXPECT_EQ(f.Write(Record(2)), kOk);
  EXPECT_EQ(f.Write(Record(3)), kDiskWrite);  // two of its bytes land, as on a full disk
  EXPECT_EQ(f.Write(Record(4)), kDiskWrite);
  EXPECT_EQ(dos_.FreeSpace('D').value, 0u);
  TextFile t;
  ASSERT_EQ(t.Create(dos_, "D:\\LOG.TXT"), kOk);
  EXPECT_EQ(t.WriteLine("x"), kDiskWrite);
  ASSERT_EQ(t.Close(), kOk);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(Get("FULL.BIN"), std::string("\1\1\1\1\2\2\2\2\3\3", 10));
  EXPECT_EQ(Get("LOG.TXT"), "");
}

TEST_P(FaultTest, ShortWriteLandsHalfOnceAndReportsTheDiskFull) {
  File f, other;
  ASSERT_EQ(f.Create(dos_, "D:\\SHORT.QDD", 4), kOk);
  ASSERT_EQ(other.Create(dos_, "D:\\OTHER.BIN", 4), kOk);
  faults_->ShortWriteNth(2, ".QDD");
  EXPECT_EQ(f.Write(Record(1)), kOk);
  EXPECT_EQ(other.Write(Record(7)), kOk);  // another file: not counted
  EXPECT_EQ(f.Write(Record(2)), kDiskWrite);
  EXPECT_EQ(f.Write(Record(3)), kOk);  // once only: the disk is not full
  ASSERT_EQ(f.Close(), kOk);
  ASSERT_EQ(other.Close(), kOk);
  EXPECT_EQ(Get("SHORT.QDD"), std::string("\1\1\1\1\2\2\3\3\3\3", 10));

  // In place of a write, a flush fails and does nothing.
  ASSERT_EQ(f.Open(dos_, "D:\\SHORT.QDD", 4), kOk);
  faults_->ShortWriteNth(1, ".QDD");
  EXPECT_EQ(f.Flush(), kDiskWrite);
  EXPECT_EQ(f.Write(Record(4)), kOk);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(Get("SHORT.QDD"), std::string("\4\4\4\4\2\2\3\3\3\3", 10));
}

TEST_P(FaultTest, CutAfterTheKthWriteLeavesExactlyWhatLandedBeforeIt) {
  Put("OLD.TMP", "old");
  faults_->CutAfterWrite(2);
  File f;
  ASSERT_EQ(f.Create(dos_, "D:\\NEW.BIN", 1), kOk);
  ASSERT_EQ(f.Write(Record('a', 1)), kOk);
  EXPECT_FALSE(faults_->cut());
  ASSERT_EQ(f.Write(Record('b', 1)), kOk);
  EXPECT_TRUE(faults_->cut());  // the power went off with that write
  EXPECT_EQ(f.Write(Record('c', 1)), kNotReady);
  EXPECT_EQ(f.Truncate(), kNotReady);
  EXPECT_EQ(f.Close(), kNotReady);
  EXPECT_EQ(f.Flush(), kNotReady);
  EXPECT_EQ(dos_.Rename("D:\\OLD.TMP", "D:\\OLD.BAK"), kNotReady);
  EXPECT_EQ(dos_.Replace("D:\\OLD.TMP", "D:\\NEW.BIN"), kNotReady);
  EXPECT_EQ(dos_.Erase("D:\\OLD.TMP"), kNotReady);
  EXPECT_FALSE(dos_.Exists("D:\\OLD.TMP"));
  EXPECT_EQ(dos_.FreeSpace('D').error, kNotReady);

  // What a restart finds: the drive beneath, as the cut left it.
  dos_.Mount('D', faults_->inner());
  File g;
  ASSERT_EQ(g.Open(dos_, "D:\\NEW.BIN", 1, File::Mode::Read), kOk);
  EXPECT_EQ(g.SizeInBytes().value, 2u);
  EXPECT_EQ(Get("NEW.BIN"), "ab");
  EXPECT_EQ(Get("OLD.TMP"), "old");
  EXPECT_FALSE(Has("OLD.BAK"));
}

TEST_P(FaultTest, HooksSeeOperationsFirstAndWhatTheyRefuseIsNotCounted) {
  std::vector<IoOp> seen;
  faults_->SetHook([&](IoOp op, const std::string& name) {
    EXPECT_EQ(name, Name("H.TXT"));
    seen.push_back(op);
    return op == IoOp::Close ? kAccessDenied : kOk;
  });
  TextFile t;
  ASSERT_EQ(t.Create(dos_, "D:\\H.TXT"), kOk);
  ASSERT_EQ(t.WriteLine("one"), kOk);
  EXPECT_EQ(t.Close(), kAccessDenied);
  EXPECT_EQ(seen, (std::vector<IoOp>{IoOp::Create, IoOp::Write, IoOp::Close}));
  EXPECT_EQ(faults_->count(IoOp::Write), 1);
  EXPECT_EQ(faults_->count(IoOp::Close), 0);

  // The machine's own hook comes before the drive: what it refuses never reaches the layer.
  dos_.SetIoHook([](IoOp op, const std::string&) { return op == IoOp::Write ? kDiskWrite : kOk; });
  EXPECT_EQ(t.WriteLine("two"), kDiskWrite);
  EXPECT_EQ(faults_->count(IoOp::Write), 1);
  dos_.SetIoHook({});
  faults_->Clear();
  ASSERT_EQ(t.Close(), kOk);
  EXPECT_EQ(Get("H.TXT"), "one\r\n");
}

}  // namespace
}  // namespace dos::testing
