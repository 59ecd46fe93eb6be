#include "shell/AccountFormSeam.h"

#include <utility>

#include "foundation/Log.h"
#include "shell/MissingScreen.h"

namespace shell {

namespace {

struct Factories {
    AccountFormSeam::Factory registerForm;
    AccountFormSeam::BindingFactory binding;
    AccountFormSeam::Factory resetLogin;
};

Factories& factories() {
    static Factories table;
    return table;
}

// The factory's screen; a stand-in named after the form when there is none.
std::shared_ptr<ui::ViewController> madeOrMissing(std::shared_ptr<ui::ViewController> made,
                                                  const char* name) {
    if (made) return made;
    QV_LOGF("no %@ screen: a stand-in takes its place", name);
    return MissingScreen::make(name);
}

}  // namespace

void AccountFormSeam::setRegisterFactory(Factory factory) {
    factories().registerForm = std::move(factory);
}

void AccountFormSeam::setBindingFactory(BindingFactory factory) {
    factories().binding = std::move(factory);
}

void AccountFormSeam::setResetLoginFactory(Factory factory) {
    factories().resetLogin = std::move(factory);
}

void AccountFormSeam::reset() {
    factories() = {};
}

std::shared_ptr<ui::ViewController> AccountFormSeam::makeRegister() {
    // Copies: a factory may fill or unfill the seam while it runs.
    auto factory = factories().registerForm;
    return madeOrMissing(factory ? factory() : nullptr, kRegister);
}

std::shared_ptr<ui::ViewController> AccountFormSeam::makeBinding(const PlatformIdentity& identity) {
    auto factory = factories().binding;
    return madeOrMissing(factory ? factory(identity) : nullptr, kRegister);
}

std::shared_ptr<ui::ViewController> AccountFormSeam::makeResetLogin() {
    auto factory = factories().resetLogin;
    return madeOrMissing(factory ? factory() : nullptr, kResetLogin);
}

}  // namespace shell
