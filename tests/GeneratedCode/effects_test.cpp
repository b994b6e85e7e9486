// The effects of the unit Effects under a fake tick (the test stamps the
// shared timer at chosen ticks and runs the signal pass): the 26 timing
// curves against an independent single-precision evaluation, the bounce
// table, the timeline of the value effects (first and last step, initial
// delay, reversed start, reversal while running, turns into the delay,
// symmetric and endless cycles), clamps, saturation of overshooting
// results, the wrap of the 32-bit tick, the shared 15 ms timer's life on the
// runtime timer, and the census of the unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Effects.h"
#include "support/vnclass_census.h"
#include "support/vnobjects_fixture.h"
#include "support/vntest.h"

namespace {
// What the probe saw, in order: "internal", "finished", "animate" with the
// sender's check, and every value written through an outlet.
std::vector<std::string> gEvents;
std::vector<int32_t> gWrites;
std::vector<VnRect> gRectWrites;
std::vector<float> gCurve;  // what the recording effect's Animate received
}  // namespace

// The target of the outlets and the receiver of the effect's signals.
struct EffectProbe {
  XObject _Super;
  XObject* Effect;  // the sender every signal must carry
  VnRect Bounds;
  int32_t Value;
};
VN_DECLARE_CLASS(EffectProbe, XObject);

