// Bidirectional text: classification from the character tables, level
// resolution after the Unicode Bidirectional Algorithm (explicit levels,
// isolating run sequences, weak and neutral types, bracket pairs, implicit
// levels), Arabic joining forms, mirroring, and the per-row rules L1 and L2.
#include "vnerrors.h"
#include "vngfx.h"
#include "vnbidi_internal.h"

using namespace vnbidi;

namespace {

constexpr uint32_t kMaxDepth = 125;        // deepest explicit level
constexpr int32_t kBracketStackSize = 62;  // open brackets tracked at once

constexpr VnChar kZeroWidthNonJoiner = 0x200C;
constexpr VnChar kZeroWidthJoiner = 0x200D;
constexpr VnChar kNoBreakZeroWidth = 0xFEFF;
constexpr VnChar kLamInitial = 0xFEDF;
constexpr VnChar kLamMedial = 0xFEE0;
constexpr VnChar kFirstFinalAlef = 0xFE82;

/*******************************************************************************
 * Entries
 ******************************************************************************/

inline uint32_t ClassOf(uint16_t aEntry) { return aEntry & VN_BIDI_CLASS_MASK; }
inline uint32_t KindOf(uint16_t aEntry) {
  return static_cast<uint32_t>(aEntry & VN_BIDI_KIND_MASK) >> VN_BIDI_KIND_SHIFT;
}
inline uint32_t LevelOf(uint16_t aEntry) {
  return static_cast<uint32_t>(aEntry) >> VN_BIDI_LEVEL_SHIFT;
}
inline uint16_t MakeEntry(uint32_t aClass, uint32_t aKind, uint32_t aLevel) {
  return static_cast<uint16_t>(aClass | (aKind << VN_BIDI_KIND_SHIFT) |
                               (aLevel << VN_BIDI_LEVEL_SHIFT));
}
inline void SetLevel(uint16_t& aEntry, uint32_t aLevel) {
  aEntry = MakeEntry(ClassOf(aEntry), KindOf(aEntry), aLevel);
}

inline bool IsIsolateInitiator(uint32_t aClass) {
  return aClass == VnBidiClassLRI || aClass == VnBidiClassRLI || aClass == VnBidiClassFSI;
}
inline bool IsRemovedClass(uint32_t aClass) {
  return aClass == VnBidiClassBN || (aClass >= VnBidiClassLRE && aClass <= VnBidiClassPDF) ||
         aClass == VnBidiClassRemoved;
}

// The kind of a character from its class (characters without bracket,
// mirror or joining properties).
uint32_t KindOfClass(uint32_t aClass, bool aMarked) {
  switch (aClass) {
    case VnBidiClassNSM: return VnBidiKindNonSpacingMark;
    case VnBidiClassB:
    case VnBidiClassS: return VnBidiKindSeparator;
    case VnBidiClassWS: return VnBidiKindWhiteSpace;
    case VnBidiClassLRI:
    case VnBidiClassRLI:
    case VnBidiClassFSI:
    case VnBidiClassPDI: return VnBidiKindIsolate;
    default: return aMarked ? VnBidiKindFormat : VnBidiKindNone;
  }
}

// The entry of a character from its class byte.
uint16_t EntryOfClassByte(uint8_t aByte) {
  uint32_t value = aByte & 0x1Fu;
  if (value >= 24 && value <= 27)
    return MakeEntry(VnBidiClassAL, VnBidiKindRightJoining + (value - 24), 0);
  uint32_t bracket = (aByte >> 5) & 3u;
  if (bracket != 0) return MakeEntry(value, bracket, 0);
  return MakeEntry(value, KindOfClass(value, (aByte & 0x80u) != 0), 0);
}

// The needed flag and the paragraph level once the entries are filled.
int32_t FinishClassification(VnBidiContext* aContext, int32_t aLength, int32_t aDirection) {
  uint16_t* entries = aContext->Entries;
  bool needed = aDirection > 0;
  for (int32_t i = 0; i < aLength && !needed; i++) {
    uint32_t cls = ClassOf(entries[i]);
    uint32_t kind = KindOf(entries[i]);
    needed = cls == VnBidiClassR || cls == VnBidiClassAL || cls == VnBidiClassRLE ||
             cls == VnBidiClassRLO || cls == VnBidiClassRLI ||
             (kind >= VnBidiKindRightJoining && kind <= VnBidiKindJoinCausing);
  }
  uint32_t level = aDirection > 0 ? 1 : 0;
  if (needed && aDirection < 0) {
    // The first strong character outside isolates decides.
    uint32_t depth = 0;
    for (int32_t i = 0; i < aLength; i++) {
      uint32_t cls = ClassOf(entries[i]);
      if (IsIsolateInitiator(cls)) {
        depth++;
      } else if (cls == VnBidiClassPDI) {
        if (depth > 0) depth--;
      } else if (depth == 0 &&
                 (cls == VnBidiClassL || cls == VnBidiClassR || cls == VnBidiClassAL)) {
        level = cls == VnBidiClassL ? 0 : 1;
        break;
      }
    }
  }
  for (int32_t i = 0; i < aLength; i++) SetLevel(entries[i], level);
  entries[aLength] = 0;
  aContext->Length = aLength;
  aContext->ParagraphLevel = static_cast<uint8_t>(level);
  aContext->Needed = needed ? 1 : 0;
  return needed ? 1 : 0;
}

// A string too long for the context: nothing classified.
int32_t RefuseText(VnBidiContext* aContext, int32_t aDirection) {
  aContext->Length = 0;
  aContext->ParagraphLevel = aDirection > 0 ? 1 : 0;
  aContext->Needed = 0;
  if (aContext->Entries != nullptr) aContext->Entries[0] = 0;
  return 0;
}

/*******************************************************************************
 * Tables
 ******************************************************************************/

// The Arabic forms entry of the base character, or null.
const VnChar* FindArabicForms(VnChar aBase) {
  int32_t lo = 0, hi = VnBidiNoOfArabicForms - 1;
  while (lo <= hi) {
    int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(lo + hi) / 2);
    VnChar base = VnBidiArabicForms[mid][0];
    if (base == aBase) return VnBidiArabicForms[mid];
    if (base < aBase) lo = mid + 1;
    else hi = mid - 1;
  }
  return nullptr;
}

