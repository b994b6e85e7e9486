// The front ends, run from the command line on the board-layer demo: the
// headless one with a touch script writes PNG frames that show what was
// drawn where it was touched; the window one runs under Xvfb, shows what the
// LCD scans out, and closes cleanly. Then the firmware with each front end:
// its stop request at the end of a run and on closing the window lets the
// main loop shut down.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend.h"
#include "support/vngolden.h"
#include "vnindex8.h"
#include "window_zoom.h"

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

// Without a display `make run` passes the window's options on to the
// headless front end: it names them as ignored on one line and runs as
// without them, writing no window dump; any other option stays an error.
TEST_F(BoardFrontEnd, HeadlessIgnoresTheWindowsOptions) {
  std::string script = Write("touch.txt", kScript);
  std::string plain = (Dir / "plain").string(), given = (Dir / "given").string(),
              dump = (Dir / "window.png").string();
  Result without = Execute(std::string(VN_HEADLESS_DEMO) + " --touch " + script + " --png 270 --out " + plain);
  Result with = Execute(std::string(VN_HEADLESS_DEMO) + " --zoom 2 --touch " + script + " --png 270 --out " + given +
                        " --close-after 1500 --dump " + dump);
  ASSERT_EQ(without.ExitCode, 0) << without.Output;
  ASSERT_EQ(with.ExitCode, 0) << with.Output;
  const std::string line =
      "headless: no window: its options are ignored: --zoom 2 --close-after 1500 --dump " + dump + "\n";
  size_t at = with.Output.find(line);
  ASSERT_NE(at, std::string::npos) << with.Output;
  EXPECT_EQ(WithoutSdramLine(with.Output.erase(at, line.size())), WithoutSdramLine(without.Output));
  std::string a, b;
  ASSERT_TRUE(frontend::ReadFile(plain + "-000270.png", &a));
  ASSERT_TRUE(frontend::ReadFile(given + "-000270.png", &b));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(fs::exists(dump));

  struct Case {
    const char* Options;
    const char* Message;
  };
  const Case errors[] = {{"--zoom", "missing value of --zoom"}, {"--frame 2", "unknown option --frame"}};
  for (const Case& c : errors) {
    Result run = Execute(std::string(VN_HEADLESS_DEMO) + " " + c.Options);
    EXPECT_EQ(run.ExitCode, 2) << c.Options;
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
  }
}

