// make_icon MAP OUTPUT SIZE: the suite's icon, SIZE x SIZE pixels, as an indexed PNG.
//
// The map is a square of text lines, one character a pixel: a hexadecimal digit is one of the
// PC's 16 colours (the screen's own palette), "." is transparent. Each pixel is drawn as a
// square of SIZE / width pixels, so that the icon stays sharp at every size it is made in; a
// map that is not square, a size that is not a whole multiple of its width, or another
// character is reported as "MAP:LINE: ..." and fails the build. OUTPUT is made under its DOS
// name (upper case), as every file the suite makes.
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/video/framebuffer.h"

namespace {

constexpr uint8_t kTransparent = 16;  // the palette entry after the 16 colours

void Problem(const char* map, int line, std::string_view text) {
  std::string message = map;
  message += ':';
  message += std::to_string(line);
  message += ": ";
  message += text;
  console::WriteError(message);
}

std::optional<uint8_t> ColourOf(char c) {
  if (c == '.') return kTransparent;
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The rows of colour numbers, each map pixel repeated scale times across and down.
std::optional<std::vector<uint8_t>> EncodePng(const std::vector<std::vector<uint8_t>>& map,
                                              int scale) {
  const int size = static_cast<int>(map.size()) * scale;
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kTransparent + 1];
  png_byte alpha[kTransparent + 1];
  for (int i = 0; i < kTransparent; ++i) {
    palette[i] = {video::kPalette[i].r, video::kPalette[i].g, video::kPalette[i].b};
    alpha[i] = 255;
  }
  palette[kTransparent] = {0, 0, 0};
  alpha[kTransparent] = 0;
  png_set_PLTE(png, info, palette, kTransparent + 1);
  png_set_tRNS(png, info, alpha, kTransparent + 1, nullptr);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<std::size_t>(size));
  for (const std::vector<uint8_t>& map_row : map) {
    for (int x = 0; x < size; ++x) row[static_cast<std::size_t>(x)] = map_row[x / scale];
    for (int repeat = 0; repeat < scale; ++repeat) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    console::WriteError("usage: make_icon MAP OUTPUT SIZE");
    return automation::Exit(2);
  }
  const int size = std::atoi(argv[3]);
  dos::Machine dos = dos::Machine::FromProcess();
  const dos::Result<std::string> source = dos.DosPathOfHost(argv[1]);
  const dos::Result<std::string> target = dos.DosPathOfHost(argv[2]);
  dos::TextFile in;
  if (!source.ok() || !target.ok() || in.OpenRead(dos, source.value) != dos::kOk) {
    console::WriteError(std::string("make_icon: cannot read ") + argv[1]);
    return automation::Exit(1);
  }
  std::vector<std::vector<uint8_t>> map;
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
    std::vector<uint8_t> row;
    for (char c : line) {
      const std::optional<uint8_t> colour = ColourOf(c);
      if (!colour) {
        Problem(argv[1], number, "not a colour (0-9, A-F) nor transparent (.)");
        ++problems;
        break;
      }
      row.push_back(*colour);
    }
    if (!map.empty() && row.size() != map.front().size()) {
      Problem(argv[1], number, "not as wide as the first line");
      ++problems;
    }
    map.push_back(row);
  }
  in.Close();
  if (problems == 0 && (map.empty() || map.size() != map.front().size())) {
    Problem(argv[1], static_cast<int>(map.size()), "the map is not square");
    ++problems;
  }
  if (problems == 0 && (size <= 0 || size % static_cast<int>(map.size()) != 0)) {
    Problem(argv[1], 1, "the size is not a whole multiple of the map's width");
    ++problems;
  }
  if (problems > 0) return automation::Exit(1);

  const std::optional<std::vector<uint8_t>> png =
      EncodePng(map, size / static_cast<int>(map.size()));
  dos::File out;
  dos::Error error = png ? out.Create(dos, target.value, 1) : dos::kDiskWrite;
  if (error == dos::kOk) error = out.Write(*png);
  if (error == dos::kOk) error = out.Close();
  if (error != dos::kOk) {
    console::WriteError(std::string("make_icon: cannot write ") + argv[2]);
    return automation::Exit(1);
  }
  return automation::Exit(0);
}
