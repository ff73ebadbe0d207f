#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"

namespace {
// Float frame deltas summed in double land a hair short of a wait's end; do not lose a frame.
constexpr double kDueSlack = 1e-6;

// The waits' heap has four children a node: half the depth of a binary heap, and a node's
// children side by side in memory, which is what a pop from a large heap waits on.
constexpr std::size_t kArity = 4;

template <class T>
void siftUp(std::vector<T>& heap, std::size_t i) {
    const T item = heap[i];
    while (i > 0) {
        const std::size_t parent = (i - 1) / kArity;
        if (heap[parent].due <= item.due) break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = item;
}

template <class T>
void siftDown(std::vector<T>& heap, std::size_t i) {
    const std::size_t size = heap.size();
    const T item = heap[i];
    for (;;) {
        const std::size_t first = i * kArity + 1;
        if (first >= size) break;
        const std::size_t end = std::min(first + kArity, size);
        std::size_t least = first;
        for (std::size_t c = first + 1; c < end; ++c)
            if (heap[c].due < heap[least].due) least = c;
        if (heap[least].due >= item.due) break;
        heap[i] = heap[least];
        i = least;
    }
    heap[i] = item;
}

template <class T>
void makeHeap(std::vector<T>& heap) {
    if (heap.size() < 2) return;
    // From the last entry's parent back to the root.
    for (std::size_t i = (heap.size() - 2) / kArity + 1; i-- > 0;) siftDown(heap, i);
}

template <class T>
T popTop(std::vector<T>& heap) {
    const T top = heap.front();
    const T last = heap.back();
    heap.pop_back();
    const std::size_t size = heap.size();
    if (size == 0) return top;
    // The last entry nearly always belongs near the bottom: walk the hole down along the least
    // children first, then move the entry up from there (fewer comparisons than sifting it down).
    std::size_t hole = 0;
    for (;;) {
        const std::size_t first = hole * kArity + 1;
        if (first >= size) break;
        const std::size_t end = std::min(first + kArity, size);
        std::size_t least = first;
        for (std::size_t c = first + 1; c < end; ++c) least = heap[c].due < heap[least].due ? c : least;
        heap[hole] = heap[least];
        hole = least;
    }
    heap[hole] = last;
    siftUp(heap, hole);
    return top;
}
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
        if (callSlots_ % kCallBlock == 0) callBlocks_.push_back(std::make_unique<DelayedCall[]>(kCallBlock));
        slot = callSlots_++;
    } else {
        slot = freeCalls_.back();
        freeCalls_.pop_back();
    }
    DelayedCall& entry = callSlot(slot);
    entry.fn = std::move(fn);
    entry.owner = &owner;
    ++owner.routines_;
    addTimed({time_.scaledTime() + std::max(0.0, delaySeconds), nextOrder_++, nullptr, slot});
}

void Scheduler::waitSeconds(Routine::Handle handle, double seconds) {
    addTimed({time_.scaledTime() + std::max(0.0, seconds), handle.promise().startOrder, handle});
}

void Scheduler::waitFrame(Routine::Handle handle) {
    frameWaiters_.push_back({handle.promise().startOrder, time_.frame(), handle});
}

void Scheduler::addTimed(const Timed& timed) {
    if (begunFrame_ != time_.frame()) mergeBegun();
    begun_.push_back(timed);
}

void Scheduler::mergeBegun() {
    const std::size_t before = timed_.size();
    if (before == 0)
        timed_.swap(begun_);
    else
        timed_.insert(timed_.end(), begun_.begin(), begun_.end());
    // Many waits begun in one frame (a level starting its timers) go in with one heap build.
    if (timed_.size() - before > before)
        makeHeap(timed_);
    else
        for (std::size_t i = before; i < timed_.size(); ++i) siftUp(timed_, i);
    begun_.clear();
    begunFrame_ = time_.frame();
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
    // Slots never move, so the call runs in place; its slot is free again once it returns.
    DelayedCall& entry = callSlot(call);
    Component& owner = *entry.owner;
    --owner.routines_;
    try {
        entry.fn();
    } catch (...) {
        if (reporter_) reporter_(owner, std::current_exception());
    }
    entry.fn = nullptr;
    freeCalls_.push_back(call);
}

Component* Scheduler::ownerOf(Routine::Handle handle, std::uint32_t call) const {
    if (handle) return handle.promise().owner;
    return call != kNoCall ? callSlot(call).owner : nullptr;
}

bool Scheduler::drop(Routine::Handle handle, std::uint32_t call) {
    if (handle) {
        --handle.promise().owner->routines_;
        handle.destroy();
        return true;
    }
    if (call == kNoCall) return false;
    --callSlot(call).owner->routines_;
    callSlot(call) = {};
    freeCalls_.push_back(call);
    return true;
}

void Scheduler::runDue() {
    // Waits begun in this frame (in its hooks or by routines started there) wait for the next one.
    const std::int64_t frame = time_.frame();
    std::size_t kept = 0;
    for (const Waiting& w : frameWaiters_) {
        if (w.frame < frame)
            dueBatch_.push_back({w.order, w.handle});
        else
            frameWaiters_[kept++] = w;
    }
    frameWaiters_.resize(kept);
    if (begunFrame_ != frame) mergeBegun();
    const double now = time_.scaledTime() + kDueSlack;
    while (!timed_.empty() && timed_.front().due <= now) {
        const Timed t = popTop(timed_);
        dueBatch_.push_back({t.order, t.handle, t.call});
    }
    if (dueBatch_.size() > 1)
        std::sort(dueBatch_.begin(), dueBatch_.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
    // A step may stop routines of the batch, its own included (`stopRoutines`): the others turn
    // into nulls, and the running one is out of the batch so that it is not destroyed mid-step.
    constexpr std::size_t kAhead = 4;  // the coroutine frames and call slots lie all over memory
    for (std::size_t i = 0; i < dueBatch_.size(); ++i) {
        if (i + kAhead < dueBatch_.size()) {
            const Due& next = dueBatch_[i + kAhead];
            if (next.handle)
                prefetch(next.handle.address());
            else if (next.call != kNoCall)
                prefetch(&callSlot(next.call));
        }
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
    std::erase_if(frameWaiters_, [&](const Waiting& w) { return cancel(w.handle, kNoCall); });
    std::erase_if(begun_, [&](const Timed& t) { return cancel(t.handle, t.call); });
    if (std::erase_if(timed_, [&](const Timed& t) { return cancel(t.handle, t.call); })) makeHeap(timed_);
    for (Due& d : dueBatch_)
        if (cancel(d.handle, d.call)) d.handle = nullptr, d.call = kNoCall;
}

void Scheduler::clear() {
    for (const Timed& t : timed_) drop(t.handle, t.call);
    for (const Timed& t : begun_) drop(t.handle, t.call);
    for (const Waiting& w : frameWaiters_) drop(w.handle, kNoCall);
    for (const Due& d : dueBatch_) drop(d.handle, d.call);
    timed_.clear();
    begun_.clear();
    frameWaiters_.clear();
    dueBatch_.clear();
    callBlocks_.clear();
    callSlots_ = 0;
    freeCalls_.clear();
}
