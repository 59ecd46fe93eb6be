#pragma once
#include "models/live/Room.h"