void EffectProbe__Init(EffectProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void EffectProbe__ReInit(EffectProbe* _this) { VnReInitSuper(_this); }
void EffectProbe__Done(EffectProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
int32_t EffectProbe_OnGetValue(EffectProbe* _this) { return _this->Value; }
void EffectProbe_OnSetValue(EffectProbe* _this, int32_t aValue) {
  _this->Value = aValue;
  gWrites.push_back(aValue);
}
VnRect EffectProbe_OnGetBounds(EffectProbe* _this) { return _this->Bounds; }
void EffectProbe_OnSetBounds(EffectProbe* _this, VnRect aValue) {
  _this->Bounds = aValue;
  gRectWrites.push_back(aValue);
}
static void Note(EffectProbe* _this, XObject* aSender, const char* aWhat) {
  gEvents.push_back(std::string(aWhat) + (aSender == _this->Effect ? "" : " (other sender)"));
}
void EffectProbe_onInternal(EffectProbe* _this, XObject* aSender) { Note(_this, aSender, "internal"); }
void EffectProbe_onFinished(EffectProbe* _this, XObject* aSender) { Note(_this, aSender, "finished"); }
void EffectProbe_onAnimate(EffectProbe* _this, XObject* aSender) { Note(_this, aSender, "animate"); }
VN_DEFINE_CLASS(EffectProbe, "Test::EffectProbe", VN_EMBEDDED(), VN_OBJECTS(Effect), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

// An effect recording the curved progress its Animate receives.
struct CurveProbe {
  EffectsEffect _Super;
};
VN_DECLARE_CLASS(CurveProbe, EffectsEffect);
void CurveProbe_Animate(EffectsEffect* aThis, float aValue);
VN_CLASS_SLOTS(CurveProbe, m.Animate = CurveProbe_Animate;);

void CurveProbe__Init(CurveProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CurveProbe__ReInit(CurveProbe* _this) { VnReInitSuper(_this); }
void CurveProbe__Done(CurveProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
void CurveProbe_Animate(EffectsEffect* aThis, float aValue) {
  (void)VnDown<CurveProbe>(aThis);
  gCurve.push_back(aValue);
}
VN_DEFINE_CLASS(CurveProbe, "Test::CurveProbe", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

namespace {

// ---------------------------------------------------------------------------
// Reference curves, written from the curve definitions in radians with the
// standard library (not through the runtime's degree functions).

constexpr float kPi = 3.14159265f;

float RefIn(int aFamily, float p) {
  switch (aFamily) {
    case 0: return p * p * p;
    case 1: return (std::exp(3.0f * p * std::log(2.718f)) - 1.0f) / 19.0793f;
    case 2: return 1.0f - std::cos(p * kPi / 2.0f);
    case 3: return 1.0f - std::sqrt(1.0f - p * p);
    case 4: return p * p * p - p * std::sin(p * kPi) / 2.0f;
    default: return p * p * p * std::sin(p * 13.0f * kPi / 2.0f);
  }
}

// The bounce out curve: a parabola up to 1 over the first span, then arcs
// dipping by half, a quarter and an eighth over the following spans.
float RefBounceOut(float p) {
  const float spans[4] = {0.24264058f, 0.34314573f, 0.24264073f, 0.17157295f};
  const float dips[4] = {0.0f, 0.5f, 0.25f, 0.125f};
  if (p <= spans[0]) return (p / spans[0]) * (p / spans[0]);
  float start = spans[0];
  for (int i = 1; i < 4; i++) {
    if (p <= start + spans[i] || i == 3) {
      const float half = spans[i] / 2.0f;
      const float u = (p - (start + half)) / half;
      return 1.0f - dips[i] + dips[i] * u * u;
    }
    start += spans[i];
  }
  return 1.0f;
}

float RefCurve(int32_t aCode, float p) {
  if (aCode >= 1 && aCode <= 18) {
    const int family = (aCode - 1) / 3;
    switch ((aCode - 1) % 3) {
      case 0: return RefIn(family, p);
      case 1: return 1.0f - RefIn(family, 1.0f - p);
      default: return p < 0.5f ? RefIn(family, 2.0f * p) / 2.0f
                               : 1.0f - RefIn(family, 2.0f - 2.0f * p) / 2.0f;
    }
  }
  if (aCode == 19) return 1.0f - RefBounceOut(1.0f - p);
  if (aCode == 20) return RefBounceOut(p);
  if (aCode == 21) return p < 0.5f ? (1.0f - RefBounceOut(1.0f - 2.0f * p)) / 2.0f
                                   : (1.0f + RefBounceOut(2.0f * p - 1.0f)) / 2.0f;
  if (aCode >= 22 && aCode <= 25) {
    // Bezier-like cubic through 0 and 1 with the inner control values.
    const float a[4] = {-1.0f, 2.0f, -1.1f, 1.1f};
    const float b[4] = {-2.0f, 1.0f, 1.1f, -1.1f};
    const float q = 1.0f - p;
    return p * p * p + (a[aCode - 22] + 1.0f) * q * q * p + (b[aCode - 22] + 2.0f) * q * p * p;
  }
  return p;
}

uint32_t Bits(float aValue) {
  uint32_t bits;
  std::memcpy(&bits, &aValue, sizeof bits);
  return bits;
}

// ---------------------------------------------------------------------------

constexpr uint32_t kStart = 10000;

class Effects : public vntest::ObjectsTest {
 protected:
  Effects() : ObjectsTest(kStart, "the shared timer, its runtime timer or observers left") {}
  void SetUp() override {
    ObjectsTest::SetUp();
    gEvents.clear();
    gWrites.clear();
    gRectWrites.clear();
    gCurve.clear();
    probe_ = Locked(VnNew<EffectProbe>());
  }

  // A locked effect of class T whose signals and outlet reach the probe.
  template <class T>
  T* NewEffect(int32_t aCycles, int32_t aDuration = 1000) {
    T* effect = Locked(VnNew<T>());
    EffectsEffect* base = VnBase<EffectsEffect>(effect);
    base->InternalOnFinished = VN_SLOT(probe_, EffectProbe_onInternal);
    base->OnFinished = VN_SLOT(probe_, EffectProbe_onFinished);
    EffectsEffect_OnSetNoOfCycles(base, aCycles);
    EffectsEffect_OnSetCycleDuration(base, aDuration);
    probe_->Effect = VnObj(effect);
    return effect;
  }
  EffectsInt32Effect* NewInt32(int32_t aFrom, int32_t aTo, int32_t aCycles, int32_t aDuration = 1000) {
    EffectsInt32Effect* effect = NewEffect<EffectsInt32Effect>(aCycles, aDuration);
    effect->Value1 = aFrom;
    effect->Value2 = aTo;
    effect->Outlet = VN_REF(probe_, EffectProbe_OnGetValue, EffectProbe_OnSetValue);
    return effect;
  }

  // Enables the effect as the shared timer expires, then runs the signal
  // pass: the effect's first step, its timeline starting at this tick.
  void Enable(EffectsEffect* aEffect) {
    EffectsEffect_OnSetEnabled(aEffect, 1);
    ASSERT_NE(aEffect->Timer, nullptr);
    timer_ = VnBase<CoreTimer>(aEffect->Timer);
    CoreTimer__Trigger(timer_);
    VnProcessSignals();
  }

  // One fake tick: the shared timer expires at aTick (start + aAt), then the
  // signal pass delivers its notifications.
  void TickAt(uint32_t aAt) {
    vntest::SetTicks(kStart + aAt);
    if (timer_) CoreTimer__Trigger(timer_);
    VnProcessSignals();
  }

  // The values written since the last take.
  static std::vector<int32_t> TakeWrites() { return std::exchange(gWrites, {}); }

  EffectProbe* probe_ = nullptr;
  CoreTimer* timer_ = nullptr;
};

TEST_F(Effects, StartWithTheirDefaultsAndClampTheirSettings) {
  EffectsInt32Effect* value = VnNew<EffectsInt32Effect>();
  const EffectsEffect& e = value->_Super;
  EXPECT_EQ(Bits(e.InverseDuration), 0x3A83126Fu);
  EXPECT_EQ(e.CycleDuration, 1000);
  EXPECT_EQ(e.Timing, 0);
  EXPECT_EQ(e.NoOfCycles, 0);
  EXPECT_EQ(e.InitialDelay, 0);
  EXPECT_EQ(e.Enabled, 0);
  EXPECT_EQ(e.Timer, nullptr);
  EXPECT_EQ(value->Value1, 0);
  EXPECT_EQ(value->Value2, 255);
  EXPECT_EQ(value->Outlet.Object, nullptr);
  EffectsRectEffect* rect = VnNew<EffectsRectEffect>();
  EXPECT_EQ(VnCompRect(rect->Value2, VnNewRect(0, 0, 100, 100)), 0);
  EXPECT_EQ(VnIsRectNull(rect->Value1), 1);

  EffectsEffect* effect = VnBase<EffectsEffect>(value);
  EffectsEffect_OnSetCycleDuration(effect, 10);
  EXPECT_EQ(effect->CycleDuration, 15);
  EXPECT_EQ(effect->InverseDuration, 1.0f / 15.0f);
  EffectsEffect_OnSetCycleDuration(effect, 400);
  EXPECT_EQ(effect->InverseDuration, 1.0f / 400.0f);
  EffectsEffect_OnSetNoOfCycles(effect, -2);
  EXPECT_EQ(effect->NoOfCycles, 0);
  EffectsEffect_OnSetInitialDelay(effect, -5);
  EXPECT_EQ(effect->InitialDelay, 0);

  struct Case {
    int32_t Code;
    float A, B;
    VnBool Cubic;
  };
  for (const Case& c : {Case{22, -1.0f, -2.0f, 1}, Case{23, 2.0f, 1.0f, 1}, Case{24, -1.1f, 1.1f, 1},
                        Case{25, 1.1f, -1.1f, 1}, Case{21, 0, 0, 0}, Case{26, 0, 0, 0}}) {
    EffectsEffect_OnSetTiming(effect, c.Code);
    EXPECT_EQ(effect->CubicA, c.A) << c.Code;
    EXPECT_EQ(effect->CubicB, c.B) << c.Code;
    EXPECT_EQ(effect->UseCubic, c.Cubic) << c.Code;
  }
}

TEST_F(Effects, TheTimingCurvesFollowTheirFormulas) {
  CurveProbe* probe = Locked(VnNew<CurveProbe>());
  EffectsEffect* effect = VnBase<EffectsEffect>(probe);
  effect->OnAnimate = VN_SLOT(probe_, EffectProbe_onAnimate);
  probe_->Effect = VnObj(probe);
  const float points[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (int32_t code = -1; code <= 26; code++) {
    EffectsEffect_OnSetTiming(effect, code);
    for (float p : points) {
      gCurve.clear();
      gEvents.clear();
      EffectsEffect_run(effect, p);
      ASSERT_EQ(gCurve.size(), 1u);
      EXPECT_NEAR(gCurve[0], RefCurve(code, p), 1e-5f) << "timing " << code << " at " << p;
      EXPECT_EQ(gEvents, std::vector<std::string>{"animate"}) << "OnAnimate after each Animate";
    }
  }

  // Points the curves are known by.
  struct Point {
    int32_t Code;
    float P;
    float Expected;
  };
  for (const Point& c : {Point{22, 0.5f, 0.125f}, Point{23, 0.5f, 0.875f},
                         Point{20, 0.24264058f, 1.0f}, Point{20, 0.4142135f, 0.5f},
                         Point{20, 1.0f, 1.0f}, Point{13, 0.5f, -0.125f}, Point{14, 0.5f, 1.125f}}) {
    EffectsEffect_OnSetTiming(effect, c.Code);
    gCurve.clear();
    EffectsEffect_run(effect, c.P);
    EXPECT_NEAR(gCurve.at(0), c.Expected, 1e-6f) << "timing " << c.Code << " at " << c.P;
  }
  // Curve 4 at its end stays just below 1 in single precision.
  EffectsEffect_OnSetTiming(effect, 4);
  gCurve.clear();
  EffectsEffect_run(effect, 1.0f);
  EXPECT_EQ(gCurve.at(0), (std::pow(2.718f, 3.0f) - 1.0f) / 19.0793f);
  EXPECT_LT(gCurve.at(0), 1.0f);
  EXPECT_GT(gCurve.at(0), 0.999999f);
  gEvents.clear();
}

TEST_F(Effects, TheBounceTableIsMadeOnceOnTheFirstBounceAndDroppedWithTheCurve) {
  CurveProbe* probe = Locked(VnNew<CurveProbe>());
  EffectsEffect* effect = VnBase<EffectsEffect>(probe);
  EffectsEffect_OnSetTiming(effect, 20);
  EXPECT_EQ(effect->TimingList, nullptr);
  EffectsEffect_run(effect, 0.3f);
  EffectsTimingList* list = effect->TimingList;
  ASSERT_NE(list, nullptr);
  const float spans[12] = {0.24264058f, 0.34314573f, 0.24264073f, 0.17157295f};
  const float amplitudes[12] = {1.0f, 0.5f, 0.25f, 0.125f};
  for (int i = 0; i < 12; i++) {
    EXPECT_EQ(list->Spans[i], spans[i]) << i;
    EXPECT_EQ(list->Amplitudes[i], amplitudes[i]) << i;
  }
  const int32_t objects = VnNoOfObjects;
  for (float p = 0.0f; p <= 1.0f; p += 0.125f) EffectsEffect_run(effect, p);
  EXPECT_EQ(effect->TimingList, list);
  EXPECT_EQ(VnNoOfObjects, objects);
  EffectsEffect_OnSetTiming(effect, 19);
  EXPECT_EQ(effect->TimingList, nullptr);
  gCurve.clear();
  EffectsEffect_run(effect, 1.0f);
  EXPECT_NE(effect->TimingList, nullptr);
  EXPECT_EQ(gCurve.at(0), 1.0f);
}

TEST_F(Effects, AnInt32EffectRunsOneCycleFromItsFirstStepToExactlyItsEnd) {
  EffectsInt32Effect* effect = NewInt32(0, 255, 1);
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  base->OnAnimate = VN_SLOT(probe_, EffectProbe_onAnimate);
  Enable(base);
  EXPECT_EQ(TakeWrites(), std::vector<int32_t>{0}) << "the first step hands on 0 at once";
  TickAt(500);
  EXPECT_EQ(TakeWrites(), std::vector<int32_t>{128}) << "round(127.5)";
  TickAt(990);
  EXPECT_EQ(TakeWrites(), std::vector<int32_t>{252});
  EXPECT_EQ(base->Enabled, 1);
  gEvents.clear();
  TickAt(1000);
  EXPECT_EQ(TakeWrites(), std::vector<int32_t>{255});
  EXPECT_EQ(gEvents, (std::vector<std::string>{"animate", "internal", "finished"}));
  EXPECT_EQ(base->Enabled, 0);
  EXPECT_EQ(base->Timer, nullptr);
  EXPECT_EQ(effect->Value, 255);
  // A finished effect no longer follows the timer: a tick posts nothing.
  gEvents.clear();
  vntest::SetTicks(kStart + 1015);
  CoreTimer__Trigger(timer_);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(Effects, AStepThatCatchesUpLateEndsTheEffectAtOnce) {
  EffectsInt32Effect* effect = NewInt32(10, 20, 3);
  Enable(VnBase<EffectsEffect>(effect));
  TickAt(1500);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{10, 15}));
  TickAt(7000);
  EXPECT_EQ(TakeWrites(), std::vector<int32_t>{20});
  EXPECT_EQ(gEvents, (std::vector<std::string>{"internal", "finished"}));
}

TEST_F(Effects, WithoutOutletAnEffectStillAnimatesAndSignals) {
  EffectsInt32Effect* effect = NewInt32(0, 100, 1);
  effect->Outlet = {};
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  base->OnAnimate = VN_SLOT(probe_, EffectProbe_onAnimate);
  Enable(base);
  TickAt(250);
  EXPECT_EQ(effect->Value, 25);
  TickAt(1000);
  EXPECT_EQ(effect->Value, 100);
  EXPECT_TRUE(gWrites.empty());
  EXPECT_EQ(gEvents, (std::vector<std::string>{"animate", "animate", "animate", "internal", "finished"}));
}

TEST_F(Effects, DuringTheInitialDelayNothingIsWritten) {
  EffectsInt32Effect* effect = NewInt32(0, 255, 1);
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  base->OnAnimate = VN_SLOT(probe_, EffectProbe_onAnimate);
  EffectsEffect_OnSetInitialDelay(base, 300);
  Enable(base);
  for (uint32_t at = 15; at < 300; at += 15) TickAt(at);
  TickAt(299);
  EXPECT_TRUE(gWrites.empty());
  EXPECT_TRUE(gEvents.empty()) << "a waiting effect does not animate";
  TickAt(300);
  TickAt(800);
  TickAt(1290);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{0, 128, 252}));
  TickAt(1300);
  EXPECT_EQ(TakeWrites(), std::vector<int32_t>{255});
  EXPECT_EQ(base->Enabled, 0);
}

TEST_F(Effects, ReversedBeforeEnablingRunsFromTheEndValueToTheStartValue) {
  EffectsInt32Effect* effect = NewInt32(0, 255, 1);
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  EffectsEffect_OnSetReversed(base, 1);
  EXPECT_EQ(base->Direction, 0) << "an idle effect only stores it";
  Enable(base);
  EXPECT_EQ(base->StartDirection, -1);
  TickAt(250);
  TickAt(500);
  TickAt(1000);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{255, 191, 128, 0}));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"internal", "finished"}));
}

