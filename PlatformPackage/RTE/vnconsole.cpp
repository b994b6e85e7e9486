/*
 * Runtime environment: console output, error lines, traces and throws.
 *
 * VnPrint collects its output in a 64-byte buffer on its own stack and
 * hands it to VnConsoleOutput in pieces: whenever 63 characters have
 * collected, before and after each directive, and at the end. Numbers and
 * floats are formatted into a scratch area first and then copied into the
 * buffer character by character, so a long result simply continues in the
 * next piece.
 */
#include "vnrte.h"

#include <math.h>
#include <string.h>

namespace {

constexpr int32_t kBufferSize = 64;
constexpr int32_t kPieceLength = kBufferSize - 1;  /* room for the terminator */
constexpr int32_t kWidePieceLength = 57;  /* pieces of a 16-bit text          */
constexpr int32_t kMaxWidth = 45;
constexpr int32_t kMaxPrecision = 32;
constexpr int32_t kDefaultPrecision = -6;

/* Room for one formatted number: the width is at most kMaxWidth, and the
   longest float (sign, 39 integer digits, point, 32 decimals) is 73. */
constexpr int32_t kScratchSize = 80;

/* From this magnitude on, a double rounds to an infinite float: the largest
   float plus half its unit in the last place. */
constexpr double kFloatOverflow = 0x1.ffffffp127;

/* Length of the longest form of one 16-bit character: "\x" and four digits. */
constexpr int32_t kWideCharLength = 6;

const char kErrorDocumentation[] = "https://docs.vantrel-gui.example/errors";

struct PrintBuffer {
  char Text[kBufferSize];
  int32_t Count;

  void Flush() {
    if (Count == 0) return;
    Text[Count] = 0;
    VnConsoleOutput(Text);
    Count = 0;
  }

  void Put(char aChar) {
    Text[Count++] = aChar;
    if (Count == kPieceLength) Flush();
  }

  void Put(const char* aText, int32_t aCount) {
    for (int32_t i = 0; i < aCount; i++) Put(aText[i]);
  }

