#pragma once
#include "api/Client.h"
#include "widgets/Card.h"
