/*
 * Shows the card of the advert that the ad service has up and decides when it ends. advance keeps
 * the time a card has been up, tap judges a touch, and both answer with a command text for the
 * caller to carry out; neither changes the service itself. draw only reads the same state and the
 * elapsed time, so the countdown and the progress bar move on only through advance.
 */
#include "app/window/AdCards.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>

#include "engine/ads/AdService.h"
#include "engine/ui/UiLayout.h"

namespace {

constexpr const char* kClose = "ads close";
constexpr const char* kWatched = "ads watched";

// The rewarded video's Close control, top right, in pixels of this screen.
UiRect closeControl(const ScreenSize& screen) {
    const float scale = UiLayout::scaleFor(screen);
    // The 250 is the control's width of 220 plus a right margin of 30; at scale 2 it is 440 wide
    // and ends 60 pixels from the edge.
    return {screen.width - 250 * scale, 30 * scale, 220 * scale, 60 * scale};
}

ImU32 rgba(float r, float g, float b, float a) { return ImGui::GetColorU32(ImVec4(r, g, b, a)); }

// Centres the text across `width` and around `centreY`. The same width serves as the wrap limit in
// measuring and drawing, so the measured size fits what appears.
void centred(ImDrawList& draw, float centreY, float width, const std::string& text, float pixels, ImU32 color) {
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(pixels, width, width, text.c_str());
    draw.AddText(font, pixels, ImVec2((width - size.x) / 2, centreY - size.y / 2), color, text.c_str(), nullptr, width);
}

}  // namespace

bool AdCards::up() const { return ads_.shown() != AdService::Card::None; }

std::optional<std::string> AdCards::advance(double seconds) {
    if (!up()) {
        // Cleared while no card is up, so the next card counts from zero.
        elapsed_ = 0;
        return std::nullopt;
    }
    // The time is not reset when a limit is reached, so the command is returned on further calls
    // as long as the card stays up.
    elapsed_ += seconds;
    if (ads_.shown() == AdService::Card::Interstitial && elapsed_ >= kInterstitialSeconds) return kClose;
    if (ads_.shown() == AdService::Card::RewardedVideo && elapsed_ >= kVideoSeconds) return kWatched;
    return std::nullopt;
}

std::optional<std::string> AdCards::tap(ScreenPoint p, const ScreenSize& screen) const {
    switch (ads_.shown()) {
        case AdService::Card::None: return std::nullopt;
        // A touch at any point closes this card, so the position is not looked at.
        case AdService::Card::Interstitial: return kClose;
        case AdService::Card::RewardedVideo:
            // Touches outside the Close control give no command, and the video goes on.
            if (closeControl(screen).contains(p)) return kClose;
            return std::nullopt;
    }
    return std::nullopt;
}

void AdCards::draw(const ScreenSize& screen) const {
    if (!up()) return;
    // The foreground list is painted over all ImGui windows, so the card covers whatever else was
    // drawn in the frame.
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const float scale = UiLayout::scaleFor(screen);
    const float w = screen.width, h = screen.height;
    const bool video = ads_.shown() == AdService::Card::RewardedVideo;
    draw.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), video ? rgba(0.06f, 0.05f, 0.12f, 1) : rgba(0.05f, 0.09f, 0.14f, 1));
    // A stand-in for the advert itself: a bright block with a line of copy.
    const float blockW = std::min(w * 0.7f, 760 * scale), blockH = 250 * scale;
    const ImVec2 blockMin((w - blockW) / 2, h * 0.42f - blockH / 2), blockMax((w + blockW) / 2, h * 0.42f + blockH / 2);
    draw.AddRectFilled(blockMin, blockMax, video ? rgba(0.55f, 0.25f, 0.85f, 1) : rgba(0.95f, 0.6f, 0.15f, 1), 18 * scale);
    centred(draw, blockMin.y + 80 * scale, w, video ? "Rewarded video" : "Advert", 54 * scale, rgba(1, 1, 1, 1));
    centred(draw, blockMin.y + 160 * scale, w, "A simulated advert: no network is asked", 26 * scale, rgba(1, 1, 1, 0.9f));
    if (!video) {
        // Rounds up, so 2.3 s left reads as 3; the lower limit of 1 below keeps a zero or negative
        // count off the card.
        const int left = static_cast<int>(std::ceil(kInterstitialSeconds - elapsed_));
        centred(draw, h * 0.78f, w, "Tap anywhere to close  (closes by itself in " + std::to_string(std::max(left, 1)) + " s)",
                28 * scale, rgba(0.85f, 0.9f, 1, 1));
        return;
    }
    // Held at zero, so a frame drawn after the time has run out does not show a negative count.
    const double left = std::max(0.0, kVideoSeconds - elapsed_);
    centred(draw, h * 0.74f, w, "Watch to the end for the reward: " + std::to_string(static_cast<int>(std::ceil(left))) + " s",
            30 * scale, rgba(0.9f, 0.9f, 1, 1));
    // The video's progress.
    const float barW = blockW, barH = 14 * scale, barY = h * 0.81f;
    draw.AddRectFilled(ImVec2((w - barW) / 2, barY), ImVec2((w + barW) / 2, barY + barH), rgba(1, 1, 1, 0.15f), barH / 2);
    // The share watched, kept between 0 and 1 so the filled part cannot outgrow its track: half of
    // kVideoSeconds fills half of it.
    const float done = static_cast<float>(std::clamp(elapsed_ / kVideoSeconds, 0.0, 1.0));
    draw.AddRectFilled(ImVec2((w - barW) / 2, barY), ImVec2((w - barW) / 2 + barW * done, barY + barH), rgba(0.55f, 0.85f, 0.45f, 1),
                       barH / 2);
    // The same rectangle that tap tests, so the button seen and the area that reacts stay together
    // at any screen size.
    const UiRect close = closeControl(screen);
    draw.AddRectFilled(ImVec2(close.x, close.y), ImVec2(close.x + close.width, close.y + close.height), rgba(0.2f, 0.2f, 0.26f, 1),
                       10 * scale);
    ImFont* font = ImGui::GetFont();
    const std::string label = "Close early";
    const float pixels = 24 * scale;
    const ImVec2 size = font->CalcTextSizeA(pixels, close.width, close.width, label.c_str());
    draw.AddText(font, pixels, ImVec2(close.x + (close.width - size.x) / 2, close.y + (close.height - size.y) / 2), rgba(1, 1, 1, 1),
                 label.c_str());
}
