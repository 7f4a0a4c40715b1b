#include "cash/CashRegistration.h"

void RegisterCash() {}
