#pragma once

class QWidget;

// Whether the toolkit talks to a Wayland compositor rather than an X server.
bool IsWayland();

// Keeps a window that cannot be resized at its size on Wayland, which has no way to say
// "maximisable but not resizable". Where the compositor draws the frame, the window gets a fixed
// size (minimum equal to maximum), which such compositors read as "not resizable": sway floats
// the window at its size instead of tiling it. Where the toolkit draws the frame itself, its
// title bar always offers maximising, and a compositor that follows (weston) ends the client when
// it does not take the maximised size: there the window may take that size, and every other size
// it is offered is undone before it is drawn, so that none is ever shown.
void HoldSizeOnWayland(QWidget& Window);
