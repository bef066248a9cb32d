# Installs the build into a scratch prefix and checks that the program and its desktop
# integration arrive where the desktop looks for them.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
foreach(file
        bin/voltrix
        share/applications/voltrix.desktop
        share/mime/packages/voltrix.xml
        share/icons/hicolor/32x32/apps/voltrix.png
        share/icons/hicolor/16x16/apps/voltrix.png)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
