// Console output: VnPrint's directives, trace lines, throws, error lines and
// the runtime's version record. The console double keeps the carriage
// return that the console output puts before each line feed.
#include "support/vntest.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Runs a printing call and returns what reached the console.
std::string Printed(const std::function<void()>& aCall) {
  // The console is cleared first, so only what this one call printed comes back.
  vntest::ClearConsole();
  aCall();
  return vntest::TakeConsole();
}

// The console form of a text: a carriage return before each line feed.
std::string Lines(const std::string& aText) {
  // Example: "a\nb" becomes "a\r\nb".
  std::string out;
  for (char c : aText) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// An address as "%p" prints it: every digit of a pointer, upper case.
std::string Address(const void* aAddress) {
  // Each pointer byte takes two digits, zero-padded: with 8-byte pointers, 0x1234 prints as
  // "0000000000001234".
  char text[32];
  std::snprintf(text, sizeof text, "%0*" PRIXPTR, static_cast<int>(sizeof(void*) * 2),
                reinterpret_cast<uintptr_t>(aAddress));
  return text;
}

// Lets the cases write an integer address, such as 0x1234, where a pointer is printed.
std::string Address(uintptr_t aAddress) { return Address(reinterpret_cast<const void*>(aAddress)); }

// VnPrintV through a variadic wrapper of our own.
void PrintThroughV(const char* aFormat, ...) {
  // va_start and va_end bracket the single use of the list by VnPrintV.
  va_list args;
  va_start(args, aFormat);
  VnPrintV(aFormat, args);
  va_end(args);
}

// A 16-bit text with the tag of a constant string in front.
struct TaggedText {
  // One tag word, up to 62 characters and a terminator make the 64 words.
  VnChar Chars[64];
  explicit TaggedText(const char16_t* aText) {
    // The tag sits in the word before the first character, where a string's tag is read from.
    Chars[0] = VN_STRING_TAG_SHARED;
    int i = 0;
    for (; aText[i] && i < 62; i++) Chars[i + 1] = aText[i];
    Chars[i + 1] = 0;
  }
  // Points past the tag, so the tag is at index -1 of the returned string.
  VnString String() { return Chars + 1; }
};

}  // namespace

