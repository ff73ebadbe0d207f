#include "engine/core/ComponentArena.h"

#include <algorithm>
#include <cassert>

namespace {
// The first chunk is small, as most types have a few components a scene; each next one is
// twice as large, up to a size that keeps a huge scene's chunks few and long.
constexpr std::size_t kFirstChunkSlots = 16;
constexpr std::size_t kLargestChunkBytes = std::size_t{1} << 20;
}  // namespace

ComponentArena::ComponentArena(std::size_t size, std::size_t alignment, bool frameHook)
    : slotSize_(size), alignment_(alignment), frameHook_(frameHook) {}

ComponentArena::~ComponentArena() { assert(live_ == 0 && "a component outlived the scene it was made for"); }

void* ComponentArena::allocate() {
    if (!free_.empty()) {
        void* slot = free_.back();
        free_.pop_back();
        ++live_;
        return slot;
    }
    if (usedInLastChunk_ == lastChunkSlots_) {
        const std::size_t slots =
            chunks_.empty() ? kFirstChunkSlots : std::max(lastChunkSlots_, std::min(lastChunkSlots_ * 2, kLargestChunkBytes / slotSize_));
        // Freeing a slot then never needs memory.
        free_.reserve(totalSlots_ + slots);
        const std::align_val_t alignment{alignment_};
        std::unique_ptr<std::byte[], ChunkDelete> chunk(static_cast<std::byte*>(::operator new[](slots * slotSize_, alignment)),
                                                       ChunkDelete{alignment});
        chunks_.push_back(std::move(chunk));
        totalSlots_ += slots;
        lastChunkSlots_ = slots;
        usedInLastChunk_ = 0;
    }
    ++live_;
    return chunks_.back().get() + slotSize_ * usedInLastChunk_++;
}

void ComponentArena::giveBack(void* slot) noexcept {
    --live_;
    free_.push_back(slot);
}

void ComponentArena::release(Component* component) noexcept {
    // The slot holds the whole object, which need not start where its Component part does.
    void* slot = dynamic_cast<void*>(component);
    component->~Component();
    giveBack(slot);
}

ComponentArena& ComponentArenas::arenaFor(const std::type_info& type, std::size_t size, std::size_t alignment, bool frameHook) {
    auto& arena = arenas_[std::type_index(type)];
    if (!arena) arena = std::make_unique<ComponentArena>(size, alignment, frameHook);
    return *arena;
}
