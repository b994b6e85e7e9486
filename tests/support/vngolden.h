// Golden images of the engine tests: a drawn buffer compared pixel for pixel
// with a PNG file under tests/RGB565/golden/.
//
// On a mismatch the test fails with the number of differing pixels and the
// first of them, and <name>_err.png (what was drawn) is written beside the
// test's build tree (directory golden_out). With VN_UPDATE_GOLDEN=1 in the
// environment the golden file is (re)written instead and the check passes.
// A missing golden file fails, naming the variable.
//
// PNG files are read by our own small decoder (8-bit RGB or RGBA, not
// interlaced), so the check runs on every host build; written files use zlib
// where the build has it and stored blocks otherwise.
#ifndef VNGOLDEN_H
#define VNGOLDEN_H

#include <cstdint>
#include <string>
#include <vector>

namespace vntest {

// An image as 8-bit RGBA, rows back to back.
struct RgbaImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
};

// The RGB565 pixels as RGBA (alpha 255), each channel widened by repeating
// its top bits.
RgbaImage FromRgb565(const uint16_t* aPixels, int aWidth, int aHeight, int aPitchInPixels);

// Native pixels (premultiplied words: alpha, red, green, blue from the top
// byte down) as RGBA bytes, still premultiplied.
RgbaImage FromNative(const uint32_t* aPixels, int aWidth, int aHeight, int aPitchInPixels);

bool ReadPng(const std::string& aPath, RgbaImage* aImage, std::string* aError);
bool WritePng(const std::string& aPath, const RgbaImage& aImage, std::string* aError);

// The golden checks (gtest expectations).
void ExpectGolden(const char* aName, const RgbaImage& aImage);
void ExpectGolden(const char* aName, const uint16_t* aPixels, int aWidth, int aHeight,
                  int aPitchInPixels);

// Golden files of another test tree (null: tests/RGB565/golden again).
void SetGoldenDirectory(const char* aDirectory);

// Where golden files live and where mismatches are written.
std::string GoldenPath(const char* aName);
std::string GoldenErrorPath(const char* aName);

}  // namespace vntest

#endif  // VNGOLDEN_H
