/*
 * Builds a cell's reuse identifier from its runtime class name plus the suffix.
 */
#include "shell/CellReuseIdentifier.h"

#include "ui/View.h"

namespace shell {

std::string CellReuseIdentifier::cellReuseIdentifier(const ui::View& cell) {
    return cell.className() + kSuffix;
}

}  // namespace shell
