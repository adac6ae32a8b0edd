# The Debian package, built by CPack from the install rules (scripts/package):
# ombrel-wei_<version>_<architecture>.deb, installed under /usr. Its
# dependencies on shared libraries come from dpkg-shlibdeps, which reads what
# the program and the assessment tool link; the few that are loaded at run
# time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrel-wei)
set(CPACK_PACKAGE_VENDOR Ombrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ombrel <support@ombrel.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Rate your computer and see its experience index")
# CPack puts the summary in front of this as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ombrel WEI measures the computer and rates it: five subscores for the
processor, the memory, desktop graphics, 3D graphics and the primary disk,
each from 1.0 to 9.9, and a base score, on one score sheet. It runs new
assessments, keeps the earlier ones, exports and charts the scores, and
speaks English, German, French, Spanish and Romanian.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ombrel <support@ombrel.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.ombrel.example)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins: the X11 platform (without it no window opens) and the
# SVG image and icon engines that draw the program's pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# The opener of web pages and mail, and fonts as wide as the ones the
# windows were designed with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation2, fonts-crosextra-carlito")
set(CPACK_STRIP_FILES ON)
include(CPack)