// Reversal while running: the effect turns at once and walks back along
// its timeline at the same speed, through earlier cycles and the initial
// delay, and finishes at its start value.
TEST_F(Effects, AReversalWhileRunningWalksBackAndFinishesAtTheStartValue) {
  struct Step {
    uint32_t At;
    std::vector<int32_t> Writes;
    bool Finished;
  };
  struct Case {
    const char* Name;
    bool StartReversed;
    int32_t Cycles;
    int32_t Delay;
    uint32_t TurnAt;
    std::vector<Step> Steps;
  };
  const Case cases[] = {
      {"forward, turned after 400 ms", false, 1, 0, 400,
       {{400, {102}, false}, {600, {51}, false}, {800, {0}, false}, {815, {}, true}}},
      {"reversed, turned after 400 ms", true, 1, 0, 400,
       {{400, {153}, false}, {600, {204}, false}, {800, {255}, false}, {815, {}, true}}},
      {"three cycles, turned in the third", false, 3, 0, 2400,
       {{2400, {102}, false}, {2900, {230}, false}, {3500, {77}, false}, {3900, {230}, false},
        {4800, {0}, false}, {4815, {}, true}}},
      {"with a delay, turned back through it", false, 1, 300, 500,
       {{500, {51}, false}, {700, {0}, false}, {800, {}, false}, {1000, {}, false},
        {1001, {}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    gEvents.clear();
    EffectsInt32Effect* effect = NewInt32(0, 255, c.Cycles);
    EffectsEffect* base = VnBase<EffectsEffect>(effect);
    EffectsEffect_OnSetInitialDelay(base, c.Delay);
    EffectsEffect_OnSetReversed(base, c.StartReversed);
    vntest::SetTicks(kStart);
    Enable(base);
    TakeWrites();
    for (const Step& step : c.Steps) {
      TickAt(step.At);
      if (step.At == c.TurnAt) {
        EffectsEffect_OnSetReversed(base, !c.StartReversed);
        EXPECT_EQ(base->Direction, c.StartReversed ? 1 : -1);
      }
      EXPECT_EQ(TakeWrites(), step.Writes) << "at " << step.At;
      EXPECT_EQ(base->Enabled, step.Finished ? 0 : 1) << "at " << step.At;
    }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"internal", "finished"}));
  }
}

