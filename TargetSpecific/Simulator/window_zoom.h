// The window front end's zoom (how many window pixels a panel pixel takes)
// and where on the panel the mouse touches.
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

// A position on the panel's axes.
struct PanelPoint {
  int X;
  int Y;
  constexpr bool operator==(const PanelPoint&) const = default;
};

// Whether the pointer at window pixel (aX, aY) lies inside a window at aZoom.
constexpr bool InWindow(int aX, int aY, int aZoom) {
  return aX >= 0 && aY >= 0 && aX < kPanelWidth * aZoom && aY < kPanelHeight * aZoom;
}

// Where the held mouse touches the panel with the pointer at window pixel
// (aX, aY) (outside the window while a press holds the mouse: negative or
// beyond its size) in a window at aZoom: inside the window, the panel pixel
// under the pointer; outside it, the nearest position the touch controller
// can report (0 to 480, 0 to 272, the panel's edges; the board layer skips
// any beyond them), each axis held to the edge on its own. A finger that
// slides off the glass is last seen at its edge, and a release outside the
// window lifts the finger there too.
constexpr PanelPoint PointerPosition(int aX, int aY, int aZoom) {
  auto axis = [aZoom](int aWindow, int aPanel) {
    if (aWindow < 0) return 0;
    return aWindow >= aPanel * aZoom ? aPanel : aWindow / aZoom;
  };
  return PanelPoint{axis(aX, kPanelWidth), axis(aY, kPanelHeight)};
}

}  // namespace frontend

#endif
