#include "SimulatedCard.h"
// Placeholder until the model lands.
SimulatedCard& SimulatedCard::instance() { static SimulatedCard card; return card; }
