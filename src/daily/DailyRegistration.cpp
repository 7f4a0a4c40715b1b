#include "daily/DailyRegistration.h"

void RegisterDaily() {}
