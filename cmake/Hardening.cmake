# The program is built with Debian's hardening flags, as dpkg-buildflags
# gives them to every package (fortify, stack protector, relro, bind now;
# PIE is the compiler's default), in whatever build: the package is made
# from the build at hand. The build type keeps choosing optimisation and
# debug information. The sanitizer build goes without them: fortified calls
# hide accesses from AddressSanitizer.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND NOT LANTROVE_SANITIZE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
  # The executables are position independent, whatever the compiler's default.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
else()
  message(STATUS "dpkg-buildflags not used: the program is built without Debian's hardening flags")
endif()
