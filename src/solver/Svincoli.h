#pragma once
#include "model/Svincoli.h"