// The window's zoom: a zoom given is kept (the window may then be larger
// than the display); without one, the largest whole zoom at which the
// panel fits the display's usable area, 1 on a display too small for the
// panel or of unknown size.
TEST(WindowZoom, LargestThatFitsTheDisplayUnlessOneIsGiven) {
  struct Case {
    int Requested, UsableWidth, UsableHeight, Zoom;
  };
  const Case cases[] = {
      {0, 800, 600, 1},    {0, 800, 570, 1},      {0, 1920, 1080, 3},   {0, 1920, 1040, 3},
      {0, 1280, 800, 2},   {0, 960, 544, 2},      {0, 959, 544, 1},     {0, 960, 543, 1},
      {0, 2560, 1440, 5},  {0, 3840, 2160, 7},    {0, 7680, 4320, 8},   {0, 320, 240, 1},
      {0, 0, 0, 1},        {0, -1, -1, 1},        {0, 1920, 0, 1},      {2, 800, 600, 2},
      {1, 1920, 1080, 1},  {4, 0, 0, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontend::WindowZoom(c.Requested, c.UsableWidth, c.UsableHeight), c.Zoom)
        << "zoom " << c.Requested << " on " << c.UsableWidth << " x " << c.UsableHeight;
}

// The window shows, zoomed, exactly the frame the LCD scans out, and closing
// it ends the firmware with exit code 0: at the zoom given, and without one
// on an 800 x 600 display at the zoom that fits it (1, the whole panel).
TEST_F(BoardFrontEnd, WindowShowsThePanelAndClosesCleanly) {
  if (std::string(VN_WINDOW_DEMO).empty()) GTEST_SKIP() << "built without SDL2";
  if (Execute("command -v xvfb-run").ExitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Result headless = Execute(std::string(VN_HEADLESS_DEMO) + " --png 800 --out " + (Dir / "panel").string());
  ASSERT_EQ(headless.ExitCode, 0) << headless.Output;
  Image panel;
  ASSERT_TRUE(ReadPng((Dir / "panel-000800.png").string(), &panel));

  struct Case {
    const char* Screen;
    const char* Options;
    int Zoom;
  };
  const Case cases[] = {{"1280x800x24", "--zoom 2", 2}, {"800x600x24", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Screen) + " " + c.Options);
    std::string dump = (Dir / "window.png").string();
    Result window = Execute("xvfb-run -a -s '-screen 0 " + std::string(c.Screen) + "' " +
                            std::string(VN_WINDOW_DEMO) + " " + c.Options + " --close-after 1500 --dump " + dump);
    ASSERT_EQ(window.ExitCode, 0) << window.Output;
    EXPECT_NE(window.Output.find("Board demo: touch the screen"), std::string::npos) << window.Output;
    Image shown;
    ASSERT_TRUE(ReadPng(dump, &shown));
    ASSERT_EQ(shown.Width, 480 * c.Zoom);
    ASSERT_EQ(shown.Height, 272 * c.Zoom);
    int differing = 0;
    for (int y = 0; y < shown.Height; y++)
      for (int x = 0; x < shown.Width; x++) {
        std::array<int, 3> a = shown.At(x, y), b = panel.At(x / c.Zoom, y / c.Zoom);
        for (int i = 0; i < 3; i++)
          if (std::abs(a[i] - b[i]) > 4) differing++;
      }
    EXPECT_EQ(differing, 0);
  }
}

// The labels of the firmware's first and last console lines.
const char* kFirstStep = "Initialize Display...                        [OK]\r\n";
const char* kLastStep = "Deinitialize Display Driver...               [OK]\r\n";

// The system-information line that names the frame buffer's colour format.
std::string ColorFormatLine(const std::string& aFormat) {
  std::string label = "Color format";
  label.resize(45, ' ');
  return "\n" + label + aFormat + "      \r\n";
}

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
  EXPECT_NE(run.Output.find(ColorFormatLine("RGB565")), std::string::npos) << run.Output;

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
// the RGB565 one, naming its own colour format in its system information,
// its frames shown through the panel's palette of its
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
    EXPECT_NE(run.Output.find(ColorFormatLine(c.Name)), std::string::npos) << run.Output;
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

// The firmware of each one-byte frame-buffer format, headless.
struct Firmware {
  const char* Name;
  const char* Program;
};
const Firmware kOneByteFirmwares[] = {{"LumA44", VN_HEADLESS_FIRMWARE_LUMA44},
                                      {"Index8", VN_HEADLESS_FIRMWARE_INDEX8}};

// The relative luminance of the accessibility guidelines of a shown colour.
double Luminance(const std::array<int, 3>& aRgb) {
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  double sum = 0;
  for (int i = 0; i < 3; i++) {
    const double c = aRgb[i] / 255.0;
    sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

int Packed(const std::array<int, 3>& aRgb) { return aRgb[0] << 16 | aRgb[1] << 8 | aRgb[2]; }

// The washer's neighbour rows are white text over the programme's photo,
// lightened by their translucent white background: on the one-byte frame
// buffers too (the washer's screen tests measure RGB565), on each of the
// eight photos, the contrast of the accessibility guidelines
// between the text's white and the pixels behind its glyphs is at least
// 3:1 (the large-text level). The washer is opened from its tile and
// its other four drums turned two entries on; for each programme five
// fingers hold the five drums (the neighbour rows open), the
// one on the programme drum lifts on the row below the band (the next
// programme), the rows fade, and so on. Each photo is shown once with the
// rows closed and once with them open. The rows' translucent background
// turns each colour behind them into one colour, the same on every photo:
// the commonest one it becomes over the eight. Where the open screen shows
// another, a glyph (or an item's edge) covers that pixel, and the colour it
// would show without it is what lies behind. (The start button, over the
// time drum's lower rows while they are closed, and the rows of the frame
// and of the captions at the band's edges stay out.)
TEST_F(BoardFrontEnd, WasherNeighbourRowsReadOverEveryPhotoOnOneByteFrameBuffers) {
  const int kFirst = 5600, kCycle = 4200;
  std::ostringstream script, frames;
  script << "1000 0 240 120 down\n1060 0 240 120 up\n";
  // The other four drums two entries on (a hold on the second row below
  // the band), so that their rows fill both lists.
  const int second[4][2] = {{161, 222}, {207, 222}, {276, 234}, {353, 222}};
  for (int f = 0; f < 4; f++) script << 1800 + f << " " << f << " " << second[f][0] << " " << second[f][1] << " down\n";
  for (int f = 0; f < 4; f++) script << 2200 + f << " " << f << " " << second[f][0] << " " << second[f][1] << " up\n";
  const int fingers[5][2] = {{75, 198}, {161, 138}, {207, 138}, {276, 138}, {353, 138}};
  for (int p = 0; p < 8; p++) {
    const int t = kFirst + p * kCycle;
    frames << (p ? "," : "") << t << "," << t + 550;
    for (int f = 0; f < 5; f++)
      script << t + 100 + f << " " << f << " " << fingers[f][0] << " " << fingers[f][1] << " down\n";
    for (int f = 0; f < 5; f++)
      script << t + 600 + 20 * f << " " << f << " " << fingers[f][0] << " " << fingers[f][1] << " up\n";
  }
  const std::string touch = Write("washer.txt", script.str());
  auto inRows = [](int aX, int aY) {
    if (aX < 12 || aX >= 448) return false;
    if (aY >= 18 && aY < 86) return true;
    return aY >= 190 && aY < 258 && aX < 322;
  };
  for (const Firmware& firmware : kOneByteFirmwares) {
    SCOPED_TRACE(firmware.Name);
    if (std::string(firmware.Program).empty()) GTEST_SKIP() << "no one-byte firmware program in this build";
    const std::string prefix = (Dir / firmware.Name).string();
    Result run = Execute(std::string(firmware.Program) + " --touch " + touch + " --png " + frames.str() +
                         " --out " + prefix);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    Image closed[8], open[8];
    std::map<int, std::map<int, int>> becomes;
    for (int p = 0; p < 8; p++) {
      const int t = kFirst + p * kCycle;
      char closedName[32], openName[32];
      std::snprintf(closedName, sizeof closedName, "-%06d.png", t);
      std::snprintf(openName, sizeof openName, "-%06d.png", t + 550);
      ASSERT_TRUE(ReadPng(prefix + closedName, &closed[p]));
      ASSERT_TRUE(ReadPng(prefix + openName, &open[p]));
      for (int y = 0; y < closed[p].Height; y++)
        for (int x = 0; x < closed[p].Width; x++)
          if (inRows(x, y)) becomes[Packed(closed[p].At(x, y))][Packed(open[p].At(x, y))]++;
    }
    std::map<int, int> background;
    for (const auto& [colour, counts] : becomes)
      background[colour] = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                           })->first;
    for (int p = 0; p < 8; p++) {
      SCOPED_TRACE("programme " + std::to_string(p));
      int glyphs = 0;
      double lowest = 21;
      for (int y = 0; y < closed[p].Height; y++)
        for (int x = 0; x < closed[p].Width; x++) {
          if (!inRows(x, y)) continue;
          const int behind = background[Packed(closed[p].At(x, y))];
          if (Packed(open[p].At(x, y)) == behind) continue;
          glyphs++;
          lowest = std::min(lowest, 1.05 / (Luminance({behind >> 16, behind >> 8 & 0xFF, behind & 0xFF}) + 0.05));
        }
      EXPECT_GT(glyphs, 1500) << "the rows' glyphs";
      EXPECT_GE(lowest, 3.0) << "lowest contrast behind the rows' glyphs";
      RecordProperty(std::string(firmware.Name) + "_" + std::to_string(p), std::to_string(lowest));
      if (p > 0) {
        int changed = 0;
        for (int y = 18; y < 86; y++)
          for (int x = 12; x < 448; x++) changed += closed[p].At(x, y) != closed[p - 1].At(x, y);
        EXPECT_GT(changed, 68 * 436 / 20) << "the next programme's photo";
      }
    }
  }
}

// The climate demo's diagram on the one-byte frame buffers (the Index8
// build draws its filtered curve and dots with nearest sampling), opened
// from its tile, against the golden of each format.
TEST_F(BoardFrontEnd, ClimateDiagramOnOneByteFrameBuffers) {
  const std::string touch = Write("climate.txt", "1000 0 120 120 down\n1060 0 120 120 up\n");
  for (const Firmware& firmware : kOneByteFirmwares) {
    SCOPED_TRACE(firmware.Name);
    if (std::string(firmware.Program).empty()) GTEST_SKIP() << "no one-byte firmware program in this build";
    const std::string prefix = (Dir / firmware.Name).string();
    Result run = Execute(std::string(firmware.Program) + " --touch " + touch + " --png 2500 --run 2600 --out " + prefix);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    Image frame;
    ASSERT_TRUE(ReadPng(prefix + "-002500.png", &frame));
    // The diagram's place on the screen at rest.
    const int x1 = 156, y1 = 65, x2 = 480, y2 = 272;
    vntest::RgbaImage diagram;
    diagram.Width = x2 - x1;
    diagram.Height = y2 - y1;
    for (int y = y1; y < y2; y++)
      for (int x = x1; x < x2; x++) {
        const std::array<int, 3> rgb = frame.At(x, y);
        diagram.Pixels.insert(diagram.Pixels.end(), {(uint8_t)rgb[0], (uint8_t)rgb[1], (uint8_t)rgb[2], 255});
      }
    const std::string golden = std::string(VN_ONE_BYTE_GOLDEN_DIR) + "/" + firmware.Name + "/golden";
    vntest::SetGoldenDirectory(golden.c_str());
    vntest::ExpectGolden("climate_diagram", diagram);
    vntest::SetGoldenDirectory(nullptr);
  }
}

}  // namespace
