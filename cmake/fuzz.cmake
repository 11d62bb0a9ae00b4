# The save file's own tests beyond the suite's: a fuzz target for the INI reader, and
# the path of the real game binary for the suite's crash tests, which kill it.
#
# The fuzz target uses clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer. The rest of the game builds with the project's compiler,
# so this one program (the reader, its spelling of numbers and the fuzzer's entry,
# plain C++ with no other dependency) is compiled by clang directly. scripts/fuzz.sh
# runs it.

find_program(SILKWARD_CLANG NAMES clang++ clang++-14 DOC "clang, for the fuzz target")
if(SILKWARD_CLANG)
  set(fuzz_ini ${CMAKE_BINARY_DIR}/fuzz_ini)
  add_custom_command(OUTPUT ${fuzz_ini}
    COMMAND ${SILKWARD_CLANG} -std=c++20 -O1 -g -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR}/src
            ${CMAKE_SOURCE_DIR}/fuzz/fuzz_ini.cpp ${CMAKE_SOURCE_DIR}/src/platform/ini.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/decimal.cpp -o ${fuzz_ini}
    DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_ini.cpp ${CMAKE_SOURCE_DIR}/src/platform/ini.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/ini.h ${CMAKE_SOURCE_DIR}/src/platform/decimal.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/decimal.h
    COMMENT "Building the save file fuzzer"
    VERBATIM)
  add_custom_target(silkward_fuzz ALL DEPENDS ${fuzz_ini})
else()
  message(WARNING "clang++ not found: no fuzz target (scripts/setup.sh installs it)")
endif()

if(TARGET silkward_tests)
  target_compile_definitions(silkward_tests PRIVATE SILKWARD_BINARY="$<TARGET_FILE:silkward>")
  add_dependencies(silkward_tests silkward)
endif()
