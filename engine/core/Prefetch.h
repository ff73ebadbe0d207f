#pragma once

#include <cstddef>

// Long loops over objects scattered in memory ask for what they will read a few entries ahead.
// A fetch changes no result, and never faults, whatever the address.

/// Starts bringing the cache line holding the byte `offset` bytes past `address` in for a read.
inline void prefetch(const void* address, std::size_t offset = 0) {
    __builtin_prefetch(static_cast<const char*>(address) + offset);
}

/// The same for every cache line of the `bytes` bytes from `address` (one fetch a 64-byte line).
inline void prefetchRange(const void* address, std::size_t bytes) {
    constexpr std::size_t kLine = 64;
    for (std::size_t at = 0; at < bytes; at += kLine) prefetch(address, at);
    if (bytes > 0) prefetch(address, bytes - 1);
}
