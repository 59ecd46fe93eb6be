#include "ui/TabBarItem.h"
