#pragma once
#include "model/CarichiCampata.h"
