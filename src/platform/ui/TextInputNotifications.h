#pragma once

namespace ui {

// Names of the notifications the text inputs and the keyboard post on the
// default NotificationCenter. Text notifications carry the edited view as
// their object (posted as its own class: objectAs<TextField>() /
// objectAs<TextView>()), so observers may filter on the view as sender.

// After every user edit of a text field (typing, deleting, pasting), never
// after a text set in code.
inline constexpr char kTextFieldTextDidChangeNotification[] = "TextFieldTextDidChangeNotification";
inline constexpr char kTextFieldTextDidBeginEditingNotification[] = "TextFieldTextDidBeginEditingNotification";
inline constexpr char kTextFieldTextDidEndEditingNotification[] = "TextFieldTextDidEndEditingNotification";

// After every user edit of a text view, never after a text set in code.
inline constexpr char kTextViewTextDidChangeNotification[] = "TextViewTextDidChangeNotification";
inline constexpr char kTextViewTextDidBeginEditingNotification[] = "TextViewTextDidBeginEditingNotification";
inline constexpr char kTextViewTextDidEndEditingNotification[] = "TextViewTextDidEndEditingNotification";

// Keyboard notifications (no object). Their user info holds the keys below;
// KeyboardNotification reads and writes them.
inline constexpr char kKeyboardWillShowNotification[] = "KeyboardWillShowNotification";
inline constexpr char kKeyboardWillHideNotification[] = "KeyboardWillHideNotification";
inline constexpr char kKeyboardWillChangeFrameNotification[] = "KeyboardWillChangeFrameNotification";

// User-info keys: frames as {"x","y","width","height"} in screen points, the
// duration in seconds, the curve as the platform's animation-curve number
// (7 for the keyboard's own curve; as an animation option it is curve << 16).
inline constexpr char kKeyboardFrameBeginUserInfoKey[] = "KeyboardFrameBeginUserInfoKey";
inline constexpr char kKeyboardFrameEndUserInfoKey[] = "KeyboardFrameEndUserInfoKey";
inline constexpr char kKeyboardAnimationDurationUserInfoKey[] = "KeyboardAnimationDurationUserInfoKey";
inline constexpr char kKeyboardAnimationCurveUserInfoKey[] = "KeyboardAnimationCurveUserInfoKey";

}  // namespace ui
