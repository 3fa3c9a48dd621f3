#pragma once

#include "platform/framework/Seam.h"

#include <QPoint>
#include <QtGlobal>
#include <Qt>

#include <functional>

class QDrag;
class QUrl;
class QObject;
class QWidget;

// What the frames ask of the window system: a clock for their timers, the window the user works in and
// the pointer's position. The programs use the real ones; the test programs answer them, so that no test
// waits for a timer or for a window to become active, nor depends on where the pointer is.
// The built-in answers are the real window system's.
namespace seam {
// Calls tick every intervalMs (once when singleShot) from the event loop while the returned object lives.
// The object is a child of owner; deleting it stops the timer.
extern Seam<QObject*(QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick)> timer;
// The top-level window that has the desktop's keyboard focus; nullptr when none of the program's has it.
extern Seam<QWidget*()> activeWindow;
// The pointer's position on the screen.
extern Seam<QPoint()> pointer;
// Milliseconds of a steady clock, for timing work (how long a paint took).
extern Seam<qint64()> clock;
// A drag and drop led by the pointer until the button is released: the drop targets see it on the way.
// Gives the action the target took, Qt::IgnoreAction when nothing took the drop.
extern Seam<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> drag;
// Hands the address to the desktop's program for it (a web page to the browser, a mailto: link to the
// mail program); false when none took it.
extern Seam<bool(const QUrl& url)> openUrl;
} // namespace seam

namespace windowsystem {

QObject* StartTimer(QObject& owner, int intervalMs, std::function<void()> tick);
QObject* StartSingleShot(QObject& owner, int intervalMs, std::function<void()> tick);
QWidget* ActiveWindow();
// True when the top-level window of the widget is the active one.
bool IsActiveWindow(const QWidget& widget);
QPoint PointerPosition();
qint64 ElapsedMs();
Qt::DropAction ExecDrag(QDrag& drag, Qt::DropActions actions);

} // namespace windowsystem