// Turned back into the initial delay and turned again: while the rest of
// the delay passes, the forward runner hands on 1.0 and the reversed runner
// 0.0; the cycle then runs as usual.
TEST_F(Effects, TurnedAgainInsideTheDelayTheEffectWaitsAtTheEndValue) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "started reversed" : "started forward");
    auto at = [reversed](int32_t aForward) { return reversed ? 200 - aForward : aForward; };
    gEvents.clear();
    EffectsInt32Effect* effect = NewInt32(0, 200, 1);
    EffectsEffect* base = VnBase<EffectsEffect>(effect);
    EffectsEffect_OnSetInitialDelay(base, 300);
    EffectsEffect_OnSetReversed(base, reversed);
    vntest::SetTicks(kStart);
    Enable(base);
    TickAt(500);  // 200 ms into the cycle
    EXPECT_EQ(TakeWrites(), std::vector<int32_t>{at(40)});
    EffectsEffect_OnSetReversed(base, !reversed);
    TickAt(600);
    TickAt(800);  // back in the delay, 100 ms before its end: the start value
    EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{at(20), at(0)}));
    EffectsEffect_OnSetReversed(base, reversed);
    TickAt(850);
    EXPECT_EQ(TakeWrites(), std::vector<int32_t>{at(200)});
    TickAt(890);
    EXPECT_EQ(TakeWrites(), std::vector<int32_t>{});
    TickAt(900);  // the cycle begins
    TickAt(1400);
    EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{at(0), at(100)}));
    TickAt(1900);
    EXPECT_EQ(TakeWrites(), std::vector<int32_t>{at(200)});
    EXPECT_EQ(base->Enabled, 0);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"internal", "finished"}));
  }
}

