# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install` puts in place.
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR Kelvora)
set(CPACK_PACKAGE_CONTACT "Kelvora <support@kelvora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Elections, awards and decisions by phone")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop client of an online voting service, in Swahili and English: vote for award nominees by
phone, cast your ballot, take part in live general meetings and run your room. Without a service address
built in, it runs a demo against the stand-in service it carries.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The build keeps its debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)
# The libraries the binaries link are found by dpkg-shlibdeps; the app library is the package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/app)
# What Qt loads at run time, which no binary links: the QML modules the interface imports (the camera
# view of the check-in too) and SQLite for the stand-in service. A keyring (protected storage), Wayland
# support and GStreamer's camera plug-ins (the check-in's camera) are recommended.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, \
qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-templates, \
qml6-module-qtquick-window, qml6-module-qtmultimedia, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | libkf5wallet-bin, qt6-wayland, gstreamer1.0-plugins-good")
include(CPack)
