#pragma once
// The map's cities in their stored order: saved games and scene files hold a city's number or
// name, so append a new city at the end and never reorder. A city's name is at once its zone
// "Areas/Cities/" + name, its map section "Map/Cities/" + name, its delivery area, spawn points,
// menu-map pin and part of its route names; the content generator (tools/worldgen/roads.py)
// builds all of them for each city it lists, and the content tests hold its list to this one.
// X(enumerator) once per city: the enumeration and the names come from this one list.
#define LH_CITIES(X) \
    X(Berlin)        \
    X(Bremen)        \
    X(Leipzig)       \
    X(Frankfurt)     \
    X(Prague)        \
    X(Munich)        \
    X(Milan)         \
    X(Venice)        \
    X(Vienna)
