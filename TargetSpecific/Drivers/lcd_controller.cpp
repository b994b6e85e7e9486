// The LCD controller and its panel, and the backlight timer.
//
// Once enabled (LCDEN) the controller runs frames at the panel's rate: lines
// of hsw + hbp + ppl + hfp pixel clocks, frames of vsw + vbp + lpp + vfp
// lines, beginning with the vertical sync. At each frame start it latches the
// upper panel address; at the end of the active lines (the start of the
// vertical front porch) the frame just scanned is presented; the vertical
// compare interrupt is raised at the phase chosen by LCDVCOMP (0 sync, 1 back
// porch, 2 active lines, 3 front porch). The interrupt line stays asserted
// while an enabled status bit is set.
#include <cstring>
#include <mutex>

#include "fsl_lcdc.h"
#include "fsl_sctimer.h"
#include "standin_internal.h"

// The register block the driver functions receive as aBase; gInstallHooks routes its CTRL writes
// to WriteCtrl.
LCD_Type StandinLcd;
// The backlight timer functions ignore their base, so this type holds no timer state and
// StandinSct0 only gives the SCT pointer an object to point at.
struct SCT_Type {
  int Unused;
};
SCT_Type StandinSct0;

namespace standin::detail {
namespace {

// State of the controller model, shared by the driver calls, the scheduled frame events and the
// host API; every field is read and written under Mutex.
struct LcdModel {
  std::mutex Mutex;
  bool Initialized = false;
  lcdc_config_t Config{};
  uint32_t SourceClock = 0;
  uintptr_t UpperPanel = 0;  // the address register
  uintptr_t Scanned = 0;     // latched at the last frame start
  uint32_t IntMask = 0;
  uint32_t IntRaw = 0;
  bool Running = false;
  uint64_t Generation = 0;  // of the frame events: a restart leaves older ones void
  uint64_t Frames = 0;
  uint64_t FrameEvent = 0;  // id of the next frame start
  // Board cycles per line and per frame, set by LCDC_Init; while FrameCycles is zero Start refuses
  // to run the controller.
  uint64_t LineCycles = 0;
  uint64_t FrameCycles = 0;
  // When Keep is false and no Listener is set, Present returns at once, so Presented and
  // AddressErrors stay as they were.
  bool Keep = false;
  std::function<void(const Frame&)> Listener;
  // Run by LCDC_SetPanelAddr before the new address is stored, outside the lock.
  std::function<void()> AddressWriteHook;
  Frame Presented;
  uint32_t Palette[256] = {};  // of the 8-bit mode, set by the host
  bool HasPalette = false;
  // Counts every presented frame whose address lies outside the SDRAM; AddressErrorReported limits
  // the report to the first one until a reset.
  uint32_t AddressErrors = 0;
  bool AddressErrorReported = false;
};

// Created on first use and never deleted.
LcdModel& L() {
  static LcdModel* model = new LcdModel;
  return *model;
}

// The level of the LCD interrupt line: asserted while a raw status bit is also enabled in the
// mask. ResetLcd registers it with SetLevel, so Deliver pends the interrupt again after the
// handler returns if the handler left such a bit set.
bool LcdLine() {
  LcdModel& l = L();
  std::lock_guard<std::mutex> lock(l.Mutex);
  return (l.IntRaw & l.IntMask) != 0;
}

// The lock is taken only inside LcdLine and is released before Deliver, which may run
// LCD_IRQHandler; driver functions it calls lock the same non-recursive std::mutex.
void RaiseIfAsserted() {
  if (LcdLine()) {
    SetPending(ExceptionOf(LCD_IRQn));
    Deliver();
  }
}

void VerticalCompare() {
  {
    LcdModel& l = L();
    std::lock_guard<std::mutex> lock(l.Mutex);
    l.IntRaw |= kLCDC_VerticalCompareInterrupt;
  }
  RaiseIfAsserted();
}

// The line, counted from the frame start, at which the vertical compare interrupt fires. With vsw
// 16, vbp 16 and lpp 480: phase 1 gives 16, phase 2 gives 32 and phase 3 gives 512. CTRL is read
// at each frame start, so a new LCDVCOMP takes effect with the next frame.
uint32_t VcompLine(const LcdModel& aModel) {
  const lcdc_config_t& c = aModel.Config;
  switch ((StandinLcd.CTRL.Stored() & LCD_CTRL_LCDVCOMP_MASK) >> LCD_CTRL_LCDVCOMP_SHIFT) {
    case 0: return 0;
    case 1: return c.vsw;
    case 2: return (uint32_t)c.vsw + c.vbp;
    default: return (uint32_t)c.vsw + c.vbp + c.lpp;
  }
}

uint16_t PanelPixel(uint16_t aPixel, bool aSwapRedBlue) {
  // The panel is wired with blue in the low bits: the controller's red/blue
  // swap makes red come from bits 11-15 of the frame buffer.
  if (aSwapRedBlue) return aPixel;
  // Exchanges bits 0-4 and 11-15 and keeps green: 0xF800 becomes 0x001F.
  return (uint16_t)(((aPixel & 0x1F) << 11) | (aPixel & 0x07E0) | (aPixel >> 11));
}

uint16_t Rgb565Of(const uint8_t* aRgb) {
  // Keeps the top 5, 6 and 5 bits of red, green and blue: (255, 128, 0) gives 31 << 11 | 32 << 5 =
  // 0xFC00.
  return (uint16_t)((aRgb[0] >> 3) << 11 | (aRgb[1] >> 2) << 5 | aRgb[2] >> 3);
}

// The picture of the frame buffer at aSource in the configured mode (RGB565
// or one byte through the palette); with the model's lock held.
void Scan(const LcdModel& aModel, uintptr_t aSource, Frame* aShown) {
  // Present sizes Pixels to width times height; the source must hold that many pixels, which
  // Present checks with InSdram first.
  const size_t count = aShown->Pixels.size();
  if (aModel.Config.bpp == kLCDC_16BPP565) {
    const uint16_t* source = reinterpret_cast<const uint16_t*>(aSource);
    for (size_t i = 0; i < count; i++) aShown->Pixels[i] = PanelPixel(source[i], aModel.Config.swapRedBlue);
    Rgb565ToRgb(aShown->Pixels.data(), count, aShown->Rgb.data());
  } else {
    // In the one-byte mode Rgb is filled first and Pixels is derived from it, the reverse of the
    // RGB565 path.
    OneByteToRgb(reinterpret_cast<const uint8_t*>(aSource), count, aModel.HasPalette ? aModel.Palette : nullptr,
                 aShown->Rgb.data());
    for (size_t i = 0; i < count; i++) aShown->Pixels[i] = Rgb565Of(&aShown->Rgb[i * 3]);
  }
}

// End of the active lines: present the frame just scanned.
void Present() {
  LcdModel& l = L();
  std::function<void(const Frame&)> listener;
  Frame frame;
  {
    std::lock_guard<std::mutex> lock(l.Mutex);
    if (!l.Keep && !l.Listener) return;
    int width = l.Config.ppl;
    int height = l.Config.lpp;
    // The modes modelled: RGB565 and one byte a pixel; any other shows black.
    const size_t bytesPerPixel = l.Config.bpp == kLCDC_16BPP565 ? 2 : l.Config.bpp == kLCDC_8BPP ? 1 : 0;
    // Bytes the scan would read, e.g. 480 x 272 x 2 = 261120 for RGB565; zero for an unmodelled
    // mode, which skips the scan.
    size_t bytes = (size_t)width * height * bytesPerPixel;
    Frame& shown = l.Presented;
    shown.Width = width;
    shown.Height = height;
    shown.Number = l.Frames;
    // Both buffers are zeroed first, so an unpowered panel, an unmodelled mode or a bad address
    // shows black.
    shown.Pixels.assign((size_t)width * height, 0);
    shown.Rgb.assign((size_t)width * height * 3, 0);
    bool powered = StandinLcd.CTRL.Stored() & LCD_CTRL_LCDPWR_MASK;
    if (powered && bytesPerPixel) {
      if (InSdram(l.Scanned, bytes)) {
        Scan(l, l.Scanned, &shown);
      } else {
        l.AddressErrors++;
        if (!l.AddressErrorReported)
          Report("LCD: frame address 0x%llX does not lie in the SDRAM", (unsigned long long)l.Scanned);
        l.AddressErrorReported = true;
      }
    }
    // The listener and a copy of the frame are taken under the lock and the listener is called
    // after it is released, so the listener can call the host API, which takes the same lock.
    if (l.Listener) {
      listener = l.Listener;
      frame = shown;
    }
  }
  if (listener) listener(frame);
}

// An event belongs to the running controller only if its generation is current; after Stop, or a
// Stop and Start, events already scheduled do nothing.
bool Current(uint64_t aGeneration) {
  LcdModel& l = L();
  std::lock_guard<std::mutex> lock(l.Mutex);
  return l.Running && l.Generation == aGeneration;
}

// Declared ahead because ScheduleFrame and FrameStart each refer to the other.
void FrameStart(uint64_t aTime, uint64_t aGeneration);

// With the model's lock held.
void ScheduleFrame(LcdModel& aModel, uint64_t aTime) {
  // The generation is captured when the event is scheduled, not when it runs.
  uint64_t generation = aModel.Generation;
  aModel.FrameEvent = Schedule(aTime, [aTime, generation] { FrameStart(aTime, generation); });
}

void FrameStart(uint64_t aTime, uint64_t aGeneration) {
  LcdModel& l = L();
  uint32_t vcomp, frontPorch;
  {
    std::lock_guard<std::mutex> lock(l.Mutex);
    if (!l.Running || l.Generation != aGeneration) return;
    l.Scanned = l.UpperPanel;
    l.Frames++;
    vcomp = VcompLine(l);
    frontPorch = (uint32_t)l.Config.vsw + l.Config.vbp + l.Config.lpp;
    ScheduleFrame(l, aTime + l.FrameCycles);
    Schedule(aTime + frontPorch * l.LineCycles, [vcomp, frontPorch, aGeneration] {
      if (!Current(aGeneration)) return;
      Present();
      if (vcomp == frontPorch) VerticalCompare();
    });
    // Phase 0 is raised directly below and the front-porch phase by the presentation event, so
    // only the middle phases need an event of their own.
    if (vcomp != frontPorch && vcomp != 0)
      Schedule(aTime + vcomp * l.LineCycles, [aGeneration] {
        if (Current(aGeneration)) VerticalCompare();
      });
  }
  // Raised after the lock is released, since VerticalCompare takes the same lock.
  if (vcomp == 0) VerticalCompare();
}

// Runs only on an initialized controller with a nonzero frame length; a new generation voids
// events left from an earlier run, and the first frame starts at the current board time.
void Start() {
  LcdModel& l = L();
  std::lock_guard<std::mutex> lock(l.Mutex);
  if (l.Running || !l.Initialized || !l.FrameCycles) return;
  l.Running = true;
  l.Generation++;
  ScheduleFrame(l, Now());
}

// Only the next frame start is cancelled; presentation and compare events already scheduled stay
// and are voided by Current, since Running is now false.
void Stop() {
  LcdModel& l = L();
  std::lock_guard<std::mutex> lock(l.Mutex);
  if (!l.Running) return;
  l.Running = false;
  Cancel(l.FrameEvent);
}

// Acts only on edges of LCDEN; rewriting CTRL with LCDEN still set leaves the frames running.
// LCDC_Init's write leaves LCDEN clear, so it stops a running controller.
void WriteCtrl(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  uint32_t before = aRegister.Stored();
  aRegister.Store(aValue);
  if (!(before & LCD_CTRL_LCDEN_MASK) && (aValue & LCD_CTRL_LCDEN_MASK)) Start();
  if ((before & LCD_CTRL_LCDEN_MASK) && !(aValue & LCD_CTRL_LCDEN_MASK)) Stop();
}

// A static object whose constructor installs the CTRL hook at static initialization.
struct InstallHooks {
  InstallHooks() { StandinLcd.CTRL.SetHooks(nullptr, WriteCtrl); }
} gInstallHooks;

}  // namespace

// Generation is kept, so events from before the reset stay void after the next Start. The line
// level is registered again, as ResetInterrupts sets every vector's Level back to null.
void ResetLcd() {
  LcdModel& l = L();
  {
    // What the front end asked for (Keep, Listener, Palette) survives a
    // reset.
    std::lock_guard<std::mutex> lock(l.Mutex);
    l.Initialized = false;
    l.Config = lcdc_config_t{};
    l.SourceClock = 0;
    l.UpperPanel = 0;
    l.Scanned = 0;
    l.IntMask = 0;
    l.IntRaw = 0;
    l.Running = false;
    l.Frames = 0;
    l.FrameEvent = 0;
    l.LineCycles = 0;
    l.FrameCycles = 0;
    l.AddressWriteHook = nullptr;
    l.Presented = Frame();
    l.AddressErrors = 0;
    l.AddressErrorReported = false;
  }
  StandinLcd.CTRL.Store(0);
  StandinLcd.INTMSK.Store(0);
  StandinLcd.INTRAW.Store(0);
  SetLevel(ExceptionOf(LCD_IRQn), LcdLine);
}

// Lists the front-end settings that survive ResetLcd.
void LcdLeft(std::vector<std::string>* aLeft) {
  LcdModel& l = L();
  std::lock_guard<std::mutex> lock(l.Mutex);
  if (l.HasPalette) aLeft->push_back("LCD palette loaded");
  if (l.Keep) aLeft->push_back("LCD keeping frames");
  if (l.Listener) aLeft->push_back("LCD frame listener set");
}

// Clears the settings ResetLcd keeps.
void DefaultLcd() {
  LcdModel& l = L();
  std::lock_guard<std::mutex> lock(l.Mutex);
  l.HasPalette = false;
  for (uint32_t& entry : l.Palette) entry = 0;
  l.Keep = false;
  l.Listener = nullptr;
}

}  // namespace standin::detail

