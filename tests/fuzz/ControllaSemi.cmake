# Stops the build when a fuzz target has no seed or a seed longer than the
# inputs the target reads: libFuzzer would cut it to its first MAX_LEN
# bytes, and the reader would never see that file whole.
#   cmake -DTARGET=<target> -DSEMI=<seed folder> -DMAX_LEN=<bytes> -P ControllaSemi.cmake
file(GLOB semi LIST_DIRECTORIES false "${SEMI}/*")
if(NOT semi)
  message(FATAL_ERROR "${TARGET}: no seed in ${SEMI}")
endif()
foreach(f ${semi})
  file(SIZE "${f}" n)
  if(n GREATER MAX_LEN)
    message(FATAL_ERROR "${TARGET}: the seed ${f} has ${n} bytes, more than the ${MAX_LEN} the target reads")
  endif()
endforeach()
