#include "foundation/Clock.h"

// Clock is an interface; this unit anchors it in the library.
