// One fault of a sweep put on a fault layer: the n-th file call failing (any kind, with the
// error a disk gives for it), the n-th write landing only in part, the disk full from the
// n-th write on (FillAfter(0) then: what grows a file fails, an overwrite in place or a
// truncation still works), or the power cut after the n-th write. A sweep runs its workload for
// n = 1, 2, ... and stops at the first n whose fault never fired: the workload made fewer
// calls or writes than that.
#pragma once

#include <memory>
#include <string>

#include "platform/dos/fault_drive.h"

namespace test_support {

enum class Fault { kNthCall, kShortWrite, kFullDisk, kCut };

inline constexpr Fault kEveryFault[] = {Fault::kNthCall, Fault::kShortWrite, Fault::kFullDisk,
                                        Fault::kCut};

inline const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::kNthCall:
      return "n-th call fails";
    case Fault::kShortWrite:
      return "short n-th write";
    case Fault::kFullDisk:
      return "disk full from n-th write";
    case Fault::kCut:
      return "power cut after n-th write";
  }
  return "";
}

// Sets the fault on the layer (which should have no other rule or hook) for the layer's life.
class FaultAt {
 public:
  FaultAt(dos::FaultDrive& faults, Fault fault, int n)
      : faults_(faults), fault_(fault), n_(n), counts_(std::make_shared<Counts>()) {
    dos::FaultDrive* layer = &faults;
    faults.SetHook(
        [counts = counts_, fault, n, layer](dos::IoOp op, const std::string&) -> dos::Error {
          ++counts->calls;
          if (op == dos::IoOp::Write) ++counts->writes;
          if (fault == Fault::kFullDisk && op == dos::IoOp::Write && counts->writes == n) {
            layer->FillAfter(0);
          }
          if (fault != Fault::kNthCall || counts->calls != n) return dos::kOk;
          return op == dos::IoOp::Read    ? dos::kDiskRead
                 : op == dos::IoOp::Write ? dos::kDiskWrite
                                          : dos::kAccessDenied;
        });
    if (fault == Fault::kShortWrite) faults.ShortWriteNth(n);
    if (fault == Fault::kCut) faults.CutAfterWrite(n);
  }

  bool fired() const {
    switch (fault_) {
      case Fault::kNthCall:
        return counts_->calls >= n_;
      case Fault::kCut:
        return faults_.cut();
      default:
        return counts_->writes >= n_;
    }
  }

 private:
  struct Counts {
    int calls = 0;
    int writes = 0;
  };
  dos::FaultDrive& faults_;
  Fault fault_;
  int n_;
  std::shared_ptr<Counts> counts_;
};

}  // namespace test_support
