#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace {

constexpr std::size_t kScreen = UiItem::kOnScreen;
// Reference pixels between stacked elements, and kept between elements and the screen's edge.
constexpr float kGap = 14;
constexpr float kEdge = 8;
// Reference pixels high of a panel's title and a button's caption; a label's text fills this
// much of its height.
constexpr float kTitleText = 34;
constexpr float kCaptionText = 26;
constexpr float kLabelText = 0.7f;
// Reference pixels at the top of a panel that its title takes.
constexpr float kTitleBand = 72;
// Reference pixels kept between a label's text and its panel's edges.
constexpr float kTextPadding = 12;

struct Defaults {
    float width, height;
};

Defaults defaultSize(UiItem::Kind kind) {
    switch (kind) {
        case UiItem::Kind::Panel: return {520, 380};
        case UiItem::Kind::Button: return {240, 56};
        case UiItem::Kind::Slider: return {640, 24};
        case UiItem::Kind::Label: return {560, 44};
    }
    return {100, 40};
}

UiItem describe(const UiElement& element) {
    UiItem item;
    item.object = &element.object();
    if (auto* panel = dynamic_cast<const Panel*>(&element)) {
        item.kind = UiItem::Kind::Panel;
        item.color = panel->color;
        item.text = panel->title;
        item.backdrop = panel->backdrop;
    } else if (auto* button = dynamic_cast<const Button*>(&element)) {
        item.kind = UiItem::Kind::Button;
        item.button = const_cast<Button*>(button);
        item.plain = button->plain;
        item.text = button->plain ? std::string() : button->caption();
    } else if (auto* slider = dynamic_cast<const Slider*>(&element)) {
        item.kind = UiItem::Kind::Slider;
        float range = slider->maxValue - slider->minValue;
        item.fill = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
    } else if (auto* label = dynamic_cast<const TextLabel*>(&element)) {
        item.kind = UiItem::Kind::Label;
        item.text = label->text;
        item.color = label->color;
    }
    return item;
}

}  // namespace

void UiLayout::build(const Scene& scene, const ScreenSize& screen) {
    items_.clear();
    pending_.clear();
    for (const SceneObject* root : scene.roots()) collect(*root, kScreen);
    scale_ = scaleFor(screen);
    screen_ = UiRect{0, 0, screen.width, screen.height};
    place(screen_);
}

float UiLayout::scaleFor(const ScreenSize& screen) {
    const float fitted = std::min(screen.height / kReferenceHeight, screen.width / kNarrowestWidth);
    const float thumb = kThumbPoints * std::max(screen.pixelRatio, 0.0f) / defaultSize(UiItem::Kind::Button).height;
    return std::max(fitted, thumb);
}

void UiLayout::collect(const SceneObject& object, std::size_t parent) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    std::size_t childParent = parent;
    for (const auto& component : object.components()) {
        auto* element = dynamic_cast<const UiElement*>(component.get());
        if (!element || !element->enabled()) continue;
        if (dynamic_cast<const Panel*>(element) && childParent == parent) childParent = pending_.size();
        pending_.push_back({element, parent});
    }
    for (const SceneObject* child : object.children()) collect(*child, childParent);
}

