/*
 * Passes the LCD thread's pictures to the window loop under one mutex: Scanned keeps a frame only
 * when its pixels differ and marks it new, Show uploads it once and then presents, and Latest
 * lends the kept frame for the closing dump.
 */
#include "window_pictures.h"

namespace frontend {

PanelPictures::PanelPictures(const standin::Frame& aShown) : Kept(aShown) {}

bool PanelPictures::Scanned(const standin::Frame& aFrame) {
  std::lock_guard<std::mutex> lock(Mutex);
  if (aFrame.Rgb == Kept.Rgb) return false;
  Kept = aFrame;
  New = true;
  return true;
}

bool PanelPictures::Show(bool aRedraw, const std::function<void(const standin::Frame&)>& aUpload,
                         const std::function<void()>& aPresent) {
  {
    std::lock_guard<std::mutex> lock(Mutex);
    if (New) {
      aUpload(Kept);
      New = false;
      aRedraw = true;
    }
  }
  // Presenting outside the lock keeps a slow present from holding up Scanned.
  if (aRedraw) aPresent();
  return aRedraw;
}

void PanelPictures::Latest(const std::function<void(const standin::Frame&)>& aUse) {
  std::lock_guard<std::mutex> lock(Mutex);
  aUse(Kept);
}

}  // namespace frontend
