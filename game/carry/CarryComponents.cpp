#include "game/carry/CarryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/carry/CardHolder.h"
#include "game/carry/EggHolder.h"
#include "game/carry/PcUsb.h"
#include "game/carry/PickUpController.h"
#include "game/carry/PickUpEgg.h"
#include "game/carry/Wood.h"

void registerCarryComponents(ComponentRegistry& registry) {
    registry.add<PickUpController>("PickUpController")
        .field("theDest", &PickUpController::theDest)
        .operation("PickUpCake", &PickUpController::PickUpCake)
        .operation("DropCake", &PickUpController::DropCake);
    registry.add<PickUpEgg>("PickUpEgg")
        .field("theDest", &PickUpEgg::theDest)
        .operation("PickUpCake", &PickUpEgg::PickUpCake)
        .operation("DropCake", &PickUpEgg::DropCake);
    registry.add<EggHolder>("EggHolder");
    registry.add<CardHolder>("CardHolder").field("red", &CardHolder::red);
    registry.add<PcUsb>("PcUsb");
    registry.add<Wood>("Wood");
}
