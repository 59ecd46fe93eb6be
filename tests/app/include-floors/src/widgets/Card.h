#pragma once
#include "shell/Screen.h"
#include <vector>
#include "Generated.inc"