// Brackets compare under canonical equivalence: the angle brackets
// U+2329/U+232A are canonically U+3008/U+3009.
VnChar CanonicalBracket(VnChar aChar) {
  if (aChar == 0x2329) return 0x3008;
  if (aChar == 0x232A) return 0x3009;
  return aChar;
}

/*******************************************************************************
 * Level resolution
 *
 * One paragraph (up to and including a paragraph separator) at a time. The
 * work array holds per character its current class (bits 0 to 4) and a link
 * (bits 5 to 31, index + 1, 0 for none): an isolate initiator links to its
 * matching PDI and back, an opening bracket to its closing one. Characters
 * removed by rule X9 have the current class BN and are passed over.
 ******************************************************************************/

class Resolver {
 public:
  Resolver(uint16_t* aEntries, uint32_t* aWork, const VnChar* aChars, int32_t aStart,
           int32_t aEnd, uint32_t aParagraphLevel)
      : e_(aEntries), w_(aWork), chars_(aChars), start_(aStart), end_(aEnd),
        paragraph_(aParagraphLevel) {}

  void Run() {
    for (int32_t i = start_; i < end_; i++) {
      uint32_t cls = ClassOf(e_[i]);
      w_[i] = cls == VnBidiClassRemoved ? static_cast<uint32_t>(VnBidiClassBN) : cls;
    }
    MatchIsolates();
    ExplicitLevels();
    for (int32_t i = start_; i < end_; i++)
      if (!Removed(i) && Prev(i) < 0) ResolveSequence(i);
    ImplicitLevels();
  }

 private:
  uint16_t* e_;
  uint32_t* w_;
  const VnChar* chars_;
  int32_t start_, end_;
  uint32_t paragraph_;

  uint32_t Orig(int32_t i) const { return ClassOf(e_[i]); }
  uint32_t Type(int32_t i) const { return w_[i] & 0x1Fu; }
  void SetType(int32_t i, uint32_t aClass) { w_[i] = (w_[i] & ~0x1Fu) | aClass; }
  int32_t Link(int32_t i) const { return static_cast<int32_t>(w_[i] >> 5) - 1; }
  void SetLink(int32_t i, int32_t aTo) {
    w_[i] = (w_[i] & 0x1Fu) | (static_cast<uint32_t>(aTo + 1) << 5);
  }
  uint32_t Level(int32_t i) const { return LevelOf(e_[i]); }
  bool Removed(int32_t i) const { return Type(i) == VnBidiClassBN; }

  int32_t NextKept(int32_t i) const {
    for (i++; i < end_; i++)
      if (!Removed(i)) return i;
    return -1;
  }
  int32_t PrevKept(int32_t i) const {
    for (i--; i >= start_; i--)
      if (!Removed(i)) return i;
    return -1;
  }

  // The next and previous character of the isolating run sequence, -1 at
  // its ends: a level run continues after an isolate initiator that ends it
  // at the matching PDI.
  int32_t Next(int32_t i) const {
    int32_t j = NextKept(i);
    bool runEnds = j < 0 || Level(j) != Level(i);
    if (runEnds && IsIsolateInitiator(Orig(i)) && Link(i) >= 0) return Link(i);
    return runEnds ? -1 : j;
  }
  int32_t Prev(int32_t i) const {
    int32_t j = PrevKept(i);
    bool runStarts = j < 0 || Level(j) != Level(i);
    if (runStarts && Orig(i) == VnBidiClassPDI && Link(i) >= 0) return Link(i);
    return runStarts ? -1 : j;
  }

  // BD9: isolate initiators and their matching PDIs, linked both ways. The
  // open initiators form a stack through their links meanwhile.
  void MatchIsolates() {
    int32_t top = -1;
    for (int32_t i = start_; i < end_; i++) {
      uint32_t cls = Orig(i);
      if (IsIsolateInitiator(cls)) {
        SetLink(i, top);
        top = i;
      } else if (cls == VnBidiClassPDI && top >= 0) {
        int32_t opener = top;
        top = Link(opener);
        SetLink(opener, i);
        SetLink(i, opener);
      }
    }
    while (top >= 0) {
      int32_t below = Link(top);
      SetLink(top, -1);
      top = below;
    }
  }

