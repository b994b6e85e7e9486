/*
 * Graphics engine: the parser of SVG path data.
 *
 * The data is scanned twice: once to count the sub-paths the result needs,
 * then command by command. Each sub-path is built in a scratch path with
 * two slots (so that a growing sub-path can move into a larger one) and
 * copied into the result when it ends, through the result's matrix.
 */
#include "vngfx.h"
#include "vnpath_internal.h"

using namespace vnpath;

int32_t VnSVGParserStatus = 0;
int32_t VnSVGParserErrorPos = -1;

namespace {

/* Edges of a fresh scratch slot, and the least reserve added when it
   grows. */
const int32_t kScratchEdges = 256;

/* The heap one parse may hold at any time: the result path with its
   sub-paths, the scratch path with its two slots and the matrix entry of an
   arc. Path data that needs more ends as if the heap were exhausted, long
   before it is. */
constexpr int64_t kParseMemory = VN_SVG_MAX_MEMORY;

/* Bytes the scratch path holds beside its slots: its record and the matrix
   entry an arc pushes. */
constexpr int64_t kScratchOverhead = (int64_t)sizeof(VnPathMatrixEntry);

/* Bytes of the sub-path block in the slot (0 for an empty slot). */
int64_t SlotBytes(VnPath* aPath, int32_t aSlot) {
  const VnSubPath* sub = PathSlot(aPath, aSlot);
  return sub ? SubPathBlockSize(sub->MaxNoOfEdges) : 0;
}

/* The most edges of a sub-path block of at most aBytes bytes (-1 when not
   even an empty one fits). */
int64_t EdgesInBytes(int64_t aBytes) {
  const int64_t header = SubPathBlockSize(0);
  if (aBytes < header) return -1;
  return (aBytes - header) / (2 * (int64_t)sizeof(float));
}

bool IsSeparator(VnChar aChar) {
  return aChar == 0x09 || aChar == 0x0A || aChar == 0x0C || aChar == 0x0D || aChar == 0x20 ||
         aChar == u',';
}

bool IsDigit(VnChar aChar) { return aChar >= u'0' && aChar <= u'9'; }

const VnChar* SkipSeparators(const VnChar* aPos) {
  while (IsSeparator(*aPos)) aPos++;
  return aPos;
}

/* Lower case of a command letter (other characters unchanged). */
VnChar Lower(VnChar aChar) {
  return (aChar >= u'A' && aChar <= u'Z') ? (VnChar)(aChar + (u'a' - u'A')) : aChar;
}

/* Letters that draw (they start a sub-path after a close). */
bool IsDrawingCommand(VnChar aChar) {
  switch (Lower(aChar)) {
    case u'a':
    case u'c':
    case u'h':
    case u'l':
    case u'q':
    case u's':
    case u't':
    case u'v':
      return true;
    default:
      return false;
  }
}

float Distance(float aX1, float aY1, float aX2, float aY2) {
  float dx = aX2 - aX1;
  float dy = aY2 - aY1;
  return VnMathSqrt(dx * dx + dy * dy);
}

/* The most segments a curve or arc gets. A curve gets one segment per 8
   pixels of its control polygon on the screen, and no drawing reaches
   beyond the 32768 pixels of a task coordinate: more segments than that
   span holds cannot show. So the cost of path data grows with its length
   only. */
constexpr int32_t kMaxCurveSegments = 32768 / 8;

/* n (the count before the end segment) from the scaled length: +2 when
   below 8, at most kMaxCurveSegments. */
int32_t BoundedSegments(int32_t aN) {
  if (aN < 8) aN += 2;
  return aN > kMaxCurveSegments ? kMaxCurveSegments : aN;
}

/* Segments of a curve whose control polygon is aLength long. */
int32_t CurveSegments(float aLength, float aQ) { return BoundedSegments(VnFloatToInt32(aLength * aQ)); }

/* Arc cosine of a ratio that rounding may push just outside -1 .. 1. */
float ArcCosOfRatio(float aValue) {
  if (aValue > 1.0f) aValue = 1.0f;
  if (aValue < -1.0f) aValue = -1.0f;
  return VnMathArcCos(aValue);
}

float Abs(float aValue) { return aValue < 0.0f ? -aValue : aValue; }

/* The direction of the vector (aX, aY) in degrees, -180 .. 180 (0 for the
   zero vector), from the arc cosine of the smaller of its two normalised
   components, where the arc cosine is well conditioned (a slope of at most
   1.42 on 0 .. 0.71). The arc cosine of the larger one, near 1, would keep
   only the square root of the float precision: arccos (1 - 2^-24) is 0.02
   degrees, so near 0 and 180 degrees every angle closer than that would
   round to 0 or 180, on a radius of 9000 an error of 3 units. Here the
   error stays within a few float steps of the result (about 1e-5 degrees
   near 180). */
float DirectionOf(float aX, float aY) {
  const float largest = Abs(aX) > Abs(aY) ? Abs(aX) : Abs(aY);
  if (!(largest > 0.0f)) return 0.0f;
  /* Scaled first, so that the squares neither overflow nor vanish. */
  float x = aX / largest;
  float y = aY / largest;
  const float length = VnMathSqrt(x * x + y * y);
  x /= length;
  y /= length;
  float angle;
  if (Abs(x) <= Abs(y)) {
    angle = ArcCosOfRatio(x);                      /* 45 .. 135 */
  } else {
    const float rise = 90.0f - ArcCosOfRatio(Abs(y));  /* arcsin |y|: 0 .. 45 */
    angle = x > 0.0f ? rise : 180.0f - rise;
  }
  return y < 0.0f ? -angle : angle;
}

/* The state of one parse. */
struct Parser {
  const VnChar* Start;
  const VnChar* Pos;
  VnPath* Result;
  VnPath* Scratch;
  int32_t Slot;          /* current scratch slot                           */
  int32_t NextSubPath;   /* next free sub-path of the result               */
  int32_t MaxSubPaths;
  bool InSubPath;        /* a scratch sub-path has begun and not finished  */
  int64_t ResultBytes;   /* heap of the result path and its sub-paths      */
  float Q;               /* segments per unit of curve length              */
  float X, Y;            /* current point                                  */
  float StartX, StartY;  /* start point of the current sub-path            */
  float CtrlX, CtrlY;    /* last control point of a cubic or quadratic     */
  VnChar LastKind;       /* 'c' or 'q' after such a curve, else 0          */
  int32_t Status;
  int32_t ErrorPos;

