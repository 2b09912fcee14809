/*
 * Fills labels and images from language keys, formats and atlas names. The plain label form
 * resolves its text once, while the form with arguments hands key and arguments to a binding on
 * the label's object and falls back to direct formatting. Direct formatting goes through one
 * buffer shared by all calls.
 */
#include "framework/Util.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/LocalAssetMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/RefLanguage.h"

void Util::SetText(eng::Text* text, std::string_view str) {
    if (!text) return;
    text->SetText(RefLanguage::GetValueView(str));
}

void Util::SetText(eng::Text* text, std::string_view str,
                   std::span<const eng::text::FormatArg> objs) {
    if (!text) return;
    LangProxy* proxy = AddMissingComponent<LangProxy>(text->gameObject());
    if (proxy) proxy->SetData(str, objs);
    // A binding that could not take this label shows nothing, so the label gets the plain
    // formatted text instead.
    if (!proxy || proxy->txt != text) SetTextFormat(text, str, objs);
}

void Util::SetTextFormat(eng::Text* text, std::string_view str,
                         std::span<const eng::text::FormatArg> objs) {
    if (!text) return;
    static std::string buffer;
    buffer.clear();
    eng::text::AppendFormat(buffer, str, objs);
    text->SetText(buffer);
}

void Util::SetSprite(eng::Image* image, std::string_view spriteName, std::string_view atlasName,
                     bool setNative) {
    if (!image) return;
    LocalAssetMgr& assets = LocalAssetMgr::Instance();
    const eng::Sprite* sprite = assets.Load_UISprite(atlasName, spriteName);
    if (!sprite) eng::Log::Errorf("Sprite is null {}/{}", atlasName, spriteName);
    // Atlas and sprite are replaced together: a failed load passes null for both rather than an
    // atlas without its sprite.
    image->SetSprite(sprite ? assets.LoadAtlas(atlasName) : nullptr, sprite);
    if (setNative && sprite) image->SetNativeSize();
}
