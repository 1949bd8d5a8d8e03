# The program folder: the executable with DB/ beside it and the libraries and
# plugins it needs. Linux: Qt and the libraries a bare X session lacks under
# lib/ and plugins/, a desktop entry and an icon. Windows: the Qt and MinGW
# DLLs beside gozidar.exe and the plugins under plugins/.
# An existing DB/gozidar.db is never overwritten: it holds users' data. A new
# one is the delivered database made apart for installing, never the one the
# build folder's program has been used with.

# Its suggestions are also shipped as the current election's file, which an
# upgrade brings to a database kept from before (data/election/election.ini
# names the election); the delivered database holds that election already.
set(delivered ${CMAKE_CURRENT_BINARY_DIR}/delivered/gozidar.db)
set(shipped_election ${CMAKE_CURRENT_BINARY_DIR}/delivered/election.gozidar)
add_custom_command(OUTPUT ${delivered} ${shipped_election}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${delivered}
    COMMAND makedb ${delivered} ${CMAKE_CURRENT_SOURCE_DIR}/data/suggestions.sql ${GOZIDAR_PORTRAITS}
    COMMAND election --ship ${delivered} ${CMAKE_CURRENT_SOURCE_DIR}/data/election ${shipped_election}
    DEPENDS makedb election ${CMAKE_CURRENT_SOURCE_DIR}/data/suggestions.sql portraits ${portrait_files}
            ${CMAKE_CURRENT_SOURCE_DIR}/data/election/election.ini
    COMMENT "The delivered database, for installing"
    VERBATIM)
add_custom_target(delivered_install_db ALL DEPENDS ${delivered})

install(TARGETS gozidar RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/text.rtf DESTINATION DB RENAME text.data)
install(FILES ${shipped_election} DESTINATION DB)
install(CODE "
    set(db \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/DB/gozidar.db\")
    if(EXISTS \"\${db}\")
        message(STATUS \"Kept the existing database: \${db}\")
    else()
        file(INSTALL \"${delivered}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/DB\")
    endif()
")
install(FILES packaging/qt.conf DESTINATION .)
install(FILES ${GOZIDAR_QT_FA} DESTINATION translations)
# The licences of everything the folder carries: those both systems ship, and
# the system's own (packaging/licenses/linux, windows); README.txt names each.
# Where the source can be asked for: an address of the maintainers.
set(GOZIDAR_CONTACT "" CACHE STRING "The maintainers' address, named in the licences' README and in Windows' Apps")
if(WIN32)
    set(license_system windows)
else()
    set(license_system linux)
endif()
file(READ packaging/licenses/${license_system}/README-parts.txt GOZIDAR_LICENSE_PARTS)
set(GOZIDAR_SOURCE_REQUEST "")
if(GOZIDAR_CONTACT)
    set(GOZIDAR_SOURCE_REQUEST "  On request, sent to ${GOZIDAR_CONTACT}, the maintainers of Gozidar send the\n  exact source of Qt and of Gozidar used for this release.\n")
endif()
set(GOZIDAR_LICENSES_README ${CMAKE_CURRENT_BINARY_DIR}/licenses/README.txt)
configure_file(packaging/licenses/README.txt.in ${GOZIDAR_LICENSES_README} @ONLY)
install(DIRECTORY packaging/licenses/ DESTINATION licenses
    PATTERN README.txt.in EXCLUDE PATTERN linux EXCLUDE PATTERN windows EXCLUDE)
install(DIRECTORY packaging/licenses/${license_system}/ DESTINATION licenses PATTERN README-parts.txt EXCLUDE)
install(FILES ${GOZIDAR_LICENSES_README} DESTINATION licenses)

set(qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
# Installs those of Qt's plugins (paths under its plugin folder) that this Qt
# has under plugins/; sets out to the files installed.
function(install_qt_plugins out)
    set(files)
    foreach(plugin ${ARGN})
        if(EXISTS "${qt_plugins}/${plugin}")
            get_filename_component(folder ${plugin} DIRECTORY)
            install(FILES "${qt_plugins}/${plugin}" DESTINATION plugins/${folder})
            list(APPEND files "${qt_plugins}/${plugin}")
        endif()
    endforeach()
    set(${out} "${files}" PARENT_SCOPE)
endfunction()
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/Linux.cmake)
endif()

set(CPACK_PACKAGE_NAME gozidar)
set(CPACK_PACKAGE_VENDOR "Gozidar")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
