// The frame's drawing passes.
#include "platform/render/Graphics.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"

#include <utility>
#include <vector>

namespace eng
{

namespace
{

// Runs a frame's passes over one shared state that holds the registered callbacks, the overlay
// colour and the statistics. RenderFrame zeroes the statistics, clears, calls RenderWorld, runs
// the callbacks, and reads the device's counters just before presenting. The setters only change
// the state, so they take effect when a frame next reaches that pass.
struct State
{
    std::function<void()> ui;
    std::vector<std::pair<int, std::function<void()>>> overlays;
    int nextId = 1;
    Color overlay = Color::Clear();
    FrameStats stats;
};

State& S()
{
    // Built on first use, so passes can be registered during static initialisation.
    static State s;
    return s;
}

} // namespace

void Graphics::RenderWorld()
{
    auto& dev = RenderDevice::Get();
    Camera* cam = Camera::main();
    if (!dev.IsOpen() || !cam)
        return;
    auto renderers = CollectRenderers(cam);
    S().stats.renderers = static_cast<int>(renderers.size());
    DrawContext ctx(dev, *cam);
    for (Renderer* r : renderers)
        r->Draw(ctx);
}

void Graphics::RenderFrame()
{
    auto& dev = RenderDevice::Get();
    if (!dev.IsOpen())
        return;
    State& s = S();
    // Must come before RenderWorld, which fills in the renderer count; without a main camera the
    // count stays 0.
    s.stats = {};
    Camera* cam = Camera::main();
    dev.ClearClipRect();
    dev.SetBlendMode(BlendMode::Alpha);
    dev.Clear(cam ? cam->backgroundColor : Color::Black());
    RenderWorld();
    if (s.ui)
    {
        auto ui = s.ui; // the pass may replace itself
        ui();
        // The UI may leave its own clip or blend mode behind, which would otherwise carry over
        // into the overlay passes.
        dev.ClearClipRect();
        dev.SetBlendMode(BlendMode::Alpha);
    }
    auto overlays = s.overlays; // callbacks may add or remove passes
    for (auto& [id, pass] : overlays)
        if (pass)
            pass();
    dev.ClearClipRect();
    dev.SetBlendMode(BlendMode::Alpha);
    if (s.overlay.a > 0)
        dev.FillRect({0, 0, static_cast<float>(dev.width()), static_cast<float>(dev.height())}, s.overlay);
    s.stats.drawCalls = dev.drawCalls();
    s.stats.triangles = dev.triangles();
    dev.Present();
}

void Graphics::SetUiPass(std::function<void()> pass) { S().ui = std::move(pass); }

int Graphics::AddOverlayPass(std::function<void()> pass)
{
    int id = S().nextId++;
    S().overlays.emplace_back(id, std::move(pass));
    return id;
}

void Graphics::RemoveOverlayPass(int id)
{
    // An unknown id matches nothing and is ignored.
    std::erase_if(S().overlays, [id](auto& p) { return p.first == id; });
}

void Graphics::SetOverlay(Color c) { S().overlay = c; }

void Graphics::ClearOverlay() { S().overlay = Color::Clear(); }

Color Graphics::overlay() { return S().overlay; }

const FrameStats& Graphics::lastFrameStats() { return S().stats; }

void Graphics::Reset()
{
    // The id counter is not rewound, so an id from before the reset cannot remove a pass added
    // after it.
    State& s = S();
    s.ui = nullptr;
    s.overlays.clear();
    s.overlay = Color::Clear();
    s.stats = {};
}

} // namespace eng
