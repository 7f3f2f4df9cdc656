// make_man SOURCE OUTDIR: one troff manual page per program, OUTDIR/NAME.1, from one source.
//
// The source (data/man/pages.txt) holds every page and the sections they share, so that the
// environment and the files are written once and every page says the same. Lines before the
// first directive are notes. "@shared NAME" starts a shared section, "@page NAME SUMMARY" a
// page (its title line and NAME section are made here, with the suite's version), and
// "@include NAME" inside a page puts the shared section there. A directive this tool does not
// know, a page without a summary, a page or section named twice, or an include of a section not
// defined above it is reported as "SOURCE:LINE: ..." and fails the build. Pages are written with
// LF line ends, as man reads them, under their DOS names (upper case): the install renames them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/console/help_option.h"
#include "platform/dos/dos.h"

namespace {

struct Page {
  std::string name;
  std::string text;
};

void Problem(const char* source, int line, std::string_view text) {
  std::string message = source;
  message += ':';
  message += std::to_string(line);
  message += ": ";
  message += text;
  console::WriteError(message);
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The title line and NAME section every page begins with.
std::string PageHead(const std::string& name, const std::string& summary) {
  std::string head = ".TH ";
  head += UpperCase(name);
  head += " 1 \"\" \"QuillDex ";
  head += console::kSuiteVersion;
  head += "\" \"QuillDex\"\n.SH NAME\n";
  head += name;
  head += " \\- ";
  head += summary;
  head += '\n';
  return head;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    console::WriteError("usage: make_man SOURCE OUTDIR");
    return automation::Exit(2);
  }
  dos::Machine dos = dos::Machine::FromProcess();
  const dos::Result<std::string> source = dos.DosPathOfHost(argv[1]);
  dos::TextFile in;
  if (!source.ok() || in.OpenRead(dos, source.value) != dos::kOk) {
    console::WriteError(std::string("make_man: cannot read ") + argv[1]);
    return automation::Exit(1);
  }
  std::map<std::string, std::string> shared;
  std::vector<Page> pages;
  std::string* current = nullptr;  // the section or page the next lines belong to
  int problems = 0;
  for (int number = 1;; ++number) {
    std::string line;
    bool at_end = false;
    if (in.ReadLine(line, &at_end) != dos::kOk) {
      Problem(argv[1], number, "read error");
      ++problems;
      break;
    }
    if (at_end) break;
    if (!line.starts_with('@')) {
      if (current) *current += line + '\n';
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string directive = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    const std::string name = rest.substr(0, rest.find(' '));
    if (name.empty()) {
      Problem(argv[1], number, "a directive without a name");
      ++problems;
    } else if (directive == "@shared") {
      if (shared.contains(name)) {
        Problem(argv[1], number, "a shared section named twice");
        ++problems;
      }
      current = &shared[name];
      current->clear();
    } else if (directive == "@page") {
      const std::size_t summary = rest.find(' ');
      bool twice = false;
      for (const Page& page : pages) twice = twice || page.name == name;
      if (summary == std::string::npos || twice) {
        Problem(argv[1], number, twice ? "a page named twice" : "a page without a summary");
        ++problems;
      }
      pages.push_back(
          {name, PageHead(name, summary == std::string::npos ? "" : rest.substr(summary + 1))});
      current = &pages.back().text;
    } else if (directive == "@include" && !pages.empty() && current == &pages.back().text) {
      const auto section = shared.find(name);
      if (section == shared.end()) {
        Problem(argv[1], number, "no shared section of that name above");
        ++problems;
      } else {
        *current += section->second;
      }
    } else {
      Problem(argv[1], number, "not a directive (@shared, @page, @include in a page)");
      ++problems;
    }
  }
  in.Close();
  if (problems > 0) return automation::Exit(1);

  for (const Page& page : pages) {
    std::string host_path = argv[2];
    host_path += '/';
    host_path += page.name;
    host_path += ".1";
    const dos::Result<std::string> target = dos.DosPathOfHost(host_path);
    dos::File out;
    dos::Error error = target.ok() ? out.Create(dos, target.value, 1) : target.error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(page.text.data());
    if (error == dos::kOk) error = out.Write({bytes, page.text.size()});
    if (error == dos::kOk) error = out.Close();
    if (error != dos::kOk) {
      console::WriteError("make_man: cannot write " + host_path);
      return automation::Exit(1);
    }
  }
  return automation::Exit(0);
}
