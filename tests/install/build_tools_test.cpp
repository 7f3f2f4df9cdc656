// The build tools of what is installed beside the programs: make_man puts the shared sections
// into every page that asks for them and stops the build on a source it cannot read as meant;
// make_icon draws the pixel map in the screen's colours at the size asked and refuses a map
// that would come out distorted.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/framebuffer.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary directory of its own, writes a small source file into it, runs the
// real build tool on that file as a child process, and judges it by exit code, printed text and
// what it left on disk. The man page tests compare the pages byte for byte. The icon tests read
// the PNG back through libpng and follow each pixel through the file's palette to a colour.
class BuildTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir(
        "quilldex_build_tools", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // gtest calls this after a failed ASSERT too, so a test that stops early still has its directory
  // removed.
  void TearDown() override { fs::remove_all(dir_); }
  // Runs the tool with its standard error beside its standard output (through a shell only
  // for that).
  test_support::ProcessRun Tool(const std::string& tool, const std::vector<std::string>& args) {
    std::string command = test_support::ProgramPath(tool);
    // Single quotes make the shell take each argument literally, which holds only while no
    // argument contains a single quote itself.
    for (const std::string& arg : args) command += " '" + arg + "'";
    return test_support::RunProgram("/bin/sh", {"-c", command + " 2>&1"}, {});
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(BuildTool, ManPagesTakeTheSharedSectionsWhereTheyAskForThem) {
  // The order matters: ENV is defined before alpha includes it. The include stands between two
  // sections of alpha, so the expected text shows that the shared lines land at that very spot;
  // beta asks for nothing and must get nothing.
  test_support::WriteFile(Path("pages.txt"),
                          "notes before the first directive\n"
                          "@shared ENV\n.SH ENVIRONMENT\nQUILLDEX_HOME\n"
                          "@page alpha does one thing\n.SH SYNOPSIS\nalpha\n@include ENV\n"
                          ".SH SEE ALSO\nbeta\n"
                          "@page beta does another\n.SH SYNOPSIS\nbeta\n");
  const test_support::ProcessRun run = Tool("make_man", {Path("pages.txt"), dir_.string()});
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The title line and the NAME section are made from the @page line: its first word is the name,
  // the rest the summary. The notes before the first directive appear in neither page.
  EXPECT_EQ(test_support::ReadFile(dir_ / "ALPHA.1"),
            ".TH ALPHA 1 \"\" \"QuillDex 1.02\" \"QuillDex\"\n.SH NAME\nalpha \\- does one thing\n"
            ".SH SYNOPSIS\nalpha\n.SH ENVIRONMENT\nQUILLDEX_HOME\n.SH SEE ALSO\nbeta\n");
  EXPECT_EQ(test_support::ReadFile(dir_ / "BETA.1"),
            ".TH BETA 1 \"\" \"QuillDex 1.02\" \"QuillDex\"\n.SH NAME\nbeta \\- does another\n"
            ".SH SYNOPSIS\nbeta\n");
}

TEST_F(BuildTool, ManPageSourceThatCannotBeReadAsMeantStopsTheBuild) {
  const struct {
    const char* name;
    std::string source, message;
  } cases[] = {
      {"unknown include", "@page a x\n@include ENV\n@shared ENV\ntext\n",
       ":2: no shared section of that name above"},
      {"page twice", "@page a x\n@page a y\n", ":2: a page named twice"},
      {"no summary", "@page a\n", ":1: a page without a summary"},
      {"include outside a page", "@shared ENV\ntext\n@include ENV\n", ":3: not a directive"},
      {"misspelt", "@page a x\n@inclde ENV\n", ":2: not a directive"},
      {"section twice", "@shared A\n@shared A\n", ":2: a shared section named twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that a page left by one case cannot fail the next.
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    test_support::WriteFile(Path("pages.txt"), c.source);
    const test_support::ProcessRun run = Tool("make_man", {Path("pages.txt"), Path("out")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(Path("pages.txt") + c.message), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  }
}

// An indexed PNG read back: its colour numbers, palette and transparency.
struct Picture {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<png_color> palette;
  // May be shorter than the palette: in a PNG, palette entries past the end of the transparency
  // list are opaque.
  std::vector<uint8_t> alpha;
};

// The caller must check ok first: width and height can be filled in although the picture was then
// rejected, for instance for not being an 8-bit palette image.
Picture ReadPicture(const fs::path& path) {
  Picture picture;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return picture;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a non-zero value; that skips the reading,
  // leaves ok false and still reaches the clean-up below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
      png_colorp colours = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &colours, &count);
      picture.palette.assign(colours, colours + count);
      png_bytep alpha = nullptr;
      int alphas = 0;
      // Without a transparency chunk the count stays 0 and alpha ends up empty, meaning that all
      // colours are opaque.
      png_get_tRNS(png, info, &alpha, &alphas, nullptr);
      picture.alpha.assign(alpha, alpha + alphas);
      picture.pixels.resize(static_cast<std::size_t>(picture.width * picture.height));
      for (int y = 0; y < picture.height; ++y) {
        png_read_row(png, &picture.pixels[static_cast<std::size_t>(y * picture.width)], nullptr);
      }
      picture.ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return picture;
}

TEST_F(BuildTool, IconIsThePixelMapInTheScreensColoursAtTheSizeAsked) {
  test_support::WriteFile(Path("map.txt"), "0F.\n9e1\n.A7\n");
  const test_support::ProcessRun run = Tool("make_icon", {Path("map.txt"), Path("icon.png"), "6"});
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const Picture icon = ReadPicture(dir_ / "ICON.PNG");
  ASSERT_TRUE(icon.ok);
  ASSERT_EQ(icon.width, 6);
  ASSERT_EQ(icon.height, 6);
  // The map above as colour numbers, with -1 for the transparent dot; hex digits count in either
  // case, so F is 15 and e is 14.
  const int map[3][3] = {{0, 15, -1}, {9, 14, 1}, {-1, 10, 7}};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const uint8_t index = icon.pixels[static_cast<std::size_t>(y * 6 + x)];
      // Size 6 over 3 cells makes each cell a 2 by 2 block: pixel x=5, y=2 falls in map[1][2],
      // colour 1.
      const int colour = map[y / 2][x / 2];
      ASSERT_LT(index, icon.palette.size());
      if (colour < 0) {
        ASSERT_LT(index, icon.alpha.size());
        EXPECT_EQ(icon.alpha[index], 0) << x << "," << y;
        continue;
      }
      EXPECT_TRUE(index >= icon.alpha.size() || icon.alpha[index] == 255) << x << "," << y;
      // Compared as red, green and blue rather than by index, so the file may number its palette
      // in its own way.
      const video::Rgb want = video::kPalette[static_cast<std::size_t>(colour)];
      const png_color got = icon.palette[index];
      EXPECT_TRUE(got.red == want.r && got.green == want.g && got.blue == want.b) << x << "," << y;
    }
  }
}

TEST_F(BuildTool, IconMapThatWouldComeOutDistortedStopsTheBuild) {
  const struct {
    const char* name;
    std::string map, size, message;
  } cases[] = {
      {"not square", "00\n00\n00\n", "4", "the map is not square"},
      {"ragged", "000\n00\n000\n", "6", ":2: not as wide as the first line"},
      {"not a colour", "0G\n00\n", "4", ":1: not a colour"},
      {"size not a multiple", "00\n00\n", "5", "not a whole multiple"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::WriteFile(Path("map.txt"), c.map);
    const test_support::ProcessRun run =
        Tool("make_icon", {Path("map.txt"), Path("icon.png"), c.size});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir_ / "ICON.PNG"));
  }
}

}  // namespace
