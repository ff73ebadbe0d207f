#include "app/window/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <imgui.h>

namespace {

ImU32 rgba(Rgba c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); }

// A label's text may run over its rectangle, above and below, to this many times its height
// (the hints of the levels are a few lines on a one-line label); past that it is drawn smaller.
constexpr float kLabelOverflow = 3.5f;
// Text is never drawn smaller than this, in pixels.
constexpr float kSmallestText = 9;

// Text wrapped to the rectangle's width and centred in it, made smaller until it fits `room`
// pixels high and its longest word fits the width, so nothing of it leaves the screen.
void centredText(ImDrawList& draw, const UiRect& r, const std::string& text, float pixels, float room, ImU32 color) {
    if (text.empty() || r.width <= 0) return;
    ImFont* font = ImGui::GetFont();
    ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, r.width, text.c_str());
    while ((size.y > room || size.x > r.width) && pixels > kSmallestText) {
        pixels = std::max(pixels * 0.9f, kSmallestText);
        size = font->CalcTextSizeA(pixels, FLT_MAX, r.width, text.c_str());
    }
    // Each wrapped line centred on its own.
    const float scale = pixels / font->FontSize;
    const char* end = text.c_str() + text.size();
    float y = r.y + (r.height - size.y) / 2;
    for (const char* from = text.c_str(); from < end;) {
        const char* cut = font->CalcWordWrapPositionA(scale, from, end, r.width);
        cut = UiPainter::keepBracketsTogether(from, cut, end);
        if (cut == from) ++cut;  // a word wider than the line still moves on
        const char* lineEnd = cut;
        while (lineEnd > from && (lineEnd[-1] == ' ' || lineEnd[-1] == '\n')) --lineEnd;
        const float width = font->CalcTextSizeA(pixels, FLT_MAX, 0, from, lineEnd).x;
        draw.AddText(font, pixels, ImVec2(r.x + (r.width - width) / 2, y), color, from, lineEnd);
        y += pixels;
        from = cut;
        while (from < end && (*from == ' ' || *from == '\n')) ++from;
    }
}

}  // namespace

const char* UiPainter::keepBracketsTogether(const char* from, const char* cut, const char* end) {
    if (cut >= end) return cut;
    const char* open = nullptr;
    for (const char* c = from; c < cut; ++c) {
        if (*c == '(') open = c;
        else if (*c == ')') open = nullptr;
    }
    return open && open > from ? open : cut;
}

void UiPainter::paint(const UiLayout& layout, std::optional<ScreenPoint> pointer, bool held) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const float scale = layout.scale();
    Button* hovered = pointer ? layout.buttonAt(*pointer) : nullptr;
    for (const UiItem& item : layout.items()) {
        const UiRect& r = item.rect;
        const ImVec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
        switch (item.kind) {
            case UiItem::Kind::Panel:
                draw.AddRectFilled(min, max, rgba(item.color), 14 * scale);
                draw.AddRect(min, max, rgba({1, 1, 1, 0.18f}), 14 * scale, 0, 2 * scale);
                centredText(draw, UiRect{r.x, r.y + 12 * scale, r.width, 56 * scale}, item.text, item.textSize,
                            56 * scale, rgba({1, 1, 1, 1}));
                break;
            case UiItem::Kind::Button: {
                if (item.plain) break;
                const bool over = item.button == hovered;
                Rgba face = over ? (held ? Rgba{0.16f, 0.45f, 0.78f, 1} : Rgba{0.3f, 0.62f, 0.98f, 1})
                                 : Rgba{0.2f, 0.52f, 0.9f, 1};
                draw.AddRectFilled(ImVec2(min.x, min.y + 4 * scale), ImVec2(max.x, max.y + 4 * scale),
                                   rgba({0.05f, 0.2f, 0.4f, 1}), 10 * scale);
                draw.AddRectFilled(min, max, rgba(face), 10 * scale);
                centredText(draw, r, item.text, item.textSize, r.height, rgba({1, 1, 1, 1}));
                break;
            }
            case UiItem::Kind::Slider: {
                const float inset = 3 * scale;
                draw.AddRectFilled(min, max, rgba({0.05f, 0.06f, 0.08f, 0.85f}), r.height / 2);
                if (item.fill > 0) {
                    const float right = min.x + inset + (r.width - 2 * inset) * item.fill;
                    draw.AddRectFilled(ImVec2(min.x + inset, min.y + inset), ImVec2(right, max.y - inset),
                                       rgba({0.35f, 0.85f, 0.45f, 1}), (r.height - 2 * inset) / 2);
                }
                break;
            }
            case UiItem::Kind::Label:
                centredText(draw, r, item.text, item.textSize, r.height * kLabelOverflow, rgba(item.color));
                break;
        }
    }
}

void UiPainter::paintFlash(ScreenPoint at, float age, bool refused, float scale) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const float fade = 1 - age;
    const Rgba fill = refused ? Rgba{1, 0.3f, 0.25f, 0.4f * fade} : Rgba{1, 1, 0.85f, 0.35f * fade};
    const Rgba ring = refused ? Rgba{1, 0.2f, 0.15f, 0.9f * fade} : Rgba{1, 1, 1, 0.9f * fade};
    draw.AddCircleFilled(ImVec2(at.x, at.y), (10 + 16 * age) * scale, rgba(fill), 32);
    draw.AddCircle(ImVec2(at.x, at.y), (14 + 40 * age) * scale, rgba(ring), 40, 4 * scale);
}
