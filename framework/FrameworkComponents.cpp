#include "framework/FrameworkComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "framework/CoDelegator.h"
#include "framework/CrashCallBack.h"
#include "framework/Launch.h"
#include "framework/SoundMgr.h"
#include "framework/TimeDelayCtrl.h"
#include "refdata/LangProxy.h"

void RegisterFrameworkComponents() {
    // The audio source is an engine type the framework brings in with its sound player.
    eng::ComponentRegistry::Register<eng::AudioSource>();
    eng::ComponentRegistry::Register<CrashCallBack>();
    eng::ComponentRegistry::Register<CoDelegator>();
    eng::ComponentRegistry::Register<TimeDelayCtrl>();
    eng::ComponentRegistry::Register<SoundMgr>();
    eng::ComponentRegistry::Register<Launch>();
    // Language bindings write the interface toolkit's labels, unless something else was
    // installed for them already.
    if (!LangProxy::labelAccess().type) {
        LangProxy::InstallLabelAccess({&eng::Text::StaticType(),
                                       [](const eng::Component& label) -> std::string_view {
                                           return static_cast<const eng::Text&>(label).text();
                                       },
                                       [](eng::Component& label, std::string_view text) {
                                           static_cast<eng::Text&>(label).SetText(text);
                                       }});
    }
}
