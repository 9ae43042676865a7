// The numerical libraries are linked directly; this unit only anchors the library target.
#include "solver/Lapack.h"
