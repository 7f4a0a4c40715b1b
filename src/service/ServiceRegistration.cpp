#include "service/ServiceRegistration.h"

void RegisterService() {}
