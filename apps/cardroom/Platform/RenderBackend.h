#pragma once

namespace cardroom {

// Picks how Qt Quick draws the window, before the first window exists. Where OpenGL is only a software
// rasterizer (Mesa's llvmpipe on a machine without a graphics driver, an X server such as Xvfb), Qt Quick's
// own software renderer draws the same scene for a fraction of the memory (about 85 MB against 460 MB
// resident for the idle lobby) and without the rasterizer's threads. QT_QUICK_BACKEND, when set, decides
// instead; the offscreen platform draws in software already.
void ChooseRenderBackend();

}  // namespace cardroom
