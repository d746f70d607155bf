#include "desktop/seam/termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <pthread.h>
#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

namespace lesson {

namespace {

constexpr std::array caught{SIGTERM, SIGINT, SIGHUP};

sigset_t caughtSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : caught) sigaddset(&set, signal);
    return set;
}

// A handler may do next to nothing safely: it only bumps the eventfd's counter, which the
// event loop watches. The descriptor has to be reachable from the handler, hence a global.
volatile std::sig_atomic_t signalFd = -1;
std::array<struct sigaction, caught.size()> previous{};

extern "C" void onTerminationSignal(int) {
    const int savedErrno = errno;
    const std::uint64_t one = 1;
    // Nothing to do if it fails: the counter is already non-zero, the loop will wake anyway.
    [[maybe_unused]] const auto written = ::write(signalFd, &one, sizeof one);
    errno = savedErrno;
}

}  // namespace

void holdTerminationSignals() {
    const sigset_t set = caughtSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (signalFd != -1) return;  // another instance holds the signals
    fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0) return;
    signalFd = fd_;

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the event loop's own system calls carry on
    for (std::size_t i = 0; i < caught.size(); ++i) ::sigaction(caught[i], &action, &previous[i]);

    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    // Only this thread takes them; one held back until now is handled here, and waits for
    // the loop in the eventfd.
    const sigset_t set = caughtSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (fd_ < 0) return;
    for (std::size_t i = 0; i < caught.size(); ++i) ::sigaction(caught[i], &previous[i], nullptr);
    signalFd = -1;
    delete notifier_;
    ::close(fd_);
}

void TerminationSignals::drain() {
    std::uint64_t count = 0;
    if (::read(fd_, &count, sizeof count) != sizeof count) return;  // spurious wake-up
    // Runs the end from inside whatever wait is pumping; a second signal finds it ended.
    if (onSignal_) onSignal_();
}

}  // namespace lesson
