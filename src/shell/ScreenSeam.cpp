/*
 * Keeps the one non-template step that every ScreenSeam shares out of the template, where
 * MissingScreen decides what a null result becomes.
 */
#include "shell/ScreenSeam.h"

#include "shell/MissingScreen.h"

namespace shell {

std::shared_ptr<ui::ViewController> ScreenSeamBase::madeOrStandIn(std::shared_ptr<ui::ViewController> made,
                                                                  const char* name) {
    return MissingScreen::madeOrStandIn(std::move(made), name);
}

}  // namespace shell
