#pragma once

// What the wallet gives the app, registered once before the first screen by the composition
// root (app/AppRegistration): the one observer of the store's payments, the recharge screen and
// the room's recharge pop-up and balance (RechargeSeam), the wallet home, the security centre
// and what they open (WalletScreenLayouts and the wallet's seams). resetAll() takes out what
// registerAll() put in, but for the registries themselves. Main thread only.
namespace wallet {

class WalletRegistration {
public:
    WalletRegistration() = delete;

    static void registerAll();
    static void resetAll();
};

}  // namespace wallet
