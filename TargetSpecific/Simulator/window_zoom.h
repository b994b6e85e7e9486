// The window front end's zoom: how many window pixels a panel pixel takes.
#ifndef WINDOW_ZOOM_H
#define WINDOW_ZOOM_H

namespace frontend {

constexpr int kPanelWidth = 480;
constexpr int kPanelHeight = 272;
constexpr int kMaxZoom = 8;

// The zoom of the window: aRequested when one was given (above 0);
// otherwise the largest whole zoom at which the panel fits the usable area
// of the display (aUsableWidth x aUsableHeight, without the desktop's own
// bars), 1 at the least: on a display smaller than the panel, or one whose
// size is unknown (0 or less), the panel is shown 1:1.
constexpr int WindowZoom(int aRequested, int aUsableWidth, int aUsableHeight) {
  if (aRequested > 0) return aRequested;
  if (aUsableWidth <= 0 || aUsableHeight <= 0) return 1;
  int zoom = aUsableWidth / kPanelWidth;
  if (aUsableHeight / kPanelHeight < zoom) zoom = aUsableHeight / kPanelHeight;
  if (zoom > kMaxZoom) zoom = kMaxZoom;
  return zoom < 1 ? 1 : zoom;
}

}  // namespace frontend

#endif
