#include "framework/FrameworkComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/CoDelegator.h"
#include "framework/CrashCallBack.h"
#include "framework/Launch.h"
#include "framework/SoundMgr.h"
#include "framework/TimeDelayCtrl.h"

void RegisterFrameworkComponents() {
    // The audio source is an engine type the framework brings in with its sound player.
    eng::ComponentRegistry::Register<eng::AudioSource>();
    eng::ComponentRegistry::Register<CrashCallBack>();
    eng::ComponentRegistry::Register<CoDelegator>();
    eng::ComponentRegistry::Register<TimeDelayCtrl>();
    eng::ComponentRegistry::Register<SoundMgr>();
    eng::ComponentRegistry::Register<Launch>();
}