  // P2/P3 over the content of an isolate: 1 when its first strong
  // character (nested isolates skipped) is R or AL.
  uint32_t IsolateDirection(int32_t aInitiator) const {
    int32_t stop = Link(aInitiator) >= 0 ? Link(aInitiator) : end_;
    for (int32_t j = aInitiator + 1; j < stop; j++) {
      uint32_t cls = Orig(j);
      if (IsIsolateInitiator(cls)) {
        if (Link(j) < 0) break;
        j = Link(j);
      } else if (cls == VnBidiClassL) {
        return 0;
      } else if (cls == VnBidiClassR || cls == VnBidiClassAL) {
        return 1;
      }
    }
    return 0;
  }

  // X1 to X9: explicit levels, overrides and the removal of the embedding
  // controls and boundary neutrals.
  void ExplicitLevels() {
    struct Status {
      uint8_t Level;
      uint8_t Override;  // 0, or class L or R
      uint8_t Isolate;
    };
    Status stack[kMaxDepth + 2];
    int32_t top = 0;
    stack[0] = {static_cast<uint8_t>(paragraph_), 0, 0};
    uint32_t overflowIsolates = 0, overflowEmbeddings = 0, validIsolates = 0;
    for (int32_t i = start_; i < end_; i++) {
      uint32_t cls = Orig(i);
      switch (cls) {
        case VnBidiClassRLE:
        case VnBidiClassLRE:
        case VnBidiClassRLO:
        case VnBidiClassLRO: {
          uint32_t level = stack[top].Level;
          bool rtl = cls == VnBidiClassRLE || cls == VnBidiClassRLO;
          uint32_t next = rtl ? ((level + 1) | 1u) : ((level + 2) & ~1u);
          if (next <= kMaxDepth && overflowIsolates == 0 && overflowEmbeddings == 0) {
            uint8_t override = cls == VnBidiClassRLO   ? VnBidiClassR
                               : cls == VnBidiClassLRO ? VnBidiClassL
                                                       : 0;
            stack[++top] = {static_cast<uint8_t>(next), override, 0};
          } else if (overflowIsolates == 0) {
            overflowEmbeddings++;
          }
          SetLevel(e_[i], stack[top].Level);
          SetType(i, VnBidiClassBN);
          break;
        }
        case VnBidiClassRLI:
        case VnBidiClassLRI:
        case VnBidiClassFSI: {
          SetLevel(e_[i], stack[top].Level);
          if (stack[top].Override != 0) SetType(i, stack[top].Override);
          bool rtl = cls == VnBidiClassRLI || (cls == VnBidiClassFSI && IsolateDirection(i) == 1);
          uint32_t level = stack[top].Level;
          uint32_t next = rtl ? ((level + 1) | 1u) : ((level + 2) & ~1u);
          if (next <= kMaxDepth && overflowIsolates == 0 && overflowEmbeddings == 0) {
            validIsolates++;
            stack[++top] = {static_cast<uint8_t>(next), 0, 1};
          } else {
            overflowIsolates++;
          }
          break;
        }
        case VnBidiClassPDI:
          if (overflowIsolates > 0) {
            overflowIsolates--;
          } else if (validIsolates > 0) {
            overflowEmbeddings = 0;
            while (stack[top].Isolate == 0) top--;
            top--;
            validIsolates--;
          }
          SetLevel(e_[i], stack[top].Level);
          if (stack[top].Override != 0) SetType(i, stack[top].Override);
          break;
        case VnBidiClassPDF:
          if (overflowIsolates > 0) {
          } else if (overflowEmbeddings > 0) {
            overflowEmbeddings--;
          } else if (stack[top].Isolate == 0 && top >= 1) {
            top--;
          }
          SetLevel(e_[i], stack[top].Level);
          SetType(i, VnBidiClassBN);
          break;
        case VnBidiClassB:
          SetLevel(e_[i], paragraph_);
          break;
        case VnBidiClassBN:
        case VnBidiClassRemoved:
          SetLevel(e_[i], stack[top].Level);
          break;
        default:
          SetLevel(e_[i], stack[top].Level);
          if (stack[top].Override != 0) SetType(i, stack[top].Override);
          break;
      }
    }
  }

  // L or R for the strong types of rules N0 to N2 (EN and AN count as R),
  // 0 for the others.
  static uint32_t StrongOf(uint32_t aType) {
    if (aType == VnBidiClassL) return VnBidiClassL;
    if (aType == VnBidiClassR || aType == VnBidiClassEN || aType == VnBidiClassAN)
      return VnBidiClassR;
    return 0;
  }
  static bool IsNeutralOrIsolate(uint32_t aType) {
    return aType == VnBidiClassB || aType == VnBidiClassS || aType == VnBidiClassWS ||
           aType == VnBidiClassON || aType == VnBidiClassLRI || aType == VnBidiClassRLI ||
           aType == VnBidiClassFSI || aType == VnBidiClassPDI;
  }