using standin::detail::L;
using standin::detail::LcdModel;
using standin::detail::Log;

/*******************************************************************************
 * LCD controller driver
 ******************************************************************************/

extern "C" void LCDC_GetDefaultConfig(lcdc_config_t* aConfig) {
  memset(aConfig, 0, sizeof(*aConfig));
  aConfig->panelClock_Hz = 10000000U;
  aConfig->ppl = 640;
  aConfig->hsw = 16;
  aConfig->hfp = 16;
  aConfig->hbp = 16;
  aConfig->lpp = 480;
  aConfig->vsw = 16;
  aConfig->vfp = 16;
  aConfig->vbp = 16;
  // Present shows black for this mode, since only RGB565 and one byte a pixel are scanned.
  aConfig->bpp = kLCDC_24BPP;
  aConfig->dataFormat = kLCDC_LittleEndian;
  aConfig->display = kLCDC_DisplayTFT;
}

extern "C" status_t LCDC_Init(LCD_Type* aBase, const lcdc_config_t* aConfig, uint32_t aSrcClock_Hz) {
  Log("LCDC_Init(%u Hz from %u Hz, %u x %u, h %u/%u/%u, v %u/%u/%u, polarity 0x%X, address 0x%llX, bpp %u, "
      "swap %d, display 0x%X)",
      aConfig->panelClock_Hz, aSrcClock_Hz, aConfig->ppl, aConfig->lpp, aConfig->hsw, aConfig->hfp,
      aConfig->hbp, aConfig->vsw, aConfig->vfp, aConfig->vbp, aConfig->polarityFlags,
      (unsigned long long)aConfig->upperPanelAddr, (unsigned)aConfig->bpp, aConfig->swapRedBlue ? 1 : 0,
      (unsigned)aConfig->display);
  // Rejects a zero panel clock or size, a source slower than the panel clock and a ppl not a
  // multiple of 16; the first two checks keep the divider below at least 1.
  if (!aConfig->panelClock_Hz || aSrcClock_Hz < aConfig->panelClock_Hz || !aConfig->ppl || !aConfig->lpp ||
      aConfig->ppl % 16 != 0)
    return kStatus_InvalidArgument;
  LcdModel& l = L();
  {
    std::lock_guard<std::mutex> lock(l.Mutex);
    l.Initialized = true;
    l.Config = *aConfig;
    l.SourceClock = aSrcClock_Hz;
    l.UpperPanel = aConfig->upperPanelAddr;
    // Pixel clock: the source divided by a whole number; board cycles per
    // pixel clock rounded to a whole number.
    uint32_t divider = aSrcClock_Hz / aConfig->panelClock_Hz;
    // Example: 12 MHz source and 5 MHz panel give divider 2 and a 6 MHz pixel clock; with
    // kCoreClockHz at 180 MHz that is 30 cycles a pixel.
    uint32_t pixelClock = aSrcClock_Hz / divider;
    uint64_t cyclesPerPixel = (standin::kCoreClockHz + pixelClock / 2) / pixelClock;
    // With the defaults: 640 + 48 = 688 clocks a line and 480 + 48 = 528 lines a frame.
    uint64_t lineClocks = (uint64_t)aConfig->ppl + aConfig->hsw + aConfig->hfp + aConfig->hbp;
    uint64_t lines = (uint64_t)aConfig->lpp + aConfig->vsw + aConfig->vfp + aConfig->vbp;
    l.LineCycles = lineClocks * cyclesPerPixel;
    l.FrameCycles = lines * l.LineCycles;
  }
  // CTRL is built from scratch, with LCDEN and LCDPWR clear.
  uint32_t ctrl = ((uint32_t)aConfig->bpp << LCD_CTRL_LCDBPP_SHIFT) & LCD_CTRL_LCDBPP_MASK;
  if (aConfig->display == kLCDC_DisplayTFT) ctrl |= LCD_CTRL_LCDTFT_MASK;
  if (aConfig->swapRedBlue) ctrl |= LCD_CTRL_BGR_MASK;
  aBase->CTRL = ctrl;
  return kStatus_Success;
}

