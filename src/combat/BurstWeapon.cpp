#include "combat/BurstWeapon.h"
