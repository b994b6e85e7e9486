// What the two front ends share: the firmware's entry point and PNG files
// of what the panel shows.
#ifndef FRONTEND_H
#define FRONTEND_H

#include <cstdint>
#include <string>
#include <vector>

#include "vnstandin.h"

// The firmware's main: the front end's build compiles the firmware's entry
// source with main renamed to this.
int VnFirmwareMain(void);

namespace frontend {

// The window front end's options (window.cpp), each followed by its value.
// The headless front end accepts and ignores them, so that a command line
// written for the window also runs where there is no display.
constexpr const char* kWindowOptions[] = {"--zoom", "--close-after", "--dump"};

// 8-bit RGB from RGB565 (red in bits 11-15), each channel widened by
// repeating its top bits (standin::Rgb565ToRgb).
void Rgb565ToRgb(const uint16_t* aPixels, size_t aCount, std::vector<uint8_t>* aRgb);

// The palette through which the panel shows a one-byte frame buffer (see
// standin::LcdSetPalette), loaded by the front ends at start: a program of a
// one-byte frame-buffer format links the palette of its format
// (panel_palette.cpp); without it null (RGB565 has none).
const uint32_t* PanelPalette();

// Writes 8-bit RGB pixels (rows of 3 x aWidth bytes) as a PNG file.
bool WritePng(const std::string& aPath, int aWidth, int aHeight, const std::vector<uint8_t>& aRgb,
              std::string* aError);

// Writes a frame of the panel as a PNG file.
bool WriteFramePng(const std::string& aPath, const standin::Frame& aFrame, std::string* aError);

// The whole file as text; false when it cannot be read.
bool ReadFile(const std::string& aPath, std::string* aText);

}  // namespace frontend

#endif
