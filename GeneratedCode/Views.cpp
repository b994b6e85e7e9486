/*
 * Unit Views of the class library.
 */
#include "Views.h"

/*------------------------------------------------------------------------------
 * Text view
 *----------------------------------------------------------------------------*/

#include "vngfx.h"

namespace {

constexpr VnChar kTextLineFeed = 0x000A;
constexpr VnChar kTextSpace = 0x0020;
constexpr VnChar kTextNoBreakSpace = 0x00A0;
constexpr VnChar kTextHidden = 0xFEFF;    /* not drawn: an ellipsis slot, a hidden character */
constexpr VnChar kTextEllipsis = 0x2026;

/* Alignment bit groups. */
constexpr VnSet kTextVertCenters = ViewsTextAlignVertCenter | ViewsTextAlignVertGlyphCenter;
constexpr VnSet kTextVertEdges = ViewsTextAlignVertTop | ViewsTextAlignVertBottom;
constexpr VnSet kTextHorzEdges = ViewsTextAlignHorzLeft | ViewsTextAlignHorzRight;

CoreView* TextViewOf(ViewsText* aView) { return VnBase<CoreView>(aView); }
VnRect TextBoundsOf(ViewsText* aView) { return VnBase<CoreRectView>(aView)->Bounds; }

/* The Bounds redrawn in the owner when the view is Visible in one. */
void TextInvalidate(ViewsText* aView) {
  CoreView* view = TextViewOf(aView);
  if (view->Owner && (view->ViewState & CoreViewStateVisible))
    CoreGroup__InvalidateArea(view->Owner, TextBoundsOf(aView));
}

/* The layout is stale: it runs again in a later signal step. */
void TextDiscardLayout(ViewsText* aView) {
  aView->FlowString = nullptr;
  aView->Parsed = 0;
  VnPostSignal(VN_SLOT(aView, ViewsText_preReparseSlot), VnObj(aView));
}

void TextPostUpdate(ViewsText* aView) {
  VnPostSignal(VN_SLOT(aView, ViewsText_preOnUpdateSlot), VnObj(aView));
}

/* DirectArrange: an arrangement may set the Bounds without the setter only
   while neither wrapping nor the ellipsis depends on the size. */
void TextUpdateDirectArrange(ViewsText* aView) {
  CoreView* view = TextViewOf(aView);
  if (aView->WrapText || aView->Ellipsis)
    view->ViewState &= ~(VnSet)CoreViewStateDirectArrange;
  else
    view->ViewState |= CoreViewStateDirectArrange;
}

/* The Bounds set from the text by the view itself (Arranging marks it, so
   that the change does not discard the layout it comes from). */
void TextFitBounds(ViewsText* aView) {
  CoreView* view = TextViewOf(aView);
  view->ViewState |= CoreViewStateArranging;
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aView), ViewsText_GetContentArea(aView));
  view->ViewState &= ~(VnSet)CoreViewStateArranging;
}

bool TextFontUsable(const ResourcesFont* aFont) {
  return aFont && (aFont->Ascent || aFont->Descent);
}

/* Row metrics (0 without a font). */
int32_t TextRowHeight(const ViewsText* aView) {
  if (aView->RowDistance > 0) return aView->RowDistance;
  const ResourcesFont* font = aView->Font;
  if (!font) return 0;
  return (int32_t)((uint32_t)font->Ascent + (uint32_t)font->Descent + (uint32_t)font->Leading);
}
int32_t TextRowGap(const ViewsText* aView) {
  const ResourcesFont* font = aView->Font;
  if (aView->RowDistance > 0) {
    if (!font) return aView->RowDistance;
    return (int32_t)((uint32_t)aView->RowDistance - (uint32_t)font->Ascent - (uint32_t)font->Descent);
  }
  return font ? font->Leading : 0;
}
int32_t TextRowsHeight(const ViewsText* aView, int32_t aRows) {
  return (int32_t)((uint32_t)aRows * (uint32_t)TextRowHeight(aView) - (uint32_t)TextRowGap(aView));
}

