# What `cmake --install` (and `make install`) puts under the prefix. The
# layout is fixed: the programs find their resources at ../share/zell/res
# from their own folder (platform/ResPath.cpp), so bin/ and share/ stay
# siblings whatever the prefix.

install(TARGETS zell-cli RUNTIME DESTINATION bin)
# Only the files the programs read at run time; the pictures are compiled in.
install(FILES res/fonts/zell-fonts.conf DESTINATION share/zell/res/fonts)
# The C reader of --format flash images and its LVGL adapter, for firmware
# to compile in.
install(FILES firmware/zell_font.h firmware/zell_font.c firmware/zell_font_lvgl.h firmware/zell_font_lvgl.c
        DESTINATION share/zell/firmware)

# The man pages carry the version of project(); the build writes zell-cli(1)
# (cli/CMakeLists.txt).
install(FILES "${PROJECT_BINARY_DIR}/man/zell-cli.1" DESTINATION share/man/man1)
if(TARGET zell)
    configure_file(man/zell.1.in "${PROJECT_BINARY_DIR}/man/zell.1" @ONLY)
    install(FILES "${PROJECT_BINARY_DIR}/man/zell.1" DESTINATION share/man/man1)
endif()

if(TARGET zell)
    install(TARGETS zell RUNTIME DESTINATION bin)
    install(FILES desktop/zell.desktop DESTINATION share/applications)
    foreach(size 16 32)
        install(FILES res/icons/zell-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zell.png)
    endforeach()
endif()

# The CMake package: find_package(Zell) from the prefix (lib/cmake/Zell), or
# from the build tree with Zell_DIR set to the build folder.
include(CMakePackageConfigHelpers)
set(zell_package_dir "${PROJECT_BINARY_DIR}/cmake-package")
set(ZELL_CLI_FROM_CONFIG "../../../bin/zell-cli")
configure_file(cmake/ZellConfig.cmake.in "${zell_package_dir}/ZellConfig.cmake" @ONLY)
write_basic_package_version_file("${zell_package_dir}/ZellConfigVersion.cmake" COMPATIBILITY SameMajorVersion)
install(FILES "${zell_package_dir}/ZellConfig.cmake" "${zell_package_dir}/ZellConfigVersion.cmake"
              cmake/ZellFonts.cmake DESTINATION lib/cmake/Zell)
set(ZELL_CLI_FROM_CONFIG "zell-cli")
configure_file(cmake/ZellConfig.cmake.in "${PROJECT_BINARY_DIR}/ZellConfig.cmake" @ONLY)
configure_file(cmake/ZellFonts.cmake "${PROJECT_BINARY_DIR}/ZellFonts.cmake" COPYONLY)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/ZellConfigVersion.cmake" COMPATIBILITY SameMajorVersion)
