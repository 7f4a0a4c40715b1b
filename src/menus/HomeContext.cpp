/*
 * Names HomeView as the screen type for the base context.
 */
#include "menus/HomeContext.h"

HomeContext::HomeContext() : BaseContext(UIType::HomeView) {}