int32_t TextRowCount(VnString aFlow) { return aFlow ? (int32_t)aFlow[0] : 0; }

/* The engine's bidi context behind the handle (null for none). */
VnBidiContext* TextBidi(const ViewsText* aView) {
  return reinterpret_cast<VnBidiContext*>(aView->Bidi);
}

/* The right-to-left paragraph of a text laid out with bidi context. */
bool TextIsRightToLeft(const ViewsText* aView) {
  return aView->Bidi && VnBidiIsRTL(TextBidi(aView));
}

/* Alignment with the alignment by text direction resolved: right for a
   right-to-left paragraph, left otherwise. */
VnSet TextAlignment(const ViewsText* aView) {
  VnSet align = aView->Alignment;
  if (!(align & ViewsTextAlignHorzAuto)) return align;
  if (TextIsRightToLeft(aView))
    return (align & ~(VnSet)(ViewsTextAlignHorzAuto | ViewsTextAlignHorzLeft)) |
           ViewsTextAlignHorzRight;
  return (align & ~(VnSet)(ViewsTextAlignHorzAuto | ViewsTextAlignHorzRight)) |
         ViewsTextAlignHorzLeft;
}

/* The rows of a flow string, one after the other. */
struct TextRows {
  VnString Flow;
  int32_t Length;   /* characters of the flow string            */
  int32_t Next;     /* index of the next row's header           */
  int32_t Left;     /* rows still to come                       */
  int32_t First;    /* the current row: its first character ... */
  int32_t Count;    /* ... and its number of characters         */

  explicit TextRows(VnString aFlow)
      : Flow(aFlow), Length(VnGetStringLength(aFlow)), Next(1), Left(TextRowCount(aFlow)),
        First(0), Count(0) {}

  /* Moves to the next row; false after the last one or at a row that runs
     past the string. */
  bool Step() {
    if (Left <= 0 || Next >= Length) return false;
    const int32_t count = (int32_t)Flow[Next] - 1;
    if (count < 0 || count > Length - Next - 1) return false;
    First = Next + 1;
    Count = count;
    Next = First + count;
    Left--;
    return true;
  }
};

/*
 * The ellipsis. The rows that do not fit in the view's height are dropped
 * (which ones by the vertical alignment) and the first and last kept rows
 * are marked for the rows dropped beyond them; then every row is worked
 * from its ends by two cursors until it fits the view's width. A step at
 * an end puts the ellipsis onto that end's cursor (hiding the one that end
 * put before) and moves the cursor inward; hidden characters stay in the
 * row as U+FEFF.
 */
struct TextRowTrimmer {
  ResourcesFont* Font;
  VnString Flow;
  int32_t First;     /* the row's first character and its length */
  int32_t Count;
  int32_t Width;     /* the view's width                         */
  int32_t Start;     /* the cursors                              */
  int32_t End;
  int32_t StartMark; /* where each end put its ellipsis, or -1   */
  int32_t EndMark;

  bool TooWide() const {
    return ResourcesFont_GetTextAdvance(Font, Flow, First, Count) > Width;
  }
  bool Open() const { return Start < End; }
  /* A step at the start or the end; true when the row is then too wide. */
  bool StepStart() {
    if (StartMark >= 0) Flow[StartMark] = kTextHidden;
    Flow[Start] = kTextEllipsis;
    StartMark = Start++;
    return TooWide();
  }
  bool StepEnd() {
    if (EndMark >= 0) Flow[EndMark] = kTextHidden;
    Flow[End] = kTextEllipsis;
    EndMark = End--;
    return TooWide();
  }
};

