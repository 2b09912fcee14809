#include "refdata/LangProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "framework/Send.h"
#include "refdata/RefLanguage.h"

void LangProxy::RegisterComponent() {
    eng::ComponentRegistry::Register<LangProxy>();
}

void LangProxy::Init() {
    txt = gameObject()->GetComponent<eng::Text>();
    if (!txt && !hasInit) {
        eng::Log::Warningf("LangProxy on {}: no text label on the object", gameObject()->name());
    }
    if (baseKey.empty() && txt) baseKey = txt->text();
    SetText();
    // The bus ignores a second registration of the same handler, so a repeated Init keeps one.
    Send::RegisterMsg(SendType::LangChange,
                      BroadcastCallBack::From<&LangProxy::OnLangChange>(this));
    hasInit = true;
}

void LangProxy::SetData(std::string_view _key, std::span<const eng::text::FormatArg> _objs) {
    if (!hasInit) Init();
    baseKey.assign(_key);
    // Copy the texts first and point the arguments at the copies only afterwards: growing
    // argTexts_ may move short strings, whose characters live inside the string objects.
    size_t texts = 0;
    for (const eng::text::FormatArg& a : _objs) {
        if (a.kind() == eng::text::FormatArg::Kind::String) ++texts;
    }
    if (argTexts_.size() < texts) argTexts_.resize(texts);
    size_t t = 0;
    for (const eng::text::FormatArg& a : _objs) {
        if (a.kind() == eng::text::FormatArg::Kind::String) argTexts_[t++].assign(a.AsString());
    }
    // Built aside and copied in, so `_objs` may be this proxy's own objs.
    scratch_.clear();
    t = 0;
    for (const eng::text::FormatArg& a : _objs) {
        if (a.kind() == eng::text::FormatArg::Kind::String) {
            scratch_.emplace_back(std::string_view(argTexts_[t++]));
        } else {
            scratch_.push_back(a);
        }
    }
    objs.assign(scratch_.begin(), scratch_.end());
    SetText();
}

void LangProxy::SetText() {
    if (baseKey.empty() || !txt) return;
    shown_.clear();
    RefLanguage::AppendValueParam(shown_, baseKey, objs);
    txt->SetText(shown_);
}

void LangProxy::OnLangChange(std::span<const eng::Value>) {
    SetText();
}