TEST_F(Effects, ASymmetricEffectRunsToItsEndAndBackInEveryCycle) {
  EffectsInt32Effect* endless = NewInt32(60, 140, 0, 12000);
  EffectsEffect* base = VnBase<EffectsEffect>(endless);
  base->Symmetric = 1;
  Enable(base);
  TickAt(3000);
  TickAt(6000);
  TickAt(9000);
  TickAt(12000);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{60, 100, 140, 100, 60}));
  // Hours later the cycles still repeat and the counter stays small.
  for (uint32_t cycle = 1; cycle <= 600; cycle++) TickAt(12000 * cycle + 3000);
  TickAt(12000 * 600 + 6000);
  EXPECT_EQ(endless->Value, 140);
  EXPECT_LE(base->CycleCounter, 2);
  EXPECT_EQ(base->Enabled, 1);
  EXPECT_TRUE(gEvents.empty());
  EffectsEffect_OnSetEnabled(base, 0);
  TakeWrites();

  // One symmetric cycle ends at its start value.
  EffectsInt32Effect* once = NewInt32(60, 140, 1, 12000);
  VnBase<EffectsEffect>(once)->Symmetric = 1;
  vntest::SetTicks(kStart);
  Enable(VnBase<EffectsEffect>(once));
  TickAt(6000);
  TickAt(12000);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{60, 140, 60}));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"internal", "finished"}));
}