extern "C" void LCDC_SetPanelAddr(LCD_Type* aBase, lcdc_panel_t aPanel, uintptr_t aAddress) {
  (void)aBase;
  // Only the upper panel is modelled; other panels are ignored.
  if (aPanel != kLCDC_UpperPanel) return;
  // The hook runs before the store, so it still sees the old address in UpperPanel; it is called
  // without the lock so it may use the host API.
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(L().Mutex);
    hook = L().AddressWriteHook;
  }
  if (hook) hook();
  std::lock_guard<std::mutex> lock(L().Mutex);
  L().UpperPanel = aAddress;
}

extern "C" void LCDC_EnableInterrupts(LCD_Type* aBase, uint32_t aMask) {
  Log("LCDC_EnableInterrupts(0x%X)", aMask);
  {
    std::lock_guard<std::mutex> lock(L().Mutex);
    // The mask only accumulates here; if an already raw-set bit becomes enabled, the interrupt is
    // raised at once.
    L().IntMask |= aMask;
    aBase->INTMSK.Store(L().IntMask);
  }
  standin::detail::RaiseIfAsserted();
}

extern "C" uint32_t LCDC_GetEnabledInterruptsPendingStatus(LCD_Type* aBase) {
  (void)aBase;
  std::lock_guard<std::mutex> lock(L().Mutex);
  return L().IntRaw & L().IntMask;
}