  // X10 and W1 to I2 on the isolating run sequence that starts at aFirst.
  void ResolveSequence(int32_t aFirst) {
    const uint32_t level = Level(aFirst);
    int32_t last = aFirst;
    for (int32_t i = Next(aFirst); i >= 0; i = Next(i)) last = i;
    int32_t before = PrevKept(aFirst);
    uint32_t outer = before >= 0 ? Level(before) : paragraph_;
    const uint32_t sos = ((level > outer ? level : outer) & 1u) ? VnBidiClassR : VnBidiClassL;
    int32_t after = NextKept(last);
    outer = (after < 0 || IsIsolateInitiator(Orig(last))) ? paragraph_ : Level(after);
    const uint32_t eos = ((level > outer ? level : outer) & 1u) ? VnBidiClassR : VnBidiClassL;
    const uint32_t embedding = (level & 1u) ? VnBidiClassR : VnBidiClassL;

    // W1: non-spacing marks take the type before them (ON after isolate
    // controls).
    uint32_t preceding = sos;
    for (int32_t i = aFirst; i >= 0; i = Next(i)) {
      uint32_t t = Type(i);
      if (t == VnBidiClassNSM) {
        SetType(i, preceding);
      } else {
        bool isolate = IsIsolateInitiator(t) || t == VnBidiClassPDI;
        preceding = isolate ? static_cast<uint32_t>(VnBidiClassON) : t;
      }
    }
    // W2 and W3: European numbers after Arabic letters become Arabic
    // numbers; Arabic letters become R.
    uint32_t strong = sos;
    for (int32_t i = aFirst; i >= 0; i = Next(i)) {
      uint32_t t = Type(i);
      if (t == VnBidiClassL || t == VnBidiClassR || t == VnBidiClassAL) strong = t;
      if (t == VnBidiClassEN && strong == VnBidiClassAL) SetType(i, VnBidiClassAN);
    }
    for (int32_t i = aFirst; i >= 0; i = Next(i))
      if (Type(i) == VnBidiClassAL) SetType(i, VnBidiClassR);
    // W4: a single separator between two numbers of its kind.
    int32_t previous = -1;
    for (int32_t i = aFirst; i >= 0; previous = i, i = Next(i)) {
      uint32_t t = Type(i);
      if ((t != VnBidiClassES && t != VnBidiClassCS) || previous < 0) continue;
      int32_t next = Next(i);
      if (next < 0) continue;
      uint32_t p = Type(previous), n = Type(next);
      if (p == VnBidiClassEN && n == VnBidiClassEN) SetType(i, VnBidiClassEN);
      else if (t == VnBidiClassCS && p == VnBidiClassAN && n == VnBidiClassAN)
        SetType(i, VnBidiClassAN);
    }
    // W5: terminators next to European numbers.
    previous = -1;
    for (int32_t i = aFirst; i >= 0;) {
      if (Type(i) != VnBidiClassET) {
        previous = i;
        i = Next(i);
        continue;
      }
      int32_t runEnd = i;  // last ET of the run
      while (Next(runEnd) >= 0 && Type(Next(runEnd)) == VnBidiClassET) runEnd = Next(runEnd);
      int32_t next = Next(runEnd);
      bool number = (previous >= 0 && Type(previous) == VnBidiClassEN) ||
                    (next >= 0 && Type(next) == VnBidiClassEN);
      if (number)
        for (int32_t j = i;; j = Next(j)) {
          SetType(j, VnBidiClassEN);
          if (j == runEnd) break;
        }
      previous = runEnd;
      i = next;
    }
    // W6: remaining separators and terminators become neutral.
    for (int32_t i = aFirst; i >= 0; i = Next(i)) {
      uint32_t t = Type(i);
      if (t == VnBidiClassES || t == VnBidiClassET || t == VnBidiClassCS)
        SetType(i, VnBidiClassON);
    }
    // W7: European numbers after L become L.
    strong = sos;
    for (int32_t i = aFirst; i >= 0; i = Next(i)) {
      uint32_t t = Type(i);
      if (t == VnBidiClassL || t == VnBidiClassR) strong = t;
      else if (t == VnBidiClassEN && strong == VnBidiClassL) SetType(i, VnBidiClassL);
    }
    PairBrackets(aFirst, sos, embedding);
    // N1 and N2: neutrals between equal strong types take that type, the
    // others the embedding direction.
    previous = -1;
    for (int32_t i = aFirst; i >= 0;) {
      if (!IsNeutralOrIsolate(Type(i))) {
        previous = i;
        i = Next(i);
        continue;
      }
      int32_t runEnd = i;
      while (Next(runEnd) >= 0 && IsNeutralOrIsolate(Type(Next(runEnd)))) runEnd = Next(runEnd);
      int32_t next = Next(runEnd);
      uint32_t leading = previous >= 0 ? StrongOf(Type(previous)) : sos;
      uint32_t trailing = next >= 0 ? StrongOf(Type(next)) : eos;
      uint32_t resolved = leading == trailing ? leading : embedding;
      for (int32_t j = i;; j = Next(j)) {
        SetType(j, resolved);
        if (j == runEnd) break;
      }
      previous = runEnd;
      i = next;
    }
  }

  // I1 and I2, once all sequences are resolved (their boundaries depend on
  // the explicit levels).
  void ImplicitLevels() {
    for (int32_t i = start_; i < end_; i++) {
      if (Removed(i)) continue;
      uint32_t t = Type(i), level = Level(i), raise = 0;
      if ((level & 1u) == 0) {
        if (t == VnBidiClassR) raise = 1;
        else if (t == VnBidiClassAN || t == VnBidiClassEN) raise = 2;
      } else if (t == VnBidiClassL || t == VnBidiClassAN || t == VnBidiClassEN) {
        raise = 1;
      }
      if (raise != 0) SetLevel(e_[i], level + raise);
    }
  }

