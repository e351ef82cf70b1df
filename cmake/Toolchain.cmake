# The compiler launcher and the sanitizers, which apply to every target,
# the framework included, so that one configuration is consistent throughout.

find_program(QUELVANE_CCACHE ccache)
if(QUELVANE_CCACHE)
    # Paths below the source folder are hashed relative to the build folder,
    # so another clone or build folder on this machine reuses the cache; so
    # does a debug build, whose folder ccache would otherwise hash for the
    # debug information's sake (which then names the folder that filled the cache).
    # A one-path launcher, because the framework hands it on to a nested build.
    set(_launcher "${CMAKE_BINARY_DIR}/ccache-launcher")
    file(WRITE "${_launcher}"
        "#!/bin/sh\nCCACHE_BASEDIR='${CMAKE_SOURCE_DIR}' CCACHE_NOHASHDIR=1 exec '${QUELVANE_CCACHE}' \"$@\"\n")
    file(CHMOD "${_launcher}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_C_COMPILER_LAUNCHER "${_launcher}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${_launcher}")
endif()

# The manifest step loads the built module in a helper at build time; a
# sanitized module cannot be loaded into an uninstrumented helper.
set(QUELVANE_VST3_MANIFEST TRUE)

if(QUELVANE_SANITIZERS)
    set(_flags -fsanitize=${QUELVANE_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    if(QUELVANE_BUILD_FUZZER)
        list(APPEND _flags -fsanitize=fuzzer-no-link)
    endif()
    add_compile_options(${_flags})
    add_link_options(-fsanitize=${QUELVANE_SANITIZERS})
    set(QUELVANE_VST3_MANIFEST FALSE)
endif()
