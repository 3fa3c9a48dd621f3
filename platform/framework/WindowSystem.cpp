/*
 * Supplies the real timers, clock, focus, pointer, drag and address opening as built-in answers of
 * seams, and thin functions that call through them. Callers of those functions therefore get
 * whatever answer the seam currently holds. Timers belong to the owner passed in, so their
 * callbacks end with it.
 */
#include "WindowSystem.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDrag>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

QObject* StartRealTimer(QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick)
{
    auto* timer = new QTimer(&owner);
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    // The timer is its own connection context, so deleting it also releases the callback and what
    // that captured.
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    timer->start();
    return timer;
}

qint64 RealElapsedMs()
{
    // The clock starts at the first call, which gives about 0; only differences between readings
    // mean anything.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

namespace seam {
Seam<QObject*(QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick)> timer("timer",
                                                                                                 &StartRealTimer);
Seam<QWidget*()> activeWindow("active window", [] { return QApplication::activeWindow(); });
Seam<QPoint()> pointer("pointer position", [] { return QCursor::pos(); });
Seam<qint64()> clock("clock", &RealElapsedMs);
Seam<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> drag(
    "drag", [](QDrag& drag, Qt::DropActions actions) { return drag.exec(actions); });
Seam<bool(const QUrl& url)> openUrl("open address", [](const QUrl& url) { return QDesktopServices::openUrl(url); });
} // namespace seam

namespace windowsystem {

QObject* StartTimer(QObject& owner, int intervalMs, std::function<void()> tick)
{
    // Both start functions share one seam and differ only in the single-shot flag, so one
    // replacement answer covers repeating and one-time timers.
    return seam::timer(owner, intervalMs, false, std::move(tick));
}

QObject* StartSingleShot(QObject& owner, int intervalMs, std::function<void()> tick)
{
    return seam::timer(owner, intervalMs, true, std::move(tick));
}

QWidget* ActiveWindow()
{
    return seam::activeWindow();
}

bool IsActiveWindow(const QWidget& widget)
{
    const QWidget* active = ActiveWindow();
    // Top-level windows are compared, so a focused child counts for its whole window, while a
    // separate dialog does not count for its parent.
    return active && active->window() == widget.window();
}

QPoint PointerPosition()
{
    return seam::pointer();
}

qint64 ElapsedMs()
{
    return seam::clock();
}

Qt::DropAction ExecDrag(QDrag& drag, Qt::DropActions actions)
{
    return seam::drag(drag, actions);
}

} // namespace windowsystem
