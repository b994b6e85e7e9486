/*
 * Unit Effects of the class library: values animated over time. An effect
 * runs a timeline of an initial delay and one or more cycles; every step of
 * the shared effect timer turns the time into a progress within the cycle
 * (0 to 1), bends it through a timing curve and hands the result to the
 * effect's Animate. The value effects write it through a property reference
 * (the outlet) into any property of any object.
 */
#ifndef GENERATED_EFFECTS_H
#define GENERATED_EFFECTS_H

#include "vnrte.h"
#include "Core.h"

struct EffectsTimingList;
struct EffectsEffectTimerClass;
struct EffectsEffect;
struct EffectsInt32Effect;
struct EffectsRectEffect;

/*------------------------------------------------------------------------------
 * Bounce table and the shared effect timer
 *----------------------------------------------------------------------------*/

/* The spans and amplitudes of the bounces of the bounce curves (codes 19 to
   21), made by an effect on its first bounce step. */
struct EffectsTimingList {
  XObject _Super;
  float Spans[12];
  float Amplitudes[12];
};

VN_DECLARE_CLASS(EffectsTimingList, XObject);

/* The class of the shared effect timer: a timer that, at each expiry, also
   notifies the observers of the timer object (every running effect and
   animated view), which receive their slot in the next signal pass. */
struct EffectsEffectTimerClass {
  CoreTimer _Super;
};

VN_DECLARE_CLASS(EffectsEffectTimerClass, CoreTimer);

/* Slot 3: the timer's own trigger (Time stamped, OnTrigger signalled), then
   VnNotifyObjObservers(timer, 0). */
void EffectsEffectTimerClass_Trigger(CoreTimer* aThis);

VN_CLASS_SLOTS(EffectsEffectTimerClass, m.Trigger = EffectsEffectTimerClass_Trigger;);

/* The shared effect timer, an auto object of EffectsEffectTimerClass
   (VnAutoObject<EffectsEffectTimerClass>(&EffectsEffectTimer)): made on
   first use with a period of 15 ms and enabled; it lives while an effect or
   a view holds it. */
extern const VnAutoObjectDescriptor EffectsEffectTimer;

/* The auto object's procedures: __Init sets Period 15 and Enabled; __ReInit
   does nothing. */
void EffectsEffectTimer__Init(XObject* aObject);
void EffectsEffectTimer__ReInit(XObject* aObject);

/*------------------------------------------------------------------------------
 * Effect
 *----------------------------------------------------------------------------*/

/* An animation along a timeline: InitialDelay ms, then NoOfCycles cycles of
   CycleDuration ms (0 cycles: endless). While Enabled, each step of the
   shared effect timer computes the progress, and each changed progress is
   bent by the timing curve and handed to Animate (slot 3); OnAnimate
   follows. At the end InternalOnFinished and then OnFinished are
   signalled and the effect is disabled. */
struct EffectsEffect {
  XObject _Super;
  EffectsTimingList* TimingList;   /* bounce table, made on first use         */
  EffectsEffectTimerClass* Timer;  /* the shared effect timer while enabled   */
  VnSlot InternalOnFinished;       /* signalled first at the end (lists)      */
  VnSlot OnFinished;               /* signalled second at the end             */
  VnSlot OnAnimate;                /* signalled after every Animate           */
  int32_t Direction;               /* 1 forward, -1 reversed                  */
  int32_t StartDirection;          /* as started; 0: the next step starts it  */
  float CubicB;
  float CubicA;
  float InverseDuration;           /* 1 / CycleDuration                       */
  float LastProgress;              /* progress last handed on; -1 at a start  */
  int32_t CycleCounter;            /* completed cycles                        */
  int32_t CycleStart;              /* tick (ms) the current cycle (or delay) began */
  int32_t Timing;                  /* timing curve code                       */
  int32_t NoOfCycles;              /* 0: endless                              */
  int32_t CycleDuration;           /* ms per cycle, at least 15               */
  int32_t InitialDelay;            /* ms before the first cycle               */
  VnBool UseCubic;                 /* Timing is one of the cubic curves       */
  VnBool Reversed;                 /* runs from 1 to 0                        */
  VnBool Symmetric;                /* each cycle runs to the end and back; written directly */
  VnBool Enabled;
};

struct EffectsEffectMethods {
  void (*Animate)(EffectsEffect* _this, float aValue);
};

VN_DECLARE_CLASS_METHODS(EffectsEffect, XObject, EffectsEffectMethods);

/* Slot 3: applies the curved progress; nothing in the base class. */
void EffectsEffect_Animate(EffectsEffect* _this, float aValue);