TEST(ConsolePrint, Directives) {
  struct Case {
    const char* Label;
    std::function<void()> Call;
    std::string Expected;
  };
  // These typed nulls are captured by value, so each lambda passes a null of the right pointer
  // type through the variadic call.
  const char* nullText = nullptr;
  const VnChar* nullWide = nullptr;
  // Widths are capped at 45, so "%60d" and "%*d" with 100 give 44 padding characters and the
  // digit; floats print in single precision, so 0.1 with ten decimals reads 0.1000000015; infinity
  // and values beyond float print "nan"; a "%c" of 0 and "%C" above 127 print as an escape; a
  // precision of 0 on "%s" prints the whole text.
  const Case cases[] = {
      // Integers.
      {"%08X", [] { VnPrint("%08X", 0xA007F800u); }, "A007F800"},
      {"%02u", [] { VnPrint("%02u", 5u); }, "05"},
      {"%8d", [] { VnPrint("%8d", 12); }, "      12"},
      {"%d", [] { VnPrint("%d", -5); }, "-5"},
      {"%d min", [] { VnPrint("%d", INT32_MIN); }, "-2147483648"},
      {"%+d", [] { VnPrint("%+d|%+d", 5, -5); }, "+5|-5"},
      {"%+u", [] { VnPrint("%+u", 7u); }, "+7"},
      {"%+x", [] { VnPrint("%+x", 255u); }, "+ff"},
      {"%x %X", [] { VnPrint("%x %X", 0xDEADBEEFu, 0xDEADBEEFu); }, "deadbeef DEADBEEF"},
      {"%05d", [] { VnPrint("%05d", -42); }, "-0042"},
      {"%+05d", [] { VnPrint("%+05d", 42); }, "+0042"},
      {"%-5d", [] { VnPrint("%-5d", 42); }, "  +42"},  // sets the sign flag, stays right
      {"%3d", [] { VnPrint("%3d", 12345); }, "12345"},
      {"%lld", [] { VnPrint("%lld", INT64_MIN); }, "-9223372036854775808"},
      {"%llu", [] { VnPrint("%llu", UINT64_MAX); }, "18446744073709551615"},
      {"%llX", [] { VnPrint("%llX", 0x123456789ABCDEFull); }, "123456789ABCDEF"},
      {"%lu", [] { VnPrint("%lu", static_cast<uint64_t>(1) << 40); }, "1099511627776"},
      {"%lld %d", [] { VnPrint("%d %lld %d", 1, static_cast<int64_t>(-2), 3); }, "1 -2 3"},
      // Width from the arguments, limited to 45.
      {"%*d", [] { VnPrint("%*d", 6, 12); }, "    12"},
      {"%*d neg", [] { VnPrint("%*d", -3, 12); }, "12"},
      {"%60d", [] { VnPrint("%60d", 1); }, std::string(44, ' ') + "1"},
      {"%*d 100", [] { VnPrint("%*d", 100, 1); }, std::string(44, ' ') + "1"},
      {"%099d", [] { VnPrint("%099d", 1); }, std::string(44, '0') + "1"},
      // Addresses: every digit, no padding.
      {"%p", [] { VnPrint("%p", reinterpret_cast<void*>(0x1234)); }, Address(0x1234)},
      {"%20p", [] { VnPrint("%20p", reinterpret_cast<void*>(0xA007F800u)); },
       Address(0xA007F800u)},
      {"%p null", [] { VnPrint("%p", static_cast<void*>(nullptr)); },
       std::string(sizeof(void*) * 2, '0')},
      // Floats in single precision.
      {"%f", [] { VnPrint("%f", 1.5); }, "1.5"},
      {"%f 3", [] { VnPrint("%f", 3.0); }, "3.0"},
      {"%f 0.1", [] { VnPrint("%f", 0.1); }, "0.1"},
      {"%f tiny", [] { VnPrint("%f", 1e-7); }, "0.0"},
      {"%.2f", [] { VnPrint("%.2f", 0.125); }, "0.13"},
      {"%.0f", [] { VnPrint("%.0f", 2.5); }, "3"},
      {"%.f", [] { VnPrint("%.f", 2.5); }, "3"},
      {"%08.2f", [] { VnPrint("%08.2f", -1.5); }, "-0001.50"},
      {"%8.2f", [] { VnPrint("%8.2f", 1.5); }, "    1.50"},
      {"%+f", [] { VnPrint("%+f", 2.0); }, "+2.0"},
      {"%.*f", [] { VnPrint("%.*f", 3, 2.0); }, "2.000"},
      {"%.*f neg", [] { VnPrint("%.*f", -1, 2.0); }, "2"},
      {"%.40f", [] { VnPrint("%.40f", 0.5); }, "0.5" + std::string(31, '0')},
      {"%f single", [] { VnPrint("%.10f", 0.1); }, "0.1000000015"},
      {"%f inf", [] { VnPrint("%f", static_cast<double>(INFINITY)); }, "nan"},
      {"%5f nan", [] { VnPrint("%5f", static_cast<double>(NAN)); }, "  nan"},
      {"%f beyond float", [] { VnPrint("%f", 1e300); }, "nan"},
      // Characters.
      {"%c", [] { VnPrint("%c", 'A'); }, "A"},
      {"%c 0", [] { VnPrint("%c", 0); }, "\\x0000"},
      {"%3c", [] { VnPrint("%3c", 'A'); }, "  A"},
      {"%C", [] { VnPrint("%C%C%C", u'A', 0x263A, 31); }, "A\\x263A\\x001F"},
      {"%C 127 128", [] { VnPrint("%C%C", 127, 128); }, "\x7F\\x0080"},
      {"%5C", [] { VnPrint("%5C", u'A'); }, "A"},
      // 8-bit texts.
      {"%s", [] { VnPrint("%s", "ab"); }, "ab"},
      {"%-10s", [] { VnPrint("%-10s|", "ab"); }, "ab        |"},
      {"%10s", [] { VnPrint("%10s", "ab"); }, "        ab"},
      {"%.1s", [] { VnPrint("%.1s", "ab"); }, "a"},
      {"%.0s", [] { VnPrint("%.0s", "ab"); }, "ab"},
      {"%4.2s", [] { VnPrint("%4.2s", "abcdef"); }, "  ab"},
      {"%s null", [nullText] { VnPrint("[%s]", nullText); }, "[]"},
      {"%5s null", [nullText] { VnPrint("[%5s]", nullText); }, "[]"},
      // 16-bit texts.
      {"%S", [] { VnPrint("%S", u"Hi\u263A!"); }, "Hi\\x263A!"},
      {"%6S", [] { VnPrint("%6S", u"ab"); }, "    ab"},
      {"%S null", [nullWide] { VnPrint("[%S]", nullWide); }, "[]"},
      // Plain text, percent signs and what is not a directive.
      {"%%", [] { VnPrint("100%%"); }, "100%"},
      {"%q", [] { VnPrint("<%q>%d", 5); }, "<>5"},   // consumes no argument
      {"flag order", [] { VnPrint("%-+d", 5); }, "d"},  // "+" after "-" is the letter
      {"trailing %", [] { VnPrint("abc%"); }, "abc"},
      {"trailing %5", [] { VnPrint("abc%5"); }, "abc"},
      {"newline", [] { VnPrint("a\nb"); }, "a\r\nb"},
      {"mixed", [] { VnPrint("x=%d, name=%s, hex=%04x;", -3, "box", 0xBEu); },
       "x=-3, name=box, hex=00be;"},
  };
  // Every case runs on its own console, and the label names the one that fails.
  for (const Case& c : cases) EXPECT_EQ(Printed(c.Call), c.Expected) << c.Label;
}

