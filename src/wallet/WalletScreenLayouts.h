#pragma once

// The interface layouts of the wallet home, the cash account, the withdrawal (its pop-up and
// result) and the security centre, and of the rows they show (also the received gifts' tiles),
// registered and taken out together (the registration function and the tests of these screens).
//
// Main thread only.

namespace wallet {

class WalletScreenLayouts {
public:
    WalletScreenLayouts() = delete;

    static void registerAll();
    static void unregisterAll();
};

}  // namespace wallet
