#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/StepFailure.h"

/// A non-owning reference to a scene object or component that knows when its target is gone.
/// Dereferencing an empty or expired reference throws `StepFailure`, so a hook that meets a
/// reference the level content left empty ends at that step. A reference the loader filled
/// from a configured field names that field in its failures ("field 'PausePanel' of
/// characterControls on Player is empty").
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
        if (field_) throw StepFailure(*field_ + (target_ ? " refers to a removed target" : " is empty"));
        throw StepFailure(target_ ? "reference to a removed target" : "empty reference");
    }
    /// As `require`, naming `field` in the failure ("field 'anim' is empty") when the reference
    /// does not know its field already.
    T& require(std::string_view field) const {
        if (field_ || get()) return require();
        throw StepFailure("field '" + std::string(field) + (target_ ? "' refers to a removed target" : "' is empty"));
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }

    /// Names the configured field this reference was filled from, as failures say it
    /// ("field 'anim' of ButtonLockManager on Lock"). Set by the loader.
    Ref& setField(std::shared_ptr<const std::string> field) {
        field_ = std::move(field);
        return *this;
    }
    /// The field set by `setField`, or nullptr.
    const std::string* field() const { return field_.get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
    std::shared_ptr<const std::string> field_;
};
