# What is installed, and the packages that cpack makes of it: a .tar.gz and a
# .deb on Linux, a .zip on Windows.
set(CONTIENE_MAINTAINER "contiene developers <contiene@packages.invalid>"
    CACHE STRING "The maintainer that the .deb names, as Name <address>")

set(licenza ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licenza})

if(WIN32)
    enable_language(RC)
    set(manifesto ${PROJECT_BINARY_DIR}/contiene.manifest)
    configure_file(windows/contiene.manifest.in ${manifesto} @ONLY)
    configure_file(windows/contiene.rc.in ${PROJECT_BINARY_DIR}/contiene.rc @ONLY)
    target_sources(contiene PRIVATE ${PROJECT_BINARY_DIR}/contiene.rc)

    # The Notepad of that generation shows a text with LF line ends as one line.
    foreach(testo IN ITEMS "${licenza};LICENSE.txt" "windows/LEGGIMI.txt;LEGGIMI.txt")
        list(GET testo 0 da)
        list(GET testo 1 a)
        file(READ ${da} righe)
        string(REPLACE "\n" "\r\n" righe "${righe}")
        file(WRITE ${PROJECT_BINARY_DIR}/${a} "${righe}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${da})
        install(FILES ${PROJECT_BINARY_DIR}/${a} DESTINATION .)
    endforeach()
    install(TARGETS contiene RUNTIME DESTINATION .)
    set(CPACK_GENERATOR ZIP)
else()
    include(GNUInstallDirs)
    find_program(GZIP gzip REQUIRED)
    # The manual pages, English and Italian, carry the project's version.
    configure_file(man/contiene.1.in man/man1/contiene.1 @ONLY)
    configure_file(man/contiene.it.1.in man/it/man1/contiene.1 @ONLY)

    # Debian wants them compressed at the highest level, and with no name or
    # time stored in them, so that a rebuild gives the same bytes.
    set(compressi)
    foreach(testo IN ITEMS "${PROJECT_BINARY_DIR}/man/man1/contiene.1;man1/contiene.1"
            "${PROJECT_BINARY_DIR}/man/it/man1/contiene.1;it/man1/contiene.1"
            "${PROJECT_SOURCE_DIR}/CHANGELOG;changelog")
        list(GET testo 0 da)
        list(GET testo 1 a)
        add_custom_command(OUTPUT ${a}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${da} ${a}
            COMMAND ${GZIP} -9nf ${a}
            DEPENDS ${da} VERBATIM)
        list(APPEND compressi ${PROJECT_BINARY_DIR}/${a}.gz)
    endforeach()
    add_custom_target(documenti ALL DEPENDS ${compressi})

    # The licence in Debian's machine-readable form: its text indented by a
    # space, an empty line written as a dot.
    file(READ ${licenza} testo)
    string(FIND "${testo}" "Permission is hereby granted" inizio)
    string(SUBSTRING "${testo}" ${inizio} -1 testo)
    string(STRIP "${testo}" testo)
    string(REPLACE "\n\n" "\n.\n" testo "${testo}")
    string(REPLACE "\n" "\n " testo "${testo}")
    file(WRITE ${PROJECT_BINARY_DIR}/copyright
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: contiene\n\n"
        "Files: *\n"
        "Copyright: 2026 the contiene developers\n"
        "License: Expat\n ${testo}\n")

    install(TARGETS contiene RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # A stripped install also drops what dh_strip drops: the compilers'
    # .comment and a .note section, of no use to the program.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:contiene>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
    install(FILES ${PROJECT_BINARY_DIR}/man1/contiene.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/it/man1/contiene.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
    install(FILES README.md ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "says whether a word is contained in a text, in Italian")
set(CPACK_PACKAGE_DESCRIPTION
    "contiene asks, in Italian, for a text and then for a word, and answers in
one line whether the word is contained in the text. Run contiene at a
terminal and type a line after each of its two prompts: say ciao mondo,
then mondo, and it answers that mondo e' contenuta in ciao mondo. A script
can give it the two lines on standard input and read the answer on the
last line of its output. Each line is taken whole, spaces included, and
the comparison is exact: upper and lower case differ. contiene --help
shows the options; man contiene tells the rest, in English or Italian.")
set(CPACK_PACKAGE_CONTACT ${CONTIENE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
# The .deb as Debian names it, contiene_1.0.0_amd64.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
