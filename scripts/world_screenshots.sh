#!/bin/sh
# Screenshots of the world at four times of day and weathers and of a town at night, chase
# and cab view, at the sizes players use: scripts/world_screenshots.sh PREFIX [OUTDIR]
# Writes OUTDIR/PREFIX-<size>-<day|dusk|night|rain|town-night>-<chase|cab>.png (shrunk for
# the repo); town-night is a street of Berlin's town, the rest the motorway.
# Needs a release build, sqlite3 and ImageMagick (convert).
set -e
prefix=${1:?prefix, e.g. after}
out=${2:-docs/screenshots}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/release/app/longhaul"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A content copy whose shower starts at once, for the rain pictures.
cp -r "$root/content" "$work/wet"
python3 - "$work/wet/scenes/Main.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
def walk(o):
    for c in o.get("components", []):
        if c.get("type") == "WeatherRavo":
            c.update({"rainMinuteMin": 0, "rainMinuteMax": 0, "durationMin": 30, "durationMax": 30})
    for k in o.get("children", []):
        walk(k)
for o in scene["objects"]:
    walk(o)
json.dump(scene, open(path, "w"))
PY

# On the Berlin-Leipzig motorway, in the lane, facing Leipzig (POSITION, ROTATION move it).
position=${POSITION:-"620.11 0.6 3251.50"}
rotation=${ROTATION:-"0 0.99089 0 0.13464"}
noon=639337968130000000
hour=36000000000

cat > "$work/shots.script" <<'SC'
until shown UI/StartEngine within 10
tap UI/StartEngine
until shown UI/Warn/Close within 10
tap UI/Warn/Close
LIGHTS
wait 3
screenshot SHOT-chase.png
key C
wait 0.3
key C
wait 1
screenshot SHOT-cab.png
SC

# A street of Berlin's town beyond the depot, between blocks of flats, along its lamps.
town_position="1178.6 0.6 4354.0"
town_rotation="0 0.9003 0 0.4352"

shoot() {  # name hours-after-noon content-dir width height [headlights] [position rotation]
    data="$work/data-$1-$4"
    rm -rf "$data" && mkdir -p "$data"
    "$bin" --headless --frames 2 --scene Main --data-dir "$data" >/dev/null 2>&1
    ticks=$(python3 -c "print(int($noon + $2 * $hour))")
    sqlite3 "$data/store.db" "INSERT OR REPLACE INTO kv VALUES('ens324oner23', 2, CAST('${7:-$position}' AS BLOB));
        INSERT OR REPLACE INTO kv VALUES('en3ss324123', 2, CAST('${8:-$rotation}' AS BLOB));
        INSERT OR REPLACE INTO kv VALUES('zelidegtasd3', 2, CAST('$ticks' AS BLOB));"
    # After dark the driver has the headlights on.
    lights=""
    [ "$6" = lights ] && lights="key L"
    sed -e "s|SHOT|$work/$1-$4|" -e "s|LIGHTS|$lights|" "$work/shots.script" > "$work/run.script"
    LONGHAUL_CONTENT="$3" "$bin" --scene Main --data-dir "$data" --width "$4" --height "$5" \
        --screenshot "$work/last.png" --input-script "$work/run.script" >"$work/log" 2>&1 ||
        { echo "run $1 $4 failed:"; tail -5 "$work/log"; }
    for view in chase cab; do
        [ -f "$work/$1-$4-$view.png" ] || continue
        convert "$work/$1-$4-$view.png" -resize 960x -strip +dither -colors 128 \
            "$out/$prefix-$4x$5-$1-$view.png"
        # Busy pictures (rain) need a smaller copy to stay under 150 kB.
        if [ "$(stat -c %s "$out/$prefix-$4x$5-$1-$view.png")" -gt 150000 ]; then
            convert "$work/$1-$4-$view.png" -resize 800x -strip +dither -colors 128 \
                "$out/$prefix-$4x$5-$1-$view.png"
        fi
    done
}

# SHOTS and SIZES pick a few, e.g. SHOTS=day SIZES=1280x720.
for size in ${SIZES:-1280x720 2400x1080}; do
    w=${size%x*} h=${size#*x}
    for shot in ${SHOTS:-day dusk night rain town}; do
        case $shot in
            day) shoot day 0.5 "$root/content" "$w" "$h" ;;
            dusk) shoot dusk 4.3 "$root/content" "$w" "$h" lights ;;
            night) shoot night 10 "$root/content" "$w" "$h" lights ;;
            rain) shoot rain 1 "$work/wet" "$w" "$h" ;;
            town) shoot town-night 10 "$root/content" "$w" "$h" lights "$town_position" \
                "$town_rotation" ;;
        esac
    done
done
ls -la "$out" | grep "$prefix-"
