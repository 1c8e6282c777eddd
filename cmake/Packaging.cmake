# Debian package of the installed program: cpack -G DEB in a build folder (see
# scripts/package_test.sh). Library dependencies come from dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME kavessa)
set(CPACK_PACKAGE_VENDOR "Kavessa developers")
set(CPACK_PACKAGE_CONTACT "Kavessa developers <maintainers@kavessa.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "play and analyse the 3x3 card game of Orlundar")
set(CPACK_PACKAGE_DESCRIPTION
    "Kavessa is a desktop program for playing and analysing Kavessa, the card mini-game from\n\
Orlundar: two sides lay five cards each on a 3x3 field, and a laid card captures touching\n\
cards under switchable rules. The computer move and the move suggestion come from an exact\n\
search of every continuation of the game.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations: standard dialogs and buttons in Russian (dpkg-shlibdeps adds the
# libraries to this list).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The rules document is opened with the desktop's default viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")

include(CPack)
