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
int32_t wide_char_length(VnChar aChar) {
  return (aChar >= 32 && aChar <= 127) ? 1 : kWideCharLength;
}

/* Puts one 16-bit character; a piece of a 16-bit text holds at most
   kWidePieceLength characters. */
void put_wide_char(PrintBuffer& aOut, VnChar aChar) {
  const int32_t length = wide_char_length(aChar);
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
int32_t parse_number(const char*& aFormat) {
  int32_t value = 0;
  while (*aFormat >= '0' && *aFormat <= '9') {
    if (value < 1000) value = value * 10 + (*aFormat - '0');
    aFormat++;
  }
  return value;
}

/* The name of an object's class for a trace. */
const char* class_name(const XObject* aObject) {
  return aObject->_Class->Name;
}

const void* code_address(VnSlotProc aProc) {
  return reinterpret_cast<const void*>(aProc);
}

const void* code_address(VnRefProc aProc) {
  return reinterpret_cast<const void*>(aProc);
}

void trace_float(float aValue) {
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

    /* Flags, in this order only. "-" also sets the sign flag. */
    bool sign = false;
    bool left = false;
    bool zero = false;
    if (*format == '+') {
      sign = true;
      format++;
    }
    if (*format == '-') {
      left = true;
      sign = true;
      format++;
    }
    if (*format == '0') {
      zero = true;
      format++;
    }

    int32_t width = 0;
    if (*format == '*') {
      width = va_arg(args, int32_t);
      if (width < 0) width = 0;
      format++;
    } else {
      width = parse_number(format);
    }
    if (width > kMaxWidth) width = kMaxWidth;

    int32_t precision = kDefaultPrecision;
    if (*format == '.') {
      format++;
      if (*format == '*') {
        precision = va_arg(args, int32_t);
        if (precision < 0) precision = 0;
        format++;
      } else {
        precision = parse_number(format);
      }
      if (precision > kMaxPrecision) precision = kMaxPrecision;
    }

    bool wide = false;
    while (*format == 'l') {
      wide = true;
      format++;
    }

    const char conversion = *format;
    if (conversion == 0) break;
    format++;

    /* Numbers with the zero flag are padded with "0" to the width by the
       formatter; anything shorter is preceded by blanks below. */
    const int32_t digits = zero ? width : 0;
    int32_t length = -1;
    switch (conversion) {
      case 'd':
        if (wide)
          length = VnFormatInt64ToAnsiString(scratch, va_arg(args, int64_t), digits, 10, 0,
                                             sign);
        else
          length = VnFormatIntToAnsiString(scratch, va_arg(args, int32_t), digits, 10, 0,
                                           sign);
        break;

      case 'u':
      case 'x':
      case 'X': {
        const int32_t radix = conversion == 'u' ? 10 : 16;
        const int32_t upper = conversion == 'X';
        if (wide)
          length = VnFormatUInt64ToAnsiString(scratch, va_arg(args, uint64_t), digits, radix,
                                              upper, sign);
        else
          length = VnFormatUIntToAnsiString(scratch, va_arg(args, uint32_t), digits, radix,
                                            upper, sign);
        break;
      }

      case 'p': {
        /* The full width of an address, without padding. */
        const uintptr_t address = (uintptr_t)va_arg(args, void*);
        const int32_t addressDigits = (int32_t)(sizeof(void*) * 2);
        int32_t n;
        if (sizeof(uintptr_t) > sizeof(uint32_t))
          n = VnFormatUInt64ToAnsiString(scratch, (uint64_t)address, addressDigits, 16, 1, 0);
        else
          n = VnFormatUIntToAnsiString(scratch, (uint32_t)address, addressDigits, 16, 1, 0);
        out.Put(scratch, n);
        break;
      }

      case 'f': {
        /* A double beyond the float range becomes infinite, as in the
           conversion to single precision. */
        const double argument = va_arg(args, double);
        const float value = fabs(argument) < kFloatOverflow ? (float)argument : (float)INFINITY;
        length = VnFormatFloatToAnsiString(scratch, digits, precision, sign, value);
        if (length == 0) {
          memcpy(scratch, "nan", 3);
          length = 3;
        }
        break;
      }

      case 'c': {
        const char value = (char)va_arg(args, int);
        if (value == 0) {
          memcpy(scratch, "\\x0000", 6);
          length = 6;
        } else {
          scratch[0] = value;
          length = 1;
        }
        break;
      }

      case 'C':
        put_wide_char(out, (VnChar)va_arg(args, int));
        break;

      case 's': {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) break;
        int32_t count = 0;
        while (text[count] != 0 && (precision <= 0 || count < precision)) count++;
        if (!left) out.Blanks(width - count);
        out.Put(text, count);
        if (left) out.Blanks(width - count);
        break;
      }

      case 'S': {
        const VnChar* text = va_arg(args, const VnChar*);
        if (text == nullptr) break;
        int32_t count = 0;
        for (const VnChar* p = text; *p != 0 && count < width; p++)
          count += wide_char_length(*p);
        out.Blanks(width - count);
        for (const VnChar* p = text; *p != 0; p++) put_wide_char(out, *p);
        break;
      }

      default:
        break;
    }

    if (length >= 0) {
      out.Blanks(width - length);
      out.Put(scratch, length);
    }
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

    switch (letter) {
      case 'i':
        VnPrint("%d", va_arg(args, int32_t));
        break;
      case 'u':
        VnPrint("%u", va_arg(args, uint32_t));
        break;
      case 'I':
        VnPrint("%lld", va_arg(args, int64_t));
        break;
      case 'U':
        VnPrint("%llu", va_arg(args, uint64_t));
        break;
      case 'b':
        VnPrint(va_arg(args, int) ? "true" : "false");
        break;
      case 'c': {
        const VnChar value = (VnChar)va_arg(args, int);
        if (value >= 32 && value <= 127)
          VnPrint("'%c'", (int)value);
        else
          VnPrint("'\\x%04X'", (uint32_t)value);
        break;
      }
      case 's':
        VnPrint("\"%S\"", va_arg(args, VnString));
        break;
      case 'f':
        trace_float((float)va_arg(args, double));
        break;
      case 'e':
        VnPrint("enum:0x%08X", va_arg(args, VnEnum));
        break;
      case 't':
        VnPrint("set:0x%08X", va_arg(args, VnSet));
        break;
      case 'l':
        VnPrint("language:0x%08X", va_arg(args, VnLanguage));
        break;
      case 'g':
        VnPrint("styles:0x%08X", va_arg(args, VnStyles));
        break;
      case 'h':
        VnPrint("handle:0x%p", (void*)va_arg(args, VnHandle));
        break;
      case 'o': {
        const VnColor color = va_arg(args, VnColor);
        VnPrint("#%02X%02X%02X%02X", (uint32_t)color.Red, (uint32_t)color.Green,
                (uint32_t)color.Blue, (uint32_t)color.Alpha);
        break;
      }
      case 'p': {
        const VnPoint point = va_arg(args, VnPoint);
        VnPrint("<%d,%d>", point.X, point.Y);
        break;
      }
      case 'r': {
        const VnRect rect = va_arg(args, VnRect);
        VnPrint("<%d,%d,%d,%d>", rect.X1, rect.Y1, rect.X2, rect.Y2);
        break;
      }
      case '*': {
        XObject* object = va_arg(args, XObject*);
        if (object == nullptr)
          VnPrint("null");
        else
          VnPrint("(%s)0x%p", class_name(object), (void*)object);
        break;
      }
      case '$': {
        const VnClass klass = va_arg(args, VnClass);
        if (klass == nullptr)
          VnPrint("null");
        else
          VnPrint("%s", klass->Name);
        break;
      }
      case '&': {
        const VnSlot slot = va_arg(args, VnSlot);
        if (slot.Object == nullptr)
          VnPrint("null");
        else
          VnPrint("slot:(Object:(%s)0x%p,SlotProc:0x%p)", class_name(slot.Object),
                  (void*)slot.Object, code_address(slot.Proc));
        break;
      }
      case '^': {
        const VnRef ref = va_arg(args, VnRef);
        if (ref.Object == nullptr)
          VnPrint("null");
        else
          VnPrint("ref:(Object:(%s)0x%p,OnGet:0x%p,OnSet:0x%p)", class_name(ref.Object),
                  (void*)ref.Object, code_address(ref.OnGet), code_address(ref.OnSet));
        break;
      }
      case '0':
        VnPrint("null");
        break;
      default:
        break;
    }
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
