# cmake -DBUILD_DIR=DIR -DCHECKS="target=header,..." -DSOURCE_DIR=DIR -DLAYERS="a b ..." -P ...
# Builds each target and fails unless its build failed because the compiler could not find the
# header: a build that fails for any other reason proves nothing.
string(REPLACE "," ";" checks "${CHECKS}")
set(targets)
foreach(check IN LISTS checks)
  string(REGEX REPLACE "=.*" "" target "${check}")
  list(APPEND targets ${target})
endforeach()
# One build of them all, kept going past each failure: the build tree is loaded once.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${targets} -- -k 0
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
# Each failed compile starts with "FAILED:" and the object's path.
# Semicolons and brackets would split the text as a list or keep it from splitting.
string(REPLACE ";" "," output "${output}")
string(REPLACE "[" "(" output "${output}")
string(REPLACE "]" ")" output "${output}")
string(REPLACE "FAILED:" ";" failures "${output}")
foreach(check IN LISTS checks)
  string(REPLACE "=" ";" pair "${check}")
  list(GET pair 0 target)
  list(GET pair 1 header)
  string(REPLACE "." "\\." pattern "${header}")
  set(failure)
  foreach(chunk IN LISTS failures)
    if(chunk MATCHES "^ [^ ]*CMakeFiles/${target}\\.dir/")
      set(failure "${chunk}")
    endif()
  endforeach()
  if(NOT failure)
    message(SEND_ERROR "${target} included ${header} and compiled")
  elseif(failure MATCHES "'${pattern}' file not found|${pattern}: No such file")
    message(STATUS "${target}: ${header} not found, as it should be")
  else()
    message(SEND_ERROR "${target} failed for another reason than ${header}:\n${failure}")
  endif()
endforeach()

# A quoted include is looked up beside the including file first, so "../editor/..." would reach
# any layer from any other.
string(REPLACE " " ";" layers "${LAYERS}")
foreach(layer IN LISTS layers)
  file(GLOB files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
    if(climbing)
      message(SEND_ERROR "${file} includes through \"..\": ${climbing}")
    endif()
  endforeach()
endforeach()
