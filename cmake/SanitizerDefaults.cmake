# Every program of a sanitizer build carries the suppressions of
# cmake/lsan.supp in its own binary, so that the tests and a user starting
# the program get a leak report of the project's code alone and a clean
# exit, with no options to pass and no path to quote.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp lines REGEX "^[^#]")
set(text "")
foreach(line ${lines})
  string(REPLACE "\\" "\\\\" line "${line}")
  string(REPLACE "\"" "\\\"" line "${line}")
  string(APPEND text "\"${line}\\n\"\n    ")
endforeach()
set(source ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp)
file(WRITE ${source}.in
  "// Made by cmake/SanitizerDefaults.cmake from cmake/lsan.supp.\n"
  "extern \"C\" const char *__lsan_default_suppressions()\n{\n    return ${text};\n}\n"
  "// The list of what was suppressed is no news at every close.\n"
  "extern \"C\" const char *__lsan_default_options()\n{\n    return \"print_suppressions=0\";\n}\n")
configure_file(${source}.in ${source} COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
add_library(sanitizer_defaults OBJECT ${source})
link_libraries(sanitizer_defaults)
