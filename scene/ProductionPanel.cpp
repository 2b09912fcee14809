/*
 * Keeps one factory pointer shared by all stations and calls it to build a panel, yielding null
 * when the factory or the panel object is missing.
 */
#include "scene/ProductionPanel.h"

namespace {
ProductionPanel::Factory s_factory = nullptr;
}

void ProductionPanel::SetFactory(Factory factory) {
    s_factory = factory;
}

ProductionPanel::Factory ProductionPanel::GetFactory() {
    return s_factory;
}

std::unique_ptr<ProductionPanel> ProductionPanel::Create(ProductionView& view,
                                                         eng::GameObject* panelGo) {
    if (!s_factory || !panelGo) return nullptr;
    return s_factory(view, panelGo);
}
