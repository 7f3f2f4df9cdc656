// Databases made directly in their byte layout for the tests of the sorter and the
// maintenance programs: random but consistent ones (records, deletes, chains, joins, texts
// with control characters and bytes above 127), and the means to read them back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/data_record.h"
#include "store/index_entry.h"
#include "store/lookup_table.h"

namespace tools_test {

struct Image {
  store::LookupTable lookup;
  std::vector<store::IndexEntry> index;
  std::vector<store::DataRecord> data;
};

struct RandomShape {
  int slots = 200;
  int deleted_percent = 25;
  int joins = 150;  // join attempts
};

// A closed, consistent Database (the checker accepts it).
Image RandomImage(uint32_t seed, const RandomShape& shape = {});

// The slots given live, in slot order, dated so that chains hold several; no joins.
Image SimpleImage(const std::vector<bool>& live);

// Writes NAME.QDL, .QDI and .QDD into the host directory.
void WriteImage(const std::filesystem::path& dir, const std::string& name, const Image& image);

struct Files {
  std::string lookup, index, data;
  bool operator==(const Files&) const = default;
};
Files ReadFiles(const std::filesystem::path& dir, const std::string& name);
Image Decode(const Files& files);
Files Encode(const Image& image);

}  // namespace tools_test