  void Blanks(int32_t aCount) {
    for (int32_t i = 0; i < aCount; i++) Put(' ');
  }
};

/* Characters of a 16-bit character as printed: itself for 32 to 127,
   otherwise "\x" and four upper-case hexadecimal digits. */
int32_t WideCharLength(VnChar aChar) {
  return (aChar >= 32 && aChar <= 127) ? 1 : kWideCharLength;
}

/* Puts one 16-bit character; a piece of a 16-bit text holds at most
   kWidePieceLength characters. */
void PutWideChar(PrintBuffer& aOut, VnChar aChar) {
  const int32_t length = WideCharLength(aChar);
  if (aOut.Count + length > kWidePieceLength) aOut.Flush();
  if (length == 1) {
    aOut.Text[aOut.Count++] = (char)aChar;
    return;
  }
  static const char digits[] = "0123456789ABCDEF";
  char* text = aOut.Text + aOut.Count;
  text[0] = '\\';
  text[1] = 'x';
  text[2] = digits[(aChar >> 12) & 0xF];
  text[3] = digits[(aChar >> 8) & 0xF];
  text[4] = digits[(aChar >> 4) & 0xF];
  text[5] = digits[aChar & 0xF];
  aOut.Count += kWideCharLength;
}

/* The width or the precision from digits of the format; the value is
   capped early so that it cannot overflow (the callers limit it further). */
int32_t ParseNumber(const char*& aFormat) {
  int32_t value = 0;
  while (*aFormat >= '0' && *aFormat <= '9') {
    if (value < 1000) value = value * 10 + (*aFormat - '0');
    aFormat++;
  }
  return value;
}

/* The name of an object's class for a trace. */
const char* ClassName(const XObject* aObject) {
  return aObject->_Class->Name;
}

const void* CodeAddress(VnSlotProc aProc) {
  return reinterpret_cast<const void*>(aProc);
}

const void* CodeAddress(VnRefProc aProc) {
  return reinterpret_cast<const void*>(aProc);
}

void TraceFloat(float aValue) {
  if (!isfinite(aValue) || aValue == 0.0f) {
    VnPrint("%f", (double)aValue);
    return;
  }
  int32_t steps = 0;
  while (fabsf(aValue) >= 1e10f) {
    aValue /= 10.0f;
    steps++;
  }
  while (fabsf(aValue) < 0.1f) {
    aValue *= 10.0f;
    steps--;
  }
  if (steps == 0)
    VnPrint("%f", (double)aValue);
  else
    VnPrint("%fe%d", (double)aValue, steps);
}

/* One directive after its "%": flags (in this order only; "-" also sets
   the sign flag), width and precision (numbers or "*" from the arguments,
   limited), the "l" modifiers and the conversion letter. */
struct Directive {
  bool Sign = false, Left = false, Zero = false, Wide = false;
  int32_t Width = 0;
  int32_t Precision = kDefaultPrecision;
  char Conversion = 0;
};

void ReadDirective(const char** aFormat, va_list* aArgs, Directive* aDirective) {
  /* Flags, in this order only. "-" also sets the sign flag. */
  if (**aFormat == '+') {
    aDirective->Sign = true;
    (*aFormat)++;
  }
  if (**aFormat == '-') {
    aDirective->Left = true;
    aDirective->Sign = true;
    (*aFormat)++;
  }
  if (**aFormat == '0') {
    aDirective->Zero = true;
    (*aFormat)++;
  }

  int32_t& width = aDirective->Width;
  if (**aFormat == '*') {
    width = va_arg(*aArgs, int32_t);
    if (width < 0) width = 0;
    (*aFormat)++;
  } else {
    width = ParseNumber(*aFormat);
  }
  if (width > kMaxWidth) width = kMaxWidth;

  int32_t& precision = aDirective->Precision;
  if (**aFormat == '.') {
    (*aFormat)++;
    if (**aFormat == '*') {
      precision = va_arg(*aArgs, int32_t);
      if (precision < 0) precision = 0;
      (*aFormat)++;
    } else {
      precision = ParseNumber(*aFormat);
    }
    if (precision > kMaxPrecision) precision = kMaxPrecision;
  }

  while (**aFormat == 'l') {
    aDirective->Wide = true;
    (*aFormat)++;
  }

  aDirective->Conversion = **aFormat;
  if (aDirective->Conversion != 0) (*aFormat)++;
}

/* Prints the argument of one directive: a switch of conversions that reads
   best whole. */
void PrintArgument(PrintBuffer& aOut, const Directive& aDirective, va_list* aArgs, char* aScratch) {
  /* Numbers with the zero flag are padded with "0" to the width by the
     formatter; anything shorter is preceded by blanks below. */
  const int32_t digits = aDirective.Zero ? aDirective.Width : 0;
  int32_t length = -1;
  switch (aDirective.Conversion) {
    case 'd':
      if (aDirective.Wide)
        length = VnFormatInt64ToAnsiString(aScratch, va_arg(*aArgs, int64_t), digits, 10, 0,
                                           aDirective.Sign);
      else
        length = VnFormatIntToAnsiString(aScratch, va_arg(*aArgs, int32_t), digits, 10, 0,
                                         aDirective.Sign);
      break;

    case 'u':
    case 'x':
    case 'X': {
      const int32_t radix = aDirective.Conversion == 'u' ? 10 : 16;
      const int32_t upper = aDirective.Conversion == 'X';
      if (aDirective.Wide)
        length = VnFormatUInt64ToAnsiString(aScratch, va_arg(*aArgs, uint64_t), digits, radix,
                                            upper, aDirective.Sign);
      else
        length = VnFormatUIntToAnsiString(aScratch, va_arg(*aArgs, uint32_t), digits, radix,
                                          upper, aDirective.Sign);
      break;
    }

    case 'p': {
      /* The full width of an address, without padding. */
      const uintptr_t address = (uintptr_t)va_arg(*aArgs, void*);
      const int32_t addressDigits = (int32_t)(sizeof(void*) * 2);
      int32_t n;
      if (sizeof(uintptr_t) > sizeof(uint32_t))
        n = VnFormatUInt64ToAnsiString(aScratch, (uint64_t)address, addressDigits, 16, 1, 0);
      else
        n = VnFormatUIntToAnsiString(aScratch, (uint32_t)address, addressDigits, 16, 1, 0);
      aOut.Put(aScratch, n);
      break;
    }

    case 'f': {
      /* A double beyond the float range becomes infinite, as in the
         conversion to single precision. */
      const double argument = va_arg(*aArgs, double);
      const float value = fabs(argument) < kFloatOverflow ? (float)argument : (float)INFINITY;
      length = VnFormatFloatToAnsiString(aScratch, digits, aDirective.Precision, aDirective.Sign, value);
      if (length == 0) {
        memcpy(aScratch, "nan", 3);
        length = 3;
      }
      break;
    }

    case 'c': {
      const char value = (char)va_arg(*aArgs, int);
      if (value == 0) {
        memcpy(aScratch, "\\x0000", 6);
        length = 6;
      } else {
        aScratch[0] = value;
        length = 1;
      }
      break;
    }

    case 'C':
      PutWideChar(aOut, (VnChar)va_arg(*aArgs, int));
      break;

    case 's': {
      const char* text = va_arg(*aArgs, const char*);
      if (text == nullptr) break;
      int32_t count = 0;
      while (text[count] != 0 && (aDirective.Precision <= 0 || count < aDirective.Precision)) count++;
      if (!aDirective.Left) aOut.Blanks(aDirective.Width - count);
      aOut.Put(text, count);
      if (aDirective.Left) aOut.Blanks(aDirective.Width - count);
      break;
    }

    case 'S': {
      const VnChar* text = va_arg(*aArgs, const VnChar*);
      if (text == nullptr) break;
      int32_t count = 0;
      for (const VnChar* p = text; *p != 0 && count < aDirective.Width; p++)
        count += WideCharLength(*p);
      aOut.Blanks(aDirective.Width - count);
      for (const VnChar* p = text; *p != 0; p++) PutWideChar(aOut, *p);
      break;
    }

    default:
      break;
  }

  if (length >= 0) {
    aOut.Blanks(aDirective.Width - length);
    aOut.Put(aScratch, length);
  }
}

}  // namespace

