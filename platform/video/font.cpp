#include "platform/video/framebuffer.h"

namespace video {

// Defined in the source file that the font generator writes into the build tree.
extern const std::array<std::array<uint8_t, 8>, 256> kFontGlyphs;

const std::array<uint8_t, 8>& Glyph(uint8_t ch) {
  return kFontGlyphs[ch];
}

}  // namespace video
