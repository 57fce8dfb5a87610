// Which key presses type text into an edit, for the key filters of the
// edits: a filter judges the characters typed and lets every other key go
// on to the edit and the window untouched.
#pragma once

class QKeyEvent;

namespace ombrel {

// True when the press types its text: a character that is no control
// character, without Ctrl. Keys that move or delete (arrows, Home, End,
// Delete, Backspace), Tab and Backtab, Enter, Escape and the Ctrl shortcuts
// type nothing. Alt with a character types it: the edit inserts it when no
// shortcut took the press before.
bool TypesText(const QKeyEvent& key);

} // namespace ombrel