extern "C" void LCDC_ClearInterruptsStatus(LCD_Type* aBase, uint32_t aMask) {
  (void)aBase;
  std::lock_guard<std::mutex> lock(L().Mutex);
  // Clearing does not withdraw an interrupt already pending; after a handler returns, Deliver
  // pends it again only if LcdLine is still asserted.
  L().IntRaw &= ~aMask;
}

/*******************************************************************************
 * Backlight timer
 ******************************************************************************/

extern "C" void SCTIMER_GetDefaultConfig(sctimer_config_t* aConfig) {
  memset(aConfig, 0, sizeof(*aConfig));
  aConfig->enableCounterUnify = 1;
}

extern "C" status_t SCTIMER_Init(SCT_Type* aBase, const sctimer_config_t* aConfig) {
  (void)aBase;
  Log("SCTIMER_Init(unify %u)", aConfig->enableCounterUnify);
  return kStatus_Success;
}

extern "C" status_t SCTIMER_SetupPwm(SCT_Type* aBase, const sctimer_pwm_signal_param_t* aParam,
                                     sctimer_pwm_mode_t aMode, uint32_t aPwmFreq_Hz, uint32_t aSrcClock_Hz,
                                     uint32_t* aEvent) {
  (void)aBase;
  Log("SCTIMER_SetupPwm(output %u, level %u, duty %u%%, mode %u, %u Hz, source %u Hz)", (unsigned)aParam->output,
      (unsigned)aParam->level, aParam->dutyCyclePercent, (unsigned)aMode, aPwmFreq_Hz, aSrcClock_Hz);
  // Rejects a zero or over 100 duty cycle and zero frequencies; no signal is modelled beyond these
  // checks.
  if (!aParam->dutyCyclePercent || aParam->dutyCyclePercent > 100 || !aPwmFreq_Hz || !aSrcClock_Hz)
    return kStatus_InvalidArgument;
  if (aEvent) *aEvent = 0;
  return kStatus_Success;
}