void TextTrimRow(TextRowTrimmer& aRow, VnSet aAlign, bool aWrap, bool aRightToLeft,
                 bool aStartEllipsis, bool aEndEllipsis) {
  VnString flow = aRow.Flow;
  const bool tooWide = aRow.TooWide();

  /* The ends trimmed for the width. */
  bool trimStart = false, trimEnd = false;
  if (!aWrap && tooWide) {
    if (aAlign & ViewsTextAlignHorzRight)
      trimStart = true;
    else if ((aAlign & ViewsTextAlignHorzCenter) && !(aAlign & kTextHorzEdges))
      trimStart = trimEnd = true;
    else
      trimEnd = true;
  }

  /* The cursors: inside a leading or trailing line feed, and at a trimmed
     end past the slots there, so that the first ellipsis replaces a
     character. */
  aRow.Start = aRow.First;
  aRow.End = aRow.First + aRow.Count - 1;
  aRow.StartMark = aRow.EndMark = -1;
  if (aRow.Count > 0 && flow[aRow.Start] == kTextLineFeed) aRow.Start++;
  if (aRow.End >= aRow.Start && flow[aRow.End] == kTextLineFeed) aRow.End--;
  if (trimStart)
    while (aRow.Start < aRow.End && flow[aRow.Start] == kTextHidden) aRow.Start++;
  if (trimEnd)
    while (aRow.End > aRow.Start && flow[aRow.End] == kTextHidden) aRow.End--;

  if (aStartEllipsis != aEndEllipsis) {
    /* The ellipsis of the dropped rows is always shown, at its end only. */
    if (!aRow.Open()) return;
    if (aStartEllipsis) {
      bool wide = aRow.StepStart();
      while (wide && aRow.Open()) wide = aRow.StepStart();
    } else {
      bool wide = aRow.StepEnd();
      while (wide && aRow.Open()) wide = aRow.StepEnd();
    }
    return;
  }

  if (aStartEllipsis) {
    /* Rows dropped on both sides of the one row kept. */
    if (!aRow.Open()) return;
    const bool wideAfterStart = aRow.StepStart();
    const bool wideAfterEnd = aRow.StepEnd();
    if (wideAfterStart) {
      bool wide = wideAfterEnd;
      while (wide && aRow.Open()) wide = aRow.StepStart();
    } else if (wideAfterEnd) {
      bool wide = true;
      while (wide && aRow.Open()) wide = aRow.StepEnd();
    }
    return;
  }

  if (trimStart && trimEnd) {
    /* Both ends in turn: from the end for left-to-right text, from the
       start for right-to-left text; an end step after a start step even
       when the cursors have met. */
    bool wide = true;
    bool atEnd = !aRightToLeft;
    bool afterStart = false;
    while (wide) {
      if (atEnd) {
        if (!aRow.Open() && !afterStart) break;
        wide = aRow.StepEnd();
        afterStart = false;
      } else {
        if (!aRow.Open()) break;
        wide = aRow.StepStart();
        afterStart = true;
      }
      atEnd = !atEnd;
    }
  } else if (trimStart) {
    bool wide = true;
    while (wide && aRow.Open()) wide = aRow.StepStart();
  } else if (trimEnd) {
    bool wide = true;
    while (wide && aRow.Open()) wide = aRow.StepEnd();
  }
}

/* Drops the rows that do not fit in aHeight and shortens the rest to
   aWidth: FlowString becomes the shortened copy (null when no memory is
   left for it). */
