/*
 * Binds a line's data keys to its members in the class registry; some keys differ from the member
 * they fill, such as "layer" for sortingLayer and "worldSpace" for useWorldSpace.
 */
#include "engine/render/LineRenderer.h"

namespace st {

void LineRenderer::Register() {
    ClassRegistry::Get()
        .Add<LineRenderer>("LineRenderer")
        .Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("layer", &LineRenderer::sortingLayer)
        .Field("order", &LineRenderer::sortingOrder)
        .Field("loop", &LineRenderer::loop)
        .Field("worldSpace", &LineRenderer::useWorldSpace)
        .Field<bool>("enabled", &LineRenderer::enabled)
        .Shorthand("points");
}

}  // namespace st