/*******************************************************************************
 * Host API
 ******************************************************************************/

namespace standin {

LcdSetup GetLcdSetup() {
  std::lock_guard<std::mutex> lock(L().Mutex);
  return LcdSetup{L().Initialized, L().Config, L().SourceClock};
}

uint64_t LcdFrameCycles() {
  std::lock_guard<std::mutex> lock(L().Mutex);
  return L().FrameCycles;
}

uint64_t LcdFrames() {
  std::lock_guard<std::mutex> lock(L().Mutex);
  return L().Frames;
}

uintptr_t LcdScannedAddress() {
  std::lock_guard<std::mutex> lock(L().Mutex);
  return L().Scanned;
}

void LcdKeepFrames(bool aOn) {
  std::lock_guard<std::mutex> lock(L().Mutex);
  L().Keep = aOn;
}

Frame LcdPresentedFrame() {
  std::lock_guard<std::mutex> lock(L().Mutex);
  // Number is 0 until a frame is presented, since FrameStart counts frames before the first
  // presentation; until then a 480 x 272 black frame is returned whatever the configuration.
  if (L().Presented.Number == 0) {
    Frame black;
    black.Width = 480;
    black.Height = 272;
    black.Pixels.assign((size_t)black.Width * black.Height, 0);
    black.Rgb.assign((size_t)black.Width * black.Height * 3, 0);
    return black;
  }
  return L().Presented;
}

void LcdOnFrame(std::function<void(const Frame&)> aListener) {
  std::lock_guard<std::mutex> lock(L().Mutex);
  L().Listener = std::move(aListener);
}

void LcdSetPalette(const uint32_t* aEntries) {
  std::lock_guard<std::mutex> lock(L().Mutex);
  // A null pointer clears the palette; otherwise exactly 256 entries are read.
  L().HasPalette = aEntries != nullptr;
  for (int i = 0; i < 256; i++) L().Palette[i] = aEntries ? aEntries[i] : 0;
}

uint32_t LcdAddressErrors() {
  std::lock_guard<std::mutex> lock(L().Mutex);
  return L().AddressErrors;
}

void LcdOnPanelAddressWrite(std::function<void()> aAction) {
  std::lock_guard<std::mutex> lock(L().Mutex);
  L().AddressWriteHook = std::move(aAction);
}

}  // namespace standin