  // N0: bracket pairs (BD16, with a stack of kBracketStackSize openers; an
  // opener that finds the stack full ends the pairing for the rest of the
  // sequence) take the embedding direction or the context's.
  void PairBrackets(int32_t aFirst, uint32_t aSos, uint32_t aEmbedding) {
    if (chars_ == nullptr) return;
    int32_t stack[kBracketStackSize];
    int32_t depth = 0;
    bool any = false;
    for (int32_t i = aFirst; i >= 0; i = Next(i)) {
      if (Type(i) != VnBidiClassON) continue;
      uint32_t kind = KindOf(e_[i]);
      if (kind == VnBidiKindOpeningBracket) {
        if (depth == kBracketStackSize) break;
        stack[depth++] = i;
      } else if (kind == VnBidiKindClosingBracket) {
        VnChar mirror = VnBidiLookupMirror(chars_[i]);
        if (mirror == 0) continue;
        mirror = CanonicalBracket(mirror);
        for (int32_t s = depth - 1; s >= 0; s--) {
          if (CanonicalBracket(chars_[stack[s]]) == mirror) {
            SetLink(stack[s], i);
            depth = s;
            any = true;
            break;
          }
        }
      }
    }
    if (!any) return;
    const uint32_t opposite = aEmbedding == VnBidiClassL ? VnBidiClassR : VnBidiClassL;
    for (int32_t open = aFirst; open >= 0; open = Next(open)) {
      if (KindOf(e_[open]) != VnBidiKindOpeningBracket || Link(open) < 0) continue;
      int32_t close = Link(open);
      bool foundEmbedding = false, foundOpposite = false;
      for (int32_t j = Next(open); j >= 0 && j != close; j = Next(j)) {
        uint32_t s = StrongOf(Type(j));
        if (s == aEmbedding) {
          foundEmbedding = true;
          break;
        }
        if (s == opposite) foundOpposite = true;
      }
      uint32_t resolved = 0;
      if (foundEmbedding) {
        resolved = aEmbedding;
      } else if (foundOpposite) {
        uint32_t context = aSos;
        for (int32_t j = Prev(open); j >= 0; j = Prev(j)) {
          uint32_t s = StrongOf(Type(j));
          if (s != 0) {
            context = s;
            break;
          }
        }
        resolved = context == opposite ? opposite : aEmbedding;
      }
      if (resolved == 0) continue;
      SetType(open, resolved);
      SetType(close, resolved);
      // Marks that followed the brackets follow them.
      for (int32_t j = Next(open); j >= 0 && Orig(j) == VnBidiClassNSM; j = Next(j))
        SetType(j, resolved);
      for (int32_t j = Next(close); j >= 0 && Orig(j) == VnBidiClassNSM; j = Next(j))
        SetType(j, resolved);
    }
  }
};

// Removed characters: class 31, the higher level of their neighbours and
// the kind their character calls for.
void FinishRemoved(VnBidiContext* aContext, const VnChar* aChars) {
  uint16_t* entries = aContext->Entries;
  const int32_t length = aContext->Length;
  int32_t lastKept = -1;
  for (int32_t i = 0; i < length; i++) {
    if (!IsRemovedClass(ClassOf(entries[i]))) {
      lastKept = i;
      continue;
    }
    int32_t next = i + 1;
    while (next < length && IsRemovedClass(ClassOf(entries[next]))) next++;
    uint32_t level = aContext->ParagraphLevel;
    if (lastKept >= 0 && next < length) {
      uint32_t a = LevelOf(entries[lastKept]), b = LevelOf(entries[next]);
      level = a > b ? a : b;
    } else if (lastKept >= 0) {
      level = LevelOf(entries[lastKept]);
    } else if (next < length) {
      level = LevelOf(entries[next]);
    }
    for (int32_t j = i; j < next; j++) {
      uint32_t kind = VnBidiKindFormat;
      if (aChars != nullptr) {
        VnChar c = aChars[j];
        if (c <= 0x08 || (c >= 0x0E && c <= 0x1B) || (c >= 0x7F && c <= 0x84) ||
            (c >= 0x86 && c <= 0x9F) || c == 0x180E || c == kZeroWidthNonJoiner)
          kind = VnBidiKindNone;
        else if (c == kZeroWidthJoiner)
          kind = VnBidiKindJoinCausing;
      }
      entries[j] = MakeEntry(VnBidiClassRemoved, kind, level);
    }
    i = next - 1;
  }
}

/*******************************************************************************
 * Rows
 ******************************************************************************/

// Clamps a row to the context's text; false when it is empty.
bool ClampRow(const VnBidiContext* aContext, int32_t& aStart, int32_t& aEnd) {
  if (aStart < 0) aStart = 0;
  if (aEnd > aContext->Length) aEnd = aContext->Length;
  return aStart < aEnd;
}

// The highest level and the lowest odd level of the row.
void RowLevels(const VnBidiContext* aContext, int32_t aStart, int32_t aEnd, uint32_t& aHighest,
               uint32_t& aLowestOdd) {
  uint32_t highest = 0, lowest = 0xFF;
  for (int32_t i = aStart; i < aEnd; i++) {
    uint32_t level = LevelOf(aContext->Entries[i]);
    if (level > highest) highest = level;
    if (level < lowest) lowest = level;
  }
  aHighest = highest;
  aLowestOdd = lowest | 1u;
}