  int32_t Index(const VnChar* aPos) const { return (int32_t)(aPos - Start); }

  void Fail(int32_t aStatus, const VnChar* aPos) {
    Status = aStatus;
    ErrorPos = Index(aPos);
  }

  /* Copies the scratch sub-path into the result's next sub-path; false with
     status 4 (unless an earlier error is being reported) when the heap has
     no block for it. */
  bool FinishSubPath() {
    if (!InSubPath) return true;
    InSubPath = false;
    if (NextSubPath >= MaxSubPaths) return true;
    int32_t index = NextSubPath++;
    int32_t edges = VnGetNoOfSubPathEdges(Scratch, Slot);
    if (edges <= 0) return true;
    if (!VnInitSubPath(Result, index, edges)) {
      if (Status == VN_SVG_STATUS_SUCCESS) Fail(VN_SVG_STATUS_NO_MEMORY, Pos);
      return false;
    }
    ResultBytes += SubPathBlockSize(edges);
    VnAddSubPathCopy(Result, index, Scratch, Slot, 0, edges);
    if (VnIsSubPathClosed(Scratch, Slot)) VnCloseSubPath(Result, index);
    return true;
  }

  /* Heap the parse holds now. */
  int64_t HeldBytes() const {
    return ResultBytes + PathBlockSize(2) + kScratchOverhead + SlotBytes(Scratch, 0) +
           SlotBytes(Scratch, 1);
  }

  /* Begins a scratch sub-path at the point. */
  void BeginSubPath(float aX, float aY) {
    VnBeginSubPath(Scratch, Slot, aX, aY);
    InSubPath = true;
    StartX = aX;
    StartY = aY;
  }

