#pragma once
// Fills the object pool and the timer list up front for one world's restaurant, so that
// play never makes a pooled object or a timer record at a new peak of concurrency: the first
// busy minutes would otherwise clone products, boxes and effects one by one as more of them
// happen to be out at once, each clone a burst of allocations in the middle of a frame.
//
// The counts are the most that can be out at once in the world at its fullest, from the
// world's tables (every worker upgrade bought) and the stations' table points:
// - products: one per table point of the station making it; boxes: one per table point;
// - customers: three per counter place: the one there and at most two walking out, since a
//   walk out (at most 10 s, 5 s with the speed boost) is shorter than two visits (spawn, walk
//   in, talk, cut and cook: over 7 s, 3.6 s with the boost);
// - smoke puffs (1 s): one per table point (its box appears at most once a second) plus one
//   per crate a player may open in the same second (the table points' and the graves');
// - gold sparks (1 s) and income texts (2 s): a worker hands over at most once every 1.75 s
//   (cut, pause, cook, pause at the fastest, with the speed boost), so one spark and two
//   texts per worker;
// - timer records: one per smoke puff and spark, plus each station's and table point's own.
class WorldView;

struct PoolPrefillCounts {
    int workers = 0;
    int customers = 0;
    int tablePoints = 0;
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
