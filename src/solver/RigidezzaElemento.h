#pragma once
#include "model/RigidezzaElemento.h"
