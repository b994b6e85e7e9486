/*
 * Unit Cutter: the paper-cutter demo.
 * Until the demo itself exists, a stand-in: the demo's background with
 * its name, and the member the embedding screen switches.
 */
#ifndef GENERATED_CUTTER_H
#define GENERATED_CUTTER_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Views.h"

struct CutterCutter {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsText Caption;
  CoreTimer AutoDemoTimer;
};

VN_DECLARE_CLASS(CutterCutter, CoreGroup);

#endif
