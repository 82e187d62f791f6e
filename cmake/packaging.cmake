# Installation and the Debian package: the programs in bin, the files they
# read in share/tramwick (programFilesFolder() finds them there), the menu
# entry and its icon.
include(GNUInstallDirs)

install(TARGETS tramwick tramwick-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A file still missing from data/ is warned about where the build copies it.
foreach(file ZorvaDataDictionary.xml PellmarDataDictionary.xml ZorvaRegistrySettings.xml ZorvaConfigurationData.xml
             SQL.lng ZorvaDBViewer.htm tramwick.svg halvex.svg)
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/${file})
    install(FILES ${PROJECT_SOURCE_DIR}/data/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/tramwick)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tramwick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/tramwick.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tramwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Halvex Support Tools <support-tools@halvex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reads a Zorva voice-messaging server's database and settings")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tramwick shows the tables and views of a Zorva server's database with their\n"
       "data-dictionary descriptions, follows the object IDs that link rows, and reads\n"
       "the product's registry settings and configuration. tramwick-cli does the same\n"
       "from a terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# postinst creates the store's group with groupadd; the About window's
# logos are read through Qt's SVG image plugin, which no library links;
# libsmbclient is loaded when the network is first browsed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "passwd, libqt6svg6, libsmbclient")
# The ODBC drivers for the product's SQL Server (FreeTDS) and for MariaDB;
# the font shows the language list's Chinese, Japanese and Korean names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc | odbc-mariadb, fonts-wqy-microhei")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/packaging/postinst;${PROJECT_SOURCE_DIR}/packaging/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The debugging information would make the package several times larger.
set(CPACK_STRIP_FILES TRUE)
include(CPack)
