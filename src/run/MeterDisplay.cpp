#include "run/MeterDisplay.h"
void MeterDisplay::MeterCrash() {}
void MeterDisplay::SaveRecord() {}
