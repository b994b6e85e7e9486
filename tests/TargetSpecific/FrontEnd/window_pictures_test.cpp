// The window's pictures over the LCD in virtual time: the board layer's
// display starts the LCD on its frame buffer, the LCD model scans it out
// frame by frame, and the window's loop passes every millisecond (more
// often than the panel's frames), its presents counted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TargetSpecific/board_fixture.h"
#include "vnbsp.h"
#include "vnstandin.h"
#include "window_pictures.h"

namespace {

using boardtest::RunOnBoard;

// One second of the panel: every how many frames the firmware draws a new
// picture (0: none), or draws the same picture again.
struct Second {
  const char* Name;
  int NewEvery;
  bool SameAgain;
};

// The window presents a picture only when it changed: over an idle second
// and a second in which the same picture is drawn into the frame buffer
// again every frame, none (the LCD scanned it out about 57 times); over a
// changing second, one for every scan that showed a picture other than the
// one before (counted by the test from the scanned pixels). A window exposed
// presents once.
TEST(WindowPictures, PresentOnlyAChangedPicture) {
  const Second seconds[] = {
      {"idle", 0, false},
      {"the same picture drawn every frame", 0, true},
      {"a new picture every frame", 1, false},
      {"a new picture every third frame", 3, false},
      {"idle again", 0, false},
  };
  standin::Reset(standin::TimeMode::Virtual);
  VnBspSystemInit();
  RunOnBoard([&] {
    VnDisplayInfo info{};
    ASSERT_EQ(VnBspDisplayInit(480, 272, &info), 1);
    uint16_t* pixels = static_cast<uint16_t*>(info.FrameBufferAddress);
    frontend::PanelPictures pictures(standin::LcdPresentedFrame());
    const Second* now = nullptr;
    int scans = 0, changed = 0;
    uint16_t colour = 0x1234;
    std::vector<uint16_t> last;
    standin::LcdOnFrame([&](const standin::Frame& aFrame) {
      scans++;
      if (aFrame.Pixels != last) changed++;
      last = aFrame.Pixels;
      pictures.Scanned(aFrame);
      // The firmware draws for the next frame.
      if (now && now->NewEvery && scans % now->NewEvery == 0) colour = (uint16_t)(colour * 7 + 1);
      if (now && (now->SameAgain || (now->NewEvery && scans % now->NewEvery == 0)))
        for (int i = 0; i < 480 * 272; i++) pixels[i] = colour;
    });
    int presents = 0;
    auto pass = [&](bool aExposed) {
      pictures.Show(aExposed, [](const standin::Frame&) {}, [&] { presents++; });
    };
    for (int i = 0; i < 480 * 272; i++) pixels[i] = colour;
    for (int ms = 0; ms < 200; ms++) {
      standin::Advance(1);
      pass(false);
    }
    EXPECT_EQ(presents, 1) << "the first picture";

    for (const Second& second : seconds) {
      now = &second;
      scans = changed = presents = 0;
      for (int ms = 0; ms < 1000; ms++) {
        standin::Advance(1);
        pass(false);
      }
      now = nullptr;
      const int secondScans = scans;
      EXPECT_GE(secondScans, 56) << second.Name;
      EXPECT_EQ(presents, changed) << second.Name << ": " << secondScans << " scans";
      if (!second.NewEvery) EXPECT_EQ(presents, 0) << second.Name;
      if (second.NewEvery) EXPECT_GE(presents, secondScans / second.NewEvery - 1) << second.Name;
      for (int ms = 0; ms < 40; ms++) {  // the second's last picture shown, before the next second
        standin::Advance(1);
        pass(false);
      }
    }
    presents = 0;
    pass(true);
    pass(false);
    EXPECT_EQ(presents, 1) << "exposed";
    standin::LcdOnFrame(nullptr);
    VnBspDisplayDone(&info);
  });
  standin::PowerOff();
}

}  // namespace
