/*
 * Graphics engine: the edge list of a stroked sub-path.
 *
 * The outline is walked forward along the offset side of every edge and
 * back along the other side. Joins are made at the nodes (bevel, miter,
 * round), caps at the ends of an open sub-path (flat, square, pointed,
 * round). An open sub-path gives one polygon (forward side, end cap,
 * backward side, start cap); a closed one gives two, the outer and the
 * inner outline, filled together with the non-zero rule.
 *
 * Geometry is computed in pixels; points are written in 1/16 pixel, and the
 * tests of the joins compare the written values.
 */
#include "vngfx.h"
#include "vnpath_internal.h"

using namespace vnpath;

namespace {

/* Round steps per half turn are capped so that the size estimates stay in
   range; the cap is reached only by lines some 400000 pixels wide. */
constexpr int64_t kMaxRoundSteps = 0x10000;

inline float Abs(float aValue) { return aValue < 0.0f ? -aValue : aValue; }
inline int32_t AbsDiff(int32_t aA, int32_t aB) {
  int64_t d = (int64_t)aA - aB;
  return (int32_t)(d < 0 ? -d : d);
}

struct Vec {
  float X;
  float Y;
};

inline float Cross(Vec aA, Vec aB) { return aA.X * aB.Y - aA.Y * aB.X; }
inline float Dot(Vec aA, Vec aB) { return aA.X * aB.X + aA.Y * aB.Y; }

/* Writes the points of the polygons into the edge list: a count word per
   polygon, its points, the first point repeated. */
class PolygonWriter {
 public:
  PolygonWriter(int32_t* aEdges, int32_t aOffsetX, int32_t aOffsetY, int32_t aScaleY)
      : edges_(aEdges), offsetX_(aOffsetX), offsetY_(aOffsetY), scaleY_(aScaleY) {}

  int32_t Points() const { return points_; }
  /* The last point written (units). */
  int32_t LastX() const { return edges_[start_ + 2 * points_ - 1]; }
  int32_t LastY() const { return edges_[start_ + 2 * points_]; }

  int32_t UnitsX(float aX) const { return PathUnits(aX, 1, offsetX_); }
  int32_t UnitsY(float aY) const { return PathUnits(aY, scaleY_, offsetY_); }

  void Write(float aX, float aY) { WriteUnits(UnitsX(aX), UnitsY(aY)); }
  void WriteUnits(int32_t aX, int32_t aY) {
    edges_[start_ + 1 + 2 * points_] = aX;
    edges_[start_ + 2 + 2 * points_] = aY;
    points_++;
  }
  void ReplaceLast(int32_t aX, int32_t aY) {
    edges_[start_ + 2 * points_ - 1] = aX;
    edges_[start_ + 2 * points_] = aY;
  }

  /* Ends the current polygon (dropped without points) and begins the next. */
  void Close() {
    if (points_ == 0) return;
    edges_[start_ + 1 + 2 * points_] = edges_[start_ + 1];
    edges_[start_ + 2 + 2 * points_] = edges_[start_ + 2];
    edges_[start_] = points_;
    start_ += 1 + 2 * (points_ + 1);
    points_ = 0;
  }

  /* Words written by closed polygons. */
  int32_t Words() const { return start_; }

 private:
  int32_t* edges_;
  int32_t offsetX_, offsetY_, scaleY_;
  int32_t start_ = 0;    /* count word of the current polygon */
  int32_t points_ = 0;   /* its points so far */
};

class StrokeWalker {
 public:
  StrokeWalker(VnSubPath* aSubPath, const VnStrokeParams* aParams, float* aScratch,
               PolygonWriter* aWriter)
      : params_(aParams), out_(aWriter), h_(aParams->HalfWidth), n_(aSubPath->NoOfEdges),
        nodes_(VnSubPathNodes(aSubPath)), closed_(aSubPath->Closed != 0),
        dirs_(aScratch), turns_(aScratch + 2 * aSubPath->NoOfEdges) {}

  void Run();

