#pragma once
// Fills the object pool and the timer list up front for one world's restaurant, so that
// play never makes a pooled object or a timer record at a new peak of concurrency: the first
// busy minutes would otherwise clone products, boxes and effects one by one as more of them
// happen to be out at once, each clone a burst of allocations in the middle of a frame.
//
// The counts are the most that can be out at once in the world at its fullest, from the
// world's tables (every worker upgrade bought) and the stations' table points:
// - a product or a box stands on a table point that a worker holds: per product, as many as
//   its station has table points but no more than there are workers; boxes likewise;
// - a worker finishes cooking and hands over at most once every 1.75 s (cut, pause, cook,
//   pause at the fastest, with the speed boost): the 1 s smoke puff of its box and the 1 s
//   gold spark of its pay are one per worker, its 2 s income texts two; one more smoke puff
//   per worker covers the crates and graves a player opens within the same second;
// - timer records: one per smoke puff and spark, plus each station's and table point's own;
// - the coins of the reward window's burst: the most one burst flies (see GainCoinCtrl).
// Workers and customers are not filled: the restaurant takes its agents from the pool as it
// fills up in its first minute, and reuses them from then on.
class WorldView;

struct PoolPrefillCounts {
    int workers = 0;
    int tablePoints = 0;
    int boxes = 0;
    int smoke = 0;
    int gold = 0;
    int incomeTexts = 0;
    int timers = 0;
};

// The counts for `view`'s world as its stations are built now.
PoolPrefillCounts PoolPrefillFor(const WorldView& view);

// Takes and gives back clones until the pool holds at least the counts of `view`'s world of
// every template the restaurant draws from in play, and arms and stops timer records until
// the timer list holds that many. Called once a world view is set up; a later call finds
// everything in place and makes nothing.
void PrefillPools(const WorldView& view);
