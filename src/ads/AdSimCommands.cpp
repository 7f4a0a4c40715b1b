#include "ads/AdSimCommands.h"

// Not built yet: the simulated plugin's commands come with the plugin.
void RegisterAdSimCommands() {}