// Rule L2 on a row of values: from the highest level down to the lowest odd
// level, every maximal run at that level or above is reversed. The levels
// stay in logical order: the runs of a level are the same positions before
// and after the reversals of the higher levels, which stay within them.
template <typename T>
void ReorderRow(const VnBidiContext* aContext, int32_t aStart, int32_t aEnd, T* aValues) {
  if (aValues == nullptr || !ClampRow(aContext, aStart, aEnd)) return;
  uint32_t highest, lowestOdd;
  RowLevels(aContext, aStart, aEnd, highest, lowestOdd);
  const uint16_t* entries = aContext->Entries;
  for (uint32_t level = highest; level >= lowestOdd && level > 0; level--) {
    for (int32_t i = aStart; i < aEnd; i++) {
      if (LevelOf(entries[i]) < level) continue;
      int32_t j = i;
      while (j < aEnd && LevelOf(entries[j]) >= level) j++;
      for (int32_t a = i, b = j - 1; a < b; a++, b--) {
        T value = aValues[a];
        aValues[a] = aValues[b];
        aValues[b] = value;
      }
      i = j;
    }
  }
}

// The run of levels >= aLevel around aIndex: reflects the position.
int32_t Reflect(const VnBidiContext* aContext, int32_t aStart, int32_t aEnd, uint32_t aLevel,
                int32_t aIndex) {
  const uint16_t* entries = aContext->Entries;
  if (LevelOf(entries[aIndex]) < aLevel) return aIndex;
  int32_t a = aIndex, b = aIndex;
  while (a > aStart && LevelOf(entries[a - 1]) >= aLevel) a--;
  while (b + 1 < aEnd && LevelOf(entries[b + 1]) >= aLevel) b++;
  return a + b - aIndex;
}

// The index moved by the row's reversals, from the highest level down to
// the lowest odd level, or with aInverse undone from the lowest odd level
// up. An index outside the row stays.
int32_t ReflectIndex(const VnBidiContext* aContext, int32_t aStart, int32_t aEnd, int32_t aIndex,
                     bool aInverse) {
  if (!ClampRow(aContext, aStart, aEnd) || aIndex < aStart || aIndex >= aEnd) return aIndex;
  uint32_t highest, lowestOdd;
  RowLevels(aContext, aStart, aEnd, highest, lowestOdd);
  if (aInverse) {
    for (uint32_t level = lowestOdd; level <= highest; level++)
      aIndex = Reflect(aContext, aStart, aEnd, level, aIndex);
  } else {
    for (uint32_t level = highest; level >= lowestOdd && level > 0; level--)
      aIndex = Reflect(aContext, aStart, aEnd, level, aIndex);
  }
  return aIndex;
}

// The joining kinds that join towards the following and the preceding
// character.
inline bool JoinsToNext(uint32_t aKind) {
  return aKind == VnBidiKindLeftJoining || aKind == VnBidiKindDualJoining ||
         aKind == VnBidiKindJoinCausing;
}
inline bool JoinsToPrevious(uint32_t aKind) {
  return aKind == VnBidiKindRightJoining || aKind == VnBidiKindDualJoining ||
         aKind == VnBidiKindJoinCausing;
}

// The kind of the nearest character before (aStep -1) or after (+1) the
// index at the same level that is not a non-spacing mark; 0 at the run's
// end.
uint32_t NeighbourKind(const VnBidiContext* aContext, int32_t aIndex, int32_t aStep) {
  const uint16_t* entries = aContext->Entries;
  uint32_t level = LevelOf(entries[aIndex]);
  for (int32_t j = aIndex + aStep; j >= 0 && j < aContext->Length; j += aStep) {
    if (LevelOf(entries[j]) != level) return 0;
    uint32_t kind = KindOf(entries[j]);
    if (kind != VnBidiKindNonSpacingMark) return kind;
  }
  return 0;
}

// True when the character's font is null or has a glyph for the form.
bool FontHasForm(int32_t aIndex, VnChar aForm, const uint32_t* aAttributes,
                 VnFont* const* aFonts, int32_t aNoOfFonts) {
  if (aFonts == nullptr || aNoOfFonts <= 0) return true;
  int32_t font = 0;
  if (aAttributes != nullptr) {
    font = static_cast<int32_t>((aAttributes[aIndex] >> 12) & 0xFFu);
    if (font > aNoOfFonts - 1) font = aNoOfFonts - 1;
  }
  return aFonts[font] == nullptr || VnIsGlyphAvailable(aFonts[font], aForm) != 0;
}

}  // namespace

/*******************************************************************************
 * Tables
 ******************************************************************************/

namespace vnbidi {

int32_t VnBidiFirstClassProbe(void) { return (VnBidiNoOfClassRanges - 1) / 2; }

uint8_t VnBidiLookupClass(VnChar aChar) {
  int32_t lo = 0, hi = VnBidiNoOfClassRanges - 1, found = 0;
  while (lo <= hi) {
    int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(lo + hi) / 2);
    if (VnBidiClassStarts[mid] <= aChar) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return VnBidiClassValues[found];
}

VnChar VnBidiLookupMirror(VnChar aChar) {
  int32_t lo = 0, hi = VnBidiNoOfMirrorPairs - 1;
  while (lo <= hi) {
    int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(lo + hi) / 2);
    VnChar c = VnBidiMirrorPairs[mid][0];
    if (c == aChar) return VnBidiMirrorPairs[mid][1];
    if (c < aChar) lo = mid + 1;
    else hi = mid - 1;
  }
  return 0;
}

}  // namespace vnbidi

