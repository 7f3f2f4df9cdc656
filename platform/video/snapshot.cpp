// Device::WriteSnapshot: the screen as a 640 x 480 8-bit indexed PNG whose palette is the 16
// VGA colours, so that each pixel's index is its colour number. The pointer is drawn only
// at present time and so never appears here.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "platform/video/device.h"

namespace video {
namespace {

// libpng reports errors by longjmp; everything that needs cleaning up lives outside the
// jump's reach (the FILE and the png structs are released by the caller).
bool EncodePng(std::FILE* f, const Framebuffer& screen) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y)
      png_write_row(png, const_cast<png_bytep>(screen.data() + y * kScreenWidth));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace

bool Device::WriteSnapshot(const std::string& host_path) const {
  std::FILE* f = std::fopen(host_path.c_str(), "wb");
  if (!f) return false;
  bool ok = EncodePng(f, screen_);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(host_path.c_str());
  return ok;
}

}  // namespace video