  /* Room for aEdges more edges (a drawing command after a close begins a
     new sub-path at the current point first); false with status 4 when the
     heap has no room, or when the parse would hold more than kParseMemory,
     now or when the sub-path, closed, is copied into the result. */
  bool Reserve(int32_t aEdges) {
    if (!InSubPath) BeginSubPath(X, Y);
    const int64_t after = (int64_t)VnGetNoOfSubPathEdges(Scratch, Slot) + aEdges;
    const int64_t held = HeldBytes();
    const int64_t copy = SubPathBlockSize(after + 1);
    if (copy < 0) {
      /* Beyond any heap. */
    } else if (VnGetNoOfFreeSubPathEdges(Scratch, Slot) >= aEdges) {
      /* A slot left large by an earlier sub-path may not fill. */
      if (held + copy <= kParseMemory) return true;
    } else {
      /* A larger slot is made beside the current one, which then shrinks
         to one edge. It is made no larger than leaves room for its copy
         into the result when it is full and closed, so that the sub-path
         can always fill it. */
      const int64_t whileMoving = EdgesInBytes(kParseMemory - held);
      const int64_t filled =
          EdgesInBytes((kParseMemory - (held - SlotBytes(Scratch, Slot) + SubPathBlockSize(1))) / 2) - 1;
      int64_t most = whileMoving < filled ? whileMoving : filled;
      if (most > INT32_MAX) most = INT32_MAX;
      if (most >= after && EnlargeSVGBufPath(Scratch, &Slot, aEdges, (int32_t)most)) return true;
    }
    Fail(VN_SVG_STATUS_NO_MEMORY, Pos);
    return false;
  }

  /* Reads the numbers of one parameter group; false when one is missing.
     aFirst tells whether this is the command's first group. *aNone is set
     when a later group's first number is missing (the command ends). */
  bool Numbers(float* aValues, int32_t aCount, bool aFirst, bool* aNone) {
    *aNone = false;
    for (int32_t i = 0; i < aCount; i++) {
      if (ParseSVGNumber(&Pos, &aValues[i])) continue;
      if (i == 0 && !aFirst) {
        *aNone = true;
        return false;
      }
      Fail(VN_SVG_STATUS_SYNTAX, Pos);
      return false;
    }
    return true;
  }

  bool LineTo(float aX, float aY) {
    if (!Reserve(1)) return false;
    VnAddSubPathLine(Scratch, Slot, aX, aY);
    X = aX;
    Y = aY;
    LastKind = 0;
    return true;
  }

  bool CubicTo(float aX1, float aY1, float aX2, float aY2, float aX, float aY) {
    float length = Distance(X, Y, aX1, aY1) + Distance(aX1, aY1, aX2, aY2) +
                   Distance(aX2, aY2, aX, aY);
    int32_t n = CurveSegments(length, Q);
    if (!Reserve(n + 1)) return false;
    VnAddSubPathBezier3(Scratch, Slot, aX1, aY1, aX2, aY2, aX, aY, n + 1);
    return CurveEnded(u'c', aX2, aY2, aX, aY);
  }

  bool QuadraticTo(float aX1, float aY1, float aX, float aY) {
    float length = Distance(X, Y, aX1, aY1) + Distance(aX1, aY1, aX, aY);
    int32_t n = CurveSegments(length, Q);
    if (!Reserve(n + 1)) return false;
    VnAddSubPathBezier2(Scratch, Slot, aX1, aY1, aX, aY, n + 1);
    return CurveEnded(u'q', aX1, aY1, aX, aY);
  }

  /* After a curve of the kind: its last control point (which a following
     smooth curve reflects) and its end, the current point. */
  bool CurveEnded(VnChar aKind, float aCtrlX, float aCtrlY, float aX, float aY) {
    CtrlX = aCtrlX;
    CtrlY = aCtrlY;
    X = aX;
    Y = aY;
    LastKind = aKind;
    return true;
  }

