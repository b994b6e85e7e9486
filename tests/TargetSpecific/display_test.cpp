// Board layer: the LCD, its two frame buffers and the swap handshake with the
// vertical-compare interrupt, against the stand-in's LCD controller.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "fsl_lcdc.h"

using boardtest::BoardMs;
using boardtest::BoardTest;
using boardtest::RunOnBoard;

namespace {

// The panel's timing as the board layer programs it.
constexpr uint64_t kLineCycles = (480 + 2 + 8 + 43) * 20;         // 533 pixel clocks at 9 MHz
constexpr uint64_t kFrameCycles = (272 + 10 + 4 + 12) * kLineCycles;  // 298 lines
constexpr uint64_t kVerticalCompare = (10 + 12 + 272) * kLineCycles;  // start of the front porch

class BspDisplay : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    VnBspSystemInit();
    standin::TakeConsole();
    standin::TakeCallLog();
  }
};

// Inside a task: display up, the LCD's frames counted from the returned time.
struct Display {
  VnDisplayInfo Info{};
  uint64_t Start = 0;  // the LCD's first frame starts here
  uint16_t* Front = nullptr;
  uint16_t* Back = nullptr;

  void Init() {
    ASSERT_EQ(VnBspDisplayInit(480, 272, &Info), 1);
    Start = standin::Cycles();
    Front = static_cast<uint16_t*>(Info.FrameBufferAddress);
    Back = static_cast<uint16_t*>(Info.DoubleBufferAddress);
  }
  // The first vertical compare at or after aTime.
  uint64_t NextCompare(uint64_t aTime) const {
    uint64_t first = Start + kVerticalCompare;
    if (aTime <= first) return first;
    return first + (aTime - first + kFrameCycles - 1) / kFrameCycles * kFrameCycles;
  }
  void Fill(uint16_t* aBuffer, uint16_t aColor) {
    for (int i = 0; i < 480 * 272; i++) aBuffer[i] = aColor;
  }
  // One update as the display adaptation makes it.
  void Update(uint16_t aColor) {
    VnBspDisplayWaitForCompletion();
    Fill(Back, aColor);
    VnBspDisplayCommitBuffer(Back);
    std::swap(Front, Back);
  }
};

TEST_F(BspDisplay, InitFillsTheDisplayInformation) {
  VnDisplayInfo info;
  std::memset(&info, 0x5A, sizeof(info));
  ASSERT_EQ(VnBspDisplayInit(0, 0, &info), 1);
  uint8_t* base = VnBspSdramGetBase();
  EXPECT_EQ(info.FrameBufferAddress, base);
  EXPECT_EQ(info.DoubleBufferAddress, base + 0x3FC00);  // 480 x 272 RGB565 pixels on
  EXPECT_EQ(info.BufferWidth, 480);
  EXPECT_EQ(info.BufferHeight, 272);
  EXPECT_EQ(info.DisplayWidth, 480);
  EXPECT_EQ(info.DisplayHeight, 272);
  EXPECT_EQ(info.UpdateMode, 0);
  VnBspDisplayDone(&info);
}

TEST_F(BspDisplay, InitWithoutRecordFails) {
  EXPECT_EQ(VnBspDisplayInit(480, 272, nullptr), 0);
  EXPECT_FALSE(standin::GetLcdSetup().Initialized);
  EXPECT_TRUE(standin::TakeCallLog().empty());
}

// Seven words in their order; the two addresses pointer-sized.
TEST_F(BspDisplay, RecordLayout) {
  EXPECT_EQ(sizeof(VnTouchEvent), 16u);
  EXPECT_EQ(offsetof(VnTouchEvent, State), 12u);
  EXPECT_EQ(offsetof(VnDisplayInfo, DoubleBufferAddress), sizeof(void*));
  EXPECT_EQ(offsetof(VnDisplayInfo, BufferWidth), 2 * sizeof(void*));
  EXPECT_EQ(offsetof(VnDisplayInfo, UpdateMode), 2 * sizeof(void*) + 4 * sizeof(int32_t));
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnDisplayInfo), 28u);
#endif
}

