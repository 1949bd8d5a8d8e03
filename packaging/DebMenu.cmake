# Run by cpack while it lays out the .deb: the menu entry and the icon of the
# folder under /opt/gozidar, linked where the desktop finds them.
set(root "$ENV{DESTDIR}")
file(MAKE_DIRECTORY "${root}/usr/share/applications" "${root}/usr/share/icons/hicolor/scalable/apps")
file(CREATE_LINK /opt/gozidar/share/applications/gozidar.desktop
     "${root}/usr/share/applications/gozidar.desktop" SYMBOLIC)
file(CREATE_LINK /opt/gozidar/share/icons/hicolor/scalable/apps/gozidar.svg
     "${root}/usr/share/icons/hicolor/scalable/apps/gozidar.svg" SYMBOLIC)
