// SIGTERM (logging out), SIGINT (Ctrl+C in a terminal) and SIGHUP (a closed terminal) as a
// call on the GUI thread, so that they end the program the way its exit button does, from any
// depth of nested runs.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace lesson {

// Holds the three signals back from now on, in this thread and in every thread started later,
// so that one that comes before TerminationSignals exists waits for it instead of killing the
// program. main calls it first, and again once the lesson has ended: on the way out a signal
// is no longer served, and must not kill the program that has done its work.
void holdTerminationSignals();

class TerminationSignals final : public QObject {
public:
    // From now on the three signals call `onSignal` from the event loop (any loop: a run's
    // pump serves it too), those held back before included. One instance at a time; it
    // restores the previous handlers when it goes. If the signals cannot be caught, they keep
    // their default action.
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool active() const { return notifier_ != nullptr; }

private:
    void drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int fd_ = -1;
};

}  // namespace lesson
