# zell_add_fonts(TARGET target CONFIG fonts.toml [STRICT])
#
# Adds the outputs a Zell config file names to target as generated sources.
# Each output is written by the command line it equals (zell-cli --config
# FILE --print), with a depfile naming every file it read, so a change to a
# string in a source file it reads, to its font or to the config writes that
# output again at the next build, and a build with no change runs nothing.
# STRICT fails the build when a character is left out or cut. Paths in the
# config are taken from its folder; CONFIG is taken from the current source
# folder. Needs a generator that reads depfiles (Ninja, Makefiles).

function(zell_add_fonts)
    cmake_parse_arguments(PARSE_ARGV 0 arg "STRICT" "TARGET;CONFIG" "")
    if(NOT arg_TARGET OR NOT arg_CONFIG)
        message(FATAL_ERROR "zell_add_fonts: give TARGET and CONFIG")
    endif()
    get_filename_component(config "${arg_CONFIG}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    execute_process(
        COMMAND "${ZELL_CLI}" --config "${config}" --print
        OUTPUT_VARIABLE lines
        ERROR_VARIABLE problem
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "zell_add_fonts: ${problem}")
    endif()
    # A changed config can name other outputs: CMake reads it again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${config}")
    set(strict "")
    if(arg_STRICT)
        set(strict --strict)
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${lines}")
    set(n 0)
    foreach(line IN LISTS lines)
        separate_arguments(args UNIX_COMMAND "${line}")
        list(POP_FRONT args)
        list(FIND args --output at)
        math(EXPR at "${at} + 1")
        list(GET args ${at} output)
        get_filename_component(folder "${output}" DIRECTORY)
        set(depfile "${CMAKE_CURRENT_BINARY_DIR}/zell-fonts/${arg_TARGET}-${n}.d")
        add_custom_command(
            OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}" "${CMAKE_CURRENT_BINARY_DIR}/zell-fonts"
            COMMAND "${ZELL_CLI}" ${args} ${strict} --depfile "${depfile}"
            DEPENDS "${config}" "${ZELL_CLI}"
            DEPFILE "${depfile}"
            COMMENT "Zell: writing ${output}"
            VERBATIM)
        target_sources(${arg_TARGET} PRIVATE "${output}")
        math(EXPR n "${n} + 1")
    endforeach()
endfunction()
