#pragma once

class QWidget;

// Tells the window manager to draw a single border without resize handles while the window may
// still be moved, minimised, maximised and closed. A fixed size (minimum equal to maximum) would
// take maximising away, and X11 window managers such as openbox offer maximising only to windows
// they may resize, so the resize function stays allowed and the form undoes any other size.
void ShowSingleBorder(QWidget& Window);
