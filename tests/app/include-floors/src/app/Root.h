#pragma once
#include "live/RoomScreen.h"
#include "tasks/Order.h"
