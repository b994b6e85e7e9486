// PNG files read with libpng as RGBA frames.
#ifndef VN_TOOLS_PNG_READER_H
#define VN_TOOLS_PNG_READER_H

#include <string>

#include "bitmap_builder.h"

namespace bmpconv {

// Reads the file as 8-bit RGBA (palettes and grey levels expanded, no alpha
// channel read as opaque). *aHasAlpha tells whether the file has an alpha
// channel or transparency. False with a message when it cannot be read.
bool ReadPng(const std::string& aPath, Image* aImage, bool* aHasAlpha, std::string* aError);

}  // namespace bmpconv

#endif
