# Two areas: high stands on low, low stands on nothing.
set(VANTLE_AREAS "low;high")
set(VANTLE_AREA_FOLDER_low "${SOURCE_ROOT}/low")
set(VANTLE_AREA_DEPS_low "")
set(VANTLE_AREA_FOLDER_high "${SOURCE_ROOT}/high")
set(VANTLE_AREA_DEPS_high "low")
