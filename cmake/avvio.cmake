# The dialogue is run once a line from a script as often as once at a
# console, so its start-up counts. Loading and relocating the shared
# libstdc++ took most of it; linked in, it costs a fraction. --gc-sections
# drops the parts that nothing here reaches, random_device among them,
# whose arc4random would ask for glibc 2.36. libgcc stays shared: its
# unwinder, linked in, calls _dl_find_object, which asks for 2.35. So the
# program runs where glibc 2.34 does. Left out under the sanitizers, whose
# run times expect the shared library.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CONTIENE_SANITIZE)
    target_link_options(contiene PRIVATE -static-libstdc++ LINKER:--gc-sections)
endif()
