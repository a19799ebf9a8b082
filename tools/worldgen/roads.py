"""The real-world facts the map is built from: city centres, the junction towns where
motorways meet, the motorway graph and the road distances between the cities (km)."""

# In the order of the game's city enumeration (Berlin = 0 ... Vienna = 8).
CITIES = [
    ("Berlin", 52.520, 13.405),
    ("Bremen", 53.079, 8.802),
    ("Leipzig", 51.340, 12.375),
    ("Frankfurt", 50.110, 8.682),
    ("Prague", 50.075, 14.438),
    ("Munich", 48.137, 11.575),
    ("Milan", 45.464, 9.190),
    ("Venice", 45.440, 12.316),
    ("Vienna", 48.208, 16.373),
]

JUNCTIONS = [
    ("Hanover", 52.37, 9.74),
    ("Dresden", 51.05, 13.74),
    ("Nuremberg", 49.45, 11.08),
    ("Verona", 45.44, 10.99),
    ("Salzburg", 47.81, 13.06),
    ("Basel", 47.56, 7.59),
]

# Each road is drawn from its first town to its second.
ROADS = [
    ("Bremen", "Hanover"), ("Hanover", "Berlin"), ("Hanover", "Frankfurt"),
    ("Berlin", "Leipzig"), ("Berlin", "Dresden"), ("Leipzig", "Dresden"),
    ("Dresden", "Prague"), ("Leipzig", "Nuremberg"), ("Leipzig", "Frankfurt"),
    ("Frankfurt", "Nuremberg"), ("Nuremberg", "Munich"), ("Prague", "Vienna"),
    ("Munich", "Salzburg"), ("Salzburg", "Vienna"), ("Munich", "Verona"),
    ("Verona", "Milan"), ("Verona", "Venice"), ("Frankfurt", "Basel"),
    ("Basel", "Milan"), ("Vienna", "Venice"),
    # Not in the first sketch of the graph: without them Bremen-Leipzig ran through Berlin
    # and Prague-Munich through Vienna, far longer than the real roads.
    ("Hanover", "Leipzig"), ("Prague", "Nuremberg"),
]

_TABLE = """
Berlin Bremen 390
Berlin Leipzig 190
Berlin Frankfurt 545
Berlin Prague 350
Berlin Munich 585
Berlin Milan 1040
Berlin Venice 1045
Berlin Vienna 680
Bremen Leipzig 360
Bremen Frankfurt 445
Bremen Prague 610
Bremen Munich 750
Bremen Milan 1090
Bremen Venice 1200
Bremen Vienna 960
Leipzig Frankfurt 390
Leipzig Prague 255
Leipzig Munich 430
Leipzig Milan 870
Leipzig Venice 880
Leipzig Vienna 590
Frankfurt Prague 510
Frankfurt Munich 390
Frankfurt Milan 680
Frankfurt Venice 850
Frankfurt Vienna 720
Prague Munich 380
Prague Milan 870
Prague Venice 780
Prague Vienna 335
Munich Milan 490
Munich Venice 550
Munich Vienna 435
Milan Venice 270
Milan Vienna 870
Venice Vienna 610
"""

ROAD_KM = {}
for _line in _TABLE.strip().splitlines():
    _a, _b, _km = _line.split()
    ROAD_KM[frozenset((_a, _b))] = int(_km)
