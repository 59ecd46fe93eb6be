/*
 * Holds the withdrawal limits as two doubles that start at 0 and have no empty state.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// The withdrawal limits ("/confined/getMyWithDrawLimit").
struct MyWithDrawLimit {
    double todayCashCount = 0;
    double cashCount = 0;

    static void describe(foundation::ModelMapper::Fields<MyWithDrawLimit>& f);
};

}  // namespace wallet
