// The theater a map is set in: the one theater type of the theater tables.
#pragma once

#include "engine/data/theater/theater_type.h"
