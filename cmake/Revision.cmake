# Run at every build (cmake -P): writes the git revision of the source tree
# into OUTPUT, touching the file only when the revision changed, so that a
# new commit relinks zu and nothing else. No git, or a tree that is not a
# repository of its own (a source archive unpacked inside another one): no
# revision.
set(revision "")
if(GIT)
  # safe.directory: `sudo make install` in a user's checkout still finds it.
  set(git ${GIT} -c safe.directory=* -C ${SOURCE_DIR})
  execute_process(COMMAND ${git} rev-parse --show-toplevel OUTPUT_VARIABLE top RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND ${git} describe --always --dirty --abbrev=10 OUTPUT_VARIABLE revision
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
set(text "// The git revision zu was built from; written at each build.\nnamespace zu {\nextern const char BuildRevision[];\nconst char BuildRevision[] = \"${revision}\";\n}\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
