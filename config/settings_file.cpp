// Reading QUILLDEX.INI, and writing the default file when it is missing. Nothing here
// reports anything: a file that cannot be read leaves the settings as they were.
#include "config/settings.h"
#include "config/text.h"

namespace config {

std::string SettingsFileName(std::string_view programPath) {
  const size_t slash = programPath.rfind('\\');
  const std::string_view directory =
      slash == std::string_view::npos ? std::string_view{} : programPath.substr(0, slash + 1);
  return UpperCase(std::string(directory) + "QUILLDEX.INI");
}

dos::Error WriteDefaultSettingsFile(dos::TextFile& file) {
  for (std::string_view line : DefaultSettingsLines()) {
    if (dos::Error error = file.WriteLine(line); error != dos::kOk) return error;
  }
  return dos::kOk;
}

namespace {

// Only the first 255 characters of a line count; the rest of a longer line is skipped.
std::string CutLine(std::string line) {
  if (line.size() > kSettingsLineMax) line.resize(kSettingsLineMax);
  return line;
}

// Creates the default file under file_name. On failure a half-written file is erased, so
// that the next start writes it whole instead of reading a cut copy for ever.
dos::Error CreateDefaultFile(dos::Machine& dos, std::string_view file_name) {
  dos::TextFile out;
  dos::Error error = out.Create(dos, file_name);
  if (error != dos::kOk) return error;
  error = WriteDefaultSettingsFile(out);
  const dos::Error close_error = out.Close();
  if (error == dos::kOk) error = close_error;
  if (error != dos::kOk) dos.Erase(file_name);
  return error;
}

}  // namespace

dos::Error ReadSettingsFileNamed(dos::Machine& dos, std::string_view file_name,
                                 Settings& settings) {
  dos::TextFile in;
  dos::Error error = in.OpenRead(dos, file_name);
  if (error == dos::kFileNotFound) {
    error = CreateDefaultFile(dos, file_name);
    if (error != dos::kOk) return error;
    error = in.OpenRead(dos, file_name);
  }
  if (error != dos::kOk) return error;

  std::string line;
  bool at_end = false;
  error = in.ReadLine(line, &at_end);
  if (error != dos::kOk || at_end) {
    in.Close();
    return error;
  }
  std::string header = TrimLeft(CutLine(std::move(line)));
  if (UpperCase(std::string_view(header).substr(0, 10)) != "[QUILLDEX]") return in.Close();

  for (;;) {
    error = in.ReadLine(line, &at_end);
    if (error != dos::kOk || at_end) break;
    const std::string text = TrimRight(TrimLeft(CutLine(std::move(line))));
    if (text.empty() || text[0] == ';' || text[0] == '[') continue;
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    ParseSettingsLine(text, settings);
  }
  const dos::Error close_error = in.Close();
  return error != dos::kOk ? error : close_error;
}

dos::Error ReadSettingsFile(dos::Machine& dos, std::string_view programPath, Settings& settings) {
  return ReadSettingsFileNamed(dos, SettingsFileName(programPath), settings);
}

}  // namespace config
