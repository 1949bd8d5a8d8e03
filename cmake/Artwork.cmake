# The resources the program carries: the SVG artwork drawn into PNG images at
# 1x, 2x and 3x by a host tool (so the program needs no SVG support), and the
# Persian fonts the pages are drawn with, taken from Debian's fonts-noto-core.

set(GOZIDAR_FONT_DIR /usr/share/fonts/truetype/noto CACHE PATH "Where the Noto fonts are taken from")
set(gozidar_fonts NotoSansArabic-Regular.ttf NotoSansArabic-Bold.ttf
                  NotoNaskhArabic-Regular.ttf NotoNaskhArabic-Bold.ttf
                  NotoSans-Regular.ttf NotoSans-Bold.ttf)
set(art_dir ${CMAKE_BINARY_DIR}/artwork)
set(art_font_args)
set(art_files)
foreach(font ${gozidar_fonts})
    if(NOT EXISTS ${GOZIDAR_FONT_DIR}/${font})
        message(FATAL_ERROR "${GOZIDAR_FONT_DIR}/${font} is missing: install fonts-noto-core")
    endif()
    configure_file(${GOZIDAR_FONT_DIR}/${font} ${art_dir}/fonts/${font} COPYONLY)
    list(APPEND art_font_args --font ${art_dir}/fonts/${font})
    list(APPEND art_files ${art_dir}/fonts/${font})
endforeach()

# The drawing tool is built for the machine that runs the build, with its Qt.
include(ExternalProject)
set(art_tool ${CMAKE_BINARY_DIR}/artwork-tool/artwork)
ExternalProject_Add(artwork_tool
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/artwork
    BINARY_DIR ${CMAKE_BINARY_DIR}/artwork-tool
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${art_tool})

file(GLOB art_svgs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.svg)
set(art_pngs)
set(art_pixels)
foreach(svg ${art_svgs})
    get_filename_component(name ${svg} NAME_WE)
    list(APPEND art_pngs ${art_dir}/${name}.png ${art_dir}/${name}@2x.png ${art_dir}/${name}@3x.png)
    list(APPEND art_pixels ${art_dir}/${name}.px)
endforeach()
set(GOZIDAR_ICON ${art_dir}/icon.ico)
add_custom_command(OUTPUT ${art_pngs} ${art_pixels} ${GOZIDAR_ICON}
    COMMAND ${art_tool} ${art_dir} ${art_font_args} --ico ${PROJECT_SOURCE_DIR}/resources/icon.svg ${art_svgs}
    DEPENDS artwork_tool ${art_tool} ${art_svgs} ${art_files}
    COMMENT "Artwork drawn at 1x, 2x and 3x"
    VERBATIM)
list(APPEND art_files ${art_pngs})

# The suggested candidates' portraits, stored as their pictures in the
# delivered database: a drawn silhouette each, in the order of CandidateId
# in data/suggestions.sql, "m" a man and "f" a woman.
set(GOZIDAR_PORTRAITS ${art_dir}/portraits)
set(portrait_files)
set(portrait_kinds mfmmfmm)
string(LENGTH ${portrait_kinds} portrait_count)
foreach(k RANGE 1 ${portrait_count})
    list(APPEND portrait_files ${GOZIDAR_PORTRAITS}/${k}.jpg)
endforeach()
add_custom_command(OUTPUT ${portrait_files}
    COMMAND ${art_tool} --portraits ${GOZIDAR_PORTRAITS} ${portrait_kinds}
    DEPENDS artwork_tool ${art_tool}
    COMMENT "The sample candidates' portraits"
    VERBATIM)
add_custom_target(portraits DEPENDS ${portrait_files})

# Named "resources" for Q_INIT_RESOURCE(resources).
qt_add_resources(gozidar_ui resources PREFIX / BASE ${art_dir} FILES ${art_files}
    OPTIONS ${CMAKE_AUTORCC_OPTIONS})
# The 1x images as pixels, stored uncompressed so that they are drawn straight
# from the executable: Q_INIT_RESOURCE(pixels).
qt_add_resources(gozidar_ui pixels PREFIX / BASE ${art_dir} FILES ${art_pixels}
    OPTIONS --no-compress)
