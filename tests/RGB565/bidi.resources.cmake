# Font of the bidirectional-text tests (tests/RGB565/bidi_test.cpp), from
# DejaVu Sans: ASCII, the Arabic letters, and only some presentation forms
# so that shaping meets missing glyphs:
#   BEH   isolated, final and initial form, no medial form (0xFE92)
#   LAM   all four forms
#   LAM-ALEF  the isolated ligature 0xFEFB, not its final form 0xFEFC
vn_add_font_resource(vn_rgb565_test_resources NAME BidiArabicSans FONT ${VN_DEJAVU_SANS}
                     SIZE 12 BPP 1 RANGES 0x20-0x7E 0x621-0x64A 0xFE8D-0xFE91 0xFEDD-0xFEE0
                     0xFEFB-0xFEFB)
