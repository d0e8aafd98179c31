#include "run/MenuWindowControl.h"

// Completed by the garage's issue; nothing carries this component yet.
void MenuWindowControl::ButtonClose() {}
