# Run by the build (cmake -P): writes zell-cli(1) as zell-man-page prints
# it, replacing OUT only when the generator succeeds.
execute_process(COMMAND "${GENERATOR}" "${TEMPLATE}" "${BODIES}" "${VERSION}" OUTPUT_FILE "${OUT}.new"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${OUT}.new")
    message(FATAL_ERROR "zell-man-page failed (${status})")
endif()
file(RENAME "${OUT}.new" "${OUT}")
