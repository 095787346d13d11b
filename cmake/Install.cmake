# `make install` (cmake -P): installs the build folder BUILD, stripped, under
# $DESTDIR (PREFIX, if given, instead of the configured prefix), and lists
# in BUILD/installed.txt every file and every folder the install made, with
# DESTDIR in front, for `make uninstall`. Folders an earlier install made
# stay listed, so that a second install keeps them. (cmake's own
# install_manifest.txt is no such record: cpack's installs into its staging
# folder write it too, with the staging folder left out.)
set(record "${BUILD}/installed.txt")
set(kept "")
if(EXISTS "${record}")
  file(STRINGS "${record}" kept REGEX "/$")
endif()
set(prefix_option "")
if(PREFIX)
  set(prefix_option --prefix "${PREFIX}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${DESTDIR}"
                        ${CMAKE_COMMAND} --install "${BUILD}" --strip ${prefix_option}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The install failed.")
endif()
file(STRINGS "${BUILD}/install_manifest.txt" installed)
set(entries "")
foreach(entry IN LISTS installed)
  list(APPEND entries "${DESTDIR}${entry}")
endforeach()
list(APPEND entries ${kept})
list(REMOVE_DUPLICATES entries)
list(JOIN entries "\n" text)
file(WRITE "${record}" "${text}\n")
