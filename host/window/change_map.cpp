/*
 * Overwrites every row's mask, whatever was marked before.
 */
#include "host/window/change_map.h"

void change_map_all(change_map* map) {
  for (uint64_t& row : map->rows) row = change_row_all;
}
