#include "sweep/neighbour_table.h"

// Windows sets no such small limit that a program can read: no bound there.
void readOnLinkNetworks(OnLinkNetworks& networks) { networks.count = 0; }
