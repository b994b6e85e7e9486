/*
 * Unit Climate: the climate-cabinet demo.
 * Until the demo itself exists, a stand-in: the demo's background with
 * its name, and the member the embedding screen switches.
 */
#ifndef GENERATED_CLIMATE_H
#define GENERATED_CLIMATE_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Views.h"

struct ClimateClimate {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsText Caption;
  CoreTimer AutoDemoTimer;
};

VN_DECLARE_CLASS(ClimateClimate, CoreGroup);

#endif
