#pragma once
// The build option DemoMode: a build that defines OMBRIX_DEMO_MODE runs the site window without a
// console, every request answered from the demo folder's stored replies. Other builds are unchanged.
#include "DemoSiteWindow.h"
#include "RequestEngine.h"
#include <memory>

namespace {
namespace DemoBuild {
#ifdef OMBRIX_DEMO_MODE
constexpr bool kOn = true;
#else
constexpr bool kOn = false;
#endif

// The links of the site window: in the demo build, one that opens at once and sends nothing.
inline LinkFactory links(LinkFactory normal) { return kOn ? DemoLink::factory() : std::move(normal); }

// In the demo build the engine's requests go to the answerer returned (kept as long as the engine).
inline std::unique_ptr<DemoRequestAnswerer> attach(RequestEngine &engine, const QString &folder = DemoRequestAnswerer::defaultFolder())
{
    if (!kOn) return nullptr;
    auto answerer = std::make_unique<DemoRequestAnswerer>(engine, folder);
    engine.setAnswerer(answerer.get());
    return answerer;
}
}
}