TEST_F(BspDisplay, InitProgramsBacklightAndLcdController) {
  VnDisplayInfo info;
  ASSERT_EQ(VnBspDisplayInit(480, 272, &info), 1);
  std::vector<std::string> expected = {
      "CLOCK_AttachClk(0x11D)",
      "CLOCK_SetClkDiv(0x2C, 1, 1)",
      "CLOCK_AttachClk(0x11C)",
      "CLOCK_SetClkDiv(0x2D, 2, 1)",
      "SCTIMER_Init(unify 1)",
      "SCTIMER_SetupPwm(output 5, level 1, duty 5%, mode 1, 1000 Hz, source 180000000 Hz)",
  };
  std::vector<std::string> log = standin::TakeCallLog();
  ASSERT_GE(log.size(), expected.size() + 2);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + expected.size()), expected);
  EXPECT_EQ(log[expected.size()].rfind("LCDC_Init(", 0), 0u);
  EXPECT_EQ(log[expected.size() + 1], "LCDC_EnableInterrupts(0x8)");

  standin::LcdSetup setup = standin::GetLcdSetup();
  ASSERT_TRUE(setup.Initialized);
  const lcdc_config_t& c = setup.Config;
  EXPECT_EQ(setup.SourceClockHz, 90000000u);
  EXPECT_EQ(c.panelClock_Hz, 9000000u);
  EXPECT_EQ(c.ppl, 480);
  EXPECT_EQ(c.hsw, 2);
  EXPECT_EQ(c.hfp, 8);
  EXPECT_EQ(c.hbp, 43);
  EXPECT_EQ(c.lpp, 272);
  EXPECT_EQ(c.vsw, 10);
  EXPECT_EQ(c.vfp, 4);
  EXPECT_EQ(c.vbp, 12);
  EXPECT_EQ(c.polarityFlags, 0x1800);
  EXPECT_EQ(c.upperPanelAddr, reinterpret_cast<uintptr_t>(info.FrameBufferAddress));
  EXPECT_EQ(c.bpp, kLCDC_16BPP565);
  EXPECT_EQ((int)c.bpp, 6);
  EXPECT_TRUE(c.swapRedBlue);
  EXPECT_EQ(c.display, kLCDC_DisplayTFT);

  uint32_t ctrl = LCD->CTRL;
  EXPECT_EQ(ctrl & LCD_CTRL_LCDVCOMP_MASK, LCD_CTRL_LCDVCOMP(3));
  EXPECT_TRUE(ctrl & LCD_CTRL_LCDEN_MASK);
  EXPECT_TRUE(ctrl & LCD_CTRL_LCDPWR_MASK);
  EXPECT_EQ((uint32_t)LCD->INTMSK, 8u);
  EXPECT_TRUE(standin::InterruptEnabled(LCD_IRQn));
  EXPECT_EQ(standin::InterruptPriority(LCD_IRQn), 0x40);
  VnBspDisplayDone(&info);
}

// 9 MHz / (533 x 298) pixels: about 56.7 frames a second.
TEST_F(BspDisplay, PanelRunsAtItsFrameRate) {
  VnDisplayInfo info;
  ASSERT_EQ(VnBspDisplayInit(480, 272, &info), 1);
  EXPECT_EQ(standin::LcdFrameCycles(), kFrameCycles);
  standin::Advance(1000);
  EXPECT_EQ(standin::LcdFrames(), 57u);  // frames start at 0, 17.65, ... 988.3 ms
  EXPECT_EQ(standin::LcdScannedAddress(), reinterpret_cast<uintptr_t>(info.FrameBufferAddress));
  VnBspDisplayDone(&info);
}

TEST_F(BspDisplay, GetUpdateAreaHasNone) {
  VnRect area = {1, 2, 3, 4};
  EXPECT_EQ(VnBspDisplayGetUpdateArea(&area), 0);
  EXPECT_EQ(area.X2, 3);
}

TEST_F(BspDisplay, WaitWithNothingPendingReturnsAtOnce) {
  RunOnBoard([] {
    Display d;
    d.Init();
    standin::Advance(5);
    uint64_t before = standin::Cycles();
    VnBspDisplayWaitForCompletion();
    EXPECT_EQ(standin::Cycles(), before);
    VnBspDisplayDone(&d.Info);
  });
}

