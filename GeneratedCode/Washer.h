/*
 * Unit Washer: the washing-machine demo.
 * Until the demo itself exists, a stand-in: the demo's background with
 * its name, and the member the embedding screen switches.
 */
#ifndef GENERATED_WASHER_H
#define GENERATED_WASHER_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Views.h"

struct WasherWasher {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsText Caption;
  CoreTimer AutoDemoTimer;
};

VN_DECLARE_CLASS(WasherWasher, CoreGroup);

#endif
