#pragma once

namespace live {

class PersonalAlert;

// What the user card tells the room that shows it. Every method is optional; each gets the card,
// whose userBaseInfo is the user the action is about.
class PersonalAlertDelegate {
public:
    virtual ~PersonalAlertDelegate() = default;

    virtual void personalAlertDisMiss(PersonalAlert& /*alert*/) {}
    virtual void personalAlertReport(PersonalAlert& /*alert*/) {}
    virtual void personalAlertAttention(PersonalAlert& /*alert*/) {}
    virtual void personalAlertHomePage(PersonalAlert& /*alert*/) {}
    virtual void personalAlertPrivate(PersonalAlert& /*alert*/) {}
    virtual void personalAlertShutUp(PersonalAlert& /*alert*/) {}
};

}  // namespace live