 private:
  Vec Dir(int32_t aEdge) const { return Vec{dirs_[2 * aEdge], dirs_[2 * aEdge + 1]}; }
  bool IsZero(int32_t aEdge) const { return dirs_[2 * aEdge] == 0.0f && dirs_[2 * aEdge + 1] == 0.0f; }
  Vec Node(int32_t aNode) const { return Vec{nodes_[2 * aNode], nodes_[2 * aNode + 1]}; }
  Vec Offset(Vec aU) const { return Vec{h_ * aU.Y, -h_ * aU.X}; }
  Vec Rotate(Vec aV) const {
    return Vec{aV.X * params_->StepCos - aV.Y * params_->StepSin,
               aV.X * params_->StepSin + aV.Y * params_->StepCos};
  }

  void Prepare();
  void Join(Vec aP, Vec aPrev, Vec aU, float aTurn);
  void BevelOrInner(Vec aA, Vec aU, float aT, float aSign);
  void RoundCap(Vec aNode, Vec aU);

  const VnStrokeParams* params_;
  PolygonWriter* out_;
  float h_;
  int32_t n_;
  const float* nodes_;
  bool closed_;
  float* dirs_;   /* 2 n: unit direction per edge, (0, 0) for zero length */
  float* turns_;  /* n + 1: turn value at the start of every edge, and c_n */
  int32_t first_ = -1;  /* first and last edge of non-zero length */
  int32_t last_ = -1;
};

/* Directions and turn values. */
void StrokeWalker::Prepare() {
  Vec prev = {0.0f, 0.0f};
  for (int32_t i = 0; i < n_; i++) {
    Vec p = Node(i), q = Node(i + 1);
    float dx = q.X - p.X, dy = q.Y - p.Y;
    float len = VnMathSqrt(dx * dx + dy * dy);
    Vec u = {0.0f, 0.0f};
    if (len > 0.0f) u = Vec{dx / len, dy / len};
    dirs_[2 * i] = u.X;
    dirs_[2 * i + 1] = u.Y;
    turns_[i] = Cross(prev, u);
    if (!IsZero(i)) {
      if (first_ < 0) first_ = i;
      last_ = i;
      prev = u;
    }
  }
  turns_[n_] = 0.0f;
  if (first_ < 0) return;
  /* Node 0 against the last edge, for the way forward and (as c_n) back. */
  const float c = Cross(Dir(last_), Dir(first_));
  turns_[first_] = c;
  turns_[n_] = c;
}

void StrokeWalker::BevelOrInner(Vec aA, Vec aU, float aT, float aSign) {
  /* A nearly straight continuation: instead of a tiny bevel the last point
     moves to the crossing of the two offset lines. */
  const int32_t ax = out_->UnitsX(aA.X), ay = out_->UnitsY(aA.Y);
  if (out_->Points() > 0 && AbsDiff(ax, out_->LastX()) <= 16 && AbsDiff(ay, out_->LastY()) <= 16) {
    const float k = aSign * aT * h_;
    const int32_t mx = out_->UnitsX(aA.X + k * aU.X), my = out_->UnitsY(aA.Y + k * aU.Y);
    if (AbsDiff(mx, out_->LastX()) <= 31 && AbsDiff(my, out_->LastY()) <= 31) {
      out_->ReplaceLast(mx, my);
      return;
    }
  }
  out_->WriteUnits(ax, ay);
}

void StrokeWalker::Join(Vec aP, Vec aPrev, Vec aU, float aTurn) {
  const Vec o = Offset(aU);
  const Vec a = {aP.X + o.X, aP.Y + o.Y};
  if (aTurn == 0.0f || aTurn != aTurn) {
    out_->Write(a.X, a.Y);
    return;
  }
  const int32_t join = params_->Join;
  const float limit = params_->MiterLimit;
  const float miterT = limit * limit - 1.0f >= 0.0f ? VnMathSqrt(limit * limit - 1.0f) : -1.0f;

  /* Tangent of half the turning angle. */
  const float sx = aPrev.X + aU.X, sy = aPrev.Y + aU.Y;
  float t;
  if (Abs(sx) > Abs(sy))
    t = Abs((aU.Y - aPrev.Y) / sx);
  else if (sy != 0.0f)
    t = Abs((aU.X - aPrev.X) / sy);
  else
    t = join == VN_PATH_JOIN_MITER ? miterT : 0.0f;

  if (aTurn < 0.0f) {
    BevelOrInner(a, aU, t, 1.0f);
    return;
  }
  switch (join) {
    case VN_PATH_JOIN_MITER:
      /* The miter reaches at most L half widths from the node and lies at
         least 2 pixels behind A. */
      if (2.0f / h_ <= t && t <= miterT) {
        const int32_t mx = out_->UnitsX(a.X - t * h_ * aU.X), my = out_->UnitsY(a.Y - t * h_ * aU.Y);
        if (out_->Points() > 0)
          out_->ReplaceLast(mx, my);
        else
          out_->WriteUnits(mx, my);
      } else {
        out_->Write(a.X, a.Y);
      }
      return;
    case VN_PATH_JOIN_ROUND: {
      /* Points turned from the former side towards the new one while they
         still point against the new direction. The turn is below half a
         turn, so at most S - 1 of them exist; the count is held to that so
         that rounding never exceeds the size estimate. */
      Vec v = Offset(aPrev);
      for (int32_t k = 1; k < params_->Steps; k++) {
        v = Rotate(v);
        if (!(Dot(v, aU) < 0.0f)) break;
        out_->Write(aP.X + v.X, aP.Y + v.Y);
      }
      out_->Write(a.X, a.Y);
      return;
    }
    default:
      BevelOrInner(a, aU, t, -1.0f);
      return;
  }
}

void StrokeWalker::RoundCap(Vec aNode, Vec aU) {
  Vec v = Offset(aU);
  for (int32_t k = 1; k < params_->Steps; k++) {
    v = Rotate(v);
    out_->Write(aNode.X + v.X, aNode.Y + v.Y);
  }
}

void StrokeWalker::Run() {
  Prepare();
  if (first_ < 0) return;
  const bool open = !closed_;
  const Vec u0 = Dir(first_), un = Dir(last_);
  /* The end nodes, moved outward for square caps. */
  Vec start = Node(first_), end = Node(last_ + 1);
  if (open && params_->StartCap == VN_PATH_CAP_SQUARE) start = Vec{start.X - h_ * u0.X, start.Y - h_ * u0.Y};
  if (open && params_->EndCap == VN_PATH_CAP_SQUARE) end = Vec{end.X + h_ * un.X, end.Y + h_ * un.Y};

  /* Forward. */
  Vec prev = un;
  for (int32_t i = first_; i <= last_; i++) {
    if (IsZero(i)) continue;
    const Vec u = Dir(i);
    const Vec p = i == first_ ? start : Node(i);
    const Vec q = i == last_ ? end : Node(i + 1);
    const Vec o = Offset(u);
    if (open && i == first_)
      out_->Write(p.X + o.X, p.Y + o.Y);
    else
      Join(p, prev, u, turns_[i]);
    out_->Write(q.X + o.X, q.Y + o.Y);
    if (open && i == last_) {
      if (params_->EndCap == VN_PATH_CAP_POINTED)
        out_->Write(q.X + h_ * u.X, q.Y + h_ * u.Y);
      else if (params_->EndCap == VN_PATH_CAP_ROUND)
        RoundCap(q, u);
    }
    prev = u;
  }
  if (closed_) out_->Close();

  /* Backward, with negated directions; the turn at the start of reversed
     edge i is the negated turn of the edge walked before it. */
  prev = Vec{-u0.X, -u0.Y};
  float turnBefore = turns_[n_];
  for (int32_t i = last_; i >= first_; i--) {
    if (IsZero(i)) continue;
    const Vec u = {-dirs_[2 * i], -dirs_[2 * i + 1]};
    const Vec p = i == last_ ? end : Node(i + 1);
    const Vec q = i == first_ ? start : Node(i);
    const Vec o = Offset(u);
    if (open && i == last_)
      out_->Write(p.X + o.X, p.Y + o.Y);
    else
      Join(p, prev, u, -turnBefore);
    out_->Write(q.X + o.X, q.Y + o.Y);
    if (open && i == first_) {
      if (params_->StartCap == VN_PATH_CAP_POINTED)
        out_->Write(q.X + h_ * u.X, q.Y + h_ * u.Y);
      else if (params_->StartCap == VN_PATH_CAP_ROUND)
        RoundCap(q, u);
    }
    prev = u;
    turnBefore = turns_[i];
  }
  out_->Close();
}

int64_t CapWords(int32_t aCap, int32_t aSteps) {
  if (aCap == VN_PATH_CAP_ROUND) return 2 * ((int64_t)aSteps - 1);
  if (aCap == VN_PATH_CAP_POINTED) return 2;
  return 0;
}

}  // namespace

