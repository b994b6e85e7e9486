// vnrestool: the resource pipeline's converters, one command each, turning
// the project's own sources into generated C++ in the resource formats of
// the firmware.
//
//   vnrestool strings --unit NAME [--prefix PREFIX] [--max-table-bytes N]
//                     --header OUT.h --source OUT.cpp INPUT.strings
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "source_writer.h"
#include "string_table.h"

namespace {

// Exit status 2 marks a usage error, apart from the 1 that Strings returns when a file cannot be
// read or written.
int Usage() {
  std::fprintf(stderr,
               "usage: vnrestool strings --unit NAME [--prefix PREFIX] [--max-table-bytes N]\n"
               "                         --header OUT.h --source OUT.cpp INPUT.strings\n");
  return 2;
}

// Options "--name value" and the one input file.
bool ParseArguments(int argc, char** argv, std::map<std::string, std::string>* aOptions,
                    std::string* aInput) {
  // Starts at 2 because argv[1] is the command. An argument beginning with "--" always takes the
  // next one as its value, even if that one starts with "--" too, and a repeated option keeps its
  // last value.
  for (int i = 2; i < argc; i++) {
    std::string argument = argv[i];
    if (argument.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return false;
      (*aOptions)[argument.substr(2)] = argv[++i];
    } else {
      // A second input name is an error, and with none at all the parse fails at the end.
      if (!aInput->empty()) return false;
      *aInput = argument;
    }
  }
  return !aInput->empty();
}

int Strings(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::string input;
  if (!ParseArguments(argc, argv, &options, &input)) return Usage();
  // Any option name outside the five known ones is rejected rather than ignored.
  for (const auto& option : options)
    if (option.first != "unit" && option.first != "prefix" && option.first != "max-table-bytes" &&
        option.first != "header" && option.first != "source")
      return Usage();
  if (!options.count("unit") || !options.count("header") || !options.count("source"))
    return Usage();

  vnres::StringUnitOptions unit;
  unit.Unit = options["unit"];
  unit.Prefix = options.count("prefix") ? options["prefix"] : unit.Unit;
  // Only the base names of the input and the header are passed on, for the generated first line
  // and include.
  unit.Input = vnres::BaseName(input);
  unit.HeaderName = vnres::BaseName(options["header"]);
  if (options.count("max-table-bytes")) {
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hexadecimal or leading-0 octal. Text left after the number is
    // rejected, and so is an empty value, which parses as 0.
    unit.MaxTableBytes = std::strtoul(options["max-table-bytes"].c_str(), &end, 0);
    if (*end || unit.MaxTableBytes == 0) return Usage();
  }

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vnrestool: cannot read %s\n", input.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<vnres::StringEntry> entries;
  vnres::GeneratedUnit generated;
  std::string error;
  // The steps stop at the first failure, whose message is left in error; the header is written
  // before the source.
  if (!vnres::ParseStringSource(text, input, &entries, &error) ||
      !vnres::GenerateStringUnit(entries, unit, &generated, &error) ||
      !vnres::WriteFile(options["header"], generated.Header, &error) ||
      !vnres::WriteFile(options["source"], generated.Source, &error)) {
    std::fprintf(stderr, "vnrestool: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "strings") return Strings(argc, argv);
  return Usage();
}
