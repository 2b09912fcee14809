#pragma once
// Registers the framework's component types with the engine's component registry under their
// class names, so content templates can name them ("CrashCallBack", "AudioSource", ...).
// Also lets language bindings write the interface toolkit's text labels. Idempotent; the
// start-up behaviour calls it at creation, before any template is built.
void RegisterFrameworkComponents();
