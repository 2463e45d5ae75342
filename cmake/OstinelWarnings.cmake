# Warnings for our own sources only: JUCE's module sources compile inside the same targets.
set(OSTINEL_WARNINGS -Wall -Wextra)

function(ostinel_warnings target)
  target_compile_options(${target} PRIVATE ${OSTINEL_WARNINGS})
endfunction()

function(ostinel_source_warnings)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${OSTINEL_WARNINGS}")
endfunction()
