# Runs the cursor generator into OUT_DIR and compares its output with the committed bin/*.cur:
# the same names, the same bytes.
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/make-cursors.py --out ${OUT_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make-cursors.py failed: ${result}")
endif()
file(GLOB generated RELATIVE ${OUT_DIR} ${OUT_DIR}/*.cur)
file(GLOB committed RELATIVE ${SOURCE_DIR}/bin ${SOURCE_DIR}/bin/*.cur)
if(NOT generated STREQUAL committed OR generated STREQUAL "")
  message(FATAL_ERROR "make-cursors.py writes '${generated}', bin/ holds '${committed}'")
endif()
foreach(name IN LISTS generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/bin/${name} ${OUT_DIR}/${name}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "bin/${name} differs from what make-cursors.py draws")
  endif()
endforeach()
