# Run by cpack while it lays out the .deb: the menu entry and the icon of the
# folder under /opt/gozidar, linked where the desktop finds them.
set(root "$ENV{DESTDIR}")
file(MAKE_DIRECTORY "${root}/usr/share/applications" "${root}/usr/share/icons/hicolor/scalable/apps"
     "${root}/usr/share/mime/packages")
file(CREATE_LINK /opt/gozidar/share/applications/gozidar.desktop
     "${root}/usr/share/applications/gozidar.desktop" SYMBOLIC)
file(CREATE_LINK /opt/gozidar/share/icons/hicolor/scalable/apps/gozidar.svg
     "${root}/usr/share/icons/hicolor/scalable/apps/gozidar.svg" SYMBOLIC)
# The election file's type: the system's MIME database takes it in by its own trigger.
file(CREATE_LINK /opt/gozidar/share/mime/packages/gozidar-election.xml
     "${root}/usr/share/mime/packages/gozidar-election.xml" SYMBOLIC)