  /* The elliptic arc from the current point to (aX, aY) by the endpoint to
     centre conversion; aCommand is the position of the command letter. */
  bool ArcTo(float aRx, float aRy, float aRotation, int32_t aLarge, int32_t aSweep, float aX,
             float aY, const VnChar* aCommand) {
    if (aRx <= 0.0f || aRy <= 0.0f) {
      Fail(VN_SVG_STATUS_INVALID_ARC, aCommand);
      return false;
    }
    float x0 = X;
    float y0 = Y;
    float cosPhi = VnMathCos(aRotation);
    float sinPhi = VnMathSin(aRotation);
    float dx2 = (x0 - aX) / 2.0f;
    float dy2 = (y0 - aY) / 2.0f;
    float x1 = cosPhi * dx2 + sinPhi * dy2;
    float y1 = cosPhi * dy2 - sinPhi * dx2;

    float lambda = (x1 * x1) / (aRx * aRx) + (y1 * y1) / (aRy * aRy);
    if (lambda > 1.0f) {
      float root = VnMathSqrt(lambda);
      aRx *= root;
      aRy *= root;
    }

    float d = (aRy * x1) * (aRy * x1) + (aRx * y1) * (aRx * y1);
    if (d == 0.0f) {
      Fail(VN_SVG_STATUS_INVALID_ARC, aCommand);
      return false;
    }
    float rxry = aRx * aRy;
    float ratio = (rxry * rxry - d) / d;
    float c = VnMathSqrt(ratio < 0.0f ? -ratio : ratio);
    if (aLarge == aSweep) c = -c;
    float cx = c * aRx * y1 / aRy;
    float cy = -c * aRy * x1 / aRx;

    float ux = (x1 - cx) / aRx;
    float uy = (y1 - cy) / aRy;
    float vx = (-x1 - cx) / aRx;
    float vy = (-y1 - cy) / aRy;
    float lengthU = VnMathSqrt(ux * ux + uy * uy);
    float lengthV = VnMathSqrt(vx * vx + vy * vy);
    if (lengthU == 0.0f || lengthU * lengthV == 0.0f) {
      Fail(VN_SVG_STATUS_INVALID_ARC, aCommand);
      return false;
    }
    /* The start angle is the direction of u; the sweep is the angle
       between u and v, from their dot and cross products, 0 .. 180: the
       centre was chosen so that it is the small arc's angle, so the large
       arc sweeps the rest of the circle, and the sweep flag tells the
       direction. (Taking the direction from the sign of the cross product
       comes to the same, but that sign is lost to rounding when u and v
       nearly coincide: a large arc over a tiny chord.) */
    float theta = DirectionOf(ux, uy);
    float alpha = Abs(DirectionOf(ux * vx + uy * vy, ux * vy - uy * vx));
    float delta = aLarge ? 360.0f - alpha : alpha;
    if (aSweep == 0) delta = -delta;

    int32_t n = VnFloatToInt32((aRx + aRy) * delta * 0.008722222f * Q);
    if (n < 0) n = (n == INT32_MIN) ? INT32_MAX : -n;
    n = BoundedSegments(n);

    /* The arc's segments plus the line that joins its first point. */
    if (!Reserve(n + 2)) return false;
    float centreX = cosPhi * cx - sinPhi * cy + (x0 + aX) / 2.0f;
    float centreY = sinPhi * cx + cosPhi * cy + (y0 + aY) / 2.0f;
    VnPushPathMatrix(Scratch);
    VnTranslatePathMatrix(Scratch, centreX, centreY);
    VnRotatePathMatrix(Scratch, aRotation);
    VnAddSubPathArc(Scratch, Slot, 0.0f, 0.0f, aRx, aRy, theta, theta + delta, n + 1);
    VnPopPathMatrix(Scratch);
    X = aX;
    Y = aY;
    LastKind = 0;
    return true;
  }

  /* One command with all its parameter groups; false on an error. */
  bool Command(VnChar aLetter, const VnChar* aLetterPos) {
    VnChar kind = Lower(aLetter);
    bool relative = aLetter == kind;
    float v[7];
    bool none;

    if (kind == u'z') {
      if (InSubPath) {
        VnCloseSubPath(Scratch, Slot);
        X = StartX;
        Y = StartY;
      }
      LastKind = 0;
      Pos = SkipSeparators(Pos);
      /* The next drawing command begins the following sub-path; a move
         begins its own. */
      return FinishSubPath();
    }

    for (bool first = true;; first = false) {
      float ox = relative ? X : 0.0f;
      float oy = relative ? Y : 0.0f;
      switch (kind) {
        case u'm':
          if (!Numbers(v, 2, first, &none)) return none;
          if (first) {
            if (!FinishSubPath()) return false;
            X = v[0] + ox;
            Y = v[1] + oy;
            LastKind = 0;
            BeginSubPath(X, Y);
          } else if (!LineTo(v[0] + ox, v[1] + oy)) {
            return false;
          }
          break;
        case u'l':
          if (!Numbers(v, 2, first, &none)) return none;
          if (!LineTo(v[0] + ox, v[1] + oy)) return false;
          break;
        case u'h':
          if (!Numbers(v, 1, first, &none)) return none;
          if (!LineTo(v[0] + ox, Y)) return false;
          break;
        case u'v':
          if (!Numbers(v, 1, first, &none)) return none;
          if (!LineTo(X, v[0] + oy)) return false;
          break;
        case u'c':
          if (!Numbers(v, 6, first, &none)) return none;
          if (!CubicTo(v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy, v[4] + ox, v[5] + oy))
            return false;
          break;
        case u's': {
          if (!Numbers(v, 4, first, &none)) return none;
          float x1 = LastKind == u'c' ? 2.0f * X - CtrlX : X;
          float y1 = LastKind == u'c' ? 2.0f * Y - CtrlY : Y;
          if (!CubicTo(x1, y1, v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy)) return false;
          break;
        }
        case u'q':
          if (!Numbers(v, 4, first, &none)) return none;
          if (!QuadraticTo(v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy)) return false;
          break;
        case u't': {
          if (!Numbers(v, 2, first, &none)) return none;
          float x1 = LastKind == u'q' ? 2.0f * X - CtrlX : X;
          float y1 = LastKind == u'q' ? 2.0f * Y - CtrlY : Y;
          if (!QuadraticTo(x1, y1, v[0] + ox, v[1] + oy)) return false;
          break;
        }
        case u'a': {
          int32_t large;
          int32_t sweep;
          if (!Numbers(v, 3, first, &none)) return none;
          if (!ParseSVGFlag(&Pos, &large) || !ParseSVGFlag(&Pos, &sweep)) {
            Pos = SkipSeparators(Pos);
            Fail(VN_SVG_STATUS_SYNTAX, Pos);
            return false;
          }
          bool dummy;
          if (!Numbers(v + 3, 2, true, &dummy)) return false;
          if (!ArcTo(v[0], v[1], v[2], large, sweep, v[3] + ox, v[4] + oy, aLetterPos))
            return false;
          break;
        }
        default:
          Fail(VN_SVG_STATUS_SYNTAX, aLetterPos);
          return false;
      }
    }
  }

