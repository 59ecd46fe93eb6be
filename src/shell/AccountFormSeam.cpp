/*
 * Keeps one process-wide table of the three factories the account forms install. Each make call
 * copies its factory and passes the screen it returns, or null when the slot is empty, to
 * MissingScreen::madeOrStandIn under the form's name. Setters replace one slot; reset empties all
 * three.
 */
#include "shell/AccountFormSeam.h"

#include <utility>

#include "shell/MissingScreen.h"

namespace shell {

namespace {

struct Factories {
    AccountFormSeam::Factory registerForm;
    AccountFormSeam::BindingFactory binding;
    AccountFormSeam::Factory resetLogin;
};

Factories& factories() {
    // A function-local static, built on first use and kept until the program exits.
    static Factories table;
    return table;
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
    return MissingScreen::madeOrStandIn(factory ? factory() : nullptr, kRegister);
}

std::shared_ptr<ui::ViewController> AccountFormSeam::makeBinding(const PlatformIdentity& identity) {
    auto factory = factories().binding;
    // Binding falls back under kRegister because binding is a mode of the registration screen.
    return MissingScreen::madeOrStandIn(factory ? factory(identity) : nullptr, kRegister);
}

std::shared_ptr<ui::ViewController> AccountFormSeam::makeResetLogin() {
    auto factory = factories().resetLogin;
    return MissingScreen::madeOrStandIn(factory ? factory() : nullptr, kResetLogin);
}

}  // namespace shell
