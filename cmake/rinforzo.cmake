# The hardening that Debian gives its own packages, for the program on
# Linux; on Windows, ASLR and DEP are the linker's defaults, and a 32-bit
# process marked large-address-aware gets 4 GiB of address space on a 64-bit
# host instead of 2. The sanitizers bring checks of their own.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CONTIENE_SANITIZE)
    include(CheckPIESupported)
    check_pie_supported()
    set_target_properties(contiene PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(contiene PRIVATE -fstack-protector-strong -fstack-clash-protection)
    # Fortified functions need the optimiser.
    target_compile_definitions(contiene PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(contiene PRIVATE LINKER:-z,relro LINKER:-z,now)
elseif(MINGW)
    target_link_options(contiene PRIVATE LINKER:--large-address-aware
        LINKER:--dynamicbase LINKER:--nxcompat)
endif()
