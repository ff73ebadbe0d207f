#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

class Time;
class Component;

/// Runs a scene's timed routines: a four-ary heap of waits on scaled time and a list of routines
/// waiting one frame. Owned by the scene, so every routine dies with it.
class Scheduler {
public:
    /// Called when a routine step throws: the owner and the exception.
    using FailureReporter = std::function<void(Component&, std::exception_ptr)>;

    Scheduler(const Time& time, FailureReporter reporter);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Takes the routine over for `owner` and runs its first step now.
    void start(Routine routine, Component& owner);
    /// Calls `fn` once after `delaySeconds` of scaled time, in the routine order (a delayed call
    /// is a one-step routine, without a coroutine frame of its own).
    void callLater(double delaySeconds, std::function<void()> fn, Component& owner);
    /// Resumes every routine that is due (frame waits and waits whose time has come),
    /// oldest start first. A wait begun in this frame is due in a later frame at the earliest.
    void runDue();
    /// Destroys every routine `owner` started, except the one running now, if it is one of them.
    void cancelOwnedBy(const Component& owner);
    /// Destroys every routine.
    void clear();
    std::size_t pending() const { return timed_.size() + begun_.size() + frameWaiters_.size(); }

    // Used by the awaiters.
    void waitSeconds(Routine::Handle handle, double seconds);
    void waitFrame(Routine::Handle handle);

private:
    static constexpr std::uint32_t kNoCall = ~std::uint32_t{0};
    // A pending wait on scaled time: a routine's handle, or, with a null handle, a delayed
    // call's slot. `order` is the routine's start order (the call's own for a call).
    struct Timed {
        double due;
        std::uint64_t order;
        Routine::Handle handle;
        std::uint32_t call = kNoCall;
    };
    struct Waiting {
        std::uint64_t order;
        std::int64_t frame;  // when the wait began
        Routine::Handle handle;
    };
    struct Due {
        std::uint64_t order;
        Routine::Handle handle;
        std::uint32_t call = kNoCall;
    };
    struct DelayedCall {
        std::function<void()> fn;
        Component* owner = nullptr;
    };
    void addTimed(const Timed& timed);
    void mergeBegun();
    void resume(Routine::Handle handle);
    void finish(Routine::Handle handle);
    void run(std::uint32_t call);
    // Drops a pending entry without running it; false for an empty one.
    bool drop(Routine::Handle handle, std::uint32_t call);
    Component* ownerOf(Routine::Handle handle, std::uint32_t call) const;

    const Time& time_;
    FailureReporter reporter_;
    // Waits begun before frame begunFrame_, a min-heap on due; the waits begun in that frame
    // wait beside it, since none of them may end in the frame it began in.
    std::vector<Timed> timed_;
    std::vector<Timed> begun_;
    std::int64_t begunFrame_ = 0;
    std::vector<Waiting> frameWaiters_;
    std::vector<Due> dueBatch_;
    // Delayed calls' slots, reused through freeCalls_, in blocks of fixed size: a slot never
    // moves, and many pending calls need no large block copied as they pile up.
    static constexpr std::uint32_t kCallBlock = 1024;
    DelayedCall& callSlot(std::uint32_t slot) const { return callBlocks_[slot / kCallBlock][slot % kCallBlock]; }
    std::vector<std::unique_ptr<DelayedCall[]>> callBlocks_;
    std::uint32_t callSlots_ = 0;
    std::vector<std::uint32_t> freeCalls_;
    std::uint64_t nextOrder_ = 0;
};
