# Every outside library comes from Debian's packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
# Window, drawing, text, images, sound and input events (link SDL2::SDL2 beside every add-on).
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# Wavefront OBJ models.
find_package(tinyobjloader CONFIG REQUIRED)
# 3D collision queries (Debian's CMake config of Bullet is broken; its pkg-config file works).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Navigation meshes and their walkers (Debian ships neither CMake nor pkg-config files for them).
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
# A loopback HTTP server for the collector tool and the tests that stand in for the collector.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(PIM_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
if(PIM_BUILD_BENCHMARKS)
  find_package(benchmark CONFIG REQUIRED)
endif()
