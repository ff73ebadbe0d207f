#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The level's hint box, on its own object: a tap on it (its `Button` calls `Close`) puts it away
/// and brings back the Hint button that opened it, so the hint covers the level only while wanted.
class HintBox : public Component {
public:
    /// The Hint button, hidden while the hint is up.
    Ref<SceneObject> button;

    /// Hides the hint and shows `button` again.
    void Close();
};