TEST(ConsolePrint, LongOutputArrivesCompleteAndInOrder) {
  // 300 letters cycling a to z, longer than one piece of the output buffer.
  std::string text;
  for (int i = 0; i < 300; i++) text += static_cast<char>('a' + i % 26);
  EXPECT_EQ(Printed([&] { VnPrint(text.c_str()); }), text);
  EXPECT_EQ(Printed([&] { VnPrint("<%s>", text.c_str()); }), "<" + text + ">");
  // The precision is limited to 32 for texts as well.
  EXPECT_EQ(Printed([&] { VnPrint("%.100s", text.c_str()); }), text.substr(0, 32));
  // Width 45 for texts: "x" and 44 spaces before the bar.
  EXPECT_EQ(Printed([&] { VnPrint("%-45s|", "x"); }), "x" + std::string(44, ' ') + "|");

  // A 16-bit text whose characters expand to six each.
  std::u16string wide;
  std::string expected;
  for (int i = 0; i < 100; i++) {
    // Every third character, 34 of the 100, becomes the six-character escape "\x00E9", so the
    // output is 34 × 6 + 66 = 270 characters.
    wide += (i % 3 == 0) ? u'\u00E9' : static_cast<char16_t>(u'A' + i % 26);
    expected += (i % 3 == 0) ? std::string("\\x00E9") : std::string(1, static_cast<char>('A' + i % 26));
  }
  EXPECT_EQ(Printed([&] { VnPrint("%S.", wide.c_str()); }), expected + ".");

  // Floats longer than one piece of the buffer.
  EXPECT_EQ(Printed([] { VnPrint("%.32f", static_cast<double>(FLT_MAX)); }),
            "340282346638528859811704183484516925440." + std::string(32, '0'));
  // The number is longer than the width of 45, so there is no padding; the sign still comes first.
  EXPECT_EQ(Printed([] { VnPrint("[%+045.32f]", -static_cast<double>(FLT_MAX)); }),
            "[-340282346638528859811704183484516925440." + std::string(32, '0') + "]");
}

