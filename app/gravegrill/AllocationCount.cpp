// Heap allocations for --stats: the game's calls of a global operator new, from the engine's
// shared counter. Only operator new is reported, in every build: memory the C libraries take
// with malloc themselves (HarfBuzz, SQLite, the GL driver) is theirs to manage and would swamp
// the game's own figure. Calling the counter here is what links its counting operator new into
// the game.
#include "engine/core/HeapAllocations.h"
#include "engine/platform/FrameStats.h"

namespace {

// Installed before main runs; FrameStats asks for the count only with --stats.
[[maybe_unused]] const bool g_installed =
    (eng::FrameStats::SetAllocationCounter(&eng::HeapAllocations::NewCalls), true);

}  // namespace
