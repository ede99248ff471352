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

# Audio: OpenAL Soft plays, stb_vorbis decodes Ogg (Debian ships stb as a library with its headers).
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