namespace {

// What an element may fill of its parent: the screen less a margin all round; a panel less a
// margin at the sides (content pads panels' rows itself).
UiRect inner(const UiRect& parent, bool screen, float scale) {
    const float x = kEdge * scale, y = screen ? kEdge * scale : 0;
    return {parent.x + x, parent.y + y, std::max(parent.width - 2 * x, 0.0f), std::max(parent.height - 2 * y, 0.0f)};
}

// Moves `r` as little as it takes to lie inside `area` (its top left corner wins where it cannot).
void moveInside(UiRect& r, const UiRect& area) {
    r.x = std::max(std::min(r.x, area.x + area.width - r.width), area.x);
    r.y = std::max(std::min(r.y, area.y + area.height - r.height), area.y);
}

bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

UiRect UiLayout::wanted(std::size_t i) const {
    const UiElement& e = *pending_[i].element;
    const Defaults d = defaultSize(items_[i].kind);
    return {0, 0, (e.width > 0 ? e.width : d.width) * scale_, (e.height > 0 ? e.height : d.height) * scale_};
}

UiRect UiLayout::sized(std::size_t i, const UiRect& parent) const {
    const UiRect want = wanted(i);
    const UiRect room = inner(parent, pending_[i].parent == kScreen, scale_);
    const float width = std::min(want.width, room.width);
    // A panel cut narrower grows taller as much, so the text it holds still has the room it wraps
    // into; so does a plain button, the tap area laid over a panel.
    const UiItem& item = items_[i];
    const bool grows = item.kind == UiItem::Kind::Panel || (item.kind == UiItem::Kind::Button && item.plain);
    const float taller = grows && width > 0 ? want.width / width : 1;
    return {0, 0, width, std::min(want.height * taller, room.height)};
}

void UiLayout::place(const UiRect& screenRect) {
    const std::size_t count = pending_.size();
    items_.reserve(count);
    for (const Pending& p : pending_) {
        items_.push_back(describe(*p.element));
        items_.back().parent = p.parent;
    }
    stacked_.assign(count, UiRect{});
    if (stacks_.size() < count + 1) stacks_.resize(count + 1);
    for (std::size_t s = 0; s <= count; ++s) stacks_[s].clear();
    for (std::size_t i = 0; i < count; ++i)
        if (!pending_[i].element->anchored()) stacks_[pending_[i].parent == kScreen ? count : pending_[i].parent].push_back(i);
    UiRect screenArea = screenRect;
    stack(count, screenArea, screenRect);

    // Parents come before their children, so each parent is in its final place when they are placed.
    for (std::size_t i = 0; i < count; ++i) {
        const Pending& p = pending_[i];
        const UiElement& e = *p.element;
        UiItem& item = items_[i];
        if (e.anchored()) {
            const UiRect& parent = p.parent == kScreen ? screenRect : items_[p.parent].rect;
            UiRect r = sized(i, parent);
            r.x = parent.x + e.anchorX * parent.width - r.width / 2;
            r.y = parent.y + e.anchorY * parent.height - r.height / 2;
            const UiRect room = roomIn(p.parent, parent);
            moveInside(r, room);
            item.rect = r;
            // A plain button lies over what it is a tap area for.
            if (item.kind == UiItem::Kind::Button && !item.plain) keepClear(i, room);
        } else {
            item.rect = stacked_[i];
        }
        if (item.kind == UiItem::Kind::Panel) stack(i, item.rect, screenRect);
        item.textRoom = item.rect;
        switch (item.kind) {
            case UiItem::Kind::Panel:
                item.textSize = kTitleText * scale_;
                item.textRoom = {item.rect.x, item.rect.y + 12 * scale_, item.rect.width, 56 * scale_};
                break;
            case UiItem::Kind::Button: item.textSize = kCaptionText * scale_; break;
            case UiItem::Kind::Label:
                item.textSize = item.rect.height * kLabelText;
                item.textRoom = textRoomOf(i);
                break;
            case UiItem::Kind::Slider: break;
        }
    }
}

UiRect UiLayout::roomIn(std::size_t parent, const UiRect& parentRect) const {
    UiRect room = inner(parentRect, parent == kScreen, scale_);
    if (parent != kScreen && items_[parent].kind == UiItem::Kind::Panel && !items_[parent].text.empty()) {
        const float title = std::min(kTitleBand * scale_, room.height);
        room.y += title;
        room.height -= title;
    }
    return room;
}

UiRect UiLayout::textRoomOf(std::size_t i) const {
    const UiRect& r = items_[i].rect;
    const std::size_t parent = pending_[i].parent;
    UiRect area;
    if (parent == kScreen) {
        area = inner(screen_, true, scale_);
    } else {
        area = roomIn(parent, items_[parent].rect);
        const float pad = kTextPadding * scale_;
        const float top = items_[parent].text.empty() ? pad : 0;  // the title band is room enough
        area = {area.x + pad - kEdge * scale_, area.y + top, std::max(area.width - 2 * (pad - kEdge * scale_), 0.0f),
                std::max(area.height - top - pad, 0.0f)};
    }
    // Grown about its middle, then cut to the area; its sides stay its own. Cut narrower than
    // asked, it wraps into more lines, and may run over as much further.
    const float narrower = r.width > 0 ? std::max(wanted(i).width / r.width, 1.0f) : 1;
    const float tall = r.height * kLabelOverflow * narrower;
    const float top = std::max(r.y + r.height / 2 - tall / 2, area.y);
    const float bottom = std::min(r.y + r.height / 2 + tall / 2, area.y + area.height);
    const float left = std::max(r.x, area.x), right = std::min(r.x + r.width, area.x + area.width);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

void UiLayout::stack(std::size_t parent, UiRect& area, const UiRect& screenRect) {
    const std::vector<std::size_t>& rows = stacks_[parent];
    if (rows.empty()) return;
    const bool onScreen = parent == pending_.size();
    const float gap = kGap * scale_;
    for (std::size_t k : rows) stacked_[k] = sized(k, area);
    // The fewest columns whose tallest fits the parent, filled one after the other.
    const std::size_t n = rows.size();
    auto tallest = [&](std::size_t columns) {
        const std::size_t perColumn = (n + columns - 1) / columns;
        float most = 0;
        for (std::size_t first = 0; first < n; first += perColumn) {
            float h = 0;
            for (std::size_t k = first; k < std::min(first + perColumn, n); ++k) h += (h > 0 ? gap : 0) + stacked_[rows[k]].height;
            most = std::max(most, h);
        }
        return most;
    };
    // A panel's title keeps the top of it.
    const float title = !onScreen && !items_[parent].text.empty() ? kTitleBand * scale_ : 0;
    std::size_t columns = 1;
    while (columns < n && tallest(columns) > inner(area, onScreen, scale_).height - title) ++columns;
    float columnWidth = 0;
    for (std::size_t k : rows) columnWidth = std::max(columnWidth, stacked_[k].width);
    if (columns > 1) {
        if (!onScreen) {
            // The panel widens for its columns, as far as the screen has room, about its centre.
            const UiRect screenRoom = inner(screenRect, true, scale_);
            const float wanted = static_cast<float>(columns) * (columnWidth + gap) - gap + 2 * kEdge * scale_;
            const float width = std::min(std::max(area.width, wanted), screenRoom.width);
            area.x -= (width - area.width) / 2;
            area.width = width;
            moveInside(area, screenRoom);
        }
        const float room = (inner(area, onScreen, scale_).width - static_cast<float>(columns - 1) * gap) / static_cast<float>(columns);
        columnWidth = std::min(columnWidth, room);
        for (std::size_t k : rows) stacked_[k].width = std::min(stacked_[k].width, columnWidth);
    }
    const std::size_t perColumn = (n + columns - 1) / columns;
    float top = area.y + (area.height - tallest(columns)) / 2;
    if (top < area.y + title) top = area.y + title + (area.height - title - tallest(columns)) / 2;
    const float middle = area.x + area.width / 2;
    float y = top;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t column = k / perColumn;
        if (k % perColumn == 0) y = top;
        UiRect& r = stacked_[rows[k]];
        const float cx = middle + (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * (columnWidth + gap);
        r.x = cx - r.width / 2;
        r.y = y;
        y += r.height + gap;
    }
}

void UiLayout::keepClear(std::size_t i, const UiRect& room) {
    UiRect& r = items_[i].rect;
    const std::size_t parent = pending_[i].parent;
    const float gap = kGap * scale_;
    for (std::size_t j = 0; j < i; ++j) {
        const UiItem& other = items_[j];
        if (pending_[j].parent != parent || other.kind == UiItem::Kind::Label || other.kind == UiItem::Kind::Slider) continue;
        // Half a gap apart at the least, so two controls never touch.
        const UiRect& near = other.rect;
        if (!overlap(r, {near.x - gap / 2, near.y - gap / 2, near.width + gap, near.height + gap})) continue;
        // Away from the nearer edge of the screen: down in the top half, up in the bottom half.
        if (pending_[i].element->anchorY <= 0.5f) r.y = near.y + near.height + gap;
        else r.y = near.y - gap - r.height;
    }
    // Where there is no room left, the edge wins: it stays on the screen, if over another.
    moveInside(r, room);
}

const UiItem* UiLayout::itemFor(const SceneObject& object) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->object == &object) return &*it;
    return nullptr;
}

Button* UiLayout::buttonAt(ScreenPoint point) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        // A panel hides what lies under it; one with a backdrop, all that came before it.
        if (it->kind == UiItem::Kind::Panel && it->backdrop.a > 0) return nullptr;
        if (!it->rect.contains(point)) continue;
        if (it->kind == UiItem::Kind::Button) return it->button;
        if (it->kind == UiItem::Kind::Panel) return nullptr;
    }
    return nullptr;
}

bool UiLayout::backdropUp() const {
    return std::any_of(items_.begin(), items_.end(), [](const UiItem& i) { return i.backdrop.a > 0; });
}

bool UiLayout::covers(ScreenPoint point) const {
    return std::any_of(items_.begin(), items_.end(), [&](const UiItem& i) {
        return i.kind != UiItem::Kind::Label && (i.rect.contains(point) || i.backdrop.a > 0);
    });
}
