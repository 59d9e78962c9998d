#pragma once
// Alt with a letter is a command, never text: it does what a mnemonic or
// shortcut of the window makes of it, or nothing. Qt itself would type the
// letter into a field when no shortcut takes the key, or pick the entry of a
// drop-down list that starts with it. An open menu alone still takes Alt
// with the letter of one of its entries.
//
// AltGr keeps typing: under X it comes as Qt::GroupSwitchModifier (without
// Alt), under Windows as Ctrl+Alt; neither is held back. Ctrl+Alt
// combinations are the menus' and stay theirs.
namespace platform {

// Once per application; later calls do nothing.
void installAltLetterTypesNothing();

} // namespace platform
