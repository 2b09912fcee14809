#pragma once
// Registers the restaurant scene's behaviours with the engine's component registry under their
// class names, so content templates can name them ("CashierView", "CustomerView", "AnimEvent",
// "Eyes", "CheckClickProxy", ...). Idempotent; the start-up behaviour calls it at creation,
// before any template is built.
void RegisterSceneComponents();
