#pragma once
// The camera is part of the core (components reach it through engine().camera()).
#include "engine/core/Camera.h"
