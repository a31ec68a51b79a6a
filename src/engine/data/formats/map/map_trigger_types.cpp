/*
 * Checks trigger event and action numbers against two fixed tables. Each check is a binary search
 * over its own table, so a new number must go in at its ascending place; out of order, the search
 * can miss numbers that are present.
 */
#include "engine/data/formats/map/map_trigger_types.h"

#include <algorithm>
#include <iterator>

namespace veldrun {

namespace {

// Events and actions are numbered separately. Numbers in the gaps, such as 3, 18 and 23 here,
// count as unknown, as does anything negative or above 88.
constexpr int kEventTypes[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 19,
                               20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                               39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                               57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
                               75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88};
// The gaps differ from those above: 10 is absent here, so it is a known event type but not a known
// action type.
constexpr int kActionTypes[] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  32,  33,  34,  36,  37,  38,  40,  41,  42,  46,  47,  48,
    51,  53,  54,  55,  56,  57,  58,  60,  61,  62,  63,  69,  70,  71,  72,  73,  74,  75,  80,  82,  88,
    90,  92,  93,  95,  98,  99,  101, 102, 103, 104, 105, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116,
    119, 120, 121, 123, 125, 131, 132, 134, 135, 137, 140, 142, 143, 144, 145, 146, 147, 148, 149};

}  // namespace

bool isKnownMapEventType(int type) {
  return std::binary_search(std::begin(kEventTypes), std::end(kEventTypes), type);
}

bool isKnownMapActionType(int type) {
  return std::binary_search(std::begin(kActionTypes), std::end(kActionTypes), type);
}

}  // namespace veldrun