// After a commit the wait returns at the next vertical compare, and the new
// buffer is scanned from the next frame start on.
TEST_F(BspDisplay, WaitAfterACommitReturnsAtTheVerticalCompare) {
  struct Case {
    const char* What;
    uint64_t CommitAt;  // cycles after the first frame start
  } cases[] = {
      {"early in the first frame", 5 * standin::kCyclesPerMillisecond},
      {"just before its vertical compare", kVerticalCompare - 1},
      {"in its front porch", kVerticalCompare + 1},
      {"in the third frame", 2 * kFrameCycles + 100 * kLineCycles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    standin::Reset(standin::TimeMode::Virtual);
    VnBspSystemInit();
    RunOnBoard([&] {
      Display d;
      d.Init();
      standin::AdvanceTo(d.Start + c.CommitAt);
      uint64_t commit = standin::Cycles();
      d.Fill(d.Back, 0xF800);
      VnBspDisplayCommitBuffer(d.Back);
      EXPECT_EQ(standin::Cycles(), commit);  // the commit does not wait
      EXPECT_EQ(standin::LcdScannedAddress(), reinterpret_cast<uintptr_t>(d.Front));
      VnBspDisplayWaitForCompletion();
      uint64_t compare = d.NextCompare(commit + 1);
      EXPECT_EQ(standin::Cycles(), compare);
      // The controller latched the new buffer at the frame start before the
      // compare, or takes it at the next one.
      standin::Advance(20);
      EXPECT_EQ(standin::LcdScannedAddress(), reinterpret_cast<uintptr_t>(d.Back));
      VnBspDisplayDone(&d.Info);
    });
    EXPECT_EQ(standin::TakeConsole(), "");
  }
}

// The handshake as the display adaptation uses it: each update waits, draws
// into the back buffer and commits it; the buffers alternate and the panel
// shows each update in turn.
TEST_F(BspDisplay, BuffersAlternateAndThePanelShowsEachUpdate) {
  standin::LcdKeepFrames(true);
  RunOnBoard([] {
    Display d;
    d.Init();
    uint16_t* const buffers[2] = {d.Back, d.Front};
    const uint16_t colors[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (int i = 0; i < 4; i++) {
      uint16_t* target = d.Back;
      EXPECT_EQ(target, buffers[i % 2]);
      d.Update(colors[i]);
      EXPECT_EQ(d.Front, target);
      VnBspDisplayWaitForCompletion();
      standin::Advance(20);  // one more frame: it shows the update
      EXPECT_EQ(standin::LcdScannedAddress(), reinterpret_cast<uintptr_t>(target));
      standin::Frame frame = standin::LcdPresentedFrame();
      ASSERT_EQ(frame.Pixels.size(), 480u * 272u);
      EXPECT_EQ(frame.Pixels[0], colors[i]);
      EXPECT_EQ(frame.Pixels[480 * 272 - 1], colors[i]);
    }
    VnBspDisplayDone(&d.Info);
  });
  standin::LcdKeepFrames(false);
}

// A vertical compare while the LCD interrupt is masked stays pending and is
// delivered when it is unmasked.
TEST_F(BspDisplay, MaskedInterruptIsDeliveredOnUnmask) {
  RunOnBoard([] {
    Display d;
    d.Init();
    VnBspDisplayCommitBuffer(d.Back);
    NVIC_DisableIRQ(LCD_IRQn);
    standin::Advance(40);  // two vertical compares
    EXPECT_TRUE(standin::InterruptPending(LCD_IRQn));
    uint64_t unmasked = standin::Cycles();
    NVIC_EnableIRQ(LCD_IRQn);
    EXPECT_FALSE(standin::InterruptPending(LCD_IRQn));
    VnBspDisplayWaitForCompletion();  // confirmed by the handler on unmask
    EXPECT_EQ(standin::Cycles(), unmasked);
    VnBspDisplayDone(&d.Info);
  });
}

// The core held up in the commit (by another interrupt, say) while the panel
// passes its vertical compare and the next frame start: that frame still
// scans the old front buffer, so only a compare after the new address was
// written may confirm the swap. The buffer given back is drawn at once, as
// the display adaptation does, and must never be shown.
TEST_F(BspDisplay, CommitHeldUpAcrossAFrameStartIsConfirmedAfterIt) {
  std::vector<uint16_t> shown;  // the first pixel of every frame shown
  standin::LcdOnFrame([&](const standin::Frame& aFrame) { shown.push_back(aFrame.Pixels[0]); });
  RunOnBoard([&] {
    Display d;
    d.Init();
    d.Fill(d.Front, 0x001F);
    d.Fill(d.Back, 0xF800);
    standin::AdvanceTo(d.Start + kVerticalCompare - kLineCycles);  // the first frame's last line
    bool held = false;
    standin::LcdOnPanelAddressWrite([&] {
      if (held) return;
      held = true;
      standin::AdvanceTo(d.Start + kFrameCycles + kLineCycles);  // into the second frame
    });
    VnBspDisplayCommitBuffer(d.Back);
    standin::LcdOnPanelAddressWrite(nullptr);
    EXPECT_TRUE(held);
    EXPECT_EQ(standin::LcdScannedAddress(), reinterpret_cast<uintptr_t>(d.Front));
    VnBspDisplayWaitForCompletion();
    EXPECT_EQ(standin::Cycles(), d.Start + kFrameCycles + kVerticalCompare);
    d.Fill(d.Front, 0x07E0);
    standin::Advance(60);
    EXPECT_EQ(standin::LcdScannedAddress(), reinterpret_cast<uintptr_t>(d.Back));
    VnBspDisplayDone(&d.Info);
  });
  standin::LcdOnFrame(nullptr);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], 0x001F);
  EXPECT_EQ(shown[1], 0x001F);  // the second frame: the old front, whole
  for (size_t i = 2; i < shown.size(); i++) EXPECT_EQ(shown[i], 0xF800) << "frame " << i + 1;
  EXPECT_EQ(standin::TakeConsole(), "");
}

