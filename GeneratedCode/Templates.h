/*
 * Unit Templates of the class library: the base class of the demos' device
 * classes.
 */
#ifndef GENERATED_TEMPLATES_H
#define GENERATED_TEMPLATES_H

#include "vnrte.h"

/* The base of every device class: no members or methods of its own. */
struct TemplatesDeviceClass {
  XObject _Super;
};

VN_DECLARE_CLASS(TemplatesDeviceClass, XObject);

#endif
