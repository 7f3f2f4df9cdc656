// The host environment as the DOS layer sees it, and the DOS environment built from it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"

extern char** environ;

namespace dos {

HostEnvironment HostEnvironment::FromProcess() {
  HostEnvironment host;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    host.variables.emplace(std::string(text.substr(0, equals)),
                           std::string(text.substr(equals + 1)));
  }
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) {
      buffer.assign(1, '/');  // = "/" is a false -Wrestrict alarm for GCC 12 at -O3
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  host.working_directory = buffer.c_str();
  // The directory as the user reached it: a shell keeps the path it was entered by (symbolic
  // links included) in PWD; take it when it names the same directory, as pwd does, so that
  // a drive whose root is reached through a link is found.
  const auto pwd = host.variables.find("PWD");
  struct stat logical, physical;
  if (pwd != host.variables.end() && pwd->second.starts_with('/') &&
      stat(pwd->second.c_str(), &logical) == 0 &&
      stat(host.working_directory.c_str(), &physical) == 0 && logical.st_dev == physical.st_dev &&
      logical.st_ino == physical.st_ino) {
    host.working_directory = pwd->second;
  }
  return host;
}

std::optional<std::string> Machine::GetEnv(std::string_view name) const {
  const std::string upper = internal::UpperAscii(name);
  const auto& vars = host_.variables;
  if (upper == "COMSPEC") {
    const auto it = vars.find("COMSPEC");
    if (it != vars.end() && !it->second.empty()) {
      // A Linux user may well name the interpreter by its host path; programs need its DOS form.
      if (it->second.front() == '/') {
        if (const Result<std::string> dos_form = DosPathOfHost(it->second); dos_form.ok()) {
          return dos_form.value;
        }
      }
      return Utf8ToCp437(it->second);
    }
    return std::string("C:\\QUILLDEX\\COMMAND.COM");
  }
  if (upper == "PATH") {
    const auto own = vars.find("QUILLDEX_PATH");
    if (own != vars.end()) return Utf8ToCp437(own->second);
    std::string path = "C:\\QUILLDEX;";
    const auto host_path = vars.find("PATH");
    if (host_path != vars.end()) {
      bool first = true;
      for (const std::string& dir : internal::SplitOn(host_path->second, ':')) {
        // An empty or relative entry means a directory relative to wherever the search
        // happens; DOS looks in the current directory first anyway.
        if (dir.empty() || dir.front() != '/') continue;
        const Result<std::string> dos_form = DosPathOfHost(dir);
        if (!dos_form.ok()) continue;
        if (!first) path += ';';
        path += dos_form.value;
        first = false;
      }
    }
    return path;
  }
  // DOS names are upper case; a host name that differs only in case is found too.
  const std::string host_name = Cp437ToUtf8(name);
  if (const auto it = vars.find(host_name); it != vars.end()) return Utf8ToCp437(it->second);
  for (const auto& [key, value] : vars) {
    if (internal::EqualsIgnoreCase(key, host_name)) return Utf8ToCp437(value);
  }
  return std::nullopt;
}

void Machine::SetEnv(std::string_view name, std::string_view value) {
  host_.variables[Cp437ToUtf8(name)] = Cp437ToUtf8(value);
}

}  // namespace dos
