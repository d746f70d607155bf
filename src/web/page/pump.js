// The page's side of the module's event pump: the queue of events that the module takes off
// inside its pump, and the sleep that an event ends early or its deadline ends on time. While
// the module sleeps, the browser paints what the lesson wrote, once a frame and at a pace a
// slow device keeps up with (the frame pacing below).

// A wait's timer is set a little before its deadline, since timers fire late; messages to
// the page itself, which no browser clamps, cover the rest. The lead follows how late the
// timers were lately (a slow or busy device's are later), within these bounds.
const TIMER_LEAD_MS = { least: 1, most: 3 };
// How long the lesson's writes may wait for a frame with room before a wait's deadline: as
// long as a dozen frames take, so that frames drawn over deadlines take at most a twelfth of
// the thread, within these bounds (about 30 to 5 frames a second). A slow device's frame
// (15-20 ms with the CPU throttled 6×) takes longer than a wait at speed 10: there every
// frame delays a deadline by most of its drawing.
const STALEST_MS = { least: 33, most: 200 };

// A timer that a hidden tab does not slow down: a worker's. Browsers throttle the timers of a
// hidden page to one a second, but not those of its workers. Without workers (or where a
// blob may not start one) the page's own timer serves.
export function backgroundTimer(onTime) {
  const pageTimer = { set: (delay, alarm) => setTimeout(() => onTime(alarm), delay), close() {} };
  try {
    const source = "onmessage = (event) => setTimeout(() => postMessage(event.data.alarm), event.data.delay);";
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    let failed = false, last = null;
    // A worker that fails to start says so later: the alarm it was given goes to the page's
    // timer then, and so do all that follow.
    worker.onerror = () => {
      failed = true;
      if (last) setTimeout(() => onTime(last.alarm), Math.max(0, last.due - performance.now()));
    };
    worker.onmessage = (event) => onTime(event.data);
    return {
      set(delay, alarm) {
        if (failed) {
          pageTimer.set(delay, alarm);
        } else {
          last = { alarm, due: performance.now() + delay };
          worker.postMessage({ delay, alarm });
        }
      },
      close() { worker.terminate(); },
    };
  } catch {
    return pageTimer;
  }
}

export class Pump {
  // `present` writes what the lesson changed since the last frame; `isClickable` says whether
  // a control takes a click now.
  constructor({ present, isClickable }) {
    this.present = present;
    this.isClickable = isClickable;
    this.queue = [];
    this.sleeper = null;
    this.over = false;
    // The pending deadline of the sleep: its number (an older timer's wake is stale) and its
    // time on performance.now(), the module's clock.
    this.alarm = 0;
    this.deadline = 0;
    this.timer = null;
    this.timerLead = TIMER_LEAD_MS.least;
    this.timerDue = 0;
    this.wakeChannel = new MessageChannel();
    this.alarmChannel = new MessageChannel();
    this.frameChannel = new MessageChannel();
    this.wakeChannel.port1.onmessage = () => { if (this.sleeper) this.sleeper(); };
    this.alarmChannel.port1.onmessage = (event) => this.approachDeadline(event.data);
    this.frameChannel.port1.onmessage = (event) => {
      this.frameCost = 0.75 * this.frameCost + 0.25 * (performance.now() - event.data);
    };
    // The lesson wrote since the last frame, and a frame is asked for.
    this.framePending = false;
    this.frameRequested = false;
    // The display's frames: when the latest began and the interval between them.
    this.frameTime = 0;
    this.framePeriod = 1000 / 60;
    // On a slow device drawing a frame takes much of the thread: the page then presents only
    // every few frames, so that drawing takes at most a quarter of the time and the lesson
    // keeps its pace. The cost is measured from a frame's callback to the first message after
    // it, which runs once the frame is drawn.
    this.frameCost = 0;
    this.presentedAt = -Infinity;
  }

  // The events end here: nothing more is queued, no sleeper is woken, no timer is pending.
  stop() {
    this.over = true;
    this.queue.length = 0;
    this.sleeper = null;
    ++this.alarm;
  }
  // An instance left behind for a fresh one: its channels and its worker go too.
  close() {
    this.stop();
    this.closed = true;
    for (const channel of [this.wakeChannel, this.alarmChannel, this.frameChannel]) channel.port1.close();
    this.timer?.close();
  }