  /* Parses the whole data; the status tells how it ended. */
  void Run() {
    for (;;) {
      Pos = SkipSeparators(Pos);
      if (*Pos == 0) return;
      const VnChar* letterPos = Pos;
      VnChar letter = *Pos;
      VnChar kind = Lower(letter);
      if (kind != u'm' && kind != u'z' && !IsDrawingCommand(letter)) {
        Fail(VN_SVG_STATUS_SYNTAX, letterPos);
        return;
      }
      Pos++;
      if (!Command(letter, letterPos)) return;
    }
  }
};

/* Sub-paths of the data: every move, and a drawing command that follows a
   close without a move in between. */
int32_t CountSubPaths(const VnChar* aPos) {
  int32_t count = 0;
  bool afterClose = false;
  for (; *aPos; aPos++) {
    VnChar kind = Lower(*aPos);
    if (kind == u'm') {
      count++;
      afterClose = false;
    } else if (kind == u'z') {
      afterClose = true;
    } else if (afterClose && IsDrawingCommand(*aPos)) {
      count++;
      afterClose = false;
    }
  }
  return count;
}

const VnChar* EndOf(const VnChar* aPos) {
  while (*aPos) aPos++;
  return aPos;
}

}  // namespace

int32_t ParseSVGNumber(const VnChar** aPos, float* aResult) {
  const VnChar* p = SkipSeparators(*aPos);
  const VnChar* start = p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') {
    negative = *p == u'-';
    p++;
  }
  float value = 0.0f;
  bool digits = false;
  while (IsDigit(*p)) {
    value = value * 10.0f + (float)(*p - u'0');
    digits = true;
    p++;
  }
  if (*p == u'.') {
    p++;
    float scale = 0.1f;
    while (IsDigit(*p)) {
      value += (float)(*p - u'0') * scale;
      scale *= 0.1f;
      digits = true;
      p++;
    }
  }
  if (!digits) {
    *aPos = start;
    return 0;
  }
  if (*p == u'e' || *p == u'E') {
    p++;
    bool negativeExponent = false;
    if (*p == u'+' || *p == u'-') {
      negativeExponent = *p == u'-';
      p++;
    }
    if (!IsDigit(*p)) {
      *aPos = start;
      return 0;
    }
    /* Beyond a few hundred the power is 0 or infinite anyway. */
    int32_t exponent = 0;
    while (IsDigit(*p)) {
      if (exponent < 100000) exponent = exponent * 10 + (int32_t)(*p - u'0');
      p++;
    }
    /* A zero mantissa stays 0 (not 0 x infinity). */
    if (value != 0.0f) value *= VnMathPow(10.0f, (float)(negativeExponent ? -exponent : exponent));
  }
  *aResult = negative ? -value : value;
  *aPos = p;
  return 1;
}

