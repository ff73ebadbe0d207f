#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace {

constexpr std::size_t kScreen = static_cast<std::size_t>(-1);
// Reference pixels between stacked elements.
constexpr float kGap = 14;
// Reference pixels at the top of a panel that its title takes; what is stacked on it goes below.
constexpr float kTitleBand = 76;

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
    place(screen.height / kReferenceHeight, UiRect{0, 0, screen.width, screen.height});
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

void UiLayout::place(float scale, const UiRect& screenRect) {
    // Stacked elements share their parent's middle: first the height of each stack, then its rows.
    std::vector<float> stackHeight(pending_.size() + 1, 0), stackCursor(pending_.size() + 1, 0);
    auto slot = [&](std::size_t parent) { return parent == kScreen ? pending_.size() : parent; };

    items_.reserve(pending_.size());
    std::vector<Defaults> sizes;
    sizes.reserve(pending_.size());
    for (const Pending& p : pending_) {
        items_.push_back(describe(*p.element));
        Defaults d = defaultSize(items_.back().kind);
        sizes.push_back({(p.element->width > 0 ? p.element->width : d.width) * scale,
                         (p.element->height > 0 ? p.element->height : d.height) * scale});
        if (!p.element->anchored()) {
            float& h = stackHeight[slot(p.parent)];
            h += (h > 0 ? kGap * scale : 0) + sizes.back().height;
        }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        const UiRect& parent = p.parent == kScreen ? screenRect : items_[p.parent].rect;
        float w = sizes[i].width, h = sizes[i].height;
        float cx, top;
        if (p.element->anchored()) {
            cx = parent.x + p.element->anchorX * parent.width;
            top = parent.y + p.element->anchorY * parent.height - h / 2;
        } else {
            std::size_t s = slot(p.parent);
            const bool titled = p.parent != kScreen && items_[p.parent].kind == UiItem::Kind::Panel && !items_[p.parent].text.empty();
            const float band = titled ? kTitleBand * scale : 0;
            cx = parent.x + parent.width / 2;
            top = parent.y + band + std::max(0.0f, (parent.height - band - stackHeight[s]) / 2) + stackCursor[s];
            stackCursor[s] += h + kGap * scale;
        }
        items_[i].rect = {cx - w / 2, top, w, h};
    }
}

const UiItem* UiLayout::itemFor(const SceneObject& object) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->object == &object) return &*it;
    return nullptr;
}

Button* UiLayout::buttonAt(ScreenPoint point) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->rect.contains(point)) continue;
        if (it->kind == UiItem::Kind::Button) return it->button;
        if (it->kind == UiItem::Kind::Panel) return nullptr;  // a panel hides what lies under it
    }
    return nullptr;
}

bool UiLayout::covers(ScreenPoint point) const {
    return std::any_of(items_.begin(), items_.end(), [&](const UiItem& i) {
        return i.kind != UiItem::Kind::Label && i.rect.contains(point);
    });
}
