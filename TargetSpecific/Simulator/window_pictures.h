// The window front end's pictures of the panel: what the LCD scans out,
// kept when it changed, and shown once by the window's loop.
#ifndef WINDOW_PICTURES_H
#define WINDOW_PICTURES_H

#include <functional>
#include <mutex>

#include "vnstandin.h"

namespace frontend {

// The LCD scans the same picture out again and again (56.7 times a second)
// while the firmware draws nothing; the window shows a picture only when it
// differs from the one it shows, so that an idle firmware costs the host no
// present (a present may take longer than a frame: a software OpenGL on a
// busy processor). The LCD's thread hands every scan to Scanned; the
// window's loop calls Show in each pass.
class PanelPictures {
 public:
  // Starts from aShown, the picture the window shows first.
  explicit PanelPictures(const standin::Frame& aShown);

  // One scan of the LCD (any thread): keeps aFrame when its picture is not
  // the one kept; true then (the window's loop is to be woken).
  bool Scanned(const standin::Frame& aFrame);

  // A pass of the window's loop: when a new picture was kept since the last
  // pass, aUpload receives it (with the pictures locked: copy it, do not
  // present); then, when there was one or aRedraw (the window was exposed),
  // aPresent shows it, unlocked. True when it presented.
  bool Show(bool aRedraw, const std::function<void(const standin::Frame&)>& aUpload,
            const std::function<void()>& aPresent);

  // The picture kept last (the window's dump on closing).
  void Latest(const std::function<void(const standin::Frame&)>& aUse);

 private:
  std::mutex Mutex;
  standin::Frame Kept;
  bool New = false;  // kept since the last pass
};

}  // namespace frontend

#endif
