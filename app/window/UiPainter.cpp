/*
 * Paints a laid-out UI into Dear ImGui's background draw list, and a tap's flash into the
 * foreground one. Text takes a shared path: wrapping cuts it into lines, a layout step shrinks and
 * places them, and a callback either draws or measures each line, so the reported bounds follow
 * what is painted. Nothing is kept between calls, but an ImGui context with a loaded font has to
 * exist.
 */
#include "app/window/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <imgui.h>

namespace {

// GetColorU32 also multiplies in the current ImGui style's alpha, so a faded style fades these
// colours too.
ImU32 rgba(Rgba c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Text is never drawn smaller than this, in pixels.
constexpr float kSmallestText = 9;

// The UI font: the frame's, or between frames (measuring) the atlas's first.
ImFont* uiFont() {
    if (ImFont* font = ImGui::GetFont()) return font;
    ImGuiIO& io = ImGui::GetIO();
    return io.FontDefault ? io.FontDefault : io.Fonts->Fonts[0];
}

// Walks the lines `text` wraps into at `pixels` high in `width`, as they are drawn (never inside a
// bracket): `line(from, end, lineWidth)` for each.
template <class Line>
void wrap(const std::string& text, float pixels, float width, Line&& line) {
    ImFont* font = uiFont();
    const float scale = pixels / font->FontSize;
    const char* end = text.c_str() + text.size();
    for (const char* from = text.c_str(); from < end;) {
        const char* cut = font->CalcWordWrapPositionA(scale, from, end, width);
        cut = UiPainter::keepBracketsTogether(from, cut, end);
        if (cut == from) ++cut;  // a word wider than the line still moves on
        // Trailing blanks are left out of the measured width, as they would pull a centred line to
        // the left.
        const char* lineEnd = cut;
        while (lineEnd > from && (lineEnd[-1] == ' ' || lineEnd[-1] == '\n')) --lineEnd;
        line(from, lineEnd, font->CalcTextSizeA(pixels, FLT_MAX, 0, from, lineEnd).x);
        from = cut;
        while (from < end && (*from == ' ' || *from == '\n')) ++from;
    }
}

// Wrapped lines of `text` laid out as they are drawn: to the rectangle's width, each centred on
// its own, the block centred on the rectangle, made smaller until it fits the room's height and
// its longest word fits the width, and moved into the room where the middle would leave it.
// `line(from, end, at, pixels)` is called for each line.
template <class Line>
void layOutText(const UiRect& r, const UiRect& room, const std::string& text, float pixels, Line&& line) {
    if (text.empty() || r.width <= 0) return;
    auto measure = [&](float size) {
        float lines = 0, widest = 0;
        wrap(text, size, r.width, [&](const char*, const char*, float w) { lines += 1, widest = std::max(widest, w); });
        return ImVec2(widest, lines * size);
    };
    ImVec2 size = measure(pixels);
    // Each step wraps again, since smaller letters may need fewer lines. From 20 the sizes run 18,
    // 16.2, 14.58 and on down to 9; text that still does not fit overflows at that size.
    while ((size.y > room.height || size.x > r.width) && pixels > kSmallestText) {
        pixels = std::max(pixels * 0.9f, kSmallestText);
        size = measure(pixels);
    }
    float y = r.y + (r.height - size.y) / 2;
    // The top limit is applied last, so a block taller than its room starts at the room's top and
    // spills out below. A 60 high block that would start at 90, in a room from 95 to 165, moves to
    // 95.
    y = std::max(std::min(y, room.y + room.height - size.y), room.y);
    wrap(text, pixels, r.width, [&](const char* from, const char* end, float width) {
        line(from, end, ImVec2(r.x + (r.width - width) / 2, y), pixels);
        y += pixels;
    });
}

void centredText(ImDrawList& draw, const UiRect& r, const UiRect& room, const std::string& text, float pixels, ImU32 color) {
    layOutText(r, room, text, pixels, [&](const char* from, const char* end, ImVec2 at, float size) {
        draw.AddText(uiFont(), size, at, color, from, end);
    });
}

}  // namespace

// Tracks the last bracket still open before the cut: "Push (box 1 of 7)" cut after the 1 ends
// before the bracket, while one already closed leaves the cut alone. A bracket at `from` is passed
// over, because a line ending where it starts would be empty.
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
                // The backdrop spans the whole screen, so it also covers items that come earlier
                // in the layout: item order is paint order.
                if (item.backdrop.a > 0) {
                    const UiRect& s = layout.screen();
                    draw.AddRectFilled(ImVec2(s.x, s.y), ImVec2(s.x + s.width, s.y + s.height), rgba(item.backdrop));
                }
                draw.AddRectFilled(min, max, rgba(item.color), 14 * scale);
                draw.AddRect(min, max, rgba({1, 1, 1, 0.18f}), 14 * scale, 0, 2 * scale);
                centredText(draw, item.textRoom, item.textRoom, item.text, item.textSize, rgba({1, 1, 1, 1}));
                break;
            case UiItem::Kind::Button: {
                if (item.plain) break;
                const bool over = item.button == hovered;
                Rgba face = over ? (held ? Rgba{0.16f, 0.45f, 0.78f, 1} : Rgba{0.3f, 0.62f, 0.98f, 1})
                                 : Rgba{0.2f, 0.52f, 0.9f, 1};
                draw.AddRectFilled(ImVec2(min.x, min.y + 4 * scale), ImVec2(max.x, max.y + 4 * scale),
                                   rgba({0.05f, 0.2f, 0.4f, 1}), 10 * scale);
                draw.AddRectFilled(min, max, rgba(face), 10 * scale);
                centredText(draw, r, item.textRoom, item.text, item.textSize, rgba({1, 1, 1, 1}));
                break;
            }
            case UiItem::Kind::Slider: {
                const float inset = 3 * scale;
                draw.AddRectFilled(min, max, rgba({0.05f, 0.06f, 0.08f, 0.85f}), r.height / 2);
                if (item.fill > 0) {
                    // The fill is a share of the track inside the insets: with a width of 200 and
                    // an inset of 3, a fill of 0.5 ends 100 from the left edge and a fill of 1
                    // ends 3 short of the right.
                    const float right = min.x + inset + (r.width - 2 * inset) * item.fill;
                    draw.AddRectFilled(ImVec2(min.x + inset, min.y + inset), ImVec2(right, max.y - inset),
                                       rgba({0.35f, 0.85f, 0.45f, 1}), (r.height - 2 * inset) / 2);
                }
                break;
            }
            case UiItem::Kind::Label:
                centredText(draw, r, item.textRoom, item.text, item.textSize, rgba(item.color));
                break;
        }
    }
}

