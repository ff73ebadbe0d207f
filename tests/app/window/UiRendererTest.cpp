#include <gtest/gtest.h>

#include <imgui.h>

#include "PictureFixture.h"

namespace {

class UiRendererTest : public PictureFixture {};

// 16-bit indices reach 65 536 vertices; a longer list is drawn in parts, each from its own first
// vertex. A shape in a later part must be drawn from its own vertices, not an earlier part's.
TEST_F(UiRendererTest, AListPastSixteenBitIndicesDrawsItsLastShapesWhereTheyBelong) {
    start(0);
    engine.frame(PlaythroughRunner::kFrame);
    view->layOut();
    view->draw(std::nullopt, false, [] {
        ImDrawList& draw = *ImGui::GetForegroundDrawList();
        // 20 000 rectangles of four vertices each, green, along the top row.
        for (int i = 0; i < 20000; ++i) {
            const float x = static_cast<float>(i % 1280);
            draw.AddRectFilled(ImVec2(x, 0), ImVec2(x + 1, 4), IM_COL32(0, 255, 0, 255));
        }
        draw.AddRectFilled(ImVec2(600, 300), ImVec2(680, 380), IM_COL32(255, 0, 0, 255));
    });
    const Picture p{view->window().readPixels(), 1280, 720};
    view->window().present();
    const Picture::Rgb red = p.at(640, 340), top = p.at(100, 2);
    EXPECT_TRUE(red.r > 240 && red.g < 16 && red.b < 16) << red.r << " " << red.g << " " << red.b;
    EXPECT_TRUE(top.g > 240 && top.r < 16) << top.r << " " << top.g << " " << top.b;
}

}  // namespace
