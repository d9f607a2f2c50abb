// The screens around the stages, for the scene dispatch.
#pragma once

#include "screens/ending.h"
#include "screens/erea_clear.h"
#include "screens/erea_select.h"
#include "screens/logo.h"
#include "screens/pause.h"
#include "screens/title.h"