int32_t ParseSVGFlag(const VnChar** aPos, int32_t* aResult) {
  const VnChar* p = SkipSeparators(*aPos);
  if (*p != u'0' && *p != u'1') return 0;
  *aResult = *p - u'0';
  *aPos = p + 1;
  return 1;
}

int32_t EnlargeSVGBufPath(VnPath* aPath, int32_t* aSlot, int32_t aEdges, int32_t aMostEdges) {
  int32_t slot = *aSlot;
  const int32_t room = VnGetNoOfFreeSubPathEdges(aPath, slot);
  if (room >= aEdges) return 1;
  int32_t edges = VnGetNoOfSubPathEdges(aPath, slot);
  const int64_t needed = (int64_t)aEdges + edges;
  if (needed > aMostEdges) return 0;
  /* Twice the present capacity, so that every edge is moved a bounded
     number of times however long the sub-path grows: the cost of the data
     stays in proportion to its length. */
  int64_t capacity = 2 * ((int64_t)edges + room);
  if (capacity < needed + kScratchEdges) capacity = needed + kScratchEdges;
  if (capacity > aMostEdges) capacity = aMostEdges;
  int32_t other = 1 - slot;
  if (!VnInitSubPath(aPath, other, (int32_t)capacity)) return 0;
  if (edges > 0) {
    VnAddSubPathCopy(aPath, other, aPath, slot, 0, edges);
  } else {
    VnBeginSubPath(aPath, other, VnGetSubPathNodeX(aPath, slot, 0),
                   VnGetSubPathNodeY(aPath, slot, 0));
  }
  VnInitSubPath(aPath, slot, 1);
  *aSlot = other;
  return 1;
}

VnPath* VnCreatePathFromSVGString(const VnChar* aString, float aScaleX, float aScaleY,
                                  float aTranslateX, float aTranslateY, float aRotation) {
  VnStackCheck();
  VnSVGParserStatus = VN_SVG_STATUS_SUCCESS;
  VnSVGParserErrorPos = -1;
  if (aString == nullptr) {
    VnSVGParserStatus = VN_SVG_STATUS_EMPTY;
    return nullptr;
  }
  const VnChar* first = SkipSeparators(aString);
  if (*first == 0) {
    VnSVGParserStatus = VN_SVG_STATUS_EMPTY;
    return nullptr;
  }
  if (Lower(*first) != u'm') {
    VnSVGParserStatus = VN_SVG_STATUS_SYNTAX;
    VnSVGParserErrorPos = (int32_t)(first - aString);
    return nullptr;
  }

  int32_t count = CountSubPaths(first);
  const int64_t resultBytes = PathBlockSize(count);
  const bool fits = resultBytes >= 0 && resultBytes + PathBlockSize(2) + kScratchOverhead +
                                             SubPathBlockSize(kScratchEdges) <=
                                         kParseMemory;
  VnPath* result = fits ? VnCreatePath(count) : nullptr;
  VnPath* scratch = result ? VnCreatePath(2) : nullptr;
  if (scratch == nullptr || !VnInitSubPath(scratch, 0, kScratchEdges)) {
    VnFreePath(scratch);
    VnFreePath(result);
    VnSVGParserStatus = VN_SVG_STATUS_NO_MEMORY;
    VnSVGParserErrorPos = (int32_t)(EndOf(first) - aString);
    return nullptr;
  }
  VnTranslatePathMatrix(result, aTranslateX, aTranslateY);
  VnRotatePathMatrix(result, aRotation);
  VnScalePathMatrix(result, aScaleX, aScaleY);

  Parser parser = {};
  parser.Start = aString;
  parser.Pos = first;
  parser.Result = result;
  parser.Scratch = scratch;
  parser.MaxSubPaths = count;
  parser.ResultBytes = resultBytes;
  parser.Q = ((aScaleX < 0.0f ? -aScaleX : aScaleX) + (aScaleY < 0.0f ? -aScaleY : aScaleY)) /
             16.0f;
  parser.ErrorPos = -1;
  parser.Run();
  /* At the end, or after an error as far as it got. */
  parser.FinishSubPath();
  VnFreePath(scratch);
  VnSVGParserStatus = parser.Status;
  VnSVGParserErrorPos = parser.ErrorPos;
  return result;
}

int32_t VnGetSVGParserStatus(void) { return VnSVGParserStatus; }

int32_t VnGetSVGParserErrorPos(void) { return VnSVGParserErrorPos; }
