#pragma once
#include "Local.h"
#include "live/Player.h"
#include "tasks/Order.h"
#include "widgets/Card.h"
