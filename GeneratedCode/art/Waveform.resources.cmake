# The bitmaps of the unit Waveform, drawn as SVG in art/Waveform and converted
# at build time into compressed Alpha8 bitmap resources of the firmware
# library (the views tint them with their colour). The icons' file names give
# each frame's number and the wave it shows.
set(_vn_waveform_art ${CMAKE_CURRENT_LIST_DIR}/Waveform)
vn_add_bitmap_resource(vngenerated NAME WaveformFader FORMAT alpha8
                       FRAMES ${_vn_waveform_art}/Fader.svg)
vn_add_bitmap_resource(vngenerated NAME WaveformPanelBorder FORMAT alpha8
                       FRAMES ${_vn_waveform_art}/PanelBorder.svg)
file(GLOB _vn_frames CONFIGURE_DEPENDS ${_vn_waveform_art}/WaveformIcons-*.svg)
list(SORT _vn_frames COMPARE NATURAL)
vn_add_bitmap_resource(vngenerated NAME WaveformWaveformIcons FORMAT alpha8 FRAMES ${_vn_frames})
