// The MAIN screen's File menu: open another Database in place of this one (Next), back this
// one up to another directory (Backup), the listing panel (Text), and erase this Database
// (Erase). Each choice runs once and the menu closes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/screens.h"
#include "session/session.h"

namespace shell {

class FileMenu : public session::FileMenuView {
 public:
  explicit FileMenu(session::Session& s) : s_(s) {}
  void Show() override;

 private:
  session::Session& s_;
};

// Where Next's entry leads: the entry trimmed, upper-cased, made a full path, without its
// extension and split at its last '\'. nullopt when its directory cannot be entered or its name
// is not a valid Database name. The current directory is left as it was.
struct DatabasePlace {
  std::string directory;  // ending in '\'
  std::string name;
  bool operator==(const DatabasePlace&) const = default;
};
std::optional<DatabasePlace> NextDatabasePlace(dos::Machine& dos, std::string_view entry);
// QUILLDEX in the current directory of the current drive.
DatabasePlace DefaultDatabasePlace(const dos::Machine& dos);

// What Backup's entry names: the entry without a trailing '\' (when longer than 3
// characters), trimmed, upper-cased, made a full path, with '\' added.
std::string BackupDirectoryOfEntry(const dos::Machine& dos, std::string_view entry);

// Opens another Database in place of the closed one (the store falls back as its open does),
// with every step that follows: the frame, caption and clipboard strip drawn, the Modified
// flag cleared, the ItemList emptied (its slots belong to the Database that was open) and
// Autoget run when it is on. Ends the program when nothing can be opened.
void OpenAnotherDatabase(session::Session& app, const DatabasePlace& place);

}  // namespace shell
