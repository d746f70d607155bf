// SIGTERM (logging out) and SIGINT (Ctrl+C in a terminal) as a call on the GUI thread, so
// that they end the program the way its exit button does, from any depth of nested runs.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace lesson {

class TerminationSignals final : public QObject {
public:
    // From now on SIGTERM and SIGINT call `onSignal` from the event loop (any loop: a run's
    // pump serves it too). One instance at a time; it restores the previous handlers when it
    // goes. If the signals cannot be caught, they keep their default action.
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
