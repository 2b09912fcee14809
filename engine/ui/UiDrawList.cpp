/*
 * Replays the batches in stored order, so the list's order decides which canvas reaches the
 * renderer first.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/render/Renderer.h"

namespace eng {

void UiDrawList::Submit(Renderer& renderer) const {
    for (const UiCanvasBatch& b : batches) {
        if (b.quadCount == 0) continue;
        renderer.BeginCanvas(b.desc);
        renderer.SubmitQuads(QuadsOf(b));
        renderer.EndCanvas();
    }
}

}  // namespace eng
