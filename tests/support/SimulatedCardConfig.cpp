#include "SimulatedCard.h"