void TextShorten(ViewsText* aView, int32_t aWidth, int32_t aHeight) {
  const VnSet align = TextAlignment(aView);
  const bool rightToLeft = TextIsRightToLeft(aView);
  VnString source = aView->FlowString;

  /* The rows kept: h rows from row `first`. */
  const int32_t rows = TextRowCount(source);
  const int32_t rowHeight = TextRowHeight(aView);
  const int32_t visible =
      VnDivInt32((int32_t)((uint32_t)aHeight + (uint32_t)TextRowGap(aView)), rowHeight);
  int32_t kept = visible < 1 ? 1 : visible;
  int32_t first = 0;
  if (kept >= rows) {
    kept = rows;
  } else if ((align & kTextVertCenters) && !(align & kTextVertEdges)) {
    first = VnDivInt32(rows - kept, 2);
  } else if (align & ViewsTextAlignVertBottom) {
    first = rows - kept;
  }
  const bool droppedAbove = first > 0;
  const bool droppedBelow = first + kept < rows;

  /* The copy: the kept rows, a marked row with a slot at each end (inside
     a line feed that begins or ends it). */
  int32_t length = 1;
  {
    TextRows row(source);
    for (int32_t i = 0; i < first + kept && row.Step(); i++) {
      if (i < first) continue;
      const bool marked = (i == first && droppedAbove) || (i == first + kept - 1 && droppedBelow);
      length += 1 + row.Count + (marked ? 2 : 0);
    }
  }
  VnString copy = AllocString(length);
  if (!copy) {
    aView->FlowString = nullptr;
    return;
  }
  int32_t at = 0;
  copy[at++] = (VnChar)kept;
  {
    TextRows row(source);
    for (int32_t i = 0; i < first + kept && row.Step(); i++) {
      if (i < first) continue;
      const bool marked = (i == first && droppedAbove) || (i == first + kept - 1 && droppedBelow);
      const VnChar* chars = source + row.First;
      int32_t count = row.Count;
      copy[at++] = (VnChar)(count + (marked ? 2 : 0) + 1);
      if (!marked) {
        for (int32_t k = 0; k < count; k++) copy[at++] = chars[k];
        continue;
      }
      const bool leadingFeed = count > 0 && chars[0] == kTextLineFeed;
      const bool trailingFeed = !leadingFeed && count > 0 && chars[count - 1] == kTextLineFeed;
      int32_t k = 0;
      if (leadingFeed) copy[at++] = chars[k++];
      if (trailingFeed) count--;
      copy[at++] = kTextHidden;
      while (k < count) copy[at++] = chars[k++];
      copy[at++] = kTextHidden;
      if (trailingFeed) copy[at++] = kTextLineFeed;
    }
  }
  copy[at] = 0;
  aView->FlowString = copy;

  /* Every row worked to the width. */
  TextRows row(copy);
  for (int32_t i = 0; row.Step(); i++) {
    const bool firstRow = i == 0;
    const bool lastRow = i == kept - 1;
    const bool aboveEllipsis = firstRow && droppedAbove;
    const bool belowEllipsis = lastRow && droppedBelow;
    TextRowTrimmer trimmer{aView->Font, copy, row.First, row.Count, aWidth, 0, 0, -1, -1};
    if (rightToLeft)
      TextTrimRow(trimmer, align, aView->WrapText, true, belowEllipsis, aboveEllipsis);
    else
      TextTrimRow(trimmer, align, aView->WrapText, false, aboveEllipsis, belowEllipsis);
  }
}

/* Whether a row holds a space that justification can widen. */
bool TextHasSpace(VnString aFlow, int32_t aFirst, int32_t aCount) {
  for (int32_t k = 0; k < aCount; k++) {
    const VnChar c = aFlow[aFirst + k];
    if (c == kTextSpace || c == kTextNoBreakSpace) return true;
  }
  return false;
}

}  // namespace

void ViewsText__Init(ViewsText* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Alignment = ViewsTextAlignHorzCenter | ViewsTextAlignVertCenter;
  _this->Color = VnNewColor(255, 255, 255, 255);
  _this->Opacity = 255;
}

void ViewsText__ReInit(ViewsText* _this) { VnReInitSuper(_this); }

void ViewsText__Done(ViewsText* _this) {
  VnDoneObjectClass(_this);
  VnFreeBidi(TextBidi(_this));
  _this->Bidi = 0;
  VnDoneSuper(_this);
}

void ViewsText_OnSetString(ViewsText* _this, VnString aValue) {
  if (!VnCompString(_this->String, aValue)) return;
  _this->String = aValue ? VnShareString(aValue) : nullptr;
  TextDiscardLayout(_this);
}

void ViewsText_OnSetFont(ViewsText* _this, ResourcesFont* aValue) {
  if (_this->Font == aValue) return;
  _this->Font = aValue;
  TextDiscardLayout(_this);
}

