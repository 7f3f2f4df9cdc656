// Tests that count or fail the DOS layer's file calls need its fault layer (the I/O hook, the
// FaultDrive). A build without it (QUILLDEX_FAULT_LAYER off) leaves the code that names the
// layer out with #if QUILLDEX_FAULT_LAYER; a test that only reads what a fixture's hook counted
// begins with QUILLDEX_NEEDS_FAULT_LAYER() and is skipped there, saying why, rather than
// failing on counts nobody kept.
#pragma once

#include <gtest/gtest.h>

#if QUILLDEX_FAULT_LAYER
#define QUILLDEX_NEEDS_FAULT_LAYER() static_cast<void>(0)
#else
#define QUILLDEX_NEEDS_FAULT_LAYER() \
  GTEST_SKIP() << "counts the DOS layer's file calls: built without the fault layer"
#endif