  // --- the event queue -------------------------------------------------------------------
  post(event) {
    if (this.over) return;
    this.queue.push(event);
    // Never into the module from a listener: a message wakes the sleeping pump a moment later.
    if (this.sleeper) this.wakeChannel.port2.postMessage(0);
  }
  queuedEvents() { return this.queue.length; }
  takeEvent() {
    while (this.queue.length) {
      const event = this.queue.shift();
      // A disabled button ignores clicks, also one queued before it was disabled.
      if (event.kind === "click" && !this.isClickable(event.control)) continue;
      return event;
    }
    return null;
  }
  // Wakes the pump to look again (the viewport changed, a menu wants the scene's link).
  nudge() {
    if (this.sleeper) this.wakeChannel.port2.postMessage(0);
  }

  // --- the sleep and its deadline --------------------------------------------------------
  sleep(deadline, wakeUp) {
    const wake = () => {
      if (this.sleeper !== wake) return;
      this.sleeper = null;
      ++this.alarm;  // the deadline's timer and messages, if any, are stale now
      wakeUp();
    };
    this.sleeper = wake;
    this.deadline = deadline;
    this.scheduleFrame();
    if (deadline >= 0) this.wakeAt(deadline);
  }
  // Wakes the sleeper at the deadline, neither early nor clamped: a page's timer set from a
  // timer's callback waits at least 4 ms, and a hidden page's timers fire once a second.
  wakeAt(deadline) {
    const alarm = ++this.alarm;
    const now = performance.now();
    const delay = deadline - now - this.timerLead;
    if (delay > 0) {
      this.timer ??= backgroundTimer((alarm) => this.timerFired(alarm));
      this.timerDue = now + delay;
      this.timer.set(delay, alarm);
    } else {
      this.approachDeadline(alarm);
    }
  }
  timerFired(alarm) {
    if (alarm !== this.alarm) return;
    // Half a millisecond more than the latest lateness; a larger lead fades by a tenth a wait.
    const late = performance.now() - this.timerDue;
    this.timerLead = Math.min(TIMER_LEAD_MS.most, Math.max(TIMER_LEAD_MS.least, late + 0.5, this.timerLead * 0.9));
    this.approachDeadline(alarm);
  }
  approachDeadline(alarm) {
    if (alarm !== this.alarm || !this.sleeper) return;
    if (performance.now() >= this.deadline) this.sleeper();
    else this.alarmChannel.port2.postMessage(alarm);
  }

  // --- frame pacing ----------------------------------------------------------------------
  // The module's writes wait for a frame, asked for when the module sleeps (see scheduleFrame).
  requestFrame() { this.framePending = true; }
  presentNow() {
    this.framePending = false;
    this.present();
  }
  // A frame takes the thread for a while, on a slow device for more than a short wait: it is
  // asked for only when the display's next one can be drawn before the sleep's deadline, so
  // that no deadline waits for a frame. Otherwise the next sleep asks again; a stale picture
  // is replaced all the same, also where no wait leaves room for a frame.
  scheduleFrame() {
    if (!this.framePending || this.frameRequested) return;
    const now = performance.now();
    if (this.deadline >= 0 && !this.stale(now) && this.nextFrameAt(now) + this.frameCost > this.deadline) return;
    this.frameRequested = true;
    requestAnimationFrame((time) => this.presentFrame(time));
  }
  stale(now) {
    return now - this.presentedAt >= Math.min(STALEST_MS.most, Math.max(STALEST_MS.least, 12 * this.frameCost));
  }
  // When the display's next frame begins, from the latest and the interval between them.
  nextFrameAt(now) {
    const period = this.framePeriod;
    return this.frameTime + Math.max(1, Math.ceil((now - this.frameTime) / period)) * period;
  }
  presentFrame(time) {
    this.frameRequested = false;
    if (this.closed) return;
    const frames = Math.round((time - this.frameTime) / this.framePeriod);
    if (frames >= 1 && frames <= 4) this.framePeriod = 0.9 * this.framePeriod + 0.1 * ((time - this.frameTime) / frames);
    this.frameTime = time;
    const now = performance.now();
    const stale = this.stale(now);
    // A frame that came late, over the deadline: the next sleep asks again.
    if (!stale && this.sleeper && this.deadline >= 0 && now + this.frameCost > this.deadline) return;
    // Drawing takes at most a quarter of the thread.
    if (!stale && time - this.presentedAt < 4 * this.frameCost) {
      this.frameRequested = true;
      requestAnimationFrame((time) => this.presentFrame(time));
      return;
    }
    this.presentedAt = time;
    this.presentNow();
    this.frameChannel.port2.postMessage(performance.now());
  }
}
