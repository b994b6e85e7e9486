// expect: conversion from|could not convert|cannot convert
// A reference of one value type read as another.
#include "fixture.h"

int32_t Read(FixRectView* aView) {
  VnRefOf<VnRect> bounds = VN_REF(aView, FixRectView_OnGetBounds, FixRectView_OnSetBounds);
  int32_t value = VnOnGet(bounds);
  return value;
}
