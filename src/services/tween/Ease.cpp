#include "services/tween/Ease.h"
