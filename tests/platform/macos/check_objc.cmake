# Syntax-checks Objective-C++ files the way a Mac compiles them (ARC, the Apple runtime) against
# the stand-in's declarations: every .mm under src/, or the files in FILES.
#   cmake -DCLANGXX=clang++ -DSOURCE_DIR=<repo> [-DFILES=a.mm;b.mm] -P check_objc.cmake
if(NOT CLANGXX)
  message(FATAL_ERROR "clang++ is needed to check the Objective-C++ files")
endif()
if(NOT FILES)
  file(GLOB_RECURSE FILES ${SOURCE_DIR}/src/*.mm)
  if(NOT FILES)
    message(FATAL_ERROR "no .mm files under ${SOURCE_DIR}/src")
  endif()
endif()
set(failed FALSE)
foreach(file IN LISTS FILES)
  execute_process(
    COMMAND ${CLANGXX} -x objective-c++ -std=c++20 -fobjc-arc -fobjc-runtime=macosx-13.0
            -fsyntax-only -Wall -Wextra -Werror
            -I ${SOURCE_DIR}/tests/macos_standin/include -I ${SOURCE_DIR}/src ${file}
    RESULT_VARIABLE status)
  if(status EQUAL 0)
    message(STATUS "ok: ${file}")
  else()
    message(SEND_ERROR "fails the Objective-C++ check: ${file}")
    set(failed TRUE)
  endif()
endforeach()
