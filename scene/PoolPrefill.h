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
// - the coins of the reward window's burst: the most one burst flies (see GainCoinCtrl);
// - customers: every customer out at a moment t was either at or on its way to the counter
//   10.09 s earlier (at most M, the counter places: 1 + every customer upgrade) or came in
//   since. Once served, a customer holds its bag for 0.25 s and walks out for at most
//   12.3 / 1.25 = 9.84 s (from any counter place to the exit), so by t everyone who was
//   walking out at t - 10.09 is back in the pool; and the spawner lets in at most one customer
//   per spawn check, a second apart, so at most 11 came in within those 10.09 s: M + 11.
//   Under the speed boost the checks come every half second and the walk out is halved:
//   (0.25 + 4.92) / 0.5 gives 11 again.
// Workers are not filled: the restaurant takes them from the pool as they are hired, one at a
// time and never more than the world's workers.
class WorldView;

struct PoolPrefillCounts {
    int workers = 0;
    int tablePoints = 0;
    int boxes = 0;
    int smoke = 0;
    int gold = 0;
    int incomeTexts = 0;
    int timers = 0;
    int customers = 0;
};

// The counts for `view`'s world as its stations are built now.
PoolPrefillCounts PoolPrefillFor(const WorldView& view);

// Takes and gives back clones until the pool holds at least the counts of `view`'s world of
// every template the restaurant draws from in play, and arms and stops timer records until
// the timer list holds that many. Called once a world view is set up; a later call finds
// everything in place and makes nothing.
void PrefillPools(const WorldView& view);
