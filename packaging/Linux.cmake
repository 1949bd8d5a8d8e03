# The Linux folder: Qt and every library that a desktop's X session does not
# bring (see README, "Installing") under lib/, found through the executable's
# rpath.

set_target_properties(gozidar PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
# DT_RPATH rather than DT_RUNPATH: it also serves the libraries of the plugins
# Qt loads at run time, so they come from lib/ too.
target_link_options(gozidar PRIVATE -Wl,--disable-new-dtags)
install(FILES resources/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME gozidar.svg)
# The election file's type, which the menu entry opens.
install(FILES packaging/gozidar-election.xml DESTINATION share/mime/packages)
# The menu entry names the folder it is installed in, so it starts the program
# from there: ~/gozidar, or /opt/gozidar where the .deb puts it. Not in the
# tar.gz, which may be unpacked anywhere.
install(CODE "
    if(NOT DEFINED ENV{GOZIDAR_NO_MENU_ENTRY})
        file(READ \"${CMAKE_CURRENT_SOURCE_DIR}/packaging/gozidar.desktop\" entry)
        string(REPLACE @FOLDER@ \"\${CMAKE_INSTALL_PREFIX}\" entry \"\${entry}\")
        file(WRITE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/gozidar.desktop\"
             \"\${entry}\")
    endif()
")

install_qt_plugins(plugin_files platforms/libqxcb.so platforms/libqoffscreen.so
                   xcbglintegrations/libqxcb-glx-integration.so
                   imageformats/libqjpeg.so) # the candidates' pictures
list(TRANSFORM plugin_files PREPEND "\"")
list(TRANSFORM plugin_files APPEND "\"")
list(JOIN plugin_files " " plugin_files)
# What an X session brings: the C and C++ runtime, X11 and the xcb library with
# its extensions, GL, fontconfig, freetype, harfbuzz, glib, dbus, png, SM/ICE and
# what those need. Everything else the program needs comes with the folder.
set(system_libraries
    "^ld-linux" "^lib(c|m|dl|pthread|rt|resolv|gcc_s|stdc\\+\\+)\\.so"
    "^libX(11|11-xcb|au|dmcp|ext|render|i|fixes)\\.so"
    "^libxcb\\.so" "^libxcb-(render|shm|randr|xfixes|shape|sync|xkb|glx|dri2|dri3|present|xinerama|xinput)\\.so"
    "^lib(GL|EGL|GLX|GLdispatch)\\.so" "^lib(fontconfig|freetype|harfbuzz|graphite2|png16|brotli)"
    "^lib(glib|gthread|gobject|gmodule)-2" "^libdbus-1" "^lib(SM|ICE)\\.so"
    "^lib(z|expat|uuid|bsd|md|pcre2-8|systemd|cap|gcrypt|gpg-error|lzma|lz4|zstd|ffi|mount|blkid|selinux)\\.so")
string(REPLACE "\\" "\\\\" system_libraries "${system_libraries}")
list(TRANSFORM system_libraries PREPEND "\"")
list(TRANSFORM system_libraries APPEND "\"")
list(JOIN system_libraries " " system_libraries)
install(CODE "
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES \"$<TARGET_FILE:gozidar>\"
        MODULES ${plugin_files}
        RESOLVED_DEPENDENCIES_VAR deps
        PRE_EXCLUDE_REGEXES ${system_libraries})
    file(INSTALL \${deps} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib\" FOLLOW_SYMLINK_CHAIN)
")

# gozidar-VERSION-linux.tar.gz, the portable folder, and gozidar_VERSION_amd64.deb,
# the same folder under /opt/gozidar with the menu entry and the icon where the
# desktop finds them, depending on the packages of an X session (the list the
# portable test's bare root is made of).
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_FILE_NAME "gozidar-${PROJECT_VERSION}-linux")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackLinux.cmake)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/session-packages.txt session_packages)
list(JOIN session_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Gozidar")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Choosing the best candidate by one's own criteria, in Persian")
