# The browser build: the program linked for a browser and the site around it
# in site/: index.html, the program (gozidar.js and gozidar.wasm), the page's
# script, the delivered database and text under DB/, Qt's Persian texts. The delivered database
# is made by the host's makedb (GOZIDAR_HOST_MAKEDB), as the program cannot
# run here.
set(GOZIDAR_HOST_MAKEDB "" CACHE FILEPATH "makedb built for this machine")
if(NOT EXISTS "${GOZIDAR_HOST_MAKEDB}")
    message(FATAL_ERROR "GOZIDAR_HOST_MAKEDB must name a makedb built for this machine")
endif()
set(site ${CMAKE_CURRENT_BINARY_DIR}/site)

set_target_properties(gozidar PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
# Items of the link's library list, so that they come after Qt's own settings:
# exceptions caught (the database's errors are), the modal dialogs waiting
# through Asyncify,
# the runtime functions Qt's platform code and the page use, and the site's
# storage (IDBFS).
target_link_libraries(gozidar PRIVATE
    -sDISABLE_EXCEPTION_CATCHING=0
    -sASYNCIFY
        -sEXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16,FS,addRunDependency,removeRunDependency
    -sINITIAL_MEMORY=50MB
    -lidbfs.js)

add_custom_target(site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/DB ${site}/translations
    COMMAND ${CMAKE_COMMAND} -E rm -f ${site}/DB/gozidar.db
    COMMAND ${GOZIDAR_HOST_MAKEDB} ${site}/DB/gozidar.db ${CMAKE_CURRENT_SOURCE_DIR}/data/suggestions.sql
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/data/text.rtf
            ${site}/DB/text.data
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
            ${CMAKE_CURRENT_SOURCE_DIR}/web/start.js ${site}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GOZIDAR_QT_FA} ${site}/translations/qtbase_fa.qm
    DEPENDS gozidar
    COMMENT "The site in site/"
    VERBATIM)
