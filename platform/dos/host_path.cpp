/*
 * Text operations on host paths and names, none of which asks the file system anything. Paths are
 * split into components, worked on as lists and joined again with single slashes, so links are not
 * resolved. Case is folded for a-z only, whatever the locale, which leaves the bytes of multi-byte
 * UTF-8 characters unchanged.
 */
#include <string>

#include "platform/dos/private/resolve.h"

namespace dos::internal {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Adds a slash only where dir does not end in one: "/" and "a" give "/a", not "//a".
std::string JoinHost(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string HostPathOf(std::string_view root, const std::vector<std::string>& names) {
  std::string path(root);
  for (const std::string& name : names) path = JoinHost(path, name);
  return path;
}

// Empty parts vanish: "/a//b/" gives "a" and "b", and "/" gives an empty list.
std::vector<std::string> SplitHostPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    if (end > pos) parts.emplace_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// Keeps empty fields, unlike SplitHostPath: "a;;b" split on ';' gives "a", "" and "b", and an
// empty text gives one empty field.
std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (true) {
    const size_t end = text.find(separator, pos);
    fields.emplace_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return fields;
}

// A relative path continues from base: "../x" on "/a/b" gives "/a/x". A ".." at the root has no
// effect.
std::string NormalizeHostPath(std::string_view path, std::string_view base) {
  std::vector<std::string> parts;
  if (path.empty() || path.front() != '/') parts = SplitHostPath(base);
  for (std::string& part : SplitHostPath(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// Expects an absolute path. On success rest points into path and lives no longer than its text.
bool HostPathWithin(std::string_view path, std::string_view root, std::string_view* rest) {
  if (root == "/") {
    *rest = path.substr(1);
    return true;
  }
  if (path.size() < root.size() || path.substr(0, root.size()) != root) return false;
  if (path.size() == root.size()) {
    *rest = std::string_view();
    return true;
  }
  // The match must end at a component boundary: "/data" holds "/data/x", with rest "x", but not
  // "/database".
  if (path[root.size()] != '/') return false;
  *rest = path.substr(root.size() + 1);
  return true;
}

}  // namespace dos::internal