TEST_F(Effects, AnEndlessEffectTurnedKeepsRunningBackThroughItsCycles) {
  EffectsInt32Effect* effect = NewInt32(0, 100, 0);
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  Enable(base);
  TickAt(2250);  // third cycle, a quarter in
  EffectsEffect_OnSetReversed(base, 1);
  TickAt(2400);
  TickAt(2500);
  TickAt(2700);
  TickAt(5000);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{0, 25, 10, 0, 80, 50}));
  EXPECT_EQ(base->Enabled, 1);
  EXPECT_EQ(base->CycleCounter, 1);
  const int32_t ahead = (int32_t)((uint32_t)base->CycleStart - vntest::Ticks());
  EXPECT_TRUE(ahead >= 0 && ahead < 1000) << ahead << ": the cycle start follows the time back";
}

TEST_F(Effects, StartEffectRestartsFromTheBeginning) {
  EffectsInt32Effect* effect = NewInt32(0, 200, 1);
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  Enable(base);
  TickAt(500);
  VnPostSignal(VN_SLOT(base, EffectsEffect_StartEffect), nullptr);
  VnProcessSignals();
  EXPECT_EQ(base->StartDirection, 1);
  TickAt(1000);  // 500 ms after the restart
  TickAt(1500);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{0, 100, 0, 100, 200}));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"internal", "finished"}));
}

