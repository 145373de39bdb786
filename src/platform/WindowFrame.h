#pragma once

class QWidget;

// Tells the window manager that the window may be moved, minimised, maximised and closed, but
// not resized by its border. A fixed size would take maximising away too.
void ForbidResizing(QWidget& Window);
