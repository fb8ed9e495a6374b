# Installation and the Debian package (cpack -G DEB in the build folder).
#
# Everything the program opens by its bare name (help pages, administration files, the report
# picture) is installed beside the programs in one folder, /usr/lib/zeb; the program makes its
# own folder current at start, so it finds them there as it does in build/bin. The programs are
# reached on the PATH through links in /usr/bin. The package installs nothing in a user's folders,
# so removing it leaves their databases and settings alone.

set(ZEB_PROGRAM_FOLDER lib/zeb)
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

install(TARGETS zeb zebdb zebadmin RUNTIME DESTINATION ${ZEB_PROGRAM_FOLDER})
install(DIRECTORY ${bin}/help DESTINATION ${ZEB_PROGRAM_FOLDER})
# Content the build puts beside the program; each arrives with the part of the program that
# uses it, so a build without one still installs.
foreach(content ZEBADMIN.USA ZEBADMIN.CDN FIGURE.BMP)
  install(FILES ${bin}/${content} DESTINATION ${ZEB_PROGRAM_FOLDER} OPTIONAL)
endforeach()

# Links on the PATH, made in the build folder and installed as links.
set(links ${CMAKE_BINARY_DIR}/package-links)
file(MAKE_DIRECTORY ${links})
foreach(program zeb zebdb zebadmin)
  file(CREATE_LINK ../${ZEB_PROGRAM_FOLDER}/${program} ${links}/${program} SYMBOLIC)
  install(FILES ${links}/${program} DESTINATION bin)
endforeach()

# The applications menu entry and its icons.
install(FILES ${PROJECT_SOURCE_DIR}/content/desktop/zeb.desktop DESTINATION share/applications)
foreach(size ${ZEB_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/zeb-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zeb.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Halvard Assessment Press")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gives, scores and reports the Quenora work-style questionnaire")
set(CPACK_PACKAGE_DESCRIPTION
  "Keeps a respondent database that several workstations may share, administers the questionnaire on screen, takes answers or raw scale scores from paper, scores them against male, female and combined norms, and writes reports to an editable Output window, a printer or PDF files. Includes zebdb for databases from the command line and zebadmin for administration files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Halvard Assessment Press <support@halvard-press.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts the reports name (metric twins of the Windows faces) and the printing system.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fontconfig")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