void VnPrintV(const char* aFormat, va_list aArgs) {
  va_list args;
  va_copy(args, aArgs);
  PrintBuffer out;
  out.Count = 0;
  char scratch[kScratchSize];

  const char* format = aFormat;
  while (*format) {
    const char c = *format++;
    if (c != '%') {
      out.Put(c);
      continue;
    }
    if (*format == '%') {
      out.Put('%');
      format++;
      continue;
    }

    out.Flush();
    Directive directive;
    ReadDirective(&format, &args, &directive);
    if (directive.Conversion == 0) break;
    PrintArgument(out, directive, &args, scratch);
    out.Flush();
  }

  out.Flush();
  va_end(args);
}

void VnPrint(const char* aFormat, ...) {
  va_list args;
  va_start(args, aFormat);
  VnPrintV(aFormat, args);
  va_end(args);
}

namespace {

/* Prints the argument of one trace directive: a switch of the letters
   that reads best whole. */
void TraceArgument(char aLetter, va_list* aArgs) {
  switch (aLetter) {
    case 'i':
      VnPrint("%d", va_arg(*aArgs, int32_t));
      break;
    case 'u':
      VnPrint("%u", va_arg(*aArgs, uint32_t));
      break;
    case 'I':
      VnPrint("%lld", va_arg(*aArgs, int64_t));
      break;
    case 'U':
      VnPrint("%llu", va_arg(*aArgs, uint64_t));
      break;
    case 'b':
      VnPrint(va_arg(*aArgs, int) ? "true" : "false");
      break;
    case 'c': {
      const VnChar value = (VnChar)va_arg(*aArgs, int);
      if (value >= 32 && value <= 127)
        VnPrint("'%c'", (int)value);
      else
        VnPrint("'\\x%04X'", (uint32_t)value);
      break;
    }
    case 's':
      VnPrint("\"%S\"", va_arg(*aArgs, VnString));
      break;
    case 'f':
      TraceFloat((float)va_arg(*aArgs, double));
      break;
    case 'e':
      VnPrint("enum:0x%08X", va_arg(*aArgs, VnEnum));
      break;
    case 't':
      VnPrint("set:0x%08X", va_arg(*aArgs, VnSet));
      break;
    case 'l':
      VnPrint("language:0x%08X", va_arg(*aArgs, VnLanguage));
      break;
    case 'g':
      VnPrint("styles:0x%08X", va_arg(*aArgs, VnStyles));
      break;
    case 'h':
      VnPrint("handle:0x%p", (void*)va_arg(*aArgs, VnHandle));
      break;
    case 'o': {
      const VnColor color = va_arg(*aArgs, VnColor);
      VnPrint("#%02X%02X%02X%02X", (uint32_t)color.Red, (uint32_t)color.Green,
              (uint32_t)color.Blue, (uint32_t)color.Alpha);
      break;
    }
    case 'p': {
      const VnPoint point = va_arg(*aArgs, VnPoint);
      VnPrint("<%d,%d>", point.X, point.Y);
      break;
    }
    case 'r': {
      const VnRect rect = va_arg(*aArgs, VnRect);
      VnPrint("<%d,%d,%d,%d>", rect.X1, rect.Y1, rect.X2, rect.Y2);
      break;
    }
    case '*': {
      XObject* object = va_arg(*aArgs, XObject*);
      if (object == nullptr)
        VnPrint("null");
      else
        VnPrint("(%s)0x%p", ClassName(object), (void*)object);
      break;
    }
    case '$': {
      const VnClass klass = va_arg(*aArgs, VnClass);
      if (klass == nullptr)
        VnPrint("null");
      else
        VnPrint("%s", klass->Name);
      break;
    }
    case '&': {
      const VnSlot slot = va_arg(*aArgs, VnSlot);
      if (slot.Object == nullptr)
        VnPrint("null");
      else
        VnPrint("slot:(Object:(%s)0x%p,SlotProc:0x%p)", ClassName(slot.Object),
                (void*)slot.Object, CodeAddress(slot.Proc));
      break;
    }
    case '^': {
      const VnRef ref = va_arg(*aArgs, VnRef);
      if (ref.Object == nullptr)
        VnPrint("null");
      else
        VnPrint("ref:(Object:(%s)0x%p,OnGet:0x%p,OnSet:0x%p)", ClassName(ref.Object),
                (void*)ref.Object, CodeAddress(ref.OnGet), CodeAddress(ref.OnSet));
      break;
    }
    case '0':
      VnPrint("null");
      break;
    default:
      break;
  }
}

}  // namespace

