# The Windows folder: gozidar.exe without a console window (SQLite linked into
# it), the Qt and MinGW DLLs it loads beside it, the plugins under plugins/.
# Packed as a zip by CPack and as an installer by packaging/windows/installer.nsi.

set_target_properties(gozidar PROPERTIES WIN32_EXECUTABLE ON)

install_qt_plugins(plugin_files platforms/qwindows.dll styles/qwindowsvistastyle.dll)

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

# gozidar-VERSION-setup.exe from the folder as installed into installer/.
find_program(MAKENSIS makensis)
if(MAKENSIS)
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/installer/Gozidar)
    add_custom_target(installer
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_CURRENT_BINARY_DIR} --prefix ${stage}
        COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage} -DICON=${GOZIDAR_ICON}
                -DOUTFILE=${CMAKE_CURRENT_BINARY_DIR}/gozidar-${PROJECT_VERSION}-setup.exe
                ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/installer.nsi
        DEPENDS gozidar delivered_install_db
        COMMENT "The installer gozidar-${PROJECT_VERSION}-setup.exe"
        VERBATIM)
endif()
