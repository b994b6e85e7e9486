// libFuzzer target of the generated code's trace lines (VnTrace), built
// with AddressSanitizer and UndefinedBehaviorSanitizer by `make fuzz-trace`.
//
// Input: the format up to the first 0 byte, then the bytes of the
// arguments. A reference written here from the documented letters reads
// the format, decides every argument from the argument bytes (numbers,
// characters, texts or null, floats from their bits, colours, points,
// rectangles, objects, classes, slots and references of a few made-up
// classes, or null) and the expected line: "trace: ", the values separated
// by ", ", a line break. The numbers and floats are those of print_fuzz's
// reference (number_reference.h). VnTrace's pieces must be 1 to 63
// characters and make up exactly that line.
//
// The arguments are laid out as the x86-64 calling convention lays out a
// call with these types: words and records of up to two words in the five
// free integer registers while they last (a record that does not fit goes
// on the stack whole), doubles in the eight vector registers, references
// (three words) and everything that does not fit on the stack, in order.
// The call then passes five words, eight doubles and sixteen stack words,
// which reach the variable arguments exactly there (a format that needs
// more is skipped).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#define RTEFUZZ_WITH_CONSOLE
#include "fuzztext.h"
#include "number_reference.h"
#include "rtefuzz_support.h"
#include "consolefuzz_support.h"

#if !defined(__x86_64__)
#error "trace_fuzz lays out variable arguments as on x86-64"
#endif

namespace {

using consolefuzz::Wide;

// A few classes and objects of them (only the class word is read).
const VnMethodTable kClasses[3] = {{0, "Core::View", nullptr, nullptr, 0, {}, nullptr, nullptr, nullptr},
                                   {0, "Fuzz::Widget", nullptr, nullptr, 0, {}, nullptr, nullptr, nullptr},
                                   {0, "X", nullptr, nullptr, 0, {}, nullptr, nullptr, nullptr}};
XObject gObjects[3] = {{&kClasses[0], nullptr, nullptr, nullptr},
                       {&kClasses[1], nullptr, nullptr, nullptr},
                       {&kClasses[2], nullptr, nullptr, nullptr}};
void SlotProc(XObject*, XObject*) {}
void GetProc() {}
void SetProc() {}

struct Arguments : consolefuzz::ArgumentBytes {
  uint64_t Registers[5] = {};
  double Doubles[8] = {};
  uint64_t Stack[16] = {};
  int NoOfRegisters = 0, NoOfDoubles = 0, NoOfStack = 0;

