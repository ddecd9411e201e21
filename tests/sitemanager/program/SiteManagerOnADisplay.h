#pragma once
// The site manager as the program assembles it, its main window shown on the real X server.
#include "MarkersFixture.h"
#include "RealDisplay.h"
#include "SiteManagerAssembly.h"
#include "SiteManagerController.h"
#include "frmSiteSelection.h"
#include <memory>

class SiteManagerOnADisplay : public MarkersTest {
protected:
    void SetUp() override
    {
        MarkersTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        REQUIRE_REAL_DISPLAY();
        program = std::make_unique<SiteManagerAssembly>();
        program->controller->RebuildTree();
        program->window.show();
        ASSERT_TRUE(RealDisplay::waitUntil([this] { return RealDisplay::shown(&program->window); }));
    }
    void TearDown() override
    {
        program.reset();
        MarkersTest::TearDown();
    }
    std::unique_ptr<SiteManagerAssembly> program;
};
