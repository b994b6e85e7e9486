# Fonts of the text tests (tests/RGB565/text_test.cpp), converted from DejaVu
# Sans with the kerning pairs the font has.
#   TextSans   16 pixels, 4 bits: Latin-1, Hebrew letters and the ellipsis
#   TextLarge  40 pixels, 2 bits: ".", "W" (wider than a 32-pixel glyph
#              cache allows) and "i"
#   TextHuge   820 pixels, 1 bit: space and "I" (taller than 32 cells of a
#              1024-pixel glyph cache)
vn_add_font_resource(vn_rgb565_test_resources NAME TextSans FONT ${VN_DEJAVU_SANS}
                     SIZE 16 BPP 4 RANGES 0x20-0x7E 0xA0-0xFF 0x5D0-0x5EA 0x2026 LEADING 2)
vn_add_font_resource(vn_rgb565_test_resources NAME TextLarge FONT ${VN_DEJAVU_SANS}
                     SIZE 40 BPP 2 RANGES 0x2E-0x2E 0x57-0x57 0x69-0x69)
vn_add_font_resource(vn_rgb565_test_resources NAME TextHuge FONT ${VN_DEJAVU_SANS}
                     SIZE 820 BPP 1 RANGES 0x20-0x20 0x49-0x49)
