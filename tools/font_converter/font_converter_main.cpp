// vnfontconv: a TrueType or OpenType font, rendered with FreeType, as a font
// resource of the firmware in generated C++.
//
//   vnfontconv --name NAME --size PIXELS --bpp 1|2|4 --ranges FIRST-LAST[,...]
//              [--ascent N] [--descent N] [--leading N] [--default-char CODE]
//              --header OUT.h --source OUT.cpp [--pixels-source OUT.cpp] FONT
//
// Characters are numbers (0x41 or 65); a range may be one character. The
// default glyph is the font's missing-glyph shape unless --default-char
// names a character. Kerning pairs come from the font where FreeType finds
// them. --pixels-source also writes every glyph's coverage bytes (for the
// round-trip tests).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "font_builder.h"
#include "freetype_glyphs.h"
#include "source_writer.h"

namespace {

// Prints the synopsis and returns 2, the status of every argument error; failures in rendering,
// building or writing return 1 instead.
int Usage() {
  std::fprintf(stderr,
               "usage: vnfontconv --name NAME --size PIXELS --bpp 1|2|4 --ranges FIRST-LAST[,...]\n"
               "                  [--ascent N] [--descent N] [--leading N] [--default-char CODE]\n"
               "                  --header OUT.h --source OUT.cpp [--pixels-source OUT.cpp] FONT\n");
  return 2;
}

// Accepts a whole string in C notation through strtoll with base 0: "0x41" and "65" both give 65,
// and a leading 0 reads as octal, so "010" gives 8. Empty text or any trailing character fails;
// the range is checked by the callers.
bool ParseNumber(const std::string& aText, int64_t* aValue) {
  if (aText.empty()) return false;
  char* end = nullptr;
  *aValue = std::strtoll(aText.c_str(), &end, 0);
  return *end == 0;
}

// Each comma-separated item is FIRST or FIRST-LAST, so "0x41-0x5A,32" gives (65, 90) and (32, 32).
// The loop runs once more after the last comma, so an empty list, an empty item or a trailing
// comma reaches ParseNumber with empty text and fails. Ranges must lie in 1..0xFFFF with first <=
// last, and they may overlap.
bool ParseRanges(const std::string& aText, std::vector<std::pair<uint32_t, uint32_t>>* aRanges) {
  size_t start = 0;
  while (start <= aText.size()) {
    size_t comma = aText.find(',', start);
    if (comma == std::string::npos) comma = aText.size();
    const std::string item = aText.substr(start, comma - start);
    const size_t dash = item.find('-');
    int64_t first = 0, last = 0;
    if (!ParseNumber(item.substr(0, dash), &first)) return false;
    last = first;
    if (dash != std::string::npos && !ParseNumber(item.substr(dash + 1), &last)) return false;
    if (first < 1 || last > 0xFFFF || first > last) return false;
    aRanges->emplace_back(static_cast<uint32_t>(first), static_cast<uint32_t>(last));
    start = comma + 1;
  }
  return !aRanges->empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::string input;
  // Every argument that starts with "--" takes the next argument as its value, even one that
  // itself starts with "--". A repeated option keeps its last value, and a second positional
  // argument is an error.
  for (int i = 1; i < argc; i++) {
    const std::string argument = argv[i];
    if (argument.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return Usage();
      options[argument.substr(2)] = argv[++i];
    } else {
      if (!input.empty()) return Usage();
      input = argument;
    }
  }
  static const char* const kKnown[] = {"name", "size", "bpp", "ranges", "ascent", "descent",
                                       "leading", "default-char", "header", "source",
                                       "pixels-source"};
  // Any option outside kKnown stops the run, so a misspelt option is never silently ignored.
  for (const auto& option : options) {
    bool known = false;
    for (const char* name : kKnown) known = known || option.first == name;
    if (!known) return Usage();
  }
  if (input.empty() || !options.count("name") || !options.count("size") || !options.count("bpp") ||
      !options.count("ranges") || !options.count("header") || !options.count("source"))
    return Usage();

  fontconv::FontInput font;
  font.Name = options["name"];
  // The name is checked before any rendering because the generated unit declares
  // `<Name>_Descriptor` and `<Name>` with it.
  if (!vnres::IsIdentifier(font.Name)) {
    std::fprintf(stderr, "vnfontconv: the name %s is not an identifier\n", font.Name.c_str());
    return 2;
  }
  fontconv::RenderOptions render;
  render.FontFile = input;
  int64_t value = 0;
  if (!ParseNumber(options["size"], &value) || value < 1 || value > 1000) return Usage();
  render.PixelSize = static_cast<int32_t>(value);
  if (!ParseNumber(options["bpp"], &value)) return Usage();
  if (value == 1)
    render.Encoding = VN_FONT_ENCODING_1BPP;
  else if (value == 2)
    render.Encoding = VN_FONT_ENCODING_2BPP;
  else if (value == 4)
    render.Encoding = VN_FONT_ENCODING_4BPP;
  else
    return Usage();
  if (!ParseRanges(options["ranges"], &render.Ranges)) return Usage();
  // Each entry points at a presence flag and a value in render, so one loop fills all three
  // optional metrics. A given metric must fit in 16 bits and replaces the font's own value.
  struct {
    const char* Name;
    bool* Has;
    int32_t* Value;
  } metrics[] = {{"ascent", &render.HasAscent, &render.Ascent},
                 {"descent", &render.HasDescent, &render.Descent},
                 {"leading", &render.HasLeading, &render.Leading}};
  for (const auto& metric : metrics) {
    if (!options.count(metric.Name)) continue;
    if (!ParseNumber(options[metric.Name], &value) || value < -32768 || value > 32767)
      return Usage();
    *metric.Has = true;
    *metric.Value = static_cast<int32_t>(value);
  }
  // Without this option DefaultCharacter stays 0, which RenderFont takes to mean the font's
  // missing-glyph shape.
  if (options.count("default-char")) {
    if (!ParseNumber(options["default-char"], &value) || value < 1 || value > 0xFFFF)
      return Usage();
    render.DefaultCharacter = static_cast<uint32_t>(value);
  }

  std::string error;
  fontconv::FontData data;
  // RenderFont fills the glyphs, metrics and kerning, and BuildFont then encodes them into data.
  // The first failure's message is printed, with status 1.
  if (!fontconv::RenderFont(render, &font, &error) || !fontconv::BuildFont(font, &data, &error)) {
    std::fprintf(stderr, "vnfontconv: %s\n", error.c_str());
    return 1;
  }
  const fontconv::GeneratedFont unit = fontconv::GenerateFontUnit(
      font, data, "vnfontconv", vnres::BaseName(input), vnres::BaseName(options["header"]));
  // Writes the header, then the source, then the optional pixels source. Writing stops at the
  // first failure, so earlier files may already exist when the run returns 1.
  if (!vnres::WriteFile(options["header"], unit.Header, &error) ||
      !vnres::WriteFile(options["source"], unit.Source, &error) ||
      (options.count("pixels-source") &&
       !vnres::WriteFile(options["pixels-source"], unit.PixelsSource, &error))) {
    std::fprintf(stderr, "vnfontconv: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
