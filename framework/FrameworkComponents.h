#pragma once
// Registers the framework's component types with the engine's component registry under their
// class names, so content templates can name them ("CrashCallBack", "AudioSource", ...).
// Idempotent; the start-up behaviour calls it at creation, before any template is built.
void RegisterFrameworkComponents();
