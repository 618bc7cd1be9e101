# Read by cpack when it builds a package: a Debian package needs the Debian layout of the install
# tree, which is chosen when the build is configured.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_LUMO_DEBIAN_LAYOUT)
  message(FATAL_ERROR "The Debian package needs a build configured with -DLUMO_DEBIAN_LAYOUT=ON "
                      "(tools/build-deb.sh configures and builds one)")
endif()
