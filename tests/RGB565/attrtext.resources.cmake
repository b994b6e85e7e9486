# Fonts of the flow-text and attributed-text tests.
vn_add_font_resource(vn_rgb565_test_resources NAME FlowFont FONT ${VN_DEJAVU_SANS}
                     SIZE 12 BPP 1 RANGES 0x20-0x7E 0xA0-0xFF 0x5D0-0x5EA)
vn_add_font_resource(vn_rgb565_test_resources NAME AttrFont FONT ${VN_DEJAVU_SANS}
                     SIZE 14 BPP 4 RANGES 0x20-0x7E 0xA0-0xFF 0x5D0-0x5EA)
vn_add_font_resource(vn_rgb565_test_resources NAME AttrFontLarge FONT ${VN_DEJAVU_SANS}
                     SIZE 22 BPP 4 RANGES 0x20-0x7E 0xA0-0xFF)
