#!/usr/bin/env bash
# Times the photo import of a camera JPEG resized to a width (read, decode at
# the DCT reduction the width allows, EXIF, area-averaged scaling, turn
# upright, new JPEG) against libjpeg-turbo's djpeg decoding the same file at
# full size, the reference. The runs alternate so that both see the same load;
# medians and ratios of wall-clock time, CPU time (user + system) and peak
# memory at the end. Then the turn of the stored photo, as a turn button does
# it, timed inside the program.
#
# usage: compare.sh [photo.jpg] [runs] [width] [photoimport_bench binary]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
photo=${1:-$root/../shared/data/photos/cam-leica-t-II-orient8-4928w.jpg}
runs=${2:-9}
width=${3:-1024}
bench=${4:-${HARUNIRE_BUILD_DIR:-$root/build}/bench/photoimport/photoimport_bench}

for tool in djpeg /usr/bin/time "$bench"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints wall and CPU milliseconds and peak resident kilobytes of the command.
measure() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null
  awk '{ printf "%d %d %d\n", $1 * 1000, ($2 + $3) * 1000, $4 }' "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

names=(import djpeg)
for name in "${names[@]}"; do : > "$work/$name.wall"; : > "$work/$name.cpu"; : > "$work/$name.peak"; done
# One run of each first, not counted: the file and the programs come into the cache.
measure "$bench" "$photo" "$width" >/dev/null
measure djpeg -outfile /dev/null "$photo" >/dev/null
for run in $(seq "$runs"); do
  line="run $run:"
  for name in "${names[@]}"; do
    case $name in
      import) read -r wall cpu peak < <(measure "$bench" "$photo" "$width") ;;
      djpeg) read -r wall cpu peak < <(measure djpeg -outfile /dev/null "$photo") ;;
    esac
    echo "$wall" >> "$work/$name.wall"; echo "$cpu" >> "$work/$name.cpu"; echo "$peak" >> "$work/$name.peak"
    line+=" $name $wall ms (cpu $cpu ms, peak $((peak / 1024)) MiB)"
  done
  echo "$line"
done

declare -A wall cpu peak
for name in "${names[@]}"; do
  wall[$name]=$(median < "$work/$name.wall")
  cpu[$name]=$(median < "$work/$name.cpu")
  peak[$name]=$(median < "$work/$name.peak")
done
echo "$(basename "$photo") to width $width; medians of $runs runs, wall clock / CPU / peak memory:"
echo "  import, whole program:     ${wall[import]} ms / ${cpu[import]} ms / $((peak[import] / 1024)) MiB"
echo "  djpeg, full-size decode:   ${wall[djpeg]} ms / ${cpu[djpeg]} ms / $((peak[djpeg] / 1024)) MiB"
echo "  ratio: $(ratio "${wall[import]}" "${wall[djpeg]}") wall, $(ratio "${cpu[import]}" "${cpu[djpeg]}") CPU"
# Inside the program: the import alone (without the start of the program), and the turn.
"$bench" "$photo" "$width" 5 50 | tail -2