void VnInitStrokeParams(float aWidth, uint32_t aStyle, float aMiterLimit, VnStrokeParams* aParams) {
  int32_t startCap = (int32_t)(aStyle & 0xFF);
  int32_t endCap = (int32_t)((aStyle >> 8) & 0xFF);
  int32_t join = (int32_t)((aStyle >> 16) & 0xFF);
  /* Thin lines have no room for round shapes. */
  if (aWidth < 4.0f) {
    if (startCap == VN_PATH_CAP_ROUND) startCap = VN_PATH_CAP_POINTED;
    if (endCap == VN_PATH_CAP_ROUND) endCap = VN_PATH_CAP_POINTED;
  }
  if (aWidth < 3.0f && join == VN_PATH_JOIN_ROUND) join = VN_PATH_JOIN_BEVEL;
  aParams->StartCap = startCap;
  aParams->EndCap = endCap;
  aParams->Join = join;
  aParams->MiterLimit = aMiterLimit;
  const float h = aWidth / 2.0f;
  aParams->HalfWidth = h;

  aParams->Steps = 0;
  aParams->StepCos = 0.0f;
  aParams->StepSin = 0.0f;
  if (startCap == VN_PATH_CAP_ROUND || endCap == VN_PATH_CAP_ROUND || join == VN_PATH_JOIN_ROUND) {
    int64_t steps = (int64_t)VnFloatToInt32(VnMathCeil(0.15f * aWidth + 0.5f)) + 2;
    if (steps > kMaxRoundSteps) steps = kMaxRoundSteps;
    if (steps < 3) steps = 3;
    aParams->Steps = (int32_t)steps;
    const float angle = 180.0f / (float)steps;
    aParams->StepCos = VnMathCos(angle);
    aParams->StepSin = VnMathSin(angle);
  }

  /* How far the outline reaches beyond the nodes. A miter reaches L half
     widths; the corners of a square cap on a diagonal end reach h x sqrt(2),
     which the miter margin alone does not cover when L is small, so the
     larger of the two counts. */
  const bool square = startCap == VN_PATH_CAP_SQUARE || endCap == VN_PATH_CAP_SQUARE;
  float margin;
  if (join == VN_PATH_JOIN_MITER) {
    margin = aMiterLimit > 1.0f ? h * aMiterLimit : h;
    if (square && 1.5f * h > margin) margin = 1.5f * h;
  } else {
    margin = square ? 1.5f * h : h + 0.5f;
  }
  aParams->Margin = VnFloatToInt32(margin);
}

