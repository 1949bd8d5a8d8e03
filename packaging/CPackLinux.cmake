# Read by cpack for each generator of the Linux build.
if(CPACK_GENERATOR STREQUAL "DEB")
    # Installed with DESTDIR under /opt/gozidar, so the menu entry names the
    # folder the package puts it in; the menu entry and the icon also where
    # the desktop looks for them.
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_INSTALL_PREFIX /opt/gozidar)
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/gozidar)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    list(APPEND CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebMenu.cmake)
    unset(ENV{GOZIDAR_NO_MENU_ENTRY})
else()
    # The tar.gz may be unpacked anywhere: a menu entry cannot name its folder.
    set(ENV{GOZIDAR_NO_MENU_ENTRY} 1)
endif()
