/*
 * Unit Effects of the class library: the effect timeline and its runners,
 * the timing curves, the value effects and the shared effect timer.
 */
#include "Effects.h"

/*------------------------------------------------------------------------------
 * Bounce table and the shared effect timer
 *----------------------------------------------------------------------------*/

void EffectsTimingList__Init(EffectsTimingList* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void EffectsTimingList__ReInit(EffectsTimingList* _this) { VnReInitSuper(_this); }

void EffectsTimingList__Done(EffectsTimingList* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(EffectsTimingList, "Effects::TimingList", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

void EffectsEffectTimerClass__Init(EffectsEffectTimerClass* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void EffectsEffectTimerClass__ReInit(EffectsEffectTimerClass* _this) { VnReInitSuper(_this); }

void EffectsEffectTimerClass__Done(EffectsEffectTimerClass* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void EffectsEffectTimerClass_Trigger(CoreTimer* aThis) {
  VnSuperSlots<EffectsEffectTimerClass>().Trigger(aThis);
  VnNotifyObjObservers(VnObj(aThis), 0);
}

VN_DEFINE_CLASS(EffectsEffectTimerClass, "Effects::EffectTimerClass", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

void EffectsEffectTimer__Init(XObject* aObject) {
  CoreTimer* timer = VnBase<CoreTimer>(VnDown<EffectsEffectTimerClass>(aObject));
  CoreTimer_OnSetPeriod(timer, 15);
  CoreTimer_OnSetEnabled(timer, 1);
}

void EffectsEffectTimer__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs EffectsEffectTimerProcs = {EffectsEffectTimer__Init,
                                                          EffectsEffectTimer__ReInit};

const VnAutoObjectDescriptor EffectsEffectTimer = {&EffectsEffectTimerProcs, 1, nullptr};

/*------------------------------------------------------------------------------
 * Timing curves
 *----------------------------------------------------------------------------*/

/* The bounces before scaling to the unit interval, as single-precision
   values, and their scale; the fifth span takes what the four leave (0). */
static const float BounceSpans[4] = {0.5f, 0.70710701f, 0.50000030f, 0.35355371f};
static const float BounceScale = 0.48528117f;
static const float BounceAmplitudes[4] = {1.0f, 0.5f, 0.25f, 0.125f};

// Scales each raw span by BounceScale so the four spans sum to about 1, then lets the fifth span
// take whatever remains, so the five spans end exactly at progress 1 even with float rounding.
static void FillBounceTable(EffectsTimingList* aList) {
  float sum = 0.0f;
  for (int32_t i = 0; i < 4; i++) {
    aList->Spans[i] = BounceSpans[i] * BounceScale;
    aList->Amplitudes[i] = BounceAmplitudes[i];
    sum += aList->Spans[i];
  }
  aList->Spans[4] = 1.0f - sum;
}

/* The bounce out curve: a rising parabola up to the first span, then one
   falling-and-rising arc per following span, each of its amplitude. */
static float BounceOut(const EffectsTimingList* aList, float aP) {
  // Up to the first span the curve is (p / first)^2, reaching 1 exactly at the first span's end.
  const float first = aList->Spans[0];
  if (aP <= first) return VnMathPow(aP / first, 2.0f);
  float before = first;
  // Each later span i maps its part of the progress to u in -1..1 and dips to 1 - Amplitudes[i] at
  // its middle, returning to 1 at both ends. For example, the second span with amplitude 0.5
  // bottoms out at 0.5. Progress past every span gives 1.
  for (int32_t i = 1; i < 12; i++) {
    const float after = before + aList->Spans[i];
    if (aP <= after) {
      const float u = 2.0f * (aP - before) / aList->Spans[i] - 1.0f;
      return 1.0f - aList->Amplitudes[i] * (1.0f - VnMathPow(u, 2.0f));
    }
    before = after;
  }
  return 1.0f;
}

/* The in curve f of the families 1 to 18 (family 0 for codes 1 to 3). */
static float CurveIn(int32_t aFamily, float aP) {
  switch (aFamily) {
    case 0:
      return VnMathPow(aP, 3.0f);
    case 1:
      // Divides by 2.718^3 - 1, which is about 19.0793, so the exponential curve runs from 0 at
      // progress 0 to 1 at progress 1.
      return (VnMathPow(2.718f, 3.0f * aP) - 1.0f) / 19.0793f;
    case 2:
      return 1.0f - VnMathCos(90.0f * aP);
    case 3:
      return 1.0f - VnMathSqrt(1.0f - VnMathPow(aP, 2.0f));
    case 4:
      // The sine term is subtracted, so for small progress the curve goes below 0 before rising.
      // Animate can therefore receive values under 0.
      return VnMathPow(aP, 3.0f) - aP * VnMathSin(180.0f * aP) / 2.0f;
    default:
      return VnMathPow(aP, 3.0f) * VnMathSin(90.0f * 13.0f * aP);
  }
}

/* The cubic curve with the parameters of the codes 22 to 25. */
static float CurveCubic(const EffectsEffect* _this, float aP) {
  // A cubic Bezier from 0 to 1 whose inner weights are (CubicA + 1) and (CubicB + 2). Code 22 (a =
  // -1, b = -2) zeroes both and gives p^3. Code 23 (a = 2, b = 1) gives weights 3 and 3.
  const float q = 1.0f - aP;
  return VnMathPow(aP, 3.0f) + (_this->CubicA + 1.0f) * VnMathPow(q, 2.0f) * aP +
         (_this->CubicB + 2.0f) * q * VnMathPow(aP, 2.0f);
}

/* The timing curve of the effect at the progress. */
static float TimingCurve(EffectsEffect* _this, float aP) {
  if (_this->UseCubic) return CurveCubic(_this, aP);
  const int32_t code = _this->Timing;
  if (code >= 1 && code <= 18) {
    // Codes 1 to 18 come in groups of three per family, and the remainder picks in, out or in-out.
    // For example, code 8 gives family 2 with remainder 1, the out form, which that family
    // computes directly as a sine.
    const int32_t family = VnDivInt32(code - 1, 3);
    switch (code - 1 - family * 3) {
      case 0:
        return CurveIn(family, aP);
      case 1:
        if (family == 2) return VnMathSin(90.0f * aP);
        // The out form mirrors the in curve in both axes: 1 - f(1 - p).
        return 1.0f - CurveIn(family, 1.0f - aP);
      default:
        // The in-out form runs the in curve at double speed over the first half, scaled to 0..0.5.
        // The second half is its point mirror, so both halves meet at 0.5.
        if (aP < 0.5f) return CurveIn(family, 2.0f * aP) / 2.0f;
        return (2.0f - CurveIn(family, 2.0f - 2.0f * aP)) / 2.0f;
    }
  }
  if (code >= 19 && code <= 21) {
    // The bounce table is built on first use. OnSetTiming drops it, so it is rebuilt after each
    // timing change.
    if (!_this->TimingList) {
      _this->TimingList = VnNew<EffectsTimingList>();
      FillBounceTable(_this->TimingList);
    }
    const EffectsTimingList* list = _this->TimingList;
    // Code 19 is the bounce in (the mirrored out curve), 20 the bounce out and 21 the two joined
    // at 0.5.
    if (code == 19) return 1.0f - BounceOut(list, 1.0f - aP);
    if (code == 20) return BounceOut(list, aP);
    if (aP < 0.5f) return (1.0f - BounceOut(list, 1.0f - 2.0f * aP)) / 2.0f;
    return (1.0f + BounceOut(list, 2.0f * aP - 1.0f)) / 2.0f;
  }
  // Any other code, including 0 and those above 25, is linear.
  return aP;
}

/*------------------------------------------------------------------------------
 * Effect
 *----------------------------------------------------------------------------*/

void EffectsEffect__Init(EffectsEffect* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Kept as 1 / CycleDuration, so the default of 1000 pairs with 0.001. OnSetCycleDuration keeps
  // the pair in step.
  _this->InverseDuration = 0.001f;
  _this->CycleDuration = 1000;
}

void EffectsEffect__ReInit(EffectsEffect* _this) { VnReInitSuper(_this); }

void EffectsEffect__Done(EffectsEffect* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void EffectsEffect_Animate(EffectsEffect* _this, float aValue) {
  (void)_this;
  (void)aValue;
}

void EffectsEffect__Animate(EffectsEffect* _this, float aValue) {
  // Dispatches through the class slots, so a subclass's Animate (such as the Int32 or Rect version
  // below) receives the curve value.
  VnSlots<EffectsEffect>(_this).Animate(_this, aValue);
}

static VnSlot TimerSlotOf(EffectsEffect* _this) { return VN_SLOT(_this, EffectsEffect_timerSlot); }

/* Stops following the shared timer and lets it go. */
static void ReleaseTimer(EffectsEffect* _this) {
  if (!_this->Timer) return;
  // Detaching before clearing the pointer stops further timer notifications from reaching
  // timerSlot.
  VnDetachObjObserver(TimerSlotOf(_this), VnObj(_this->Timer), 0);
  _this->Timer = nullptr;
}

void EffectsEffect_OnSetEnabled(EffectsEffect* _this, VnBool aValue) {
  const VnBool enabled = aValue ? 1 : 0;
  if (_this->Enabled == enabled) return;
  _this->Enabled = enabled;
  if (!enabled) {
    ReleaseTimer(_this);
    return;
  }
  // Every effect attaches to the one shared auto-object timer. StartDirection 0 tells the next
  // timerSlot call to set up a fresh run, and the posted signal makes that call without waiting
  // for a timer expiry.
  _this->Timer = VnAutoObject<EffectsEffectTimerClass>(&EffectsEffectTimer);
  VnAttachObjObserver(TimerSlotOf(_this), VnObj(_this->Timer), 0);
  _this->StartDirection = 0;
  VnPostSignal(TimerSlotOf(_this), VnObj(_this));
}

void EffectsEffect_StartEffect(EffectsEffect* _this, XObject* aSender) {
  (void)aSender;
  // Disabling first resets the run state, so starting a running effect restarts it from its
  // beginning instead of being ignored as an unchanged Enabled.
  if (_this->Enabled) EffectsEffect_OnSetEnabled(_this, 0);
  EffectsEffect_OnSetEnabled(_this, 1);
}

void EffectsEffect_OnSetReversed(EffectsEffect* _this, VnBool aValue) {
  const VnBool reversed = aValue ? 1 : 0;
  if (_this->Reversed == reversed) return;
  _this->Reversed = reversed;
  // Before the first timerSlot call only the flag changes; timerSlot then reads it as the start
  // direction.
  if (!_this->Enabled || _this->StartDirection == 0) return;
  _this->Direction = reversed ? -1 : 1;
  /* Mirrored at the current tick: the effect walks back at the same speed. */
  const uint32_t now = CoreTimer_GetCurrentTime(VnBase<CoreTimer>(_this->Timer));
  // Mirrors CycleStart about now, so the timeline position at this tick is unchanged and then
  // falls as time passes. For example, CycleStart 1000 and now 1300 give 1600. RunTurned then sees
  // t = 1600 - 1300 = 300, the same as before, and 200 one hundred ticks later.
  _this->CycleStart = (int32_t)(2u * now - (uint32_t)_this->CycleStart);
}

void EffectsEffect_OnSetTiming(EffectsEffect* _this, int32_t aValue) {
  if (_this->Timing == aValue) return;
  _this->Timing = aValue;
  // Releases the bounce table so TimingCurve rebuilds it lazily for bounce codes.
  _this->TimingList = nullptr;
  float a = 0.0f;
  float b = 0.0f;
  switch (aValue) {
    case 22: a = -1.0f; b = -2.0f; break;
    case 23: a = 2.0f;  b = 1.0f;  break;
    case 24: a = -1.1f; b = 1.1f;  break;
    case 25: a = 1.1f;  b = -1.1f; break;
    default: break;
  }
  // Codes outside 22 to 25 leave both parameters at 0. They are unused because UseCubic is false.
  _this->CubicA = a;
  _this->CubicB = b;
  _this->UseCubic = aValue >= 22 && aValue <= 25;
}

void EffectsEffect_OnSetNoOfCycles(EffectsEffect* _this, int32_t aValue) {
  // Negative values clamp to 0, which RunAlong and RunTurned treat as endless cycling.
  _this->NoOfCycles = aValue > 0 ? aValue : 0;
}

void EffectsEffect_OnSetInitialDelay(EffectsEffect* _this, int32_t aValue) {
  _this->InitialDelay = aValue > 0 ? aValue : 0;
}

void EffectsEffect_OnSetCycleDuration(EffectsEffect* _this, int32_t aValue) {
  // Never below 15, which is also the shared timer's period. The inverse is updated together so
  // RunAlong's multiply stays consistent.
  _this->CycleDuration = aValue > 15 ? aValue : 15;
  _this->InverseDuration = 1.0f / (float)_this->CycleDuration;
}

void EffectsEffect_run(EffectsEffect* _this, float aProgress) {
  float p = aProgress;
  // Symmetric folds each cycle into there and back: 0.25 maps to 0.5 and 0.75 to 0.5, so the curve
  // is applied up to progress 1 and down again.
  if (_this->Symmetric) p = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
  EffectsEffect__Animate(_this, TimingCurve(_this, p));
  VnSignal(_this->OnAnimate, VnObj(_this));
}

/* Hands the progress on when it changed (clamped to 0..1); a runner of an
   effect started reversed hands on its complement. A progress equal to the
   last one costs this one comparison. */
static void HandOn(EffectsEffect* _this, float aProgress, bool aStartedReversed) {
  float p = aStartedReversed ? 1.0f - aProgress : aProgress;
  // The comparison before clamping skips unchanged steps cheaply. The one after clamping catches
  // overshoots, such as 1.2 clamped to 1 when 1 was already handed on. A LastProgress of -1
  // guarantees that the first hand-on always runs.
  if (p == _this->LastProgress) return;
  if (p < 0.0f) p = 0.0f;
  if (p > 1.0f) p = 1.0f;
  if (p == _this->LastProgress) return;
  _this->LastProgress = p;
  EffectsEffect_run(_this, p);
}

/* Moves the start of the current cycle by aMs (ticks wrap). */
static void AdvanceCycleStart(EffectsEffect* _this, int64_t aMs) {
  _this->CycleStart = (int32_t)((uint32_t)_this->CycleStart + (uint32_t)aMs);
}

/* The tick of the shared timer's last expiry. */
static uint32_t StepTime(const EffectsEffect* _this) {
  return VnBase<CoreTimer>(_this->Timer)->Time;
}

/* Runs along the timeline in the start direction. The times are 32-bit
   ticks: their difference wraps, the rest is counted in 64 bits. */
static VnBool RunAlong(EffectsEffect* _this, bool aStartedReversed) {
  // The wrapped signed difference keeps working across the 32-bit tick rollover. Its magnitude is
  // used because a mirrored CycleStart can lie ahead of the time.
  const int32_t elapsed = (int32_t)(StepTime(_this) - (uint32_t)_this->CycleStart);
  int64_t t = elapsed < 0 ? -(int64_t)elapsed : (int64_t)elapsed;
  const int64_t D = _this->CycleDuration;
  const int64_t d = _this->InitialDelay;
  const int32_t N = _this->NoOfCycles;

  // Cycle 0 spans the initial delay plus one duration. With d = 200 and D = 1000, t = 700 hands on
  // 0.5, and t = 1200 ends it: CycleStart moves by 1200 and the counter becomes 1.
  if (_this->CycleCounter == 0) {
    if (t < d + D) {
      if (t >= d) {
        HandOn(_this, (float)(t - d) / (float)D, aStartedReversed);
      } else if (_this->LastProgress >= 0.0f) {
        /* Turned back into the delay and turned again: the end value while
           the rest of the delay passes. */
        HandOn(_this, 1.0f, aStartedReversed);
      }
      return 0;
    }
    AdvanceCycleStart(_this, d + D);
    _this->CycleCounter = 1;
    t -= d + D;
  }
  // Catches up on whole cycles missed between steps. With D = 1000 and t = 2500, two cycles are
  // added and t becomes 500, giving 0.5. The counter saturates instead of overflowing.
  if (t >= D) {
    const int64_t cycles = VnDivInt64(t, D);
    const int64_t counter = (int64_t)_this->CycleCounter + cycles;
    _this->CycleCounter = counter < INT32_MAX ? (int32_t)counter : INT32_MAX;
    AdvanceCycleStart(_this, cycles * D);
    t = VnModInt64(t, D);
  }
  // For endless effects the counter is kept small, but at least 1, so that turning back never
  // falls into the delayed cycle 0.
  if (_this->CycleCounter > 2 && N == 0) _this->CycleCounter = 1;
  // CycleCounter counts completed cycles, so N = 1 finishes right after cycle 0 and its delay,
  // with the end value handed on.
  if (N > 0 && _this->CycleCounter >= N) {
    HandOn(_this, 1.0f, aStartedReversed);
    return 1;
  }
  HandOn(_this, (float)t * _this->InverseDuration, aStartedReversed);
  return 0;
}

/* Runs back along the timeline after a turn: the cycle start was mirrored,
   so t = CycleStart - time falls as the time passes. */
static VnBool RunTurned(EffectsEffect* _this, bool aStartedReversed) {
  int64_t t = (int32_t)((uint32_t)_this->CycleStart - StepTime(_this));
  const int64_t D = _this->CycleDuration;
  const int64_t d = _this->InitialDelay;
  const int32_t N = _this->NoOfCycles;

  // Steps back whole cycles, rounding up so that t becomes non-negative. With D = 1000, t = -1500
  // gives 2 cycles and t = 500. It never steps below counter 1.
  if (_this->CycleCounter > 1 && t < 0) {
    int64_t cycles = VnDivInt64(D - 1 - t, D);
    if (cycles > _this->CycleCounter - 1) cycles = _this->CycleCounter - 1;
    _this->CycleCounter -= (int32_t)cycles;
    AdvanceCycleStart(_this, cycles * D);
    t += cycles * D;
  }
  // Moving back out of cycle 1: a finite effect re-enters cycle 0 with its delay, while an endless
  // one wraps within the cycles.
  if (_this->CycleCounter == 1 && t < 0) {
    if (N > 0) {
      _this->CycleCounter = 0;
      AdvanceCycleStart(_this, D + d);
      t += D + d;
    } else {
      /* Endless: back through the cycles for ever; the start follows, so
         the difference never grows. */
      const int64_t cycles = VnDivInt64(D - 1 - t, D);
      AdvanceCycleStart(_this, cycles * D);
      t += cycles * D;
    }
  }
  // A non-negative t is a position inside the current cycle. In cycle 0 the delay is subtracted
  // first, and inside the delay the start value is shown only if something was handed on before.
  if (t >= 0) {
    if (_this->CycleCounter >= 1)
      HandOn(_this, (float)t / (float)D, aStartedReversed);
    else if (t >= d)
      HandOn(_this, (float)(t - d) / (float)D, aStartedReversed);
    else if (_this->LastProgress >= 0.0f)
      HandOn(_this, 0.0f, aStartedReversed);
    return 0;
  }
  // Ran back past the start of cycle 0: hands on the start value and reports finished.
  HandOn(_this, 0.0f, aStartedReversed);
  return 1;
}

// Each runner is named by start direction and then current direction. The runners whose directions
// match use RunAlong; those that turned use RunTurned. Runners that started reversed hand on
// complemented progress.
VnBool EffectsEffect_runFwdFwd(EffectsEffect* _this) { return RunAlong(_this, false); }
VnBool EffectsEffect_runRevRev(EffectsEffect* _this) { return RunAlong(_this, true); }
VnBool EffectsEffect_runFwdRev(EffectsEffect* _this) { return RunTurned(_this, false); }
VnBool EffectsEffect_runRevFwd(EffectsEffect* _this) { return RunTurned(_this, true); }

void EffectsEffect_timerSlot(EffectsEffect* _this, XObject* aSender) {
  (void)aSender;
  // Returns without work once the timer is released, which drops a signal posted or delivered
  // after disabling.
  if (!_this->Timer) return;
  if (_this->StartDirection == 0) {
    const int32_t direction = _this->Reversed ? -1 : 1;
    _this->Direction = direction;
    _this->StartDirection = direction;
    _this->CycleCounter = 0;
    // The run is timed from the timer's last expiry tick, not from the current time, so every
    // effect on the shared timer measures against the same tick.
    _this->CycleStart = (int32_t)StepTime(_this);
    _this->LastProgress = -1.0f;
  }
  VnBool finished;
  if (_this->StartDirection > 0)
    finished = _this->Direction > 0 ? EffectsEffect_runFwdFwd(_this) : EffectsEffect_runFwdRev(_this);
  else
    finished = _this->Direction < 0 ? EffectsEffect_runRevRev(_this) : EffectsEffect_runRevFwd(_this);
  if (!finished) return;
  // Finishing disables the effect and releases the timer before signalling, so a handler can
  // restart it through StartEffect. InternalOnFinished is sent before OnFinished.
  if (_this->Enabled) {
    _this->Enabled = 0;
    ReleaseTimer(_this);
  }
  VnSignal(_this->InternalOnFinished, VnObj(_this));
  VnSignal(_this->OnFinished, VnObj(_this));
}

VN_DEFINE_CLASS(EffectsEffect, "Effects::Effect", VN_EMBEDDED(), VN_OBJECTS(TimingList, Timer),
                VN_SLOTS(InternalOnFinished, OnFinished, OnAnimate), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Value effects
 *----------------------------------------------------------------------------*/

/* a + round((b - a) x), the difference and the sum wrapping as 32-bit
   integers do on the board, the product saturating. */
static int32_t Interpolate(int32_t aA, int32_t aB, float aX) {
  // The difference wraps as unsigned 32-bit, and the rounded step is added back with the same
  // wrapping. For example, a = 10, b = 20 and x = -0.125 give span 10, step round(-1.25) = -1 and
  // result 9, so curve values outside 0..1 extrapolate past the ends.
  const int32_t span = (int32_t)((uint32_t)aB - (uint32_t)aA);
  const int32_t step = VnFloatToInt32(VnMathRound((float)span * aX));
  return (int32_t)((uint32_t)aA + (uint32_t)step);
}

void EffectsInt32Effect__Init(EffectsInt32Effect* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // The range runs from Value1 to 255 by default.
  _this->Value2 = 255;
}

void EffectsInt32Effect__ReInit(EffectsInt32Effect* _this) { VnReInitSuper(_this); }

void EffectsInt32Effect__Done(EffectsInt32Effect* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void EffectsInt32Effect_Animate(EffectsEffect* aThis, float aValue) {
  EffectsInt32Effect* _this = VnDown<EffectsInt32Effect>(aThis);
  _this->Value = Interpolate(_this->Value1, _this->Value2, aValue);
  // The result is always stored in Value; it is pushed to the outlet property only when the outlet
  // is bound to an object.
  if (_this->Outlet.Object) VnOnSet(_this->Outlet, _this->Value);
}

VN_DEFINE_CLASS(EffectsInt32Effect, "Effects::Int32Effect", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(Outlet), VN_STRINGS());

void EffectsRectEffect__Init(EffectsRectEffect* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Value2 = VnNewRect(0, 0, 100, 100);
}

void EffectsRectEffect__ReInit(EffectsRectEffect* _this) { VnReInitSuper(_this); }

void EffectsRectEffect__Done(EffectsRectEffect* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void EffectsRectEffect_Animate(EffectsEffect* aThis, float aValue) {
  EffectsRectEffect* _this = VnDown<EffectsRectEffect>(aThis);
  const VnRect a = _this->Value1;
  const VnRect b = _this->Value2;
  // Each of the four coordinates is interpolated on its own, so the corners move independently and
  // the size can change along with the position.
  _this->Value = VnNewRect(Interpolate(a.X1, b.X1, aValue), Interpolate(a.Y1, b.Y1, aValue),
                           Interpolate(a.X2, b.X2, aValue), Interpolate(a.Y2, b.Y2, aValue));
  if (_this->Outlet.Object) VnOnSet(_this->Outlet, _this->Value);
}

VN_DEFINE_CLASS(EffectsRectEffect, "Effects::RectEffect", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(Outlet), VN_STRINGS());
