# The picture benchmark, with MagickCore's same operations beside ours when the build finds its
# development files (./run bench installs them; ./run test never needs them).
vn_bench(bench_pictures SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pictures/PicturesBench.cpp LIBS VNCore)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(VN_MAGICKCORE QUIET IMPORTED_TARGET MagickCore)
endif()
if(VN_MAGICKCORE_FOUND)
  target_link_libraries(bench_pictures PRIVATE PkgConfig::VN_MAGICKCORE)
  target_compile_definitions(bench_pictures PRIVATE VN_BENCH_MAGICK=1)
endif()
