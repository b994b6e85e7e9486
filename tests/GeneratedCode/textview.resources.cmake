# Font of the text-view tests (tests/GeneratedCode/textview_test.cpp), from
# DejaVu Sans: Latin-1, the Hebrew letters for a right-to-left line, and
# the ellipsis.
vn_add_font_resource(vn_generated_test_resources NAME TextViewSans FONT ${VN_DEJAVU_SANS}
                     SIZE 20 BPP 4 RANGES 0x20-0x7E 0xA0-0xFF 0x5D0-0x5EA 0x2026)
