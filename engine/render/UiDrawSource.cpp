#include "engine/render/UiDrawSource.h"

#include "engine/render/text/FontTextEngine.h"
#include "engine/ui/UiSystem.h"

namespace eng {

UiDrawSource::UiDrawSource(Renderer& renderer, FontTextEngine* text)
    : textures_(renderer), text_(text) {
    if (text_) textures_.BindGlyphs(&text_->Atlas());
}

void UiDrawSource::Submit(Renderer& renderer, const Viewport&) {
    UiSystem::BuildDrawList(list_, &textures_);
    // Glyphs rasterised while the list was built reach their textures before drawing.
    if (text_) textures_.SyncGlyphs(text_->Atlas());
    list_.Submit(renderer);
    if (text_) text_->EndFrame();
}

}  // namespace eng
