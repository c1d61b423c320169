# The line editor at a terminal: libedit, loaded by the program only when
# standard input and output are both a terminal, so only its header is used
# here. Its layer needs Linux and glibc (fopencookie, ppoll, libedit.so.2). The .deb must name it, since no link to it shows the package tools,
# and recommends it rather than depends on it: without it the program runs,
# and reads a terminal as it always has.
include(CheckCXXSymbolExists)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    check_cxx_symbol_exists(__GLIBC__ features.h CONTIENE_GLIBC)
endif()
if(CONTIENE_GLIBC)
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        pkg_check_modules(LIBEDIT QUIET IMPORTED_TARGET libedit)
    endif()
endif()

add_library(editore INTERFACE)
if(LIBEDIT_FOUND)
    target_include_directories(editore INTERFACE
        $<TARGET_PROPERTY:PkgConfig::LIBEDIT,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(editore INTERFACE CONTIENE_EDITLINE)
    target_link_libraries(editore INTERFACE ${CMAKE_DL_LIBS})
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libedit2)
elseif(UNIX)
    # Which of the two is missing, so that the fix is plain.
    if(CMAKE_CROSSCOMPILING)
        set(perche "a cross build")
    elseif(NOT CONTIENE_GLIBC)
        set(perche "not Linux with glibc")
    elseif(NOT PKG_CONFIG_FOUND)
        set(perche "pkg-config not found")
    else()
        set(perche "libedit not found by pkg-config (Debian's libedit-dev has it)")
    endif()
    message(STATUS "${perche}: the line editor at a terminal is left out")
endif()
target_link_libraries(contiene PRIVATE editore)