void ViewsText_OnSetColor(ViewsText* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  TextInvalidate(_this);
}

void ViewsText_OnSetOpacity(ViewsText* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (aValue > 255) aValue = 255;
  if (_this->Opacity == aValue) return;
  _this->Opacity = aValue;
  TextInvalidate(_this);
}

int32_t ViewsText_OnGetOpacity(ViewsText* _this) { return _this->Opacity; }

void ViewsText_OnSetVisible(ViewsText* _this, VnBool aValue) {
  if (aValue)
    CoreView__ChangeViewState(TextViewOf(_this), CoreViewStateVisible, 0);
  else
    CoreView__ChangeViewState(TextViewOf(_this), 0, CoreViewStateVisible);
}

void ViewsText_OnSetAlignment(ViewsText* _this, VnSet aValue) {
  if (_this->Alignment == aValue) return;
  _this->Alignment = aValue;
  TextInvalidate(_this);
  if (_this->Ellipsis) TextDiscardLayout(_this);
  if (_this->Parsed) TextPostUpdate(_this);
}

void ViewsText_OnSetWrapText(ViewsText* _this, VnBool aValue) {
  if (_this->WrapText == aValue) return;
  _this->WrapText = aValue;
  if (_this->Parsed) TextDiscardLayout(_this);
  TextUpdateDirectArrange(_this);
}

void ViewsText_OnSetEllipsis(ViewsText* _this, VnBool aValue) {
  if (_this->Ellipsis == aValue) return;
  _this->Ellipsis = aValue;
  TextUpdateDirectArrange(_this);
  TextDiscardLayout(_this);
}

void ViewsText_OnSetAutoSize(ViewsText* _this, VnBool aValue) {
  if (_this->AutoSize == aValue) return;
  _this->AutoSize = aValue;
  if (!aValue) return;
  if (_this->Ellipsis) TextDiscardLayout(_this);
  if (_this->Parsed) TextFitBounds(_this);
}

void ViewsText_OnSetRowDistance(ViewsText* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (_this->RowDistance == aValue) return;
  _this->RowDistance = aValue;
  TextInvalidate(_this);
  if (_this->Ellipsis) TextDiscardLayout(_this);
  if (_this->AutoSize) {
    if (!_this->Parsed) return;
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), ViewsText_GetContentArea(_this));
  }
  if (_this->Parsed) TextPostUpdate(_this);
}

void ViewsText_OnSetEnableBidiText(ViewsText* _this, VnBool aValue) {
  if (_this->EnableBidiText == aValue) return;
  _this->EnableBidiText = aValue;
  TextDiscardLayout(_this);
}

void ViewsText_OnSetBounds(CoreRectView* aThis, VnRect aValue) {
  ViewsText* _this = VnDown<ViewsText>(aThis);
  if (!VnCompRect(aThis->Bounds, aValue)) return;
  const bool arranging = (TextViewOf(_this)->ViewState & CoreViewStateArranging) != 0;
  const bool newWidth = VnGetRectW(aValue) != VnGetRectW(aThis->Bounds);
  const bool newSize = newWidth || VnGetRectH(aValue) != VnGetRectH(aThis->Bounds);
  bool checkSize = true;
  if (newWidth && _this->WrapText) {
    if (!_this->Parsed)
      checkSize = false;
    else if (!arranging)
      TextDiscardLayout(_this);
  }
  if (checkSize && _this->Ellipsis && _this->Parsed && newSize && !arranging)
    TextDiscardLayout(_this);
  VnSuperSlots<ViewsText>().OnSetBounds(aThis, aValue);
  TextPostUpdate(_this);
}

void ViewsText_preReparseSlot(ViewsText* _this, XObject* aSender) {
  (void)aSender;
  VnPostSignal(VN_SLOT(_this, ViewsText_reparseSlot), VnObj(_this));
}

