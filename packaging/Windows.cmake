# The Windows folder: gozidar.exe without a console window (SQLite linked into
# it), the Qt and MinGW DLLs it loads beside it, the plugins under plugins/.
# Packed as a zip by CPack and as an installer by packaging/windows/installer.nsi.

set_target_properties(gozidar PROPERTIES WIN32_EXECUTABLE ON)

# The JPEG plugin reads the candidates' pictures of an election file.
install_qt_plugins(plugin_files platforms/qwindows.dll styles/qwindowsvistastyle.dll
                   imageformats/qjpeg.dll)

# Where the DLLs are found: Qt's, then the compiler's runtime.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(runtime_dir "${runtime_dll}" DIRECTORY)
set(GOZIDAR_DLL_DIRS "${QT6_INSTALL_PREFIX}/bin" "${runtime_dir}" "${CMAKE_FIND_ROOT_PATH}/lib"
    CACHE STRING "Where the Windows DLLs the program loads are found")

install(CODE "
    cmake_policy(VERSION 3.21)
    include(\"${CMAKE_CURRENT_LIST_DIR}/WindowsDlls.cmake\")
    windows_dlls(dlls \"${CMAKE_OBJDUMP}\" \"${GOZIDAR_DLL_DIRS}\" \"$<TARGET_FILE:gozidar>\" \"${plugin_files}\")
    file(INSTALL \${dlls} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
    # Debian's MinGW runtime carries its debugging symbols: a third of the folder.
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
                               \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/gozidar.exe\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \${binaries} COMMAND_ERROR_IS_FATAL ANY)
")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "gozidar-${PROJECT_VERSION}-windows")

# The icon, the manifest and the version information of gozidar.exe. Written
# only when they change, so that a build with nothing changed links nothing.
string(REPLACE "." "," GOZIDAR_VERSION_COMMAS "${PROJECT_VERSION}.0.0")
set(GOZIDAR_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/windows/gozidar.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/gozidar.rc.in ${CMAKE_CURRENT_BINARY_DIR}/gozidar.rc @ONLY)
target_sources(gozidar PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/gozidar.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/gozidar.rc PROPERTIES
    OBJECT_DEPENDS "${GOZIDAR_ICON};${GOZIDAR_MANIFEST}")

# The folder as installed into gozidar-VERSION-windows/, and made from it
# gozidar-VERSION-windows.zip and gozidar-VERSION-setup.exe (target packages).
# Each is made again only when what goes into it has changed.
set(stage ${CMAKE_CURRENT_BINARY_DIR}/gozidar-${PROJECT_VERSION}-windows)
set(zip ${stage}.zip)
set(setup ${CMAKE_CURRENT_BINARY_DIR}/gozidar-${PROJECT_VERSION}-setup.exe)
# The marker that the folder is made lies beside it, not in it.
file(GLOB_RECURSE licenses CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/licenses/*)
add_custom_command(OUTPUT ${stage}.staged
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_CURRENT_BINARY_DIR} --prefix ${stage} >/dev/null
    COMMAND ${CMAKE_COMMAND} -E touch ${stage}.staged
    DEPENDS gozidar $<TARGET_FILE:gozidar> delivered_install_db ${delivered}
            ${CMAKE_CURRENT_SOURCE_DIR}/data/text.rtf ${GOZIDAR_QT_FA} ${licenses}
            ${GOZIDAR_LICENSES_README} ${CMAKE_CURRENT_LIST_DIR}/qt.conf
    COMMENT "The Windows folder in ${stage}")
add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- gozidar-${PROJECT_VERSION}-windows/
    DEPENDS ${stage}.staged
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "gozidar-${PROJECT_VERSION}-windows.zip")
set(packages ${zip})
find_program(MAKENSIS makensis)
if(MAKENSIS)
    set(nsis ${CMAKE_CURRENT_LIST_DIR}/windows)
    include(${nsis}/NsisFarsi.cmake)
    nsis_farsi(${CMAKE_CURRENT_BINARY_DIR}/nsis)
    # The picture of the welcome and finish pages, drawn like the program's own.
    set(side ${art_dir}/installer-side.bmp)
    add_custom_command(OUTPUT ${side}
        COMMAND ${art_tool} ${art_dir} ${art_font_args} --bmp ${nsis}/installer-side.svg
        DEPENDS artwork_tool ${art_tool} ${nsis}/installer-side.svg
        COMMENT "The installer's picture"
        VERBATIM)
    # makensis's arguments; the installer test builds a second installer with them.
    set(GOZIDAR_NSIS_ARGS -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION} -DICON=${GOZIDAR_ICON}
        -DSIDE=${side} -DLANGDIR=${CMAKE_CURRENT_BINARY_DIR}/nsis "-DCONTACT=${GOZIDAR_CONTACT}")
    add_custom_command(OUTPUT ${setup}
        COMMAND ${MAKENSIS} ${GOZIDAR_NSIS_ARGS} -DSTAGE=${stage} -DOUTFILE=${setup} ${nsis}/installer.nsi
        DEPENDS ${stage}.staged ${nsis}/installer.nsi ${nsis}/association.nsh ${nsis}/license-fa.txt ${nsis}/license-en.txt
                ${GOZIDAR_ICON} ${side} ${CMAKE_CURRENT_BINARY_DIR}/nsis/Farsi.nlf
                ${CMAKE_CURRENT_BINARY_DIR}/nsis/Farsi.nsh
        COMMENT "The installer gozidar-${PROJECT_VERSION}-setup.exe"
        VERBATIM)
    list(APPEND packages ${setup})
endif()
add_custom_target(packages DEPENDS ${packages})
