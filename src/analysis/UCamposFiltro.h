#pragma once
// The filter boxes live with the registries now, where the finance filters
// reach them too.
#include "registries/UCamposFiltro.h"