// A commit whose semaphore nobody can give (the previous swap not waited
// for) would block for ever with the LCD interrupt masked; the stand-in's
// take gives up, says so, and the handshake recovers.
TEST_F(BspDisplay, CommitWithoutWaitIsReportedInsteadOfHanging) {
  RunOnBoard([] {
    Display d;
    d.Init();
    VnBspDisplayCommitBuffer(d.Back);
    uint64_t before = standin::Cycles();
    VnBspDisplayCommitBuffer(d.Front);
    double waited = double(standin::Cycles() - before) / standin::kCyclesPerMillisecond;
    EXPECT_GE(waited, standin::kUnlimitedTakeLimitMs);
    EXPECT_LT(waited, standin::kUnlimitedTakeLimitMs + 2);
    EXPECT_NE(standin::TakeConsole().find("[stand-in] xQueueSemaphoreTake: a wait without time limit got nothing"),
              std::string::npos);
    uint64_t after = standin::Cycles();
    VnBspDisplayWaitForCompletion();  // the vertical compares held while masked confirmed it
    EXPECT_EQ(standin::Cycles(), after);
    d.Update(0x1234);
    VnBspDisplayWaitForCompletion();
    EXPECT_EQ(standin::TakeConsole(), "");
    VnBspDisplayDone(&d.Info);
  });
}

// Shut-down with a swap still pending: the LCD keeps interrupting, and its
// handler must not give the deleted semaphore.
TEST_F(BspDisplay, DoneWithASwapPendingLeavesTheInterruptHarmless) {
  RunOnBoard([] {
    Display d;
    d.Init();
    VnBspDisplayCommitBuffer(d.Back);
    VnBspDisplayDone(&d.Info);
    standin::Advance(60);
    EXPECT_EQ(standin::TakeConsole(), "");
    uint64_t before = standin::Cycles();
    VnBspDisplayWaitForCompletion();
    EXPECT_EQ(standin::Cycles(), before);
    // A second start makes a new semaphore and works as before.
    d.Init();
    d.Update(0x0F0F);
    VnBspDisplayWaitForCompletion();
    EXPECT_EQ(standin::TakeConsole(), "");
    VnBspDisplayDone(&d.Info);
  });
}

// The handler confirms only a pending swap, and only at the vertical compare.
TEST_F(BspDisplay, HandlerIgnoresOtherInterruptsAndNoPendingSwap) {
  RunOnBoard([] {
    Display d;
    d.Init();
    standin::Advance(40);  // compares without a swap pending
    VnBspDisplayCommitBuffer(d.Back);
    standin::RaiseInterrupt(LCD_IRQn);  // no status bit set: nothing confirmed
    uint64_t commit = standin::Cycles();
    VnBspDisplayWaitForCompletion();
    EXPECT_EQ(standin::Cycles(), d.NextCompare(commit + 1));
    VnBspDisplayDone(&d.Info);
  });
}

}  // namespace
