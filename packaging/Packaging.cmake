# The desktop package. `cmake --install` puts the program in bin/, the bundled content (scenes,
# assets, sounds, playthroughs) in share/holdpoint/content, where the program looks for it, and a
# desktop entry and icons where desktops look for them; `cpack` makes a .deb of the same files.

install(TARGETS holdpoint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${HOLDPOINT_INSTALL_CONTENT})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/holdpoint.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/holdpoint)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/holdpoint/docs)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/web/icon.svg DESTINATION ${icons}/scalable/apps RENAME holdpoint.svg)
install(FILES ${PROJECT_SOURCE_DIR}/web/icon-192.png DESTINATION ${icons}/192x192/apps RENAME holdpoint.png)
install(FILES ${PROJECT_SOURCE_DIR}/web/icon-512.png DESTINATION ${icons}/512x512/apps RENAME holdpoint.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME holdpoint)
set(CPACK_PACKAGE_VENDOR "Holdpoint")
set(CPACK_PACKAGE_CONTACT "Holdpoint maintainers <maintainers@holdpoint.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D puzzle-adventure for touch screens")
set(CPACK_PACKAGE_DESCRIPTION "Carry props to receptacles that react to them, set a three-wheel code lock, drive a remote through a chain of boxes and doors, and keep clear of enemies, moving walls and sensors. Plays with a mouse or a touch screen; `holdpoint demo` plays every level headless.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps; the window's font and Mesa's software
# renderer are found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
