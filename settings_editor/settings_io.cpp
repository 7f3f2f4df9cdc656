#include "settings_editor/settings_io.h"

#include "config/settings.h"

namespace qdini {

Loaded LoadSettingsFile(dos::Machine& dos, const std::string& ini_path) {
  Loaded loaded;
  dos::TextFile probe;
  const dos::Error opened = probe.OpenRead(dos, ini_path);
  probe.Close();
  config::Settings read;
  // A viewer is only saved when the file named one; the one found on the path is the
  // main program's business.
  read.ViewerProgram = {};
  const dos::Error error = config::ReadSettingsFileNamed(dos, ini_path, read);
  // A missing file that cannot be made leaves the defaults; the save then reports the trouble.
  if (opened != dos::kFileNotFound && error != dos::kOk) loaded.read_failed = true;
  loaded.copy = FromSettings(read);
  return loaded;
}

std::string SaveWorkFile(const std::string& ini_path) {
  const std::size_t slash = ini_path.rfind('\\');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = ini_path.find('.', name_start);
  std::string work = ini_path.substr(0, dot);
  work += ".IN$";
  return work;
}

dos::Error SaveSettingsFile(dos::Machine& dos, const std::string& ini_path,
                            const WorkingCopy& copy) {
  {
    // Renaming over a read-only file would replace it: ask for write access first, as
    // rewriting it in place would.
    dos::File existing;
    const dos::Error access = existing.Open(dos, ini_path, 1, dos::File::Mode::Write);
    if (access != dos::kOk && access != dos::kFileNotFound) return access;
  }
  const std::string work = SaveWorkFile(ini_path);
  dos::TextFile out;
  dos::Error error = out.Create(dos, work);
  if (error != dos::kOk) return error;
  for (const std::string& line : BuildLines(copy)) {
    error = out.WriteLine(line);
    if (error != dos::kOk) break;
  }
  // On the disk before it takes the settings file's name: a cut must never leave that name on
  // a file whose bytes never got there.
  if (error == dos::kOk) error = out.Flush();
  const dos::Error closed = out.Close();
  if (error == dos::kOk) error = closed;
  if (error == dos::kOk) error = dos.Replace(work, ini_path);
  if (error != dos::kOk) dos.Erase(work);
  return error;
}

}  // namespace qdini
