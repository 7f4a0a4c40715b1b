/*
 * Counts requests in one atomic number; relaxed ordering keeps the count exact but orders no other
 * memory.
 */
#include "platform/core/Redraw.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<std::uint64_t> generation{0};

}  // namespace

void Redraw::Request() { generation.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t Redraw::Generation() { return generation.load(std::memory_order_relaxed); }

}  // namespace engine