TEST_F(Effects, AStepArrivingAfterDisablingIsIgnored) {
  EffectsInt32Effect* effect = NewInt32(0, 255, 1);
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  EffectsEffect_OnSetEnabled(base, 1);
  EffectsEffect_OnSetEnabled(base, 0);  // the posted first step is still queued
  EXPECT_EQ(base->Timer, nullptr);
  VnProcessSignals();
  EXPECT_TRUE(gWrites.empty());
  EXPECT_EQ(base->StartDirection, 0);
}

TEST_F(Effects, ARectEffectMovesEachCoordinate) {
  EffectsRectEffect* effect = NewEffect<EffectsRectEffect>(1);
  effect->Value1 = VnNewRect(10, 20, 30, 40);
  effect->Value2 = VnNewRect(110, -20, 30, 240);
  effect->Outlet = VN_REF(probe_, EffectProbe_OnGetBounds, EffectProbe_OnSetBounds);
  Enable(VnBase<EffectsEffect>(effect));
  TickAt(500);
  TickAt(1000);
  ASSERT_EQ(gRectWrites.size(), 3u);
  EXPECT_EQ(VnCompRect(gRectWrites[0], VnNewRect(10, 20, 30, 40)), 0);
  EXPECT_EQ(VnCompRect(gRectWrites[1], VnNewRect(60, 0, 30, 140)), 0);
  EXPECT_EQ(VnCompRect(gRectWrites[2], VnNewRect(110, -20, 30, 240)), 0);
  EXPECT_EQ(VnCompRect(effect->Value, effect->Value2), 0);
}

// Curves that overshoot carry a result past the 32-bit range: it saturates.
TEST_F(Effects, OvershootingResultsSaturate) {
  struct Case {
    int32_t From, To;
    int32_t Timing;
    float Progress;
    int32_t Expected;
  };
  for (const Case& c : {Case{0, 2000000000, 14, 0.5f, INT32_MAX},
                        Case{0, -2000000000, 14, 0.5f, INT32_MIN},
                        Case{0, 1000, 14, 0.5f, 1125},
                        Case{0, 1000, 13, 0.5f, -125},
                        Case{0, 1000000, 4, 1.0f, 999999}}) {
    EffectsInt32Effect* effect = NewInt32(c.From, c.To, 1);
    EffectsEffect_OnSetTiming(VnBase<EffectsEffect>(effect), c.Timing);
    EffectsEffect_run(VnBase<EffectsEffect>(effect), c.Progress);
    EXPECT_EQ(effect->Value, c.Expected) << c.To << " timing " << c.Timing;
  }
  // The rectangle effect saturates each coordinate alike.
  EffectsRectEffect* rect = NewEffect<EffectsRectEffect>(1);
  rect->Value2 = VnNewRect(2000000000, -2000000000, 1000, 0);
  EffectsEffect_OnSetTiming(VnBase<EffectsEffect>(rect), 14);
  EffectsEffect_run(VnBase<EffectsEffect>(rect), 0.5f);
  EXPECT_EQ(VnCompRect(rect->Value, VnNewRect(INT32_MAX, INT32_MIN, 1125, 0)), 0);
}

