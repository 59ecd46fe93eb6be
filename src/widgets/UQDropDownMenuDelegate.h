#pragma once

#include "widgets/UQIndexPath.h"

namespace widgets {

class UQDropDownMenu;

// Hears the menu's choices: every item tap while a delegate is set.
class UQDropDownMenuDelegate {
public:
    virtual ~UQDropDownMenuDelegate() = default;
    virtual void didSelectRowAtIndexPath(UQDropDownMenu& menu, const UQIndexPath& path) = 0;
};

}  // namespace widgets
