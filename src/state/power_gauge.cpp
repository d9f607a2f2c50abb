/*
 * Storage for the power-up gauge, which starts with no group offered.
 */
#include "state/power_gauge.h"

int SlotLevel[GaugeGroups];
int SlotCursor = -1;
int SlotCost;
int SlotInstallable;
int GaugeTotal;
int PrevSlotCursor;
int SpecialLevel;
