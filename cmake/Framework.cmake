# Brings in the framework tree that scripts/setup.sh unpacked, the system
# codecs that Debian's build of it expects us to link, and the helpers that
# let one static library serve the plug-in, the tests and the benchmarks.

# scripts/setup.sh decides which tree the current framework patches call for
# (one per set of patches, named by their digest); the build only asks it, and
# asks again whenever a patch changes.
file(GLOB _patches LIST_DIRECTORIES false "${CMAKE_CURRENT_SOURCE_DIR}/scripts/juce-patches/*.patch")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${_patches} "${CMAKE_CURRENT_SOURCE_DIR}/scripts/juce-patches" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/setup.sh")
execute_process(
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/scripts/setup.sh" --tree
    OUTPUT_VARIABLE QUELVANE_JUCE_DIR
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(_tree_name "${QUELVANE_JUCE_DIR}" NAME)

if(NOT EXISTS "${QUELVANE_JUCE_DIR}/modules")
    message(FATAL_ERROR "No framework tree at ${QUELVANE_JUCE_DIR}: run scripts/setup.sh first")
endif()

# One binary folder per tree: the framework's nested tool build remembers its
# source tree and refuses another one in the same folder.
add_subdirectory("${QUELVANE_JUCE_DIR}" "${_tree_name}" EXCLUDE_FROM_ALL)

# Debian strips the bundled codecs from the framework; the audio-format module
# then needs the system's FLAC and Ogg/Vorbis, which nothing else links for us.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUELVANE_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg)
add_library(quelvane_system_codecs INTERFACE)
target_link_libraries(quelvane_system_codecs INTERFACE PkgConfig::QUELVANE_CODECS)

# Consumers of the shared-code library get its headers and definitions, but
# not the framework's module sources, which are compiled into it once.
function(quelvane_share_framework target)
    add_library(${target}Framework INTERFACE)
    target_include_directories(${target}Framework INTERFACE
        $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target}Framework INTERFACE
        $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_compile_options(${target}Framework INTERFACE
        $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
    target_link_libraries(${target}Framework INTERFACE ${target})
endfunction()

# A JUCE module must export nothing but its entry points, or two JUCE plug-ins
# in one host process resolve each other's framework symbols.
function(quelvane_export_only_entry_points target)
    set(_script "${CMAKE_CURRENT_SOURCE_DIR}/cmake/vst3-exports.map")
    target_link_options(${target} PRIVATE "-Wl,--version-script=${_script}")
    if(NOT QUELVANE_SANITIZERS)
        target_link_options(${target} PRIVATE "-Wl,--no-undefined")
    else()
        # A sanitized module leaves the sanitizer runtime's symbols to the host
        # executable that loads it; this cancels the framework's own
        # --no-undefined, which comes earlier on the link line.
        target_link_options(${target} PRIVATE "-Wl,-z,undefs")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_script}")
endfunction()
