#pragma once
// The input snapshot is part of the core (components reach it through engine().input()).
#include "engine/core/Input.h"
