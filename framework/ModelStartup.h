#pragma once
// The models' part of the start-up: every model manager initialised in the one fixed order
// the game depends on. The worlds exist before the upgrades and production lines are built
// for them, the coin balance before the worlds' first-start events, and the tutorial step
// before the main window and the world view decide which hints to show. Launch runs it
// between loading the tables and building the scene views; tests and benchmarks that play
// the models without the views run the same function, so they start the game as it starts.
//
// Needs the tables loaded and the save store bound; the object pool wants an active scene
// for its root object.
void InitModels();
