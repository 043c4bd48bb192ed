# What the build makes of a NEWS file, for the release notes' test:
#   cmake -DNEWS=FILE -DVERSION=V -DMAINTAINER=M -DOUTPUT=DIR -P print_release_notes.cmake
# writes DIR/metainfo-releases.xml, DIR/changelog and DIR/release-date.
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/release_notes.cmake)
numeri_release_notes("${NEWS}" "${VERSION}" "${MAINTAINER}")
file(WRITE "${OUTPUT}/metainfo-releases.xml" "${NUMERI_METAINFO_RELEASES}")
file(WRITE "${OUTPUT}/changelog" "${NUMERI_DEBIAN_CHANGELOG}")
file(WRITE "${OUTPUT}/release-date" "${NUMERI_RELEASE_DATE}")