TEST(ConsolePrint, VaListForm) {
  EXPECT_EQ(Printed([] { PrintThroughV("%s=%d %llu %f", "n", 7, static_cast<uint64_t>(9), 0.5); }),
            "n=7 9 0.5");
}

namespace {

// A method table with only the magic and a class name; the trace directives %* and %$ read the
// name from it.
const VnMethodTable kGroupClass = {VN_CLASS_MAGIC, "Core::Group", nullptr, nullptr,
                                   sizeof(XObject), {0, 0, 0, 0, 0, 0},
                                   nullptr, nullptr, nullptr};

void SomeSlot(XObject*, XObject*) {}
void SomeGetter() {}
void SomeSetter() {}

// Traces go to the same console, so Printed captures them too.
std::string Traced(const std::function<void()>& aCall) { return Printed(aCall); }

}  // namespace

TEST(ConsoleTrace, NumberAndNullString) {
  // A null string traces as the empty quoted text; directives are joined by ", ".
  EXPECT_EQ(Traced([] { VnTrace("%i%s", 5, static_cast<VnString>(nullptr)); }),
            "trace: 5, \"\"\r\n");
}

TEST(ConsoleTrace, Directives) {
  TaggedText text(u"Hi\u00E9");
  // The first and last words of the object point at kGroupClass; the other two are null.
  XObject object = {&kGroupClass, nullptr, nullptr, &kGroupClass};
  const VnSlot slot = {&object, SomeSlot};
  const VnRef ref = {&object, SomeGetter, SomeSetter};
  // The form %* prints: the class name in parentheses, then "0x" and every digit of the address.
  const std::string objectText = "(Core::Group)0x" + Address(&object);

  struct Case {
    const char* Label;
    std::function<void()> Call;
    std::string Expected;
  };
  // Each directive's value is joined to the next by ", " in the expected texts; a null object in a
  // slot or ref prints as "null".
  const Case cases[] = {
      {"i", [] { VnTrace("%i", static_cast<int32_t>(-7)); }, "-7"},
      {"u", [] { VnTrace("%u", 0xFFFFFFFFu); }, "4294967295"},
      {"I", [] { VnTrace("%I", INT64_MIN); }, "-9223372036854775808"},
      {"U", [] { VnTrace("%U", UINT64_MAX); }, "18446744073709551615"},
      {"b", [] { VnTrace("%b%b", static_cast<VnBool>(1), static_cast<VnBool>(0)); }, "true, false"},
      {"c", [] { VnTrace("%c%c%c", static_cast<VnChar>(u'A'), static_cast<VnChar>(0x263A),
                         static_cast<VnChar>(9)); },
       "'A', '\\x263A', '\\x0009'"},
      {"s", [&text] { VnTrace("%s", text.String()); }, "\"Hi\\x00E9\""},
      {"e t l g", [] { VnTrace("%e%t%l%g", 5u, 0x80000001u, 0x407u, 0u); },
       "enum:0x00000005, set:0x80000001, language:0x00000407, styles:0x00000000"},
      {"h", [] { VnTrace("%h", static_cast<VnHandle>(0xBEEF)); }, "handle:0x" + Address(0xBEEF)},
      {"o", [] { VnTrace("%o", VnColor{0x12, 0xAB, 0x00, 0xFF}); }, "#12AB00FF"},
      {"p", [] { VnTrace("%p", VnPoint{-3, 40}); }, "<-3,40>"},
      {"r", [] { VnTrace("%r", VnRect{1, -2, 480, 272}); }, "<1,-2,480,272>"},
      {"*", [&object] { VnTrace("%*", &object); }, objectText},
      {"* null", [] { VnTrace("%*", static_cast<XObject*>(nullptr)); }, "null"},
      {"$", [] { VnTrace("%$", &kGroupClass); }, "Core::Group"},
      {"$ null", [] { VnTrace("%$", static_cast<VnClass>(nullptr)); }, "null"},
      {"&", [slot] { VnTrace("%&", slot); },
       "slot:(Object:" + objectText + ",SlotProc:0x" +
           Address(reinterpret_cast<const void*>(SomeSlot)) + ")"},
      {"& null", [] { VnTrace("%&", VnSlot{nullptr, SomeSlot}); }, "null"},
      {"^", [ref] { VnTrace("%^", ref); },
       "ref:(Object:" + objectText + ",OnGet:0x" +
           Address(reinterpret_cast<const void*>(SomeGetter)) + ",OnSet:0x" +
           Address(reinterpret_cast<const void*>(SomeSetter)) + ")"},
      {"^ null", [] { VnTrace("%^", VnRef{nullptr, SomeGetter, SomeSetter}); }, "null"},
      {"0", [] { VnTrace("%0%i", 3); }, "null, 3"},
      // Values passed by value keep the arguments after them in place.
      {"after records", [] {
         // The colour, rect, point and slot go by value, and the %i after them still reads 11.
         VnTrace("%o%r%p%&%i", VnColor{1, 2, 3, 4}, VnRect{5, 6, 7, 8}, VnPoint{9, 10},
                 VnSlot{nullptr, nullptr}, 11);
       },
       "#01020304, <5,6,7,8>, <9,10>, null, 11"},
      // Text outside directives is not printed; an unknown letter still
      // takes its place between separators.
      {"text", [] { VnTrace("x=%i, y=%i!", 1, 2); }, "1, 2"},
      {"unknown", [] { VnTrace("%i%q%i", 1, 2); }, "1, , 2"},
      {"empty", [] { VnTrace(""); }, ""},
      {"trailing %", [] { VnTrace("%i%", 1); }, "1"},
  };
  // Every trace is one line between "trace: " and the carriage return and line feed.
  for (const Case& c : cases)
    EXPECT_EQ(Traced(c.Call), "trace: " + c.Expected + "\r\n") << c.Label;
}