int32_t VnStrokeScratchFloats(VnSubPath* aSubPath) {
  /* Two direction floats per edge and the turn values of every edge plus
     the closing c_n. */
  return aSubPath ? 3 * aSubPath->NoOfEdges + 1 : 0;
}

int32_t VnStrokeEdgeListWords(VnSubPath* aSubPath, const VnStrokeParams* aParams) {
  if (aSubPath == nullptr || aSubPath->NoOfEdges <= 0) return 0;
  const int64_t n = aSubPath->NoOfEdges;
  int64_t words = 8 * n;
  int64_t joins;
  if (aSubPath->Closed) {
    words += 6;
    joins = 2 * n;
  } else {
    words += 3 + CapWords(aParams->StartCap, aParams->Steps) + CapWords(aParams->EndCap, aParams->Steps);
    joins = 2 * (n - 1);
  }
  if (aParams->Join == VN_PATH_JOIN_ROUND)
    words += joins * 2 * ((int64_t)aParams->Steps - 1);
  else if (aParams->Join == VN_PATH_JOIN_MITER)
    words += joins * 2;
  /* Beyond any heap block: INT32_MAX, which no buffer of that many words
     can be allocated for. */
  return words > INT32_MAX ? INT32_MAX : (int32_t)words;
}

int32_t PrepareForStrokePath(VnSubPath* aSubPath, const VnStrokeParams* aParams, int32_t* aEdges,
                             float* aScratch, int32_t aOffsetX, int32_t aOffsetY, int32_t aScaleY) {
  if (aSubPath == nullptr || aSubPath->NoOfEdges <= 0) return 0;
  PolygonWriter writer(aEdges, aOffsetX, aOffsetY, aScaleY);
  StrokeWalker walker(aSubPath, aParams, aScratch, &writer);
  walker.Run();
  return writer.Words();
}
