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

void Scheduler::waitSeconds(Routine::Handle handle, double seconds) {
    timed_.push_back({time_.scaledTime() + std::max(0.0, seconds), handle.promise().startOrder, handle});
    std::push_heap(timed_.begin(), timed_.end(), later);
}

void Scheduler::waitFrame(Routine::Handle handle) { frameWaiters_.push_back(handle); }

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

void Scheduler::runDue() {
    dueBatch_.swap(frameWaiters_);
    const double now = time_.scaledTime() + kDueSlack;
    while (!timed_.empty() && timed_.front().due <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), later);
        dueBatch_.push_back(timed_.back().handle);
        timed_.pop_back();
    }
    if (dueBatch_.size() > 1) {
        std::sort(dueBatch_.begin(), dueBatch_.end(),
                  [](auto a, auto b) { return a.promise().startOrder < b.promise().startOrder; });
    }
    // A step may stop other routines of the batch (`stopRoutines`): those turn into nulls.
    for (std::size_t i = 0; i < dueBatch_.size(); ++i)
        if (dueBatch_[i]) resume(dueBatch_[i]);
    dueBatch_.clear();
}

void Scheduler::cancelOwnedBy(const Component& owner) {
    if (owner.routines_ == 0) return;
    auto cancel = [&owner](Routine::Handle h) {
        if (!h || h.promise().owner != &owner) return false;
        --h.promise().owner->routines_;
        h.destroy();
        return true;
    };
    std::erase_if(frameWaiters_, cancel);
    if (std::erase_if(timed_, [&](const Timed& t) { return cancel(t.handle); }))
        std::make_heap(timed_.begin(), timed_.end(), later);
    for (auto& h : dueBatch_)
        if (cancel(h)) h = nullptr;
}

void Scheduler::clear() {
    auto drop = [](Routine::Handle h) {
        if (!h) return;
        --h.promise().owner->routines_;
        h.destroy();
    };
    for (auto& t : timed_) drop(t.handle);
    for (auto h : frameWaiters_) drop(h);
    for (auto h : dueBatch_) drop(h);
    timed_.clear();
    frameWaiters_.clear();
    dueBatch_.clear();
}
