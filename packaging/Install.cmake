# A portable program folder: the executable with DB/ beside it, the Qt
# libraries and plugins it needs under lib/ and plugins/, a desktop entry and
# an icon. An existing DB/gozidar.db is never overwritten: it holds users' data.

set_target_properties(gozidar PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
# DT_RPATH rather than DT_RUNPATH: it also serves the libraries of the plugins
# Qt loads at run time, so they come from lib/ too.
target_link_options(gozidar PRIVATE -Wl,--disable-new-dtags)
install(TARGETS gozidar RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/text.rtf DESTINATION DB RENAME text.data)
install(CODE "
    set(db \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/DB/gozidar.db\")
    if(EXISTS \"\${db}\")
        message(STATUS \"Kept the existing database: \${db}\")
    else()
        file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/DB/gozidar.db\" DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/DB\")
    endif()
")
install(FILES packaging/qt.conf DESTINATION .)
install(FILES packaging/gozidar.desktop DESTINATION share/applications)
install(FILES resources/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME gozidar.svg)

set(qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
set(plugin_files)
foreach(plugin platforms/libqxcb.so platforms/libqoffscreen.so sqldrivers/libqsqlite.so
               imageformats/libqsvg.so iconengines/libqsvgicon.so
               xcbglintegrations/libqxcb-glx-integration.so)
    if(EXISTS "${qt_plugins}/${plugin}")
        get_filename_component(folder ${plugin} DIRECTORY)
        install(FILES "${qt_plugins}/${plugin}" DESTINATION plugins/${folder})
        list(APPEND plugin_files "\"${qt_plugins}/${plugin}\"")
    endif()
endforeach()
list(JOIN plugin_files " " plugin_files)
install(CODE "
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES \"$<TARGET_FILE:gozidar>\"
        MODULES ${plugin_files}
        RESOLVED_DEPENDENCIES_VAR deps
        POST_INCLUDE_REGEXES \"libQt6\" \"libicu\" \"libdouble-conversion\" \"libpcre2-16\" \"libb2\" \"libmd4c\"
        POST_EXCLUDE_REGEXES \".*\")
    file(INSTALL \${deps} DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib\" FOLLOW_SYMLINK_CHAIN)
")

set(CPACK_PACKAGE_NAME gozidar)
set(CPACK_PACKAGE_VENDOR "Gozidar")
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME "gozidar-${PROJECT_VERSION}-linux")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
