#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

/// Storage for the components of one type: chunks that never move, filled in creation order,
/// so the frame hooks of a type walk memory forward instead of hopping over the heap. A freed
/// slot is taken again by the next component of the type.
class ComponentArena {
public:
    /// For components of `size` bytes aligned to `alignment`; `frameHook`: the type has its own
    /// `onFrame`.
    ComponentArena(std::size_t size, std::size_t alignment, bool frameHook);
    ~ComponentArena();
    ComponentArena(const ComponentArena&) = delete;
    ComponentArena& operator=(const ComponentArena&) = delete;

    /// Room for one component; give it back with `release` once it is built there, or with
    /// `giveBack` if building it failed.
    void* allocate();
    void giveBack(void* slot) noexcept;
    /// Destroys a component made here and frees its slot.
    void release(Component* component) noexcept;

    /// Whether the type overrides `onFrame`: only those are worth a place in the frame list.
    bool frameHook() const { return frameHook_; }
    /// Components alive in this arena.
    std::size_t live() const { return live_; }

private:
    struct ChunkDelete {
        std::align_val_t alignment;
        void operator()(std::byte* chunk) const noexcept { ::operator delete[](chunk, alignment); }
    };

    std::size_t slotSize_;
    std::size_t alignment_;
    bool frameHook_;
    std::vector<std::unique_ptr<std::byte[], ChunkDelete>> chunks_;
    std::size_t lastChunkSlots_ = 0;
    std::size_t usedInLastChunk_ = 0;
    std::size_t totalSlots_ = 0;
    std::vector<void*> free_;
    std::size_t live_ = 0;
};

/// Returns a component to the arena it was made in.
struct ComponentRelease {
    ComponentArena* arena = nullptr;
    void operator()(Component* component) const noexcept { arena->release(component); }
};

/// Owns one component made in an arena.
template <class T = Component>
using ComponentPtr = std::unique_ptr<T, ComponentRelease>;

/// Whether T has a frame hook of its own (or from a base between it and Component). An override
/// that is not public fails to compile here rather than being taken for none.
template <class T>
inline constexpr bool hasOwnFrameHook = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;

/// One arena per component type: what a scene makes its components in.
class ComponentArenas {
public:
    ComponentArenas() = default;
    ComponentArenas(const ComponentArenas&) = delete;
    ComponentArenas& operator=(const ComponentArenas&) = delete;

    /// A new T in T's arena.
    template <class T, class... Args>
    ComponentPtr<T> make(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentArena& arena = arenaFor(typeid(T), sizeof(T), alignof(T), hasOwnFrameHook<T>);
        void* slot = arena.allocate();
        try {
            return ComponentPtr<T>(::new (slot) T(std::forward<Args>(args)...), ComponentRelease{&arena});
        } catch (...) {
            arena.giveBack(slot);
            throw;
        }
    }

private:
    ComponentArena& arenaFor(const std::type_info& type, std::size_t size, std::size_t alignment, bool frameHook);

    std::unordered_map<std::type_index, std::unique_ptr<ComponentArena>> arenas_;
};
