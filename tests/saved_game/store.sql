-- A saved game from a few minutes in: the Renault parked in town with half a tank, on the
-- morning of 1 June 2026. Keys are the game's own (game/save/prefs.cpp); the type column is
-- the store's: 0 integer, 1 real, 2 text. A save of the store's first format ("LHST", 1): a
-- later format has to keep reading it.
PRAGMA application_id = 1279808340;
PRAGMA user_version = 1;
CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
INSERT INTO kv VALUES('fsfsaiir32sxsdi', 0, 0);                       -- first run over
INSERT INTO kv VALUES('ac3xap34Renaultaasd334', 0, 1);                -- owns the Renault
INSERT INTO kv VALUES('ac3xap34CurtainSideaasd334', 0, 1);            -- and the curtain-sider
INSERT INTO kv VALUES('f33o495959ldsall3Renault', 1, 0.5);            -- half a tank
INSERT INTO kv VALUES('ens324oner23', 2, CAST('1130.2296 0.066464126 4122.9634' AS BLOB));
INSERT INTO kv VALUES('en3ss324123', 2,
                      CAST('-0.005027817 0.942377 -0.014144458 -0.3342159' AS BLOB));
INSERT INTO kv VALUES('zelidegtasd3', 2, CAST('639158976000000000' AS BLOB));  -- 08:00
