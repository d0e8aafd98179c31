// Which GL renderers draw on the CPU: the window leaves its samples off
// there and the renderer hands its draws over as it goes, so a GPU taken
// for one, or Mesa's software rasterisers missed, costs the frame rate.
#include "platform/core/Render.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftwareGl, MesasRasterisersOnTheCpuAndNoGpu) {
    struct Case {
        const char* name;
        bool software;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer (swrast)", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
                          Case{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::softwareGl(c.name), c.software);
    }
}

}  // namespace
