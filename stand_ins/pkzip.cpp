// pkzip: a new ZIP archive of whole files, each stored under its DOS name with the DOS clock's
// date and time, compressed with deflate. libzip writes the archive to a temporary file and
// renames it over the old one only when everything was written.
#include <zip.h>

#include <set>
#include <string>
#include <vector>

#include "config/text.h"
#include "platform/console/console.h"
#include "stand_ins/archivers.h"
#include "stand_ins/arguments.h"
#include "stand_ins/path_parts.h"
#include "stand_ins/private/whole_file.h"

namespace stand_ins {
namespace {

struct Member {
  std::string dos_path;
  std::string name;  // as stored: the DOS name, upper case
  std::string bytes;
};

// The DOS date and time words of a ZIP entry.
uint16_t DosDate(const dos::DateTime& t) {
  const int year = t.year < 1980 ? 0 : t.year - 1980;
  return static_cast<uint16_t>((year << 9) | (t.month << 5) | t.day);
}
uint16_t DosTime(const dos::DateTime& t) {
  return static_cast<uint16_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
}

// The files one argument names: itself, or every file a wildcard matches.
std::vector<std::string> Expand(const dos::Machine& dos, const std::string& argument) {
  if (NamePart(argument).find_first_of("*?") == std::string_view::npos) return {argument};
  std::vector<std::string> files;
  const dos::Result<std::vector<dos::DirEntry>> listed = dos.List(argument);
  const std::string_view directory = DirectoryPart(argument);
  for (const dos::DirEntry& entry : listed.value) {
    if (!entry.is_directory) files.push_back(std::string(directory) + entry.name);
  }
  return files;
}

}  // namespace

int PkzipMain(dos::Machine& dos, const std::vector<std::string>& arguments) {
  const std::optional<std::vector<std::string>> parsed = ArchiverPaths(dos, arguments);
  if (!parsed || parsed->size() < 2) {
    console::WriteLine("Usage: PKZIP archive file...");
    return 1;
  }
  const std::vector<std::string>& paths = *parsed;
  const std::string& archive = paths.front();

  // Every input is read before the archive is touched.
  std::vector<Member> members;
  std::set<std::string> names;
  for (size_t i = 1; i < paths.size(); ++i) {
    const std::vector<std::string> files = Expand(dos, paths[i]);
    if (files.empty()) {
      console::WriteLine("File not found: " + paths[i]);
      return 2;
    }
    for (const std::string& file : files) {
      Member member;
      member.dos_path = file;
      member.name = config::UpperCase(NamePart(file));
      dos::Result<std::string> read = ReadWholeFile(dos, file);
      if (!read.ok() || member.name.empty()) {
        console::WriteLine("File not found: " + file);
        return 2;
      }
      if (!names.insert(member.name).second) {
        console::WriteLine("Two files named " + member.name + ": " + file);
        return 1;
      }
      member.bytes = std::move(read.value);
      members.push_back(std::move(member));
    }
  }

  const dos::Result<std::string> host = dos.HostPath(archive, /*for_create=*/true);
  if (!host.ok()) {
    console::WriteLine("Cannot create archive " + archive);
    return 4;
  }
  int open_error = 0;
  zip_t* zip = zip_open(host.value.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &open_error);
  if (zip == nullptr) {
    console::WriteLine("Cannot create archive " + archive);
    return 4;
  }
  const dos::DateTime now = dos.Now();
  for (const Member& member : members) {
    zip_source_t* source = zip_source_buffer(zip, member.bytes.data(), member.bytes.size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(zip, member.name.c_str(), source, ZIP_FL_ENC_CP437);
    if (index < 0) {
      if (source != nullptr) zip_source_free(source);
      console::WriteLine("Cannot add " + member.dos_path);
      zip_discard(zip);
      return 4;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(zip, entry, ZIP_CM_DEFLATE, 0);
    zip_file_set_dostime(zip, entry, DosTime(now), DosDate(now), 0);
    console::WriteLine("  Adding: " + member.name);
  }
  if (zip_close(zip) != 0) {
    console::WriteLine("Cannot write archive " + archive + ": " + zip_strerror(zip));
    zip_discard(zip);
    return 4;
  }
  return 0;
}

}  // namespace stand_ins
