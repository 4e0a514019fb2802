# The installed program, laid out the way Linux desktops expect:
#   bin/zorbit, bin/zorbitupdate, bin/zorbit-devserver
#   lib/zorbit/zorbit_sound_backend.so      the wave player module
#   share/zorbit/devserver/accounts.txt     the bundled server's accounts
#   share/applications/zorbit.desktop, share/icons/.../zorbit.svg
# An installed client keeps the user's files in the user's own folder (see
# platform/app_dir.cpp); share/zorbit beside bin/ is how it knows it is
# installed. `cpack` in the build folder makes a .deb of the same files.
include(GNUInstallDirs)

install(TARGETS zorbit zorbitupdate zorbit-devserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zorbit_sound_backend)
  install(TARGETS zorbit_sound_backend LIBRARY DESTINATION lib/zorbit)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/devserver/accounts.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zorbit/devserver)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zorbit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zorbit.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbit)
set(CPACK_PACKAGE_VENDOR "Zorbit")
set(CPACK_PACKAGE_CONTACT "Zorbit developers <zorbit@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop chat client for the Yahoo! chat and messenger network")
set(CPACK_PACKAGE_DESCRIPTION
    "Zorbit logs in to chat rooms, keeps buddies, trades private messages and\
 defends the user against floods, spam bots and clones. The package also\
 holds zorbitupdate and zorbit-devserver, a local server that plays the chat\
 network on loopback.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The libraries come from dpkg-shlibdeps; the Qt platform plugins (xcb,
# wayland) are a plugin package no library links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
