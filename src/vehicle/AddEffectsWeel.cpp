#include "vehicle/AddEffectsWeel.h"

// Completed by the wheel-effects issue; nothing carries this component yet.
void AddEffectsWeel::onStart() {}