void ViewsText_reparseSlot(ViewsText* _this, XObject* aSender) {
  (void)aSender;
  if (_this->Parsed) return;
  const VnRect bounds = TextBoundsOf(_this);
  const int32_t width = VnGetRectW(bounds);
  const int32_t height = VnGetRectH(bounds);
  const int32_t wrapWidth = _this->WrapText ? (width < 0 ? 1 : width) : -1;

  VnFreeBidi(TextBidi(_this));
  _this->Bidi = 0;
  _this->Parsed = 1;

  ResourcesFont* font = _this->Font;
  if (!VnIsStringEmpty(_this->String) && TextFontUsable(font)) {
    const int32_t length = VnGetStringLength(_this->String);
    if (_this->EnableBidiText) _this->Bidi = reinterpret_cast<VnHandle>(VnCreateBidi(length));
    VnString flow = ResourcesFont_ParseFlowString(font, _this->String, 0, wrapWidth, length,
                                                  _this->Bidi);
    _this->FlowString = flow ? VnShareString(flow) : nullptr;
    VnBidiContext* bidi = TextBidi(_this);
    if (bidi && !VnBidiIsNeeded(bidi)) {
      VnFreeBidi(bidi);
      _this->Bidi = 0;
    }
  } else {
    _this->FlowString = nullptr;
  }

  _this->TextSize = VnPoint{0, 0};
  if (_this->Ellipsis && !_this->AutoSize && !VnIsStringEmpty(_this->FlowString) &&
      TextFontUsable(font)) {
    TextShorten(_this, width, height);
    if (_this->FlowString) {
      VnShareString(_this->FlowString);
      _this->TextSize = VnPoint{ResourcesFont_GetFlowTextAdvance(font, _this->FlowString),
                                TextRowsHeight(_this, TextRowCount(_this->FlowString))};
    }
  }

  if (_this->AutoSize && !VnIsStringEmpty(_this->FlowString)) TextFitBounds(_this);

  TextInvalidate(_this);
  TextPostUpdate(_this);
}

void ViewsText_preOnUpdateSlot(ViewsText* _this, XObject* aSender) {
  (void)_this;
  (void)aSender;
}

VnRect ViewsText_GetContentArea(ViewsText* _this) {
  const VnRect none = VnRect{0, 0, 0, 0};
  if (VnIsStringEmpty(_this->String) || !_this->Font) return none;
  if (!_this->Parsed) VnSignal(VN_SLOT(_this, ViewsText_reparseSlot), VnObj(_this));
  if (VnIsStringEmpty(_this->FlowString)) return none;

  if (_this->TextSize.X == 0 && _this->TextSize.Y == 0)
    _this->TextSize.X = ResourcesFont_GetFlowTextAdvance(_this->Font, _this->FlowString);
  _this->TextSize.Y = TextRowsHeight(_this, TextRowCount(_this->FlowString));

  const VnRect bounds = TextBoundsOf(_this);
  const int32_t areaWidth = VnGetRectW(bounds);
  const int32_t areaHeight = VnGetRectH(bounds);
  int32_t width = _this->TextSize.X;
  const int32_t height = _this->TextSize.Y;
  VnSet align = TextAlignment(_this);

  if (align & ViewsTextAlignHorzJustified) {
    const int32_t justified = areaWidth < 0 ? 0 : areaWidth;
    if (width < justified) width = justified;
  }
  if ((align & kTextVertCenters) && (align & kTextVertEdges)) {
    if (height > areaHeight)
      align &= ~kTextVertCenters;
    else
      align &= ~kTextVertEdges;
  }
  if ((align & ViewsTextAlignHorzCenter) && (align & kTextHorzEdges) && width > areaWidth)
    align &= ~(VnSet)ViewsTextAlignHorzCenter;
  else if (align & ViewsTextAlignHorzCenter)
    align &= ~kTextHorzEdges;

  int32_t x = 0, y = 0;
  if (width != areaWidth) {
    if (align & ViewsTextAlignHorzRight)
      x = areaWidth - width;
    else if (align & ViewsTextAlignHorzCenter)
      x = VnDivInt32(areaWidth, 2) - VnDivInt32(width, 2);
  }
  if (height != areaHeight) {
    if (align & ViewsTextAlignVertBottom)
      y = areaHeight - height;
    else if (align & ViewsTextAlignVertGlyphCenter)
      y = VnDivInt32(areaHeight, 2) - VnDivInt32(height, 2) +
          VnDivInt32(_this->Font->Descent - _this->Font->Ascent, 2);
    else if (align & ViewsTextAlignVertCenter)
      y = VnDivInt32(areaHeight, 2) - VnDivInt32(height, 2);
  }
  return VnMoveRectPos(VnRect{x, y, x + width, y + height}, VnPoint{bounds.X1, bounds.Y1});
}

