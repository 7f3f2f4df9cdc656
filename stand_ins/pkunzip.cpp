// pkunzip: every file of a ZIP archive into one directory. An entry's name is cut to its last
// component ("DB/MYDB.QDL" and "../../X" write MYDB.QDL and X in the directory), so an archive
// can never place a file anywhere else; directory entries are skipped. libzip checks each
// entry's CRC as it is read, and a damaged entry is not written.
#include <zip.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "stand_ins/archivers.h"
#include "stand_ins/arguments.h"
#include "stand_ins/copy_command.h"
#include "stand_ins/path_parts.h"
#include "stand_ins/private/whole_file.h"

namespace stand_ins {
namespace {

// The file name an entry is written under, or empty when it cannot be one (a drive, a
// wildcard, or a character the PC set lacks, which became '?').
std::string EntryFileName(std::string_view entry) {
  const size_t split = entry.find_last_of("/\\");
  const std::string_view name = split == std::string_view::npos ? entry : entry.substr(split + 1);
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(":*?") != std::string_view::npos) {
    return {};
  }
  return std::string(name);
}

// The whole entry, or false with libzip's reason in `error`.
bool ReadEntry(zip_t* zip, zip_uint64_t index, std::string& bytes, std::string& error) {
  zip_file_t* file = zip_fopen_index(zip, index, 0);
  if (file == nullptr) {
    error = zip_strerror(zip);
    return false;
  }
  char buffer[65536];
  zip_int64_t n = 0;
  while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<size_t>(n));
  }
  if (n < 0) error = zip_file_strerror(file);
  zip_fclose(file);
  return n == 0;
}

}  // namespace

int PkunzipMain(dos::Machine& dos, const std::vector<std::string>& arguments) {
  const std::optional<std::vector<std::string>> parsed = ArchiverPaths(dos, arguments);
  if (!parsed || parsed->empty() || parsed->size() > 2) {
    console::WriteLine("Usage: PKUNZIP archive [directory]");
    return 1;
  }
  const std::vector<std::string>& paths = *parsed;
  const std::string& archive = paths[0];
  const std::string directory = paths.size() > 1 ? paths[1] : std::string(".");

  if (!dos.Exists(archive)) {
    console::WriteLine("Archive not found: " + paths[0]);
    return 2;
  }
  if (!dos.List(InDirectory(directory, "*.*")).ok()) {
    console::WriteLine("Directory not found: " + directory);
    return 2;
  }

  // Read through the DOS layer, so that an archive on any drive is read the same way.
  const dos::Result<std::string> bytes = ReadWholeFile(dos, archive);
  if (!bytes.ok()) {
    console::WriteLine("Archive not found: " + paths[0]);
    return 2;
  }
  zip_error_t zip_error;
  zip_error_init(&zip_error);
  zip_source_t* source =
      zip_source_buffer_create(bytes.value.data(), bytes.value.size(), 0, &zip_error);
  zip_t* zip = source == nullptr
                   ? nullptr
                   : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zip_error);
  zip_error_fini(&zip_error);
  if (zip == nullptr) {
    if (source != nullptr) zip_source_free(source);
    console::WriteLine("Bad archive: " + archive);
    return 3;
  }
  int result = 0;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    // STRICT: a name without the UTF-8 flag is in the PC set (as pkzip writes them), one with
    // it in UTF-8 (as other ZIP tools may); libzip gives both as UTF-8.
    const char* utf8 = zip_get_name(zip, index, ZIP_FL_ENC_STRICT);
    const std::string entry = utf8 == nullptr ? std::string() : console::Utf8ToCp437(utf8);
    if (!entry.empty() && (entry.back() == '/' || entry.back() == '\\')) continue;  // a directory
    const std::string name = EntryFileName(entry);
    if (name.empty()) {
      console::WriteLine("Skipping " + entry + ": not a file name");
      result = 3;
      continue;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool stored = zip_stat_index(zip, index, 0, &stat) == 0 &&
                        (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE;
    std::string bytes, error;
    if (!ReadEntry(zip, index, bytes, error)) {
      console::WriteLine("Bad archive entry " + name + ": " + error);
      result = 3;
      continue;
    }
    console::WriteLine((stored ? "Extracting: " : " Inflating: ") + name);
    const std::string target = InDirectory(directory, name);
    if (dos::Error error = WriteWholeFile(dos, target, bytes); error != dos::kOk) {
      console::WriteLine("Cannot write " + target + ": " + std::string(FileErrorMessage(error)));
      result = 4;
    }
  }
  zip_discard(zip);  // opened for reading: nothing to write back
  return result;
}

}  // namespace stand_ins
