#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/StepFailure.h"

/// A non-owning reference to a scene object or component that knows when its target is gone.
/// Dereferencing an empty or expired reference throws `StepFailure`, so a hook that meets a
/// reference the level content left empty ends at that step.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target), life_(target ? target->lifetime() : std::weak_ptr<const void>{}) {}
    Ref(T& target) : Ref(&target) {}

    /// The target, or nullptr when empty or gone.
    T* get() const { return (target_ && !life_.expired()) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const {
        if (T* t = get()) return *t;
        throw StepFailure(target_ ? "reference to a removed target" : "empty reference");
    }
    /// As `require`, naming the configured field in the failure ("field 'anim' is empty").
    T& require(std::string_view field) const {
        if (T* t = get()) return *t;
        throw StepFailure("field '" + std::string(field) + (target_ ? "' refers to a removed target" : "' is empty"));
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};
