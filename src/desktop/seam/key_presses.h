// A key's first press told from its repeats by the key's state: a press of a key that is
// already down, its release not yet seen, repeats it. Qt's own mark (isAutoRepeat) is a
// guess from the order of X's events, which a busy window or a loaded machine defeats.
#pragma once

#include <set>

class QKeyEvent;

namespace lesson {

class KeyPresses {
public:
    // Each key event once, as it reaches its first receiver. A press: whether it repeats.
    bool repeats(const QKeyEvent& press);
    void released(const QKeyEvent& release);
    // The keyboard went to another program: the releases made there never come here.
    void forgetAll() { down_.clear(); }

private:
    std::set<int> down_;  // X key codes where the system gives them, else Qt's keys
};

// X's auto-repeat fakes a release before every repeated press, and Qt takes a fake release
// for a real one whenever the press behind it has not arrived yet. XKB's detectable
// auto-repeat sends the presses alone and the one real release at the end. Returns whether
// the server does so now (false off X).
bool askForDetectableAutoRepeat();

}  // namespace lesson
