#pragma once

#include "shell/LayoutScreen.h"

namespace shell {

// What every sign-in screen shares: its view is the interface layout named Self::kLayoutName
// (LayoutScreen), registered by the screen and taken out again by the registration's reset.
template <class Self>
using SignInScreen = LayoutScreen<Self>;

}  // namespace shell
