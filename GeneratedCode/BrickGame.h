/*
 * Unit BrickGame: the brick game.
 * Until the demo itself exists, a stand-in: the demo's background with
 * its name, and the member the embedding screen switches.
 */
#ifndef GENERATED_BRICKGAME_H
#define GENERATED_BRICKGAME_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Views.h"

struct BrickGameBrickGame {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsText Caption;
  CoreTimer AutoPlayTimer;
};

VN_DECLARE_CLASS(BrickGameBrickGame, CoreGroup);

#endif
