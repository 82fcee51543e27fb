# The fonts the game opens, made at build time from Debian's DejaVu fonts (fonts-dejavu-core and
# fonts-dejavu-extra) under the lower-case names the game uses:
#   fonts/aerobi.ttf        the main font: DejaVu Sans Bold Oblique, with the private-use cash
#                           sign U+E000 showing the dollar sign, the cash sign of the top bar
#   fonts/arabic.ttf        its first fallback: DejaVu Sans (Arabic letters and presentation forms)
#   fonts/bicubik.ttf       DejaVu Sans Bold (Cyrillic)
#   fonts/gangofchinese.ttf DejaVu Sans Condensed; DejaVu has no Han characters, and no string
#                           table of the game is Chinese yet
# vantle_bundle_fonts(TARGET BUNDLE_DIR) adds the target that writes them into BUNDLE_DIR/fonts.
find_path(VANTLE_DEJAVU_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)

function(vantle_bundle_fonts target bundle_dir)
  set(out ${bundle_dir}/fonts)
  set(copies
    arabic.ttf DejaVuSans.ttf
    bicubik.ttf DejaVuSans-Bold.ttf
    gangofchinese.ttf DejaVuSansCondensed.ttf)
  set(outputs ${out}/aerobi.ttf)
  # The font's step waits for fonttool's program but reruns only when its format inputs change.
  vantle_tool_format_inputs(fonttool fonttool_format)
  add_custom_command(OUTPUT ${out}/aerobi.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND $<TARGET_FILE:fonttool> ${VANTLE_DEJAVU_DIR}/DejaVuSans-BoldOblique.ttf ${out}/aerobi.ttf E000=24
    DEPENDS ${fonttool_format} ${VANTLE_DEJAVU_DIR}/DejaVuSans-BoldOblique.ttf
    COMMENT "Bundle font fonts/aerobi.ttf"
    VERBATIM)
  while(copies)
    list(POP_FRONT copies name source)
    add_custom_command(OUTPUT ${out}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${VANTLE_DEJAVU_DIR}/${source} ${out}/${name}
      DEPENDS ${VANTLE_DEJAVU_DIR}/${source}
      VERBATIM)
    list(APPEND outputs ${out}/${name})
  endwhile()
  add_custom_target(${target} DEPENDS ${outputs})
  add_dependencies(${target} fonttool)
endfunction()
