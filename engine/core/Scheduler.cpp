#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace {
// Float frame deltas summed in double land a hair short of a wait's end; do not lose a frame.
constexpr double kDueSlack = 1e-6;

// Heap order: the earliest due on top, then the oldest start.
constexpr auto later = [](const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
};
}  // namespace

void SecondsWait::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->waitSeconds(handle, seconds);
}

void FrameWait::await_suspend(Routine::Handle handle) const { handle.promise().scheduler->waitFrame(handle); }

Scheduler::Scheduler(const Time& time, FailureReporter reporter) : time_(time), reporter_(std::move(reporter)) {}

Scheduler::~Scheduler() { clear(); }

void Scheduler::start(Routine routine, Component& owner) {
    if (!routine.valid()) return;
    Routine::Handle handle = routine.release();
    auto& promise = handle.promise();
    promise.scheduler = this;
    promise.owner = &owner;
    promise.startOrder = nextOrder_++;
    ++owner.routines_;
    resume(handle);
}

void Scheduler::callLater(double delaySeconds, std::function<void()> fn, Component& owner) {
    std::uint32_t slot;
    if (freeCalls_.empty()) {
        slot = static_cast<std::uint32_t>(calls_.size());
        calls_.push_back({std::move(fn), &owner});
    } else {
        slot = freeCalls_.back();
        freeCalls_.pop_back();
        calls_[slot] = {std::move(fn), &owner};
    }
    ++owner.routines_;
    timed_.push_back({time_.scaledTime() + std::max(0.0, delaySeconds), nextOrder_++, time_.frame(), nullptr, slot});
    std::push_heap(timed_.begin(), timed_.end(), later);
}

void Scheduler::waitSeconds(Routine::Handle handle, double seconds) {
    timed_.push_back({time_.scaledTime() + std::max(0.0, seconds), handle.promise().startOrder, time_.frame(), handle});
    std::push_heap(timed_.begin(), timed_.end(), later);
}

void Scheduler::waitFrame(Routine::Handle handle) {
    frameWaiters_.push_back({handle.promise().startOrder, time_.frame(), handle});
}

void Scheduler::resume(Routine::Handle handle) {
    handle.resume();
    if (handle.done()) finish(handle);
}

void Scheduler::finish(Routine::Handle handle) {
    auto& promise = handle.promise();
    Component& owner = *promise.owner;
    std::exception_ptr failure = promise.failure;
    --owner.routines_;
    handle.destroy();
    if (failure && reporter_) reporter_(owner, failure);
}

void Scheduler::run(std::uint32_t call) {
    DelayedCall taken = std::move(calls_[call]);
    calls_[call] = {};
    freeCalls_.push_back(call);
    --taken.owner->routines_;
    try {
        taken.fn();
    } catch (...) {
        if (reporter_) reporter_(*taken.owner, std::current_exception());
    }
}

Component* Scheduler::ownerOf(Routine::Handle handle, std::uint32_t call) const {
    if (handle) return handle.promise().owner;
    return call != kNoCall ? calls_[call].owner : nullptr;
}

bool Scheduler::drop(Routine::Handle handle, std::uint32_t call) {
    if (handle) {
        --handle.promise().owner->routines_;
        handle.destroy();
        return true;
    }
    if (call == kNoCall) return false;
    --calls_[call].owner->routines_;
    calls_[call] = {};
    freeCalls_.push_back(call);
    return true;
}

void Scheduler::runDue() {
    // Waits begun in this frame (in its hooks or by routines started there) wait for the next one.
    const std::int64_t frame = time_.frame();
    std::size_t kept = 0;
    for (const Waiting& w : frameWaiters_) {
        if (w.frame < frame)
            dueBatch_.push_back(w);
        else
            frameWaiters_[kept++] = w;
    }
    frameWaiters_.resize(kept);
    const double now = time_.scaledTime() + kDueSlack;
    while (!timed_.empty() && timed_.front().due <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), later);
        const Timed& t = timed_.back();
        if (t.frame < frame)
            dueBatch_.push_back({t.order, t.frame, t.handle, t.call});
        else
            notYet_.push_back(t);
        timed_.pop_back();
    }
    for (const Timed& t : notYet_) {
        timed_.push_back(t);
        std::push_heap(timed_.begin(), timed_.end(), later);
    }
    notYet_.clear();
    if (dueBatch_.size() > 1)
        std::sort(dueBatch_.begin(), dueBatch_.end(), [](const Waiting& a, const Waiting& b) { return a.order < b.order; });
    // A step may stop routines of the batch, its own included (`stopRoutines`): the others turn
    // into nulls, and the running one is out of the batch so that it is not destroyed mid-step.
    for (std::size_t i = 0; i < dueBatch_.size(); ++i) {
        if (Routine::Handle h = std::exchange(dueBatch_[i].handle, nullptr))
            resume(h);
        else if (std::uint32_t call = std::exchange(dueBatch_[i].call, kNoCall); call != kNoCall)
            run(call);
    }
    dueBatch_.clear();
}

void Scheduler::cancelOwnedBy(const Component& owner) {
    if (owner.routines_ == 0) return;
    auto cancel = [&](Routine::Handle h, std::uint32_t call) { return ownerOf(h, call) == &owner && drop(h, call); };
    std::erase_if(frameWaiters_, [&](const Waiting& w) { return cancel(w.handle, w.call); });
    if (std::erase_if(timed_, [&](const Timed& t) { return cancel(t.handle, t.call); }))
        std::make_heap(timed_.begin(), timed_.end(), later);
    for (Waiting& w : dueBatch_)
        if (cancel(w.handle, w.call)) w.handle = nullptr, w.call = kNoCall;
}

void Scheduler::clear() {
    for (const Timed& t : timed_) drop(t.handle, t.call);
    for (const Waiting& w : frameWaiters_) drop(w.handle, w.call);
    for (const Waiting& w : dueBatch_) drop(w.handle, w.call);
    timed_.clear();
    frameWaiters_.clear();
    dueBatch_.clear();
    calls_.clear();
    freeCalls_.clear();
}
