# AddressSanitizer and UndefinedBehaviorSanitizer for the second test run (-DTRAMWICK_SANITIZE=ON).
#
# Every target is built and linked with both, so the test programs and the
# programs they start (tramwick-cli, tramwick, the sample generator) are checked
# alike. UBSan does not recover: its first report ends the process, and so fails
# the test that caused it. scripts/sanitized-tests sets the run-time options and
# the suppressions for third-party libraries.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TRAMWICK_SANITIZE needs gcc or clang, not ${CMAKE_CXX_COMPILER_ID}")
endif()

set(TW_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(${TW_SANITIZE_FLAGS})
add_link_options(${TW_SANITIZE_FLAGS})
