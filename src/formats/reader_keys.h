// Keys typed while a picture is being read: the SCR and XPC/XPV readers throw
// away whatever is waiting at the start of each third of the picture, so keys
// pressed during loading do not reach the caller, except those typed while the
// last third is read.
#pragma once

// Reads and drops every waiting key code, then calls the third-start hook.
void DiscardKeysAtThird(int third);

// Test hook, called right after the keys were discarded for third 0, 1 or 2;
// it stands for the user typing while that third is being read. nullptr: none.
using ThirdStartHook = void (*)(int third);
void SetThirdStartHook(ThirdStartHook hook);