void ViewsText_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend) {
  (void)aBlend;  /* text is always blended */
  ViewsText* _this = VnDown<ViewsText>(aThis);
  ResourcesFont* font = _this->Font;
  if (VnIsStringEmpty(_this->FlowString) || !font) return;

  const VnRect area = VnMoveRectPos(TextBoundsOf(_this), aOffset);
  const VnRect content = VnMoveRectPos(ViewsText_GetContentArea(_this), aOffset);
  const VnPoint origin = VnPoint{area.X1 - content.X1, area.Y1 - content.Y1 - font->Ascent};

  VnColor color = _this->Color;
  const int32_t k = ((_this->Opacity * (aOpacity + 1)) >> 8) + 1;
  if (k <= 255) color.Alpha = (uint8_t)((color.Alpha * k) >> 8);

  VnSet align = _this->Alignment;
  if (align & ViewsTextAlignHorzAuto) {
    if (!_this->Parsed) VnSignal(VN_SLOT(_this, ViewsText_reparseSlot), VnObj(_this));
    align = TextAlignment(_this);
  }
  VnString flow = _this->FlowString;
  if (VnIsStringEmpty(flow)) return;

  const int32_t rows = TextRowCount(flow);
  if (rows == 1 && !(align & ViewsTextAlignHorzJustified)) {
    TextRows row(flow);
    if (!row.Step()) return;
    GraphicsCanvas_DrawText(aCanvas, aClip, font, flow, row.First, row.Count, area, origin, 0, 0,
                            color, color, color, color, 1);
    return;
  }

  const int32_t rowHeight = TextRowHeight(_this);
  const int32_t contentWidth = VnGetRectW(content);
  TextRows row(flow);
  for (int32_t i = 0, top = 0; row.Step(); i++, top += rowHeight) {
    if (top + rowHeight < aClip.Y1 - content.Y1) continue;
    if (top >= aClip.Y2 - content.Y1) break;
    VnPoint at = VnPoint{origin.X, origin.Y - top};
    bool justified = (align & ViewsTextAlignHorzJustified) && i != rows - 1 && row.Count > 0 &&
                     flow[row.First] != kTextLineFeed &&
                     flow[row.First + row.Count - 1] != kTextLineFeed;
    if (justified && (align & (ViewsTextAlignHorzCenter | ViewsTextAlignHorzRight)))
      justified = TextHasSpace(flow, row.First, row.Count);
    if (!justified) {
      if (align & ViewsTextAlignHorzRight)
        at.X += ResourcesFont_GetTextAdvance(font, flow, row.First, row.Count) - contentWidth;
      else if (align & ViewsTextAlignHorzCenter)
        at.X += VnDivInt32(ResourcesFont_GetTextAdvance(font, flow, row.First, row.Count), 2) -
                VnDivInt32(contentWidth, 2);
    }
    GraphicsCanvas_DrawText(aCanvas, aClip, font, flow, row.First, row.Count, area, at,
                            justified ? contentWidth : 0, 0, color, color, color, color, 1);
  }
}

VN_DEFINE_CLASS(ViewsText, "Views::Text", VN_EMBEDDED(), VN_OBJECTS(Font), VN_SLOTS(), VN_REFS(),
                VN_STRINGS(FlowString, String));

/* (end of text view) */
