# Libraries come from Debian packages (scripts/packages.txt); nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

if(KELVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KELVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Rendering, text and images: GL ES 3.0 through the system's GL dispatch, FreeType for the font,
# stb for PNG in and out.
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_path(STB_INCLUDE_DIR stb/stb_image_write.h PATHS /usr/include REQUIRED)

# The game's font comes from a Debian font package, found here and copied into the run's data folder;
# it is never part of the repository.
find_file(KELVANE_FONT_SOURCE NAMES DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF
  NO_DEFAULT_PATH REQUIRED)
