# The line editor at a terminal: libedit, loaded by the program only when
# standard input and output are both a terminal, so only its header is used
# here. The .deb must name it, since no link to it shows the package tools.
if(UNIX AND NOT CMAKE_CROSSCOMPILING)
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
    set(CPACK_DEBIAN_PACKAGE_DEPENDS libedit2)
elseif(UNIX)
    message(STATUS "libedit not found: the line editor at a terminal is left out")
endif()
target_link_libraries(contiene PRIVATE editore)
