// vnbmpconv: PNG frames as a bitmap resource of the firmware in generated
// C++.
//
//   vnbmpconv --name NAME --format native|rgb565|index8|alpha8|luma44|index8-native
//             [--delay MS] [--mapping F,F,...] --header OUT.h --source OUT.cpp FRAME.png...
//
// Every input file is one frame, all of one size. An Alpha8 bitmap takes
// the alpha channel, or the grey level of a file without one; an RGB565
// bitmap must be opaque; an Index8 bitmap holds at most 256 colours. The
// builds with a one-byte frame buffer read luma44 (the LumA44 driver's
// native pixels) and index8-native (the Index8 driver's: indices into the
// global palette, nearest colours, no colour table of its own).
// --mapping gives the frame of each virtual frame.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bitmap_builder.h"
#include "png_reader.h"
#include "source_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vnbmpconv --name NAME --format native|rgb565|index8|alpha8|luma44|index8-native\n"
               "                 [--delay MS] [--mapping F,F,...] --header OUT.h --source OUT.cpp\n"
               "                 FRAME.png...\n");
  return 2;
}

bool ParseNumber(const std::string& aText, long long* aValue) {
  if (aText.empty()) return false;
  char* end = nullptr;
  *aValue = std::strtoll(aText.c_str(), &end, 0);
  return *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; i++) {
    const std::string argument = argv[i];
    if (argument.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return Usage();
      options[argument.substr(2)] = argv[++i];
    } else {
      inputs.push_back(argument);
    }
  }
  for (const auto& option : options)
    if (option.first != "name" && option.first != "format" && option.first != "delay" &&
        option.first != "mapping" && option.first != "header" && option.first != "source")
      return Usage();
  if (inputs.empty() || !options.count("name") || !options.count("format") ||
      !options.count("header") || !options.count("source"))
    return Usage();

  bmpconv::BitmapInput bitmap;
  bitmap.Name = options["name"];
  if (!vnres::IsIdentifier(bitmap.Name)) {
    std::fprintf(stderr, "vnbmpconv: the name %s is not an identifier\n", bitmap.Name.c_str());
    return 2;
  }
  const std::string format = options["format"];
  bitmap.GlobalPalette = format == "index8-native";
  if (format == "native")
    bitmap.Format = VnColorFormatRGBA8888;
  else if (format == "rgb565")
    bitmap.Format = VnColorFormatRGB565;
  else if (format == "index8" || format == "index8-native")
    bitmap.Format = VnColorFormatIndex8;
  else if (format == "alpha8")
    bitmap.Format = VnColorFormatAlpha8;
  else if (format == "luma44")
    bitmap.Format = VnColorFormatLumA44;
  else
    return Usage();
  long long value = 0;
  if (options.count("delay")) {
    if (!ParseNumber(options["delay"], &value) || value < 0 || value > 0x7FFFFFFF) return Usage();
    bitmap.Delay = static_cast<int32_t>(value);
  }
  if (options.count("mapping")) {
    const std::string text = options["mapping"];
    size_t start = 0;
    while (start <= text.size()) {
      size_t comma = text.find(',', start);
      if (comma == std::string::npos) comma = text.size();
      if (!ParseNumber(text.substr(start, comma - start), &value) || value < 0 || value >= 0xFFFF)
        return Usage();
      bitmap.Mapping.push_back(static_cast<uint16_t>(value));
      start = comma + 1;
    }
  }

  std::string error;
  std::string names;
  for (const std::string& input : inputs) {
    bmpconv::Image frame;
    bool hasAlpha = false;
    if (!bmpconv::ReadPng(input, &frame, &hasAlpha, &error)) {
      std::fprintf(stderr, "vnbmpconv: %s\n", error.c_str());
      return 1;
    }
    if (bitmap.Format == VnColorFormatAlpha8 && !hasAlpha) {
      // Coverage from the grey level (the luminance of a colour file).
      for (size_t i = 0; i + 3 < frame.Rgba.size(); i += 4)
        frame.Rgba[i + 3] = static_cast<uint8_t>(
            (frame.Rgba[i] * 77u + frame.Rgba[i + 1] * 150u + frame.Rgba[i + 2] * 29u + 128u) >> 8);
    }
    bitmap.Frames.push_back(std::move(frame));
    names += (names.empty() ? "" : ", ") + vnres::BaseName(input);
  }
  bmpconv::BitmapData data;
  if (!bmpconv::BuildBitmap(bitmap, &data, &error)) {
    std::fprintf(stderr, "vnbmpconv: %s\n", error.c_str());
    return 1;
  }
  const bmpconv::GeneratedBitmap unit = bmpconv::GenerateBitmapUnit(
      bitmap, data, "vnbmpconv", names, vnres::BaseName(options["header"]));
  if (!vnres::WriteFile(options["header"], unit.Header, &error) ||
      !vnres::WriteFile(options["source"], unit.Source, &error)) {
    std::fprintf(stderr, "vnbmpconv: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