/*******************************************************************************
 * Operations
 ******************************************************************************/

int32_t VnInitBidi(uintptr_t) { return 1; }

VnBidiContext* VnCreateBidi(int32_t aCapacity) {
  VnStackCheck();
  if (aCapacity < 1) return nullptr;
  uint64_t bytes = sizeof(VnBidiContext) + (static_cast<uint64_t>(aCapacity) + 1) * sizeof(uint16_t);
  void* block = nullptr;
  if (bytes <= 0x7FFFFFFFu) {
    int32_t size = static_cast<int32_t>(bytes);
    block = VnAlloc(size);
    while (block == nullptr && VnImmediateReclaimMemory(kErrorNoBidiContextMemory)) block = VnAlloc(size);
  }
  if (block == nullptr) {
    VnError(kErrorNoBidiContextMemory);
    return nullptr;
  }
  VnBidiContext* context = static_cast<VnBidiContext*>(block);
  context->Capacity = aCapacity;
  context->Length = 0;
  context->Entries = reinterpret_cast<uint16_t*>(context + 1);
  context->ParagraphLevel = 0;
  context->Needed = 0;
  context->Entries[0] = 0;
  VnCountResourcesMemory(static_cast<int32_t>(bytes));
  return context;
}

void VnFreeBidi(VnBidiContext* aContext) {
  VnStackCheck();
  if (aContext == nullptr) return;
  int32_t bytes = static_cast<int32_t>(sizeof(VnBidiContext) +
                                       (static_cast<uint32_t>(aContext->Capacity) + 1) * sizeof(uint16_t));
  VnFree(aContext);
  VnCountResourcesMemory(-bytes);
}

VnBool VnBidiIsNeeded(VnBidiContext* aContext) {
  VnStackCheck();
  return aContext != nullptr && aContext->Needed != 0;
}

VnBool VnBidiIsRTL(VnBidiContext* aContext) {
  VnStackCheck();
  return aContext != nullptr && aContext->ParagraphLevel == 1;
}

int32_t VnBidiGetCharLevel(VnBidiContext* aContext, int32_t aIndex) {
  VnStackCheck();
  if (aContext == nullptr) return 0;
  if (aIndex < 0 || aIndex >= aContext->Length) return aContext->ParagraphLevel;
  return static_cast<int32_t>(LevelOf(aContext->Entries[aIndex]));
}

int32_t VnBidiInit(VnBidiContext* aContext, const VnChar* aChars, int32_t aLength,
                   int32_t aDirection) {
  VnStackCheck();
  if (aContext == nullptr) return 0;
  if (aChars == nullptr) aLength = 0;
  if (aLength < 0) {
    aLength = 0;
    while (aChars[aLength] != 0 && aLength <= aContext->Capacity) aLength++;
  }
  if (aContext->Entries == nullptr || aContext->Capacity < aLength)
    return RefuseText(aContext, aDirection);
  for (int32_t i = 0; i < aLength; i++) aContext->Entries[i] = EntryOfClassByte(VnBidiLookupClass(aChars[i]));
  return FinishClassification(aContext, aLength, aDirection);
}

namespace vnbidi {

int32_t VnBidiInitClasses(VnBidiContext* aContext, const uint8_t* aClasses, int32_t aLength,
                          int32_t aDirection) {
  VnStackCheck();
  if (aContext == nullptr) return 0;
  if (aClasses == nullptr || aLength < 0) aLength = 0;
  if (aContext->Entries == nullptr || aContext->Capacity < aLength)
    return RefuseText(aContext, aDirection);
  for (int32_t i = 0; i < aLength; i++) {
    uint32_t cls = aClasses[i] & VN_BIDI_CLASS_MASK;
    aContext->Entries[i] = MakeEntry(cls, KindOfClass(cls, false), 0);
  }
  return FinishClassification(aContext, aLength, aDirection);
}

}  // namespace vnbidi

void VnBidiProcess(VnBidiContext* aContext, const VnChar* aChars) {
  VnStackCheck();
  if (aContext == nullptr || aContext->Entries == nullptr || aContext->Length <= 0) return;
  const int32_t length = aContext->Length;
  int32_t size = static_cast<int32_t>((static_cast<uint32_t>(length) + 2) * sizeof(uint32_t));
  uint32_t* work = static_cast<uint32_t*>(VnAlloc(size));
  while (work == nullptr && VnImmediateReclaimMemory(kErrorNoBidiWorkMemory)) work = static_cast<uint32_t*>(VnAlloc(size));
  if (work == nullptr) {
    VnError(kErrorNoBidiWorkMemory);
    return;
  }
  // Each paragraph separator ends a paragraph of its own for the explicit
  // levels and the run sequences; all share the paragraph level.
  int32_t start = 0;
  for (int32_t i = 0; i < length; i++) {
    if (ClassOf(aContext->Entries[i]) == VnBidiClassB || i == length - 1) {
      Resolver(aContext->Entries, work, aChars, start, i + 1, aContext->ParagraphLevel).Run();
      start = i + 1;
    }
  }
  FinishRemoved(aContext, aChars);
  VnFree(work);
}