// The tick wraps from 2^32 - 1 to 0: cycle start, elapsed time and the
// mirrored start of a reversal wrap with it.
TEST_F(Effects, AnEffectStartedJustBeforeTheTickWrapsRunsAcrossIt) {
  const uint32_t start = 0xFFFFFFFFu - 299;  // the wrap comes 300 ms in
  EffectsInt32Effect* effect = NewInt32(0, 255, 1);
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  vntest::SetTicks(start);
  Enable(base);
  auto tick = [&](uint32_t aAt) {
    vntest::SetTicks(start + aAt);
    CoreTimer__Trigger(timer_);
    VnProcessSignals();
  };
  tick(250);
  tick(500);  // after the wrap
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{0, 64, 128}));
  EffectsEffect_OnSetReversed(base, 1);  // 2 x now - CycleStart wraps
  tick(700);
  tick(1000);
  tick(1001);
  EXPECT_EQ(TakeWrites(), (std::vector<int32_t>{77, 0}));
  EXPECT_EQ(base->Enabled, 0);

  // The same effect forward over the wrap on the runtime's 15 ms timer.
  gEvents.clear();
  vntest::SetTicks(start);
  EffectsEffect_OnSetReversed(base, 0);
  Enable(base);
  while (base->Enabled) {
    vntest::AdvanceTicks(1);
    VnProcessTimers();
    VnProcessSignals();
  }
  EXPECT_EQ(vntest::Ticks() - start, 1005u) << "the first step at or after the end";
  const std::vector<int32_t> writes = TakeWrites();
  ASSERT_EQ(writes.size(), 1005u / 15 + 1);
  EXPECT_EQ(writes.front(), 0);
  EXPECT_EQ(writes.back(), 255);
  for (size_t i = 1; i < writes.size(); i++) EXPECT_LE(writes[i - 1], writes[i]);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"internal", "finished"}));
}

// All running effects follow one timer object, which fires every 15 ms and
// goes, with its runtime timer, once nothing holds it.
TEST_F(Effects, OneSharedTimerServesEveryEffectWhileHeld) {
  EffectsInt32Effect* first = NewInt32(0, 100, 1, 300);
  EffectsInt32Effect* second = NewInt32(0, 100, 0, 300);
  EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(first), 1);
  EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(second), 1);
  EffectsEffectTimerClass* timer = first->_Super.Timer;
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(second->_Super.Timer, timer);
  EXPECT_EQ(VnAutoObject<EffectsEffectTimerClass>(&EffectsEffectTimer), timer);
  EXPECT_EQ(timer->_Super.Period, 15);
  EXPECT_EQ(timer->_Super.Enabled, 1);
  std::vector<uint32_t> stamps;
  for (int i = 0; i < 60; i++) {
    vntest::AdvanceTicks(1);
    VnProcessTimers();
    VnProcessSignals();
    if (stamps.empty() || stamps.back() != timer->_Super.Time) stamps.push_back(timer->_Super.Time);
  }
  EXPECT_EQ(stamps, (std::vector<uint32_t>{kStart, kStart + 15, kStart + 30, kStart + 45, kStart + 60}));
  EXPECT_EQ(gWrites.size(), 10u) << "both effects stepped on every expiry";

  // Held by the running effect the timer survives a collection.
  VnReclaimMemory();
  EXPECT_EQ(VnAutoObject<EffectsEffectTimerClass>(&EffectsEffectTimer), timer);
  EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(second), 0);
  for (int i = 0; i < 300; i++) {
    vntest::AdvanceTicks(1);
    VnProcessTimers();
    VnProcessSignals();
  }
  EXPECT_EQ(first->_Super.Enabled, 0);
  // Nothing holds it now: the collector takes it and its runtime timer.
  const int32_t objects = VnNoOfObjects;
  VnReclaimMemory();
  EXPECT_EQ(VnNoOfObjects, objects - 1);
  EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF);
}

TEST_F(Effects, EveryClassPassesTheCensus) {
  vntest::ClassCensus({VN_CENSUS(EffectsEffect), VN_CENSUS(EffectsInt32Effect),
                       VN_CENSUS(EffectsRectEffect), VN_CENSUS(EffectsTimingList),
                       VN_CENSUS(EffectsEffectTimerClass)});
  EXPECT_STREQ(VN_CLASS(EffectsEffect)->Name, "Effects::Effect");
  EXPECT_STREQ(VN_CLASS(EffectsInt32Effect)->Name, "Effects::Int32Effect");
  EXPECT_STREQ(VN_CLASS(EffectsRectEffect)->Name, "Effects::RectEffect");
  EXPECT_STREQ(VN_CLASS(EffectsTimingList)->Name, "Effects::TimingList");
  EXPECT_STREQ(VN_CLASS(EffectsEffectTimerClass)->Name, "Effects::EffectTimerClass");
  EXPECT_EQ(VN_CLASS(EffectsEffectTimerClass)->Base, VN_CLASS(CoreTimer));
  static_assert(VnSlotsOf<EffectsEffectTimerClass>.Trigger == EffectsEffectTimerClass_Trigger);
  static_assert(VnSlotsOf<EffectsRectEffect>.Animate == EffectsRectEffect_Animate);
}

}  // namespace
