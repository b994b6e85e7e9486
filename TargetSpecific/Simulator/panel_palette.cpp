// The palette through which the simulated panel shows the firmware's one-byte
// frame buffer, built with the firmware's VN_COLOR_FORMAT: LumA44 as grey
// over black, Index8 through the graphics build's global palette.
#include "frontend.h"
#include "vncolorformat.h"

#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_INDEX8
#include "vnindex8.h"
#endif

namespace frontend {

const uint32_t* PanelPalette() {
#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_LUMA44
  return standin::LumA44Palette();
#elif VN_COLOR_FORMAT == VN_COLOR_FORMAT_INDEX8
  return VnGlobalClut;
#else
  return nullptr;
#endif
}

}  // namespace frontend
