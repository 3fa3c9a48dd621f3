#include "WindowSystem.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace windowsystem {

namespace {

struct Answers {
    TimerStarter timer;
    ActiveWindowQuery activeWindow;
    PointerQuery pointer;
    ClockQuery clock;
};

Answers& State()
{
    static Answers answers;
    return answers;
}

QObject* StartRealTimer(QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick)
{
    auto* timer = new QTimer(&owner);
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    timer->start();
    return timer;
}

QObject* Start(QObject& owner, int intervalMs, bool singleShot, std::function<void()> tick)
{
    return State().timer ? State().timer(owner, intervalMs, singleShot, std::move(tick))
                         : StartRealTimer(owner, intervalMs, singleShot, std::move(tick));
}

} // namespace

TimerStarter SetTimerStarter(TimerStarter starter)
{
    return std::exchange(State().timer, std::move(starter));
}

ActiveWindowQuery SetActiveWindowQuery(ActiveWindowQuery query)
{
    return std::exchange(State().activeWindow, std::move(query));
}

PointerQuery SetPointerQuery(PointerQuery query)
{
    return std::exchange(State().pointer, std::move(query));
}

ClockQuery SetClockQuery(ClockQuery query)
{
    return std::exchange(State().clock, std::move(query));
}

QObject* StartTimer(QObject& owner, int intervalMs, std::function<void()> tick)
{
    return Start(owner, intervalMs, false, std::move(tick));
}

QObject* StartSingleShot(QObject& owner, int intervalMs, std::function<void()> tick)
{
    return Start(owner, intervalMs, true, std::move(tick));
}

QWidget* ActiveWindow()
{
    return State().activeWindow ? State().activeWindow() : QApplication::activeWindow();
}

bool IsActiveWindow(const QWidget& widget)
{
    const QWidget* active = ActiveWindow();
    return active && active->window() == widget.window();
}

QPoint PointerPosition()
{
    return State().pointer ? State().pointer() : QCursor::pos();
}

qint64 ElapsedMs()
{
    if (State().clock)
        return State().clock();
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace windowsystem
