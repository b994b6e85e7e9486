# The bitmaps of the unit WidgetSet, drawn as SVG frames in art/WidgetSet and
# converted at build time into compressed native (32-bit) bitmap resources of
# the firmware library. A frame's file name gives its number and the state it
# shows.
set(_vn_widgetset_art ${CMAKE_CURRENT_LIST_DIR}/WidgetSet)
foreach(_vn_bitmap PushButtonMedium SwitchMedium ThumbKnobSmall HorizontalSliderTrackSmall
                   CheckBoxSmall)
  file(GLOB _vn_frames CONFIGURE_DEPENDS ${_vn_widgetset_art}/${_vn_bitmap}-*.svg)
  list(SORT _vn_frames COMPARE NATURAL)
  vn_add_bitmap_resource(vngenerated NAME WidgetSet${_vn_bitmap} FORMAT native FRAMES ${_vn_frames})
endforeach()
