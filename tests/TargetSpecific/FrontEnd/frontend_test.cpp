// The front ends, run from the command line on the board-layer demo: the
// headless one with a touch script writes PNG frames that show what was
// drawn where it was touched; the window one runs under Xvfb, shows what the
// LCD scans out, and closes cleanly. Then the firmware with each front end:
// its stop request at the end of a run and on closing the window lets the
// main loop shut down.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "frontend.h"
#include "vnindex8.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int ExitCode = -1;
  std::string Output;  // standard output and error
};

Result Execute(const std::string& aCommand) {
  Result run;
  FILE* pipe = popen((aCommand + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Output.append(buffer.data(), n);
  int status = pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The console without the stand-in's line on where it mapped the SDRAM
// (under AddressSanitizer the address varies from run to run).
std::string WithoutSdramLine(std::string aText) {
  size_t line = aText.find("[stand-in] SDRAM:");
  if (line != std::string::npos) aText.erase(line, aText.find('\n', line) + 1 - line);
  return aText;
}

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgb;
  std::array<int, 3> At(int aX, int aY) const {
    size_t i = ((size_t)aY * Width + aX) * 3;
    return {Rgb[i], Rgb[i + 1], Rgb[i + 2]};
  }
};

bool ReadPng(const std::string& aPath, Image* aImage) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, aPath.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  aImage->Width = (int)image.width;
  aImage->Height = (int)image.height;
  aImage->Rgb.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, aImage->Rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// The demo's colours (RGB565) as the panel shows them.
std::array<int, 3> Shown(uint8_t aR, uint8_t aG, uint8_t aB) {
  uint16_t pixel = (uint16_t)(((aR & 0xF8) << 8) | ((aG & 0xFC) << 3) | (aB >> 3));
  std::vector<uint8_t> rgb;
  frontend::Rgb565ToRgb(&pixel, 1, &rgb);
  return {rgb[0], rgb[1], rgb[2]};
}
const std::array<int, 3> kBackground = Shown(16, 24, 64);
const std::array<int, 3> kFinger0 = Shown(255, 64, 64);
const std::array<int, 3> kFinger1 = Shown(64, 255, 64);
const std::array<int, 3> kBarSlot = Shown(96, 96, 96);

class BoardFrontEnd : public ::testing::Test {
 protected:
  fs::path Dir;
  void SetUp() override {
    Dir = fs::path(VN_TEST_OUTPUT_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  std::string Write(const std::string& aName, const std::string& aText) {
    fs::path path = Dir / aName;
    std::ofstream(path) << aText;
    return path.string();
  }
};

const char* kScript =
    "# finger 0 touches, drags and lifts; finger 1 touches meanwhile\n"
    "100 0 130 90 down\n"
    "150 1 410 200 down\n"
    "200 0 210 150 move\n"
    "300 0 210 150 up\n"
    "350 1 410 200 up\n";

TEST_F(BoardFrontEnd, HeadlessFramesShowWhatWasTouched) {
  std::string script = Write("touch.txt", kScript);
  std::string prefix = (Dir / "demo").string();
  Result run = Execute(std::string(VN_HEADLESS_DEMO) + " --touch " + script + " --png 50,270,450 --out " + prefix +
                    " --run 500");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;

  Image before, during, after;
  ASSERT_TRUE(ReadPng(prefix + "-000050.png", &before)) << run.Output;
  ASSERT_TRUE(ReadPng(prefix + "-000270.png", &during));
  ASSERT_TRUE(ReadPng(prefix + "-000450.png", &after));
  ASSERT_EQ(before.Width, 480);
  ASSERT_EQ(before.Height, 272);

  // Before any touch: the background, all finger indicators off.
  EXPECT_EQ(before.At(130, 90), kBackground);
  EXPECT_EQ(before.At(210, 150), kBackground);
  EXPECT_EQ(before.At(18, 12), kBarSlot);

  // Finger 0 down at (130, 90) and moved to (210, 150); finger 1 down at
  // (410, 200): squares in their colours, both indicators on.
  EXPECT_EQ(during.At(130, 90), kFinger0);
  EXPECT_EQ(during.At(136, 96), kFinger0);
  EXPECT_EQ(during.At(138, 90), kBackground);
  EXPECT_EQ(during.At(210, 150), kFinger0);
  EXPECT_EQ(during.At(410, 200), kFinger1);
  EXPECT_EQ(during.At(18, 12), kFinger0);
  EXPECT_EQ(during.At(46, 12), kFinger1);

  // After the lifts: hollow squares where the fingers left, indicators off.
  EXPECT_EQ(after.At(130, 90), kFinger0);
  EXPECT_EQ(after.At(201, 150), kFinger0);  // the lift's frame around (210, 150)
  EXPECT_EQ(after.At(204, 146), kBackground);
  EXPECT_EQ(after.At(401, 200), kFinger1);
  EXPECT_EQ(after.At(18, 12), kBarSlot);
  EXPECT_EQ(after.At(46, 12), kBarSlot);

  // The console reports the events the board layer delivered.
  for (const char* line : {"Board demo: touch the screen\r\n", "finger 0 down at (130, 90)\r\n",
                           "finger 1 down at (410, 200)\r\n", "finger 0 move at (210, 150)\r\n",
                           "finger 0 up at (210, 150)\r\n", "finger 1 up at (410, 200)\r\n"})
    EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
}

// Virtual time: the same script gives the same frames and console.
TEST_F(BoardFrontEnd, HeadlessRunsAreDeterministic) {
  std::string script = Write("touch.txt", kScript);
  Result first = Execute(std::string(VN_HEADLESS_DEMO) + " --touch " + script + " --png 270 --out " +
                      (Dir / "a").string());
  Result second = Execute(std::string(VN_HEADLESS_DEMO) + " --touch " + script + " --png 270 --out " +
                       (Dir / "b").string());
  ASSERT_EQ(first.ExitCode, 0) << first.Output;
  ASSERT_EQ(second.ExitCode, 0) << second.Output;
  EXPECT_EQ(WithoutSdramLine(first.Output), WithoutSdramLine(second.Output));
  std::string a, b;
  ASSERT_TRUE(frontend::ReadFile((Dir / "a-000270.png").string(), &a));
  ASSERT_TRUE(frontend::ReadFile((Dir / "b-000270.png").string(), &b));
  EXPECT_EQ(a, b);
}

TEST_F(BoardFrontEnd, HeadlessRejectsABadScript) {
  std::string script = Write("bad.txt", "100 0 120 100 press\n");
  Result run = Execute(std::string(VN_HEADLESS_DEMO) + " --touch " + script);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Output.find("line 1:"), std::string::npos) << run.Output;
  EXPECT_EQ(Execute(std::string(VN_HEADLESS_DEMO) + " --png soon").ExitCode, 2);
}

// The window shows, zoomed, exactly the frame the LCD scans out, and closing
// it ends the firmware with exit code 0.
TEST_F(BoardFrontEnd, WindowShowsThePanelAndClosesCleanly) {
  if (std::string(VN_WINDOW_DEMO).empty()) GTEST_SKIP() << "built without SDL2";
  if (Execute("command -v xvfb-run").ExitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::string dump = (Dir / "window.png").string();
  Result window = Execute("xvfb-run -a -s '-screen 0 1280x800x24' " + std::string(VN_WINDOW_DEMO) +
                       " --zoom 2 --close-after 1500 --dump " + dump);
  ASSERT_EQ(window.ExitCode, 0) << window.Output;
  EXPECT_NE(window.Output.find("Board demo: touch the screen"), std::string::npos) << window.Output;

  Result headless = Execute(std::string(VN_HEADLESS_DEMO) + " --png 800 --out " + (Dir / "panel").string());
  ASSERT_EQ(headless.ExitCode, 0) << headless.Output;
  Image shown, panel;
  ASSERT_TRUE(ReadPng(dump, &shown));
  ASSERT_TRUE(ReadPng((Dir / "panel-000800.png").string(), &panel));
  ASSERT_EQ(shown.Width, 960);
  ASSERT_EQ(shown.Height, 544);
  int differing = 0;
  for (int y = 0; y < 272; y++)
    for (int x = 0; x < 480; x++)
      for (int dy = 0; dy < 2; dy++)
        for (int dx = 0; dx < 2; dx++) {
          std::array<int, 3> a = shown.At(2 * x + dx, 2 * y + dy), b = panel.At(x, y);
          for (int c = 0; c < 3; c++)
            if (std::abs(a[c] - b[c]) > 4) differing++;
        }
  EXPECT_EQ(differing, 0);
}

// The labels of the firmware's first and last console lines.
const char* kFirstStep = "Initialize Display...                        [OK]\r\n";
const char* kLastStep = "Deinitialize Display Driver...               [OK]\r\n";

// The firmware headless: booted, drawn, and shut down at the end of the
// touch script (the run's end), its shut-down lines last.
TEST_F(BoardFrontEnd, HeadlessFirmwareShutsDownAtTheEndOfTheScript) {
  if (std::string(VN_HEADLESS_FIRMWARE).empty()) GTEST_SKIP() << "no firmware program in this build";
  std::string script = Write("touch.txt", kScript);
  Result run = Execute(std::string(VN_HEADLESS_FIRMWARE) + " --touch " + script + " --png 250 --out " +
                       (Dir / "firmware").string());
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output.find("headless: the firmware returned"), std::string::npos) << run.Output;
  size_t first = run.Output.find(kFirstStep), info = run.Output.find("Vantrel System Info"),
         down = run.Output.find("Shutting down Application..."), last = run.Output.find(kLastStep);
  ASSERT_NE(first, std::string::npos) << run.Output;
  ASSERT_NE(last, std::string::npos) << run.Output;
  EXPECT_LT(first, info);
  EXPECT_LT(info, down);
  EXPECT_LT(down, last);
  EXPECT_EQ(run.Output.find("\n", last) + 1, run.Output.size()) << "lines after the shut-down\n" << run.Output;

  // The frame shows the root's views: not one flat colour.
  Image frame;
  ASSERT_TRUE(ReadPng((Dir / "firmware-000250.png").string(), &frame));
  std::array<int, 3> corner = frame.At(0, 0);
  int other = 0;
  for (int y = 0; y < frame.Height; y++)
    for (int x = 0; x < frame.Width; x++) other += frame.At(x, y) != corner;
  EXPECT_GT(other, 480 * 272 / 10);
}

// Closing the window asks the firmware to stop: it shuts down and the
// process ends with 0.
TEST_F(BoardFrontEnd, WindowFirmwareShutsDownWhenClosed) {
  if (std::string(VN_WINDOW_FIRMWARE).empty()) GTEST_SKIP() << "no firmware window program in this build";
  if (Execute("command -v xvfb-run").ExitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Result window = Execute("xvfb-run -a -s '-screen 0 1280x800x24' " + std::string(VN_WINDOW_FIRMWARE) +
                          " --close-after 1000");
  ASSERT_EQ(window.ExitCode, 0) << window.Output;
  EXPECT_NE(window.Output.find("Shutting down Application..."), std::string::npos) << window.Output;
  EXPECT_NE(window.Output.find(kLastStep), std::string::npos) << window.Output;
}

}  // namespace

namespace {

// The firmware on one-byte frame buffers: booted, drawn and shut down like
// the RGB565 one, its frames shown through the panel's palette of its
// format: every pixel one of the palette's colours over black (LumA44 a grey
// of 17 steps, Index8 one of the global palette's), and the views drawn
// (not one flat colour).
TEST_F(BoardFrontEnd, OneByteFirmwareIsShownThroughThePaletteOfItsFormat) {
  struct Case {
    const char* Name;
    const char* Program;
    const uint32_t* Palette;
  };
  const Case cases[] = {{"LumA44", VN_HEADLESS_FIRMWARE_LUMA44, standin::LumA44Palette()},
                        {"Index8", VN_HEADLESS_FIRMWARE_INDEX8, VnGlobalClut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (std::string(c.Program).empty()) GTEST_SKIP() << "no one-byte firmware program in this build";
    std::set<std::array<int, 3>> shown;
    for (int i = 0; i < 256; i++) {
      uint8_t rgb[3];
      standin::PaletteToRgb(c.Palette[i], rgb);
      shown.insert({rgb[0], rgb[1], rgb[2]});
    }
    const std::string prefix = (Dir / c.Name).string();
    Result run = Execute(std::string(c.Program) + " --png 250 --run 400 --out " + prefix);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find(kLastStep), std::string::npos) << run.Output;
    Image frame;
    ASSERT_TRUE(ReadPng(prefix + "-000250.png", &frame));
    ASSERT_EQ(frame.Width, 480);
    ASSERT_EQ(frame.Height, 272);
    const std::array<int, 3> corner = frame.At(0, 0);
    int other = 0, outside = 0;
    for (int y = 0; y < frame.Height; y++)
      for (int x = 0; x < frame.Width; x++) {
        other += frame.At(x, y) != corner;
        outside += shown.count(frame.At(x, y)) == 0;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(other, 480 * 272 / 10);
  }
}

}  // namespace
