# Layers see each other only through include folders in the build tree:
# ${ZELL_INCLUDE_DIR}/<root>/ holds links named like the include paths
# ("engine" -> the engine sources, or a single "platform/Cp936.h"), so
# `#include "engine/X.h"` resolves only in a target that uses that root.
set(ZELL_INCLUDE_DIR "${PROJECT_BINARY_DIR}/include")

# An include root whose entries link to the given source paths.
function(zell_include_root root)
    foreach(path ${ARGN})
        set(link "${ZELL_INCLUDE_DIR}/${root}/${path}")
        get_filename_component(parent "${link}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        if(NOT IS_SYMLINK "${link}")
            file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${link}" SYMBOLIC)
        endif()
    endforeach()
endfunction()

# A static library of the .cpp files of one folder and its subfolders,
# which reaches its own headers as "<folder>/X.h".
function(zell_layer name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${name}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(zell_${name} STATIC ${sources} ${ARGN})
    add_library(zell::${name} ALIAS zell_${name})
    zell_include_root(${name} ${name})
    target_include_directories(zell_${name} PUBLIC "${ZELL_INCLUDE_DIR}/${name}")
endfunction()