/* Dispatches slot 3. */
void EffectsEffect__Animate(EffectsEffect* _this, float aValue);

VN_CLASS_SLOTS(EffectsEffect, m.Animate = EffectsEffect_Animate;);

/* Nothing when unchanged. Switched on: the effect holds the shared timer,
   observes it and posts its timer slot once, so it starts at the next
   signal pass from the beginning of its timeline. Switched off: it stops
   observing and lets the timer go; the target keeps its last value. */
void EffectsEffect_OnSetEnabled(EffectsEffect* _this, VnBool aValue);

/* Slot method: restarts the effect from the beginning (switched off when
   running, then on). */
void EffectsEffect_StartEffect(EffectsEffect* _this, XObject* aSender);

/* Nothing when unchanged. A running effect turns at once and runs back from
   where it is (its cycle start is mirrored at the current tick). */
void EffectsEffect_OnSetReversed(EffectsEffect* _this, VnBool aValue);

/* Nothing when unchanged. Sets the curve and its cubic parameters, and drops
   the bounce table. Codes: 0 linear; 1 to 18 in, out and in-out (in this
   order) of p^3, (2.718^(3p) - 1) / 19.0793, 1 - cos(90 p),
   1 - sqrt(1 - p^2), p^3 - p sin(180 p) / 2 and p^3 sin(1170 p); 19 to 21
   bounce in, out and in-out; 22 to 25 cubic curves with (CubicA, CubicB)
   (-1, -2), (2, 1), (-1.1, 1.1) and (1.1, -1.1); any other linear. */
void EffectsEffect_OnSetTiming(EffectsEffect* _this, int32_t aValue);

/* Store max(value, 0), max(value, 0) and max(value, 15) (with its inverse);
   none compares or restarts. */
void EffectsEffect_OnSetNoOfCycles(EffectsEffect* _this, int32_t aValue);
void EffectsEffect_OnSetInitialDelay(EffectsEffect* _this, int32_t aValue);
void EffectsEffect_OnSetCycleDuration(EffectsEffect* _this, int32_t aValue);

/* Slot method of the timer's notifications: one step of the timeline.
   Ignored once the effect is disabled. */
void EffectsEffect_timerSlot(EffectsEffect* _this, XObject* aSender);

/* The runners of one step, by (start direction, direction): forward and
   reversed along the timeline, and turned back along it. Each hands on the
   progress when it changed and returns 1 when the effect has finished. */
VnBool EffectsEffect_runFwdFwd(EffectsEffect* _this);
VnBool EffectsEffect_runRevRev(EffectsEffect* _this);
VnBool EffectsEffect_runFwdRev(EffectsEffect* _this);
VnBool EffectsEffect_runRevFwd(EffectsEffect* _this);

/* Runs the effect at progress aProgress (0 to 1): folded when Symmetric,
   bent by the timing curve, handed to Animate; then OnAnimate is signalled
   with the effect as sender. */
void EffectsEffect_run(EffectsEffect* _this, float aProgress);

/*------------------------------------------------------------------------------
 * Value effects
 *----------------------------------------------------------------------------*/

/* Animates an int32 property from Value1 to Value2. */
struct EffectsInt32Effect {
  EffectsEffect _Super;
  VnRefOf<int32_t> Outlet;  /* the animated property, or none       */
  int32_t Value;            /* the last result                      */
  int32_t Value2;           /* end value (default 255)              */
  int32_t Value1;           /* start value (default 0)              */
};

VN_DECLARE_CLASS(EffectsInt32Effect, EffectsEffect);

/* Slot 3: Value = Value1 + round((Value2 - Value1) x), written to the
   outlet when it has an object. */
void EffectsInt32Effect_Animate(EffectsEffect* aThis, float aValue);

VN_CLASS_SLOTS(EffectsInt32Effect, m.Animate = EffectsInt32Effect_Animate;);

/* Animates a rectangle property from Value1 to Value2, each coordinate on
   its own. */
struct EffectsRectEffect {
  EffectsEffect _Super;
  VnRefOf<VnRect> Outlet;  /* the animated property, or none        */
  VnRect Value;            /* the last result                       */
  VnRect Value2;           /* end value (default (0, 0, 100, 100))  */
  VnRect Value1;           /* start value (default (0, 0, 0, 0))    */
};

VN_DECLARE_CLASS(EffectsRectEffect, EffectsEffect);

/* Slot 3: each coordinate c1 + round((c2 - c1) x), written to the outlet
   when it has an object. */
void EffectsRectEffect_Animate(EffectsEffect* aThis, float aValue);

VN_CLASS_SLOTS(EffectsRectEffect, m.Animate = EffectsRectEffect_Animate;);

#endif
