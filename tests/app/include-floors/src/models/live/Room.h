#pragma once
#include "api/Client.h"
#include "foundation/Base.h"
