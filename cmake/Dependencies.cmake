# Libraries come from Debian packages (scripts/packages.txt); nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(box2d 2.4 REQUIRED)

if(KELVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KELVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Audio: OpenAL Soft plays, stb_vorbis decodes Ogg (Debian ships stb as a library with its headers:
# stb_image_write for PNG out comes from the same package).
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Rendering and text: GL ES 3.0 through the system's GL dispatch, FreeType for the font.
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# The game's font comes from a Debian font package, found here and copied into the run's data folder;
# it is never part of the repository.
find_file(KELVANE_FONT_SOURCE NAMES DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF
  NO_DEFAULT_PATH REQUIRED)
