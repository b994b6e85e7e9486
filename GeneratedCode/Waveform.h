/*
 * Unit Waveform: the waveform demo.
 * Until the demo itself exists, a stand-in: the demo's background with
 * its name, and the member the embedding screen switches.
 */
#ifndef GENERATED_WAVEFORM_H
#define GENERATED_WAVEFORM_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Views.h"

struct WaveformWaveform {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsText Caption;
  EffectsInt32Effect SweepEffect;
};

VN_DECLARE_CLASS(WaveformWaveform, CoreGroup);

#endif
