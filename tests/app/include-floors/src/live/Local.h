#pragma once
#include "shell/Screen.h"
