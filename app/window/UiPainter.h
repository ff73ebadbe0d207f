#pragma once

#include <optional>

#include "engine/input/Pointer.h"
#include "engine/ui/UiLayout.h"

/// Draws the scene's UI layout with Dear ImGui: panels, buttons (lit while the pointer is over
/// them, darker while held), slider bars and text labels. Call between GraphicsWindow::beginUi
/// and endUi.
class UiPainter {
public:
    /// `pointer`: where the pointer is, if it is over the window; `held`: whether it is down.
    static void paint(const UiLayout& layout, std::optional<ScreenPoint> pointer, bool held);
    /// A tap's flash at `at`: a ring that widens and fades as `age` goes from 0 to 1; red when
    /// the tap was refused; `scale`: the layout's pixels per reference pixel.
    /// Where `item`'s text is drawn (its lines' extent), in pixels; empty for no text. Needs the
    /// UI font, as painting does.
    static UiRect textBounds(const UiItem& item);
    static void paintFlash(ScreenPoint at, float age, bool refused, float scale);
    /// Where a wrapped line of [from, end) should end, given the font's cut: a cut inside "(...)"
    /// moves back to before the bracket, so a count like "(box 1 of 7)" goes to the next line
    /// whole; a bracket that starts the line is cut where the font must.
    static const char* keepBracketsTogether(const char* from, const char* cut, const char* end);
};
