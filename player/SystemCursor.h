#pragma once
// The desktop mouse cursor for first-person play: locked to the window and hidden while looking
// around, free and shown in menus. Does nothing without a window (headless runs, tests).

namespace ft::SystemCursor
{
/// true: lock and hide the cursor (the mouse then reports movement only); false: free and show it.
void Lock(bool locked);
/// Whether the cursor is locked now (false without a window).
bool IsLocked();
} // namespace ft::SystemCursor
