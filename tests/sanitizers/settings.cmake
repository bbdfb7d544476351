# Initial cache of the sanitizer build (cmake -C): clang with AddressSanitizer, leak checking
# and UndefinedBehaviorSanitizer, every finding fatal. The code is also compiled with libFuzzer's
# coverage hooks, so the fuzz targets share this build.
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
set(CMAKE_CXX_FLAGS_DEBUG "-O1 -g" CACHE STRING "")
set(CMAKE_CXX_FLAGS
    "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
    CACHE STRING "")
set(FUZZ_TARGETS ON CACHE BOOL "")
set(WARNINGS_AS_ERRORS ON CACHE BOOL "")
