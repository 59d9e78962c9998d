#pragma once
// Alt with a letter is a command, never text: in a field that takes typed
// text it does what a mnemonic or shortcut of the window makes of it, or
// nothing. Qt itself would type the letter when no shortcut takes the key.
//
// AltGr keeps typing: under X it comes as Qt::GroupSwitchModifier (without
// Alt), under Windows as Ctrl+Alt; neither is held back. Ctrl+Alt
// combinations are the menus' and stay theirs.
class QKeyEvent;

namespace platform {

// Once per application; later calls do nothing.
void installAltLetterTypesNothing();

// Whether a key press is Alt with a letter (or any other printable
// character) that a text field would type.
bool isAltLetter(const QKeyEvent& key);

} // namespace platform
