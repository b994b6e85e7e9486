// The console of a headless boot against a golden text: the seven start-up
// steps, the system-information block and, after a stop request, the
// shut-down lines in order. The golden text marks what a build or a host
// decides: {POOL}, {FRAMEBUFFER} and {DOUBLEBUFFER} are the addresses
// actually used (the SDRAM lies elsewhere under AddressSanitizer),
// {COMPILER_VERSION} the compiler's version, {DATE} and {TIME} the build's.
// VN_UPDATE_GOLDEN=1 rewrites the golden text from the run (with the marks).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "vnmainstate.h"

int VnFirmwareMain(void);

namespace {

std::string Address(const void* aAddress) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%08llX", (unsigned long long)(uintptr_t)aAddress);
  return text;
}

std::vector<std::string> Lines(const std::string& aText) {
  std::vector<std::string> lines;
  std::istringstream in(aText);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ReplaceAll(std::string* aText, const std::string& aFrom, const std::string& aTo) {
  for (size_t at = aText->find(aFrom); at != std::string::npos; at = aText->find(aFrom, at + aTo.size()))
    aText->replace(at, aFrom.size(), aTo);
}

class BootGolden : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    VnSetStackAddressArea(nullptr, nullptr);
  }
  void TearDown() override {
    VnSetStackAddressArea(nullptr, nullptr);
    BoardTest::TearDown();
  }
};

TEST_F(BootGolden, HeadlessBootAndShutDown) {
  standin::At(300, [] { standin::RequestStop(); });
  ASSERT_EQ(VnFirmwareMain(), 0);
  std::string console;
  for (const std::string& line : Lines(standin::TakeConsole()))
    if (line.rfind("[stand-in]", 0) != 0) console += line + "\n";
  // Every line break of the console is preceded by a carriage return.
  std::string text;
  for (char c : console)
    if (c != '\r') text += c;
  EXPECT_EQ(std::count(console.begin(), console.end(), '\r'), std::count(console.begin(), console.end(), '\n'));

  uint8_t* base = VnBspSdramGetBase();
  // The toolchain rows name the compiler that built the firmware; the
  // version's label is padded to the labels' 45 characters.
#if defined(__clang__)
  std::string versionLabel = "Clang version";
  const char *toolchain = "Clang", *version = __clang_version__;
#else
  std::string versionLabel = "GCC version";
  const char *toolchain = "GCC", *version = __VERSION__;
#endif
  versionLabel.resize(45, ' ');
  const std::vector<std::pair<std::string, std::string>> marks = {
      {"{POOL}", Address(base + 0x7F800)},
      {"{FRAMEBUFFER}", Address(base)},
      {"{DOUBLEBUFFER}", Address(base + 0x3FC00)},
      {"{TOOLCHAIN_VERSION_LABEL}", versionLabel},
      {"{COMPILER_VERSION}", version},
      {"{TOOLCHAIN}", toolchain}};

  const std::string path = std::string(VN_GOLDEN_TEXT_DIR) + "/boot.txt";
  if (std::getenv("VN_UPDATE_GOLDEN")) {
    std::string golden = text;
    for (const auto& mark : marks) ReplaceAll(&golden, mark.second, mark.first);
    golden = std::regex_replace(golden, std::regex("(Build date and time +)[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, "
                                                   "[0-9]{2}:[0-9]{2}:[0-9]{2}"),
                                "$1{DATE}, {TIME}");
    std::ofstream(path, std::ios::binary) << golden;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream golden;
  golden << in.rdbuf();

  std::vector<std::string> expected = Lines(golden.str()), actual = Lines(text);
  bool same = expected.size() == actual.size();
  for (size_t i = 0; i < expected.size() && i < actual.size(); i++) {
    std::string want = expected[i];
    for (const auto& mark : marks) ReplaceAll(&want, mark.first, mark.second);
    bool match;
    if (want.find("{DATE}") != std::string::npos) {
      std::string pattern = std::regex_replace(want, std::regex(R"([.^$|()\[\]*+?\\])"), "\\$&");
      ReplaceAll(&pattern, "{DATE}", "[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}");
      ReplaceAll(&pattern, "{TIME}", "[0-9]{2}:[0-9]{2}:[0-9]{2}");
      match = std::regex_match(actual[i], std::regex(pattern));
    } else {
      match = want == actual[i];
    }
    EXPECT_TRUE(match) << "line " << i + 1 << "\n  golden: [" << want << "]\n  actual: [" << actual[i] << "]";
    same = same && match;
  }
  EXPECT_EQ(actual.size(), expected.size());
  if (!same) {
    std::filesystem::create_directories(VN_GOLDEN_TEXT_OUT_DIR);
    std::ofstream(std::string(VN_GOLDEN_TEXT_OUT_DIR) + "/boot_actual.txt", std::ios::binary) << text;
  }
  EXPECT_EQ(RootObject, nullptr);
  EXPECT_EQ(Viewport, nullptr);
}

}  // namespace
