# Tests beyond the suite's: fuzz targets for the readers of outside files (the INI
# reader of the save, the art pack reader), and the path of the real game binary for
# the suite's crash tests, which kill it.
#
# The fuzz targets use clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer. The rest of the game builds with the project's compiler,
# so these programs (a reader and the fuzzer's entry, plain C++ with no other
# dependency) are compiled by clang directly. scripts/fuzz.sh runs them.

find_program(SILKWARD_CLANG NAMES clang++ clang++-14 DOC "clang, for the fuzz target")
if(SILKWARD_CLANG)
  set(fuzz_ini ${CMAKE_BINARY_DIR}/fuzz_ini)
  set(fuzz_ini_sources ${CMAKE_SOURCE_DIR}/src/platform/ini.cpp ${CMAKE_SOURCE_DIR}/src/platform/number_text.cpp
                        ${CMAKE_SOURCE_DIR}/src/platform/file_store.cpp)
  add_custom_command(OUTPUT ${fuzz_ini}
    COMMAND ${SILKWARD_CLANG} -std=c++20 -O1 -g -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR}/src
            ${CMAKE_SOURCE_DIR}/fuzz/fuzz_ini.cpp ${fuzz_ini_sources} -o ${fuzz_ini}
    DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_ini.cpp ${fuzz_ini_sources} ${CMAKE_SOURCE_DIR}/src/platform/ini.h
    COMMENT "Building the save file fuzzer"
    VERBATIM)
  set(fuzz_pack ${CMAKE_BINARY_DIR}/fuzz_pack)
  set(fuzz_pack_sources ${CMAKE_SOURCE_DIR}/fuzz/fuzz_pack.cpp ${CMAKE_SOURCE_DIR}/src/platform/render/pack_reader.cpp
      ${CMAKE_SOURCE_DIR}/src/platform/render/lz4_block.cpp ${CMAKE_SOURCE_DIR}/src/platform/render/raster.cpp
      ${CMAKE_SOURCE_DIR}/src/platform/render/text_cache.cpp)
  file(GLOB fuzz_pack_headers ${CMAKE_SOURCE_DIR}/src/platform/render/*.h ${CMAKE_SOURCE_DIR}/src/platform/pack_format.h)
  add_custom_command(OUTPUT ${fuzz_pack}
    COMMAND ${SILKWARD_CLANG} -std=c++20 -O1 -g -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR}/src ${fuzz_pack_sources} -o ${fuzz_pack}
    DEPENDS ${fuzz_pack_sources} ${fuzz_pack_headers}
    COMMENT "Building the art pack fuzzer"
    VERBATIM)
  add_custom_target(silkward_fuzz ALL DEPENDS ${fuzz_ini} ${fuzz_pack})
else()
  message(WARNING "clang++ not found: no fuzz target (scripts/setup.sh installs it)")
endif()

if(TARGET silkward_tests)
  target_compile_definitions(silkward_tests PRIVATE SILKWARD_BINARY="$<TARGET_FILE:silkward>")
  add_dependencies(silkward_tests silkward)
endif()