  // A record of aCount words (1 or 2 in registers while they last; 3 always
  // on the stack).
  bool Record(const uint64_t* aWords, int aCount) {
    if (aCount <= 2 && NoOfRegisters + aCount <= 5) {
      for (int i = 0; i < aCount; i++) Registers[NoOfRegisters++] = aWords[i];
      return true;
    }
    if (NoOfStack + aCount > 16) return false;
    for (int i = 0; i < aCount; i++) Stack[NoOfStack++] = aWords[i];
    return true;
  }
  bool Word(uint64_t aValue) { return Record(&aValue, 1); }
  bool Double(double aValue) {
    if (NoOfDoubles < 8) {
      Doubles[NoOfDoubles++] = aValue;
      return true;
    }
    uint64_t bits;
    std::memcpy(&bits, &aValue, sizeof bits);
    if (NoOfStack == 16) return false;
    Stack[NoOfStack++] = bits;
    return true;
  }
  // An object, or null (one choice in four).
  XObject* Object() {
    const uint64_t choice = Bytes(1) & 3;
    return choice == 3 ? nullptr : &gObjects[choice];
  }
};

std::string Hex(uint64_t aValue, int aDigits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", aDigits, (unsigned long long)aValue);
  return text;
}

std::string Address(const void* aAddress) { return Hex((uint64_t)(uintptr_t)aAddress, 16); }

// A float as a trace prints it: scaled by ten into [0.1, 10^10) in single
// precision, counting the steps.
std::string TraceFloat(float aValue) {
  if (!std::isfinite(aValue)) return "nan";
  if (aValue == 0.0f) return FloatReference(aValue, 0, -6, false);
  int32_t steps = 0;
  while (std::fabs(aValue) >= 1e10f) {
    aValue /= 10.0f;
    steps++;
  }
  while (std::fabs(aValue) < 0.1f) {
    aValue *= 10.0f;
    steps--;
  }
  std::string text = FloatReference(aValue, 0, -6, false);
  if (steps != 0) text += "e" + std::to_string(steps);
  return text;
}

// The expected line, or false when the arguments do not fit.
bool Reference(const std::string& aFormat, Arguments* aArgs, std::string* aOut) {
  *aOut = "trace: ";
  bool first = true;
  for (size_t i = 0; i < aFormat.size(); i++) {
    if (aFormat[i] != '%') continue;
    if (++i == aFormat.size()) break;
    const char letter = aFormat[i];
    if (!first) *aOut += ", ";
    first = false;
    switch (letter) {
      case 'i': {
        const uint64_t v = aArgs->Bytes(4);
        if (!aArgs->Word(v)) return false;
        *aOut += std::to_string((int32_t)(uint32_t)v);
        break;
      }
      case 'u': {
        const uint64_t v = aArgs->Bytes(4);
        if (!aArgs->Word(v)) return false;
        *aOut += std::to_string((uint32_t)v);
        break;
      }
      case 'I':
      case 'U': {
        const uint64_t v = aArgs->Bytes(8);
        if (!aArgs->Word(v)) return false;
        *aOut += letter == 'I' ? std::to_string((int64_t)v) : std::to_string(v);
        break;
      }
      case 'b': {
        const uint64_t v = aArgs->Bytes(1);
        if (!aArgs->Word(v % 3)) return false;  // 0, 1 and another true value
        *aOut += v % 3 ? "true" : "false";
        break;
      }
      case 'c': {
        const VnChar c = (VnChar)aArgs->Bytes(2);
        if (!aArgs->Word(c)) return false;
        *aOut += c >= 32 && c <= 127 ? "'" + std::string(1, (char)c) + "'" : "'\\x" + Hex(c, 4) + "'";
        break;
      }
      case 's': {
        // A null text prints as an empty one.
        const VnChar* chars = aArgs->WideText();
        if (!aArgs->Word((uint64_t)(uintptr_t)chars)) return false;
        *aOut += "\"";
        for (; chars != nullptr && *chars != 0; chars++) *aOut += Wide(*chars);
        *aOut += "\"";
        break;
      }
      case 'f': {
        const uint64_t bits = aArgs->Bytes(8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!aArgs->Double(value)) return false;
        *aOut += TraceFloat((float)value);
        break;
      }
      case 'e':
      case 't':
      case 'l':
      case 'g': {
        const uint64_t v = aArgs->Bytes(4);
        if (!aArgs->Word(v)) return false;
        const char* name = letter == 'e' ? "enum" : letter == 't' ? "set" : letter == 'l' ? "language" : "styles";
        *aOut += std::string(name) + ":0x" + Hex(v, 8);
        break;
      }
      case 'h': {
        const uint64_t v = aArgs->Bytes(8);
        if (!aArgs->Word(v)) return false;
        *aOut += "handle:0x" + Hex(v, 16);
        break;
      }
      case 'o': {
        const uint64_t v = aArgs->Bytes(4);  // red, green, blue, alpha from the low byte up
        const uint32_t rgba = (uint32_t)v;
        if (!aArgs->Word(rgba)) return false;
        *aOut += "#" + Hex(rgba & 0xFF, 2) + Hex(rgba >> 8 & 0xFF, 2) + Hex(rgba >> 16 & 0xFF, 2) +
                 Hex(rgba >> 24, 2);
        break;
      }
      case 'p': {
        const int32_t x = (int32_t)aArgs->Bytes(4), y = (int32_t)aArgs->Bytes(4);
        if (!aArgs->Word((uint32_t)x | (uint64_t)(uint32_t)y << 32)) return false;
        *aOut += "<" + std::to_string(x) + "," + std::to_string(y) + ">";
        break;
      }
      case 'r': {
        int32_t c[4];
        for (int32_t& v : c) v = (int32_t)aArgs->Bytes(4);
        const uint64_t words[2] = {(uint32_t)c[0] | (uint64_t)(uint32_t)c[1] << 32,
                                   (uint32_t)c[2] | (uint64_t)(uint32_t)c[3] << 32};
        if (!aArgs->Record(words, 2)) return false;
        *aOut += "<" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
                 "," + std::to_string(c[3]) + ">";
        break;
      }
      case '*': {
        XObject* object = aArgs->Object();
        if (!aArgs->Word((uint64_t)(uintptr_t)object)) return false;
        *aOut += object ? "(" + std::string(object->_Class->Name) + ")0x" + Address(object) : "null";
        break;
      }
      case '$': {
        XObject* object = aArgs->Object();
        const VnClass klass = object ? object->_Class : nullptr;
        if (!aArgs->Word((uint64_t)(uintptr_t)klass)) return false;
        *aOut += klass ? std::string(klass->Name) : "null";
        break;
      }
      case '&': {
        XObject* object = aArgs->Object();
        const VnSlotProc proc = (aArgs->Bytes(1) & 1) ? SlotProc : nullptr;
        const uint64_t words[2] = {(uint64_t)(uintptr_t)object, (uint64_t)(uintptr_t)proc};
        if (!aArgs->Record(words, 2)) return false;
        *aOut += object ? "slot:(Object:(" + std::string(object->_Class->Name) + ")0x" + Address(object) +
                              ",SlotProc:0x" + Address((const void*)proc) + ")"
                        : "null";
        break;
      }
      case '^': {
        XObject* object = aArgs->Object();
        const uint64_t which = aArgs->Bytes(1);
        const VnRefProc get = (which & 1) ? GetProc : nullptr;
        const VnRefProc set = (which & 2) ? SetProc : nullptr;
        const uint64_t words[3] = {(uint64_t)(uintptr_t)object, (uint64_t)(uintptr_t)get,
                                   (uint64_t)(uintptr_t)set};
        if (!aArgs->Record(words, 3)) return false;
        *aOut += object ? "ref:(Object:(" + std::string(object->_Class->Name) + ")0x" + Address(object) +
                              ",OnGet:0x" + Address((const void*)get) + ",OnSet:0x" +
                              Address((const void*)set) + ")"
                        : "null";
        break;
      }
      case '0': *aOut += "null"; break;
      default: break;  // nothing, no argument; the separator still counts
    }
  }
  *aOut += "\n";
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  Arguments args;
  args.WideTexts.reserve(64);
  return consolefuzz::RunFormat(aData, aSize, &args, Reference, [&](const char* aFormat) {
    const uint64_t* r = args.Registers;
    const double* d = args.Doubles;
    const uint64_t* s = args.Stack;
    VnTrace(aFormat, r[0], r[1], r[2], r[3], r[4], d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], s[0],
            s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]);
  });
}