TEST(ConsoleTrace, Floats) {
  struct Case {
    float Value;
    const char* Expected;
  };
  // A value outside [0.1, 10^10) is scaled into that range and given a power-of-ten suffix: 1e10
  // divided once gives "1000000000.0e1", 0.0625 multiplied once gives "0.625e-1".
  const Case cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.5f, "1.5"},
      {0.1f, "0.1"},              // not below 0.1: no step
      {9999998976.0f, "9999998976.0"},  // the largest float below 10^10
      {1e10f, "1000000000.0e1"},  // divided once
      {-1e10f, "-1000000000.0e1"},
      {0.0625f, "0.625e-1"},      // multiplied once
      {0.05f, "0.5e-1"},
      {INFINITY, "nan"},
      {NAN, "nan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Traced([&] { VnTrace("%f", c.Value); }), "trace: " + std::string(c.Expected) + "\r\n")
        << c.Value;

  // Every float ends within [0.1, 10^10) times a power of ten.
  const std::string large = Traced([] { VnTrace("%f", FLT_MAX); });
  // FLT_MAX, about 3.4e38, divided by 10^29 gives about 3.4e9, the first value below 10^10, so the
  // trace starts with 3 and ends with e29.
  EXPECT_EQ(large.rfind("trace: 3", 0), 0u) << large;
  EXPECT_NE(large.find("e29\r\n"), std::string::npos) << large;
  // FLT_TRUE_MIN, about 1.4e-45, times 10^44 gives about 0.14, the first value at or above 0.1,
  // hence e-44.
  const std::string small = Traced([] { VnTrace("%f", FLT_TRUE_MIN); });
  EXPECT_NE(small.find("e-44\r\n"), std::string::npos) << small;
}

TEST(ConsoleTrace, FailedStackCheckPanicsBeforeTracing) {
  // A registered range that does not hold this thread's stack.
  static char elsewhere[16];
  // The registered bounds are saved here and restored after the panic, so later tests see the
  // original range.
  const uintptr_t start = VnStackStartAddress;
  const uintptr_t end = VnStackEndAddress;
  // A static buffer's range cannot hold this thread's stack, so the stack check fails.
  VnStackStartAddress = reinterpret_cast<uintptr_t>(elsewhere);
  VnStackEndAddress = reinterpret_cast<uintptr_t>(elsewhere + sizeof elsewhere);
  vntest::ClearConsole();
  VN_EXPECT_PANIC(VnTrace("%i", 1));
  VnStackStartAddress = start;
  VnStackEndAddress = end;
  const std::string console = vntest::TakeConsole();
  EXPECT_EQ(console.rfind(Lines("VNTR ERROR: code: 395\nFor details please visit "), 0), 0u)
      << console;
  // The panic comes before anything is traced.
  EXPECT_EQ(console.find("trace:"), std::string::npos) << console;
}