void VnBidiApplyShaping(VnBidiContext* aContext, VnChar* aChars, const uint32_t* aAttributes,
                        VnFont* const* aFonts, int32_t aNoOfFonts) {
  VnStackCheck();
  if (aContext == nullptr || aChars == nullptr) return;
  const uint16_t* entries = aContext->Entries;
  const int32_t length = aContext->Length;
  for (int32_t i = 0; i < length; i++) {
    uint32_t kind = KindOf(entries[i]);
    if (kind < VnBidiKindRightJoining || kind > VnBidiKindDualJoining) continue;
    bool before = JoinsToNext(NeighbourKind(aContext, i, -1));
    bool after = JoinsToPrevious(NeighbourKind(aContext, i, 1));
    int32_t slot = 0;  // 1 initial, 2 medial, 3 final
    if (kind == VnBidiKindRightJoining) slot = before ? 3 : 0;
    else if (kind == VnBidiKindLeftJoining) slot = after ? 1 : 0;
    else slot = before && after ? 2 : before ? 3 : after ? 1 : 0;
    if (slot == 0) continue;
    const VnChar* forms = FindArabicForms(aChars[i]);
    if (forms == nullptr || forms[slot] == 0) continue;
    if (FontHasForm(i, forms[slot], aAttributes, aFonts, aNoOfFonts)) aChars[i] = forms[slot];
  }
  // LAM-ALEF ligatures.
  for (int32_t i = 0; i + 1 < length; i++) {
    VnChar lam = aChars[i];
    if (lam != kLamInitial && lam != kLamMedial) continue;
    if (LevelOf(entries[i]) != LevelOf(entries[i + 1])) continue;
    int32_t index = static_cast<int32_t>(aChars[i + 1]) - kFirstFinalAlef;
    if (index < 0 || index >= VnBidiNoOfLamAlef || VnBidiLamAlef[index] == 0) continue;
    VnChar ligature = VnBidiLamAlef[index];
    if (lam == kLamMedial) {
      const VnChar* forms = FindArabicForms(ligature);
      ligature = forms != nullptr ? forms[3] : 0;
      if (ligature == 0) continue;
    }
    if (!FontHasForm(i + 1, ligature, aAttributes, aFonts, aNoOfFonts)) continue;
    aChars[i + 1] = ligature;
    aChars[i] = kNoBreakZeroWidth;
    i++;
  }
}

void VnBidiMirrorGlyphs(VnBidiContext* aContext, VnChar* aChars) {
  VnStackCheck();
  if (aContext == nullptr || aChars == nullptr) return;
  for (int32_t i = 0; i < aContext->Length; i++) {
    uint16_t entry = aContext->Entries[i];
    uint32_t kind = KindOf(entry);
    if ((LevelOf(entry) & 1u) == 0 || kind < VnBidiKindOpeningBracket || kind > VnBidiKindMirrored)
      continue;
    VnChar mirror = VnBidiLookupMirror(aChars[i]);
    if (mirror != 0) aChars[i] = mirror;
  }
}

void VnBidiCompleteRow(VnBidiContext* aContext, int32_t aStart, int32_t aEnd) {
  VnStackCheck();
  if (aContext == nullptr || !ClampRow(aContext, aStart, aEnd)) return;
  uint16_t* entries = aContext->Entries;
  bool trailing = true;
  for (int32_t i = aEnd - 1; i >= aStart; i--) {
    uint32_t kind = KindOf(entries[i]);
    if (kind == VnBidiKindSeparator) {
      SetLevel(entries[i], aContext->ParagraphLevel);
      trailing = true;
    } else if (trailing && (kind == VnBidiKindWhiteSpace || kind == VnBidiKindIsolate ||
                            ClassOf(entries[i]) == VnBidiClassRemoved)) {
      SetLevel(entries[i], aContext->ParagraphLevel);
    } else {
      trailing = false;
    }
  }
}

void VnBidiReorderChars(VnBidiContext* aContext, int32_t aStart, int32_t aEnd, VnChar* aChars) {
  VnStackCheck();
  if (aContext == nullptr) return;
  ReorderRow(aContext, aStart, aEnd, aChars);
}

void VnBidiReorderDWords(VnBidiContext* aContext, int32_t aStart, int32_t aEnd,
                         uint32_t* aValues) {
  VnStackCheck();
  if (aContext == nullptr) return;
  ReorderRow(aContext, aStart, aEnd, aValues);
}

int32_t VnBidiReorderIndex(VnBidiContext* aContext, int32_t aStart, int32_t aEnd,
                           int32_t aIndex) {
  VnStackCheck();
  if (aContext == nullptr) return aIndex;
  return ReflectIndex(aContext, aStart, aEnd, aIndex, false);
}

int32_t VnBidiReverseReorderIndex(VnBidiContext* aContext, int32_t aStart, int32_t aEnd,
                                  int32_t aIndex) {
  VnStackCheck();
  if (aContext == nullptr) return aIndex;
  return ReflectIndex(aContext, aStart, aEnd, aIndex, true);
}

void VnBidiGetTypesAndLevels(VnBidiContext* aContext, uint8_t* aClasses, uint8_t* aLevels) {
  VnStackCheck();
  if (aContext == nullptr) return;
  for (int32_t i = 0; i < aContext->Length; i++) {
    uint16_t entry = aContext->Entries[i];
    if (aClasses != nullptr) aClasses[i] = static_cast<uint8_t>(ClassOf(entry));
    if (aLevels != nullptr) aLevels[i] = static_cast<uint8_t>(LevelOf(entry));
  }
}