// A panel's text is measured in its text room and other text in the item's rectangle, matching
// what paint passes for each.
UiRect UiPainter::textBounds(const UiItem& item) {
    float left = FLT_MAX, right = -FLT_MAX, top = FLT_MAX, bottom = -FLT_MAX;
    const UiRect& r = item.kind == UiItem::Kind::Panel ? item.textRoom : item.rect;
    layOutText(r, item.textRoom, item.text, item.textSize, [&](const char* from, const char* end, ImVec2 at, float size) {
        left = std::min(left, at.x);
        right = std::max(right, at.x + uiFont()->CalcTextSizeA(size, FLT_MAX, 0, from, end).x);
        top = std::min(top, at.y);
        bottom = std::max(bottom, at.y + size);
    });
    // No line was laid out, so the limits still hold their starting extremes.
    if (left > right) return {};
    return {left, top, right - left, bottom - top};
}

void UiPainter::paintFlash(ScreenPoint at, float age, bool refused, float scale) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    // At scale 1 the disc's radius grows from 10 to 26 and the ring's from 14 to 54 while both
    // fade out; halfway, the ring is at 34 with half its starting alpha.
    const float fade = 1 - age;
    const Rgba fill = refused ? Rgba{1, 0.3f, 0.25f, 0.4f * fade} : Rgba{1, 1, 0.85f, 0.35f * fade};
    const Rgba ring = refused ? Rgba{1, 0.2f, 0.15f, 0.9f * fade} : Rgba{1, 1, 1, 0.9f * fade};
    draw.AddCircleFilled(ImVec2(at.x, at.y), (10 + 16 * age) * scale, rgba(fill), 32);
    draw.AddCircle(ImVec2(at.x, at.y), (14 + 40 * age) * scale, rgba(ring), 40, 4 * scale);
}