void VnTrace(const char* aFormat, ...) {
  VnStackCheck();

  va_list args;
  va_start(args, aFormat);
  VnPrint("trace: ");

  bool first = true;
  for (const char* format = aFormat; *format; format++) {
    if (*format != '%') continue;
    const char letter = *++format;
    if (letter == 0) break;
    if (!first) VnPrint(", ");
    first = false;

    TraceArgument(letter, &args);
  }

  va_end(args);
  VnPrint("\n");
}

void VnThrow(VnString aMessage) {
  VnPrint("%S\n", aMessage);
  VnPanic();
}

void VnError(int32_t aCode) {
  VnPrint("VNTR ERROR: code: %d\nFor details please visit %s\n", aCode, kErrorDocumentation);
}

void VnErrorS(int32_t aCode, const char* aText) {
  VnPrint("VNTR ERROR: code: %d, info: \"%s\"\nFor details please visit %s\n", aCode, aText,
          kErrorDocumentation);
}

void VnErrorSD(int32_t aCode, const char* aText, int32_t aNumber) {
  VnPrint("VNTR ERROR: code: %d, info1: \"%s\", info2: %d\nFor details please visit %s\n",
          aCode, aText, aNumber, kErrorDocumentation);
}

void VnErrorPD(int32_t aCode, const void* aAddress, int32_t aNumber) {
  VnPrint("VNTR ERROR: code: %d, info1: %p, info2: %d\nFor details please visit %s\n", aCode,
          aAddress, aNumber, kErrorDocumentation);
}

void VnErrorDD(int32_t aCode, int32_t aNumber1, int32_t aNumber2) {
  VnPrint("VNTR ERROR: code: %d, info1: %d, info2: %d\nFor details please visit %s\n", aCode,
          aNumber1, aNumber2, kErrorDocumentation);
}

void VnErrorPDS(int32_t aCode, const void* aAddress, int32_t aNumber, const char* aText) {
  VnPrint("VNTR ERROR: code: %d, info1: %p, info2: %d, info3: \"%s\"\n"
          "For details please visit %s\n",
          aCode, aAddress, aNumber, aText, kErrorDocumentation);
}

const VnRuntimeEnvironmentInfo* VnGetRuntimeEnvironmentInfo(void) {
  static VnRuntimeEnvironmentInfo info;
  info.Version = 0x000D0000u;
  return &info;
}
