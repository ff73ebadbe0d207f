#!/bin/sh
# Fails when an engine include runs against the layers: core stands on nothing else of the
# engine; the services stand on core (and on each other), never on content or the Engine that
# assembles them; physics never on media; nothing in the engine on game/ or app/.
cd "$1" || exit 2
status=0
report() {  # reason, offending lines
    if [ -n "$2" ]; then
        printf '%s\n%s\n\n' "$1:" "$2"
        status=1
    fi
}
report "engine/core includes nothing else of the engine" \
    "$(grep -rnE '#include "engine/' engine/core | grep -v '#include "engine/core/')"
for service in ads input media physics scenes store ui effects motion navigation audio; do
    [ -d "engine/$service" ] || continue
    report "engine/$service stands below content and Engine" \
        "$(grep -rnE '#include "engine/(Engine\.h|content/)' "engine/$service")"
done
report "engine/content only reads files: each subsystem registers its own components" \
    "$(grep -rnE '\.add<|#include "engine/(media|ui|physics|motion|navigation|effects)/' engine/content | grep -vE '(AudioClip|Material|PhysicsWorld)\.h')"
report "physics does not include media" "$(grep -rnE '#include "engine/media/' engine/physics)"
report "the engine knows nothing of game/ or app/" "$(grep -rnE '#include "(game|app)/' engine)"
exit $status
