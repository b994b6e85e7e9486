/*
 * Unit Core of the class library: views, groups, the root with its screen
 * update and multi-touch, the event classes, timers, time, property
 * observers and resource objects.
 */
#ifndef GENERATED_CORE_H
#define GENERATED_CORE_H

#include "vnrte.h"

struct CoreView;
struct CoreRectView;
struct CoreLineView;
struct CoreQuadView;
struct CoreGroup;
struct CoreRoot;
struct CoreOutline;
struct CoreLayoutContext;
struct CoreEvent;
struct CoreCursorHit;
struct CoreTimer;
struct CoreResource;
struct GraphicsCanvas;

/*------------------------------------------------------------------------------
 * Timers, time, property observers and resource objects
 *----------------------------------------------------------------------------*/

/* (end of timers, time, property observers and resource objects) */

/*------------------------------------------------------------------------------
 * Views and layout contexts
 *----------------------------------------------------------------------------*/

/* (end of views and layout contexts) */

/*------------------------------------------------------------------------------
 * Groups
 *----------------------------------------------------------------------------*/

/* (end of groups) */

/*------------------------------------------------------------------------------
 * Events and hits
 *----------------------------------------------------------------------------*/

/* (end of events and hits) */

/*------------------------------------------------------------------------------
 * Root: invalid areas, screen update and multi-touch
 *----------------------------------------------------------------------------*/

/* (end of root) */

#endif