TEST(ConsoleThrow, PrintsTheMessageAndPanics) {
  // The arrow is outside the ASCII range and prints as an escape.
  TaggedText message(u"Index \u2192 out of range");
  vntest::ClearConsole();
  VN_EXPECT_PANIC(VnThrow(message.String()));
  const std::string console = vntest::TakeConsole();
  // The message is the first line on the console, before the panic line.
  EXPECT_EQ(console.rfind("Index \\x2192 out of range\r\n", 0), 0u) << console;
  EXPECT_NE(console.find("PANIC: System halted"), std::string::npos) << console;
}

TEST(ConsoleErrors, Lines) {
  // The line each error print ends with, given without carriage returns; Lines adds them.
  const std::string visit = "For details please visit https://docs.vantrel-gui.example/errors\n";
  // Gives the pointer forms a real address to print in full.
  const int marker = 0;
  const std::string address = Address(&marker);
  struct Case {
    const char* Label;
    std::function<void()> Call;
    std::string Expected;
  };
  const Case cases[] = {
      {"VnError", [] { VnError(395); }, "VNTR ERROR: code: 395\n" + visit},
      {"VnErrorS", [] { VnErrorS(3, "no memory"); },
       "VNTR ERROR: code: 3, info: \"no memory\"\n" + visit},
      {"VnErrorSD", [] { VnErrorSD(302, "index", -1); },
       "VNTR ERROR: code: 302, info1: \"index\", info2: -1\n" + visit},
      {"VnErrorPD", [&marker] { VnErrorPD(341, &marker, 7); },
       "VNTR ERROR: code: 341, info1: " + address + ", info2: 7\n" + visit},
      {"VnErrorDD", [] { VnErrorDD(52, INT32_MIN, 2147483647); },
       "VNTR ERROR: code: 52, info1: -2147483648, info2: 2147483647\n" + visit},
      {"VnErrorPDS", [&marker] { VnErrorPDS(101, &marker, 0, "bitmap"); },
       "VNTR ERROR: code: 101, info1: " + address + ", info2: 0, info3: \"bitmap\"\n" + visit},
      {"VnErrorS null", [] { VnErrorS(4, nullptr); }, "VNTR ERROR: code: 4, info: \"\"\n" + visit},
  };
  // The expected texts are written with bare line feeds, so Lines puts the console's carriage
  // returns in.
  for (const Case& c : cases) EXPECT_EQ(Printed(c.Call), Lines(c.Expected)) << c.Label;
}

TEST(RuntimeEnvironmentInfo, VersionThirteen) {
  // The record holds just one 32-bit word, the version.
  EXPECT_EQ(sizeof(VnRuntimeEnvironmentInfo), 4u);
  const VnRuntimeEnvironmentInfo* info = VnGetRuntimeEnvironmentInfo();
  ASSERT_NE(info, nullptr);
  // The major version sits in the upper 16 bits, and the low byte is 0.
  EXPECT_EQ(info->Version, 0x000D0000u);
  EXPECT_EQ(info->Version >> 16, 13u);    // "V13.00"
  EXPECT_EQ(info->Version & 0xFFu, 0u);
  // Every call stores the version again into the same record.
  const_cast<VnRuntimeEnvironmentInfo*>(info)->Version = 0;
  // The same record comes back each time, and this call has stored the version into it again.
  EXPECT_EQ(VnGetRuntimeEnvironmentInfo(), info);
  EXPECT_EQ(info->Version, 0x000D0000u);
}
