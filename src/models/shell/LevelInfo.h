#pragma once

namespace shell {

// The level block of a user's main page. It declares no fields: the nested JSON object is
// accepted and its keys ignored, and it is written back as {}.
struct LevelInfo {};

}  // namespace shell
